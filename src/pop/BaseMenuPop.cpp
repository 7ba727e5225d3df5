/*
 * Plays a menu in and out on its own timeline. openCommon and closeCommon merely start an
 * animation; the frame scripts finish it, stopping the open menu at frame 10 and parking the
 * closed one at frame 21. stat is 1 between those calls and guards against a second opening. The
 * close button is held weakly, so each use locks it first and skips it once it is gone.
 */
#include "pop/BaseMenuPop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kBaseMenuPopClass = "BaseMenuPop";
const std::string kOpenLabel = "POP_OPEN";
const std::string kCloseLabel = "POP_CLOSE";

}  // namespace

BaseMenuPop::BaseMenuPop(const std::string& className) : platform::MovieClip(className), main(Main::getInstance()) {
  // A timeline of 15 frames, for instance, gets no scripts at all, since frameEnd would have no
  // frame 21 to run on.
  if (totalFrames() < CLOSE_END_FRAME) {
    tessel::Log::logWarning(kBaseMenuPopClass,
                            className + " @ " + std::to_string(totalFrames()) + " frames, too few to open and close");
    return;
  }
  addFrameScript(1, [this] { stop(); });
  addFrameScript(OPEN_END_FRAME, [this] { openEnd(); });
  addFrameScript(CLOSE_END_FRAME, [this] { frameEnd(); });
}

BaseMenuPop::~BaseMenuPop() = default;

void BaseMenuPop::openCommon() {
  if (stat > 0) return;
  gotoAndPlay(kOpenLabel);
  stat = 1;
  visible = true;
  // Undoes the parking at OFF_STAGE_X that frameEnd leaves behind.
  x = 0;
  y = 0;
  if (auto button = closeBtn.lock()) tessel::McUtil::enableTap(button.get());
}

void BaseMenuPop::closeCommon() {
  if (isPlaying()) return;
  if (auto button = closeBtn.lock()) {
    tessel::McUtil::disableTap(button.get());
    closeFlg = 1;
  }
  gotoAndPlay(kCloseLabel);
}

void BaseMenuPop::dogaCloseCommon() {
  if (auto button = closeBtn.lock()) tessel::McUtil::disableTap(button.get());
  gotoAndPlay(kCloseLabel);
}

void BaseMenuPop::addCloseButton(platform::DisplayObjectContainer* button,
                                 std::function<void(platform::MouseEvent&)> handler, double scale) {
  if (!button) return;
  closeBtn = std::static_pointer_cast<platform::DisplayObjectContainer>(button->self());
  if (!main || !main->buttonManager) {
    tessel::Log::logWarning(kBaseMenuPopClass, "addCloseButton @ no button manager, the close button stays deaf");
    return;
  }
  main->buttonManager->addEventListenerDownUp(button, std::move(handler), scale);
}

void BaseMenuPop::frameEnd() {
  stop();
  visible = false;
  x = OFF_STAGE_X;
  stat = 0;
  // Called through a copy, so the callback may clear or replace callBackFunction while it runs.
  if (auto callback = callBackFunction) callback();
}

void BaseMenuPop::openEnd() { stop(); }

void BaseMenuPop::_remove() {
  // main is cleared below, so a second call falls back to the global instance.
  Main* owner = main ? main : Main::getInstance();
  if (auto button = closeBtn.lock()) {
    if (owner && owner->buttonManager) owner->buttonManager->removeEventListenerSingle(button.get());
  }
  closeBtn.reset();
  if (owner && owner->buttonManager) owner->buttonManager->removeEventListenerAll(this);
  if (owner && owner->myClickManager) owner->myClickManager->removeEventListenerAll(*this);
  main = nullptr;
  removeChildren();
}
