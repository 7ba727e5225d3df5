/*
 * Drives a popup's opening and closing through its timeline: the open and close calls jump to a
 * label, and frame scripts set up in the constructor stop the clip and update its state at the end
 * frames. The close button is shared with the button manager, which holds its listeners, so
 * _remove() has to detach them before the popup is let go.
 */
#include "tessel/pop/BasePop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace tessel {

namespace {

const std::string kBasePopClass = "BasePop";
const std::string kOpenLabel = "POP_OPEN";
const std::string kCloseLabel = "POP_CLOSE";

}  // namespace

BasePop::BasePop(const std::string& className, Timeline timeline) : platform::MovieClip(className), main(Main::getInstance()) {
  if (timeline == Timeline::Own) return;
  if (totalFrames() < CLOSE_END_FRAME) {
    Log::logWarning(kBasePopClass,
                    className + " @ " + std::to_string(totalFrames()) + " frames, too few to open and close");
    return;
  }
  addFrameScript(1, [this] { stop(); });
  // Only the standard timeline sets stat to 1 when opening ends; the other one merely stops,
  // leaving stat for other code to set.
  if (timeline == Timeline::Standard) addFrameScript(OPEN_END_FRAME, [this] { openEnd(); });
  else addFrameScript(OPEN_END_FRAME, [this] { stop(); });
  addFrameScript(CLOSE_END_FRAME, [this] { frameEnd(); });
}

BasePop::~BasePop() = default;

platform::DisplayObjectContainer* BasePop::closeButton() const { return closeBtn.lock().get(); }

void BasePop::openCommon() {
  // stat is still 0 during the opening animation, so a call at that time restarts it; only a popup
  // that has finished opening is left alone.
  if (stat > 0) return;
  gotoAndPlay(kOpenLabel);
  stat = 0;
  visible = true;
  // Undoes the off-stage position that frameEnd() leaves behind.
  x = 0;
  y = 0;
  if (auto button = closeBtn.lock()) McUtil::enableTap(button.get());
}

void BasePop::closeCommon() {
  // Pressing close while an animation runs does nothing; the popup may ask again later.
  if (isPlaying()) return;
  if (auto button = closeBtn.lock()) {
    McUtil::disableTap(button.get());
    closeFlg = 1;
  }
  stat = 0;
  gotoAndPlay(kCloseLabel);
}

// Unlike closeCommon(), this doesn't wait for a running animation and leaves stat and closeFlg as
// they are.
void BasePop::dogaCloseCommon() {
  if (auto button = closeBtn.lock()) McUtil::disableTap(button.get());
  gotoAndPlay(kCloseLabel);
}

void BasePop::addCloseButton(platform::DisplayObjectContainer* button,
                             std::function<void(platform::MouseEvent&)> handler, double scale) {
  if (!button) return;
  // Held weakly and stored before the manager check, so opening and closing can still switch taps
  // on a button that got no listener.
  closeBtn = std::static_pointer_cast<platform::DisplayObjectContainer>(button->self());
  if (!main || !main->buttonManager) {
    Log::logWarning(kBasePopClass, "addCloseButton @ no button manager, the close button stays deaf");
    return;
  }
  main->buttonManager->addEventListenerDownUp(button, std::move(handler), scale);
}

void BasePop::openEnd() {
  stat = 1;
  stop();
}

void BasePop::frameEnd() {
  stop();
  visible = false;
  x = OFF_STAGE_X;
  // The popup is fully reset before the callback and not touched after it, so the callback may
  // open it again.
  stat = 0;
  // A copy: the callback may replace itself.
  if (auto callback = callBackFunction) callback();
}

void BasePop::_remove() {
  // The fallback covers a repeated call, when main is already null.
  Main* owner = main ? main : Main::getInstance();
  if (auto button = closeBtn.lock()) {
    if (owner && owner->buttonManager) owner->buttonManager->removeEventListenerAll(button.get());
  }
  closeBtn.reset();
  if (owner && owner->myClickManager) owner->myClickManager->removeEventListenerAll(*this);
  main = nullptr;
  removeChildren();
  // From here on, callbacks bound to this lifetime do nothing, so late answers no longer reach the
  // emptied popup.
  lifetime.end();
}

}  // namespace tessel
