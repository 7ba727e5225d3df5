#include "pop/AdPop.h"

#include "tessel/core/Log.h"

AdPop::AdPop() : BasePop(CLASS_NAME) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  auto close = dialogMC_ ? dialogMC_->getChild<platform::MovieClip>("_closeBtn") : nullptr;
  if (!close) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC._closeBtn");
    return;
  }
  // Closes from the touch handler itself; refused (and lost) while the notice animates.
  addCloseButton(
      close.get(), [this](platform::MouseEvent&) { closeCommon(); }, 0.9);
}

void AdPop::_open() { openCommon(); }

void AdPop::_remove() {
  dialogMC_ = nullptr;
  BasePop::_remove();
}
