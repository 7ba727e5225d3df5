/*
 * Shows one of two pages at a time by switching their visible flags. The listeners only latch a
 * button number in btnFlg, and _loop acts on it while stat is not 0: next swaps page 1 for page 2,
 * OK closes the popup.
 */
#include "pop/bonasPop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "lib/SoundMaster.h"
#include "tessel/core/Log.h"

bonasPop::bonasPop() : BasePop(CLASS_NAME) {
  auto dialog = getChild<platform::MovieClip>("_dialogMC");
  page1_ = dialog ? dialog->getChild<platform::MovieClip>("bonaspop_1") : nullptr;
  page2_ = dialog ? dialog->getChild<platform::MovieClip>("bonaspop_2") : nullptr;
  nextBtn_ = page1_ ? page1_->getChild<platform::MovieClip>("_next") : nullptr;
  okBtn_ = page2_ ? page2_->getChild<platform::MovieClip>("_OK") : nullptr;
  // Both buttons are needed to get through the pages, so if either is missing neither gets a
  // listener.
  if (!nextBtn_ || !okBtn_) {
    tessel::Log::logError(CLASS_NAME, "the art lacks bonaspop_1._next or bonaspop_2._OK");
    return;
  }
  if (!main || !main->buttonManager) return;
  main->buttonManager->addEventListenerDownUp(
      nextBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_NEXT; }, 0.9);
  main->buttonManager->addEventListenerDownUp(
      okBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_OK; }, 0.9);
}

void bonasPop::_open() {
  openCommon();
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  // Set on every opening, because a visit closed with OK leaves page 2 showing.
  if (page1_) page1_->visible = true;
  if (page2_) page2_->visible = false;
}

bool bonasPop::_loop() {
  if (stat == 0) return false;
  int pressed = btnFlg;
  btnFlg = 0;
  if (pressed == BTN_NEXT) {
    if (page1_) page1_->visible = false;
    if (page2_) page2_->visible = true;
  } else if (pressed == BTN_OK) {
    closeCommon();
  }
  return true;
}

void bonasPop::_remove() {
  Main* owner = main ? main : Main::getInstance();
  if (owner && owner->buttonManager) {
    // Unregistering needs the clip pointers, so it comes before they are reset.
    if (nextBtn_) owner->buttonManager->removeEventListenerSingle(nextBtn_.get());
    if (okBtn_) owner->buttonManager->removeEventListenerSingle(okBtn_.get());
  }
  page1_ = page2_ = nextBtn_ = okBtn_ = nullptr;
  BasePop::_remove();
}
