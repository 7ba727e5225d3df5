/*
 * Shows a notice that can only be closed: the close button latches btnFlg and _loop turns it into
 * a closing.
 */
#include "pop/NoAdPop.h"

#include "tessel/core/Log.h"

NoAdPop::NoAdPop() : BasePop(CLASS_NAME) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  // A missing dialog also gives a null button, so the one check below covers both cases.
  closeBtnMC_ = dialogMC_ ? dialogMC_->getChild<platform::MovieClip>("_closeBtn") : nullptr;
  if (!closeBtnMC_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC._closeBtn");
    return;
  }
  addCloseButton(closeBtnMC_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, 0.9);
}

void NoAdPop::_open() { openCommon(); }

void NoAdPop::_loop() {
  // closeCommon refuses while the notice animates, so a press then is dropped.
  if (btnFlg == BTN_CLOSE) closeCommon();
  btnFlg = 0;
}

void NoAdPop::_remove() {
  closeBtnMC_.reset();
  dialogMC_.reset();
  BasePop::_remove();
}
