#include "lib/InterAdMC.h"

#include "platform/library.h"
#include "system/Ad/InterAdType.h"
#include "tessel/core/Log.h"

namespace {

const platform::ClipSymbol* interAdArt(const std::string& className) {
  const platform::ClipSymbol* art = platform::Library::global().find(className);
  if (!art) tessel::Log::logWarning("InterAdMC", className + " @ no art; the clip is drawn empty");
  return art;
}

std::shared_ptr<platform::MovieClip> interAdPiece(platform::MovieClip& clip, const std::string& name) {
  if (auto piece = clip.getChild<platform::MovieClip>(name)) return piece;
  auto made = std::make_shared<platform::MovieClip>();
  made->name = name;
  clip.addChild(made);
  return made;
}

}  // namespace

std::shared_ptr<InterAdMC> InterAdMC::create() {
  auto clip = std::make_shared<InterAdMC>();
  clip->setup(interAdPiece(*clip, "adDummy"), interAdPiece(*clip, "closeButton"), 60);
  return clip;
}

InterAdMC::InterAdMC() : BaseInterAdMC(interAdArt(ART)) {
  auto adDummy = interAdPiece(*this, "adDummy");
  // The placeholder only marks where the rectangle ad goes.
  adDummy->visible = false;
  addFrameScript(1, [this, weak = std::weak_ptr<platform::MovieClip>(adDummy)] {
    stop();
    if (auto dummy = weak.lock()) dummy->visible = false;
  });
}

void InterAdMC::changeDispType(const std::string& interAdType) {
  if (interAdType == InterAdType::HOUCHI) gotoAndStop(2);
  else gotoAndStop(1);
}
