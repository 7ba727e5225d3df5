/*
 * Drives the curtain by frame scripts: it parks itself off the stage, centres itself with the
 * animations hidden, shows one random animation, and at the end takes itself off its parent.
 */
#include "lib/Loading.h"

#include <cmath>
#include <string>

#include "platform/display_container.h"
#include "tessel/utility/Random.h"

namespace {
constexpr int kAnimations = 5;
}

Loading::Loading() : BaseLoading("Loading") {
  _in = getChild<platform::MovieClip>("_in");
  // Parked off the screen while hidden.
  addFrameScript(1, [this] {
    stop();
    visible = false;
    x = -3000;
  });
  // Centred on the 640 x 1120 stage; the animations wait hidden until frame 9.
  addFrameScript(2, [this] {
    visible = true;
    x = 320;
    y = 560;
    for (int n = 1; n <= kAnimations; ++n) {
      if (auto pip = animation(n)) pip->visible = false;
    }
  });
  addFrameScript(9, [this] {
    // A draw of 0.5 gives floor(2.5) + 1 = 3; a draw below 1 keeps the pick within 1 to 5.
    r = 1 + static_cast<int>(std::floor(tessel::Random::unit() * kAnimations));
    if (auto pip = animation(r)) {
      pip->visible = true;
      pip->gotoAndPlay(1);
    }
  });
  addFrameScript(18, [this] {
    stop();
    if (auto* p = parent()) p->removeChild(this);
  });
  setup(_in);
}

// Null when the inner clip, _tv or the numbered clip is missing, so the callers test before use.
platform::MovieClipPtr Loading::animation(int number) const {
  if (!_in) return nullptr;
  auto tv = _in->getChild<platform::DisplayObjectContainer>("_tv");
  return tv ? tv->getChild<platform::MovieClip>("_pip" + std::to_string(number)) : nullptr;
}
