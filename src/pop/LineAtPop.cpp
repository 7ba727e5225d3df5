/*
 * Handles the two buttons of the friend invitation and makes the class available to the library by
 * name. Presses are latched in btnFlg and carried out by _loop while stat is not 0. The popup
 * starts hidden and off stage, so an owner can create it well before calling _open.
 */
#include "pop/LineAtPop.h"

#include <utility>

#include "ButtonManager.h"
#include "Main.h"
#include "platform/library.h"
#include "system/Utils/SysUtil.h"
#include "tessel/core/Log.h"

namespace {

// Owners that only know the class name make it from the library.
[[maybe_unused]] const bool kLineAtPopRegistered = [] {
  // Runs while this file's globals are initialized; the constant exists only to make the call
  // happen.
  platform::Library::global().registerClass<LineAtPop>(LineAtPop::CLASS_NAME);
  return true;
}();

}  // namespace

LineAtPop::LineAtPop() : BasePop(CLASS_NAME) {
  // Closed until opened: hidden and out of the way, as after a closing.
  visible = false;
  x = OFF_STAGE_X;
  dialog_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialog_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  tuikaBtn_ = dialog_->getChild<platform::MovieClip>("_tuikaBtn");
  if (main && main->buttonManager && tuikaBtn_)
    main->buttonManager->addEventListenerDownUp(tuikaBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_TUIKA; },
                                                0.9);
  addCloseButton(dialog_->getChild<platform::MovieClip>("_closeBtn").get(),
                 [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, 0.9);
}

void LineAtPop::_open() { openCommon(); }

void LineAtPop::_loop() {
  if (stat == 0) return;
  // Read and cleared in one step, so a press opens the page once and not on every poll.
  int pressed = std::exchange(btnFlg, 0);
  if (pressed == BTN_TUIKA) SysUtil::openLineFriend();
  else if (pressed == BTN_CLOSE) closeCommon();
}

void LineAtPop::_remove() {
  // The application object is looked up when main is null, so the listener can still be removed.
  if (Main* owner = main ? main : Main::getInstance(); owner && owner->buttonManager && tuikaBtn_)
    owner->buttonManager->removeEventListenerSingle(tuikaBtn_.get());
  tuikaBtn_.reset();
  dialog_.reset();
  BasePop::_remove();
}
