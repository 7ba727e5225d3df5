#include "lib/TapEffect/EffectMC.h"

#include "tessel/utility/McUtil.h"

namespace {

// Far right of the 640-wide stage, where a put-away effect cannot be seen or hit.
constexpr double kEffectParkedX = 2000;

}  // namespace

EffectMC::EffectMC() : platform::MovieClip(CLASS_NAME) {
  mouseEnabled = false;
  mouseChildren = false;
}

void EffectMC::startAnim(double px, double py) {
  _isDisp = true;
  gotoAndPlay(1);
  tessel::McUtil::playAllMovieClips(this);
  x = px;
  y = py;
  visible = true;
  if (auto* holder = parent()) holder->setChildIndex(this, holder->numChildren() - 1);
}

void EffectMC::stopAnim() {
  _isDisp = false;
  visible = false;
  gotoAndStop(totalFrames());
  tessel::McUtil::stopAllMovieClips(this);
  x = kEffectParkedX;
}

void EffectMC::playLoop() {
  if (_isDisp && currentFrame() == totalFrames()) stopAnim();
}
