/*
 * Builds the interstitial clip from its art, hands its two named pieces to the base class, and
 * switches between the designs by jumping to a frame.
 */
#include "lib/InterAdMC.h"

#include "platform/library.h"
#include "system/Ad/InterAdType.h"
#include "tessel/core/ArtPieces.h"
#include "tessel/core/Log.h"

namespace {

const platform::ClipSymbol* interAdArt(const std::string& className) {
  return tessel::artOrWarn(className, "InterAdMC", className + " @ no art; the clip is drawn empty");
}

}  // namespace

std::shared_ptr<InterAdMC> InterAdMC::create() {
  auto clip = std::make_shared<InterAdMC>();
  clip->setup(tessel::pieceOf(*clip, "adDummy"), tessel::pieceOf(*clip, "closeButton"), 60);
  return clip;
}

InterAdMC::InterAdMC() : BaseInterAdMC(interAdArt(ART)) {
  auto adDummy = tessel::pieceOf(*this, "adDummy");
  // The placeholder only marks where the rectangle ad goes.
  adDummy->visible = false;
  // The script holds the placeholder weakly, so it does not keep the piece alive and skips one
  // already gone.
  addFrameScript(1, [this, weak = std::weak_ptr<platform::MovieClip>(adDummy)] {
    stop();
    if (auto dummy = weak.lock()) dummy->visible = false;
  });
}

// Values other than HOUCHI fall back to frame 1.
void InterAdMC::changeDispType(const std::string& interAdType) {
  if (interAdType == InterAdType::HOUCHI) gotoAndStop(2);
  else gotoAndStop(1);
}
