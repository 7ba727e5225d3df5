#include "pop/AllClear.h"

#include "tessel/core/Log.h"

AllClear::AllClear() : BasePop(CLASS_NAME, Timeline::OpenStopsOnly) {
  auto dialog = getChild<platform::MovieClip>("_dialogMC");
  auto back = dialog ? dialog->getChild<platform::MovieClip>("back") : nullptr;
  if (!back) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC.back");
    return;
  }
  addCloseButton(
      back.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, 0.9);
}

bool AllClear::_loop() {
  // A close pressed while the notice still opens is refused by the base and lost.
  if (btnFlg == BTN_CLOSE) closeCommon();
  btnFlg = 0;
  return true;
}
