/*
 * Offers a video button and a close button, and turns a press into either a raised adFlg or a
 * closing. The handlers latch the button in btnFlg and _loop acts on it; the owner polls _loop,
 * reads adFlg and lowers it.
 */
#include "pop/KaihoPop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

KaihoPop::KaihoPop() : BasePop(CLASS_NAME) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  adBtn_ = dialogMC_->getChild<platform::MovieClip>("_adBtn");
  closeBtnMC_ = dialogMC_->getChild<platform::MovieClip>("_closeBtn");
  if (closeBtnMC_)
    addCloseButton(
        closeBtnMC_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, ButtonManager::PRESSED_SCALE);
  if (adBtn_ && main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(
        adBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_VIDEO; }, ButtonManager::PRESSED_SCALE);
}

void KaihoPop::_open() { openCommon(); }

void KaihoPop::_loop() {
  // A press made during an animation waits for it to end.
  if (isPlaying()) return;
  // Taken and cleared before acting, so one press gives one request.
  int button = btnFlg;
  btnFlg = 0;
  if (button == BTN_VIDEO) adFlg = 1;
  else if (button == BTN_CLOSE) closeCommon();
}

// The owner switches the button off while a video request is out, which keeps a second one from
// being made. After _remove the button is null and this does nothing.
void KaihoPop::changeAdBtnEnabled(bool enabled) {
  if (!adBtn_) return;
  if (enabled) tessel::McUtil::enableTap(adBtn_.get());
  else tessel::McUtil::disableTap(adBtn_.get());
}

void KaihoPop::_remove() {
  if (adBtn_ && main && main->buttonManager) main->buttonManager->removeEventListenerSingle(adBtn_.get());
  adBtn_.reset();
  closeBtnMC_.reset();
  dialogMC_.reset();
  BasePop::_remove();
}
