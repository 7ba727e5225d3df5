/*
 * Asks the player for an opinion and steers towards a store review, one step visible at a time.
 * The constructor finds the three steps and registers their buttons, whose taps only store a
 * number in btnFlg. _loop turns that number into a change of step, an analytics event and, for the
 * answers that settle the matter, a new review state in main->pro.
 */
#include "pop/ReviewPop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "system/Utils/SysUtil.h"
#include "tessel/core/Log.h"

ReviewPop::ReviewPop() : BasePop(CLASS_NAME) {
  auto dialog = getChild<platform::MovieClip>("_dialogMC");
  questionMC_ = dialog ? dialog->getChild<platform::MovieClip>("_questionMC") : nullptr;
  reviewMC_ = dialog ? dialog->getChild<platform::MovieClip>("_reviewMC") : nullptr;
  endMC_ = dialog ? dialog->getChild<platform::MovieClip>("_endMC") : nullptr;
  // All three steps are required: without one of them no button is registered at all.
  if (!questionMC_ || !reviewMC_ || !endMC_) {
    tessel::Log::logError(CLASS_NAME, "the art lacks _questionMC, _reviewMC or _endMC");
    return;
  }
  registerButton(questionMC_.get(), "_omosiroBtn", BTN_OMOSIRO);
  registerButton(questionMC_.get(), "_madaBtn", BTN_MADA);
  registerButton(questionMC_.get(), "_tumaranaBtn", BTN_TUMARANA);
  registerButton(reviewMC_.get(), "_reviewBtn", BTN_REVIEW);
  registerButton(reviewMC_.get(), "_noReviewBtn", BTN_NO_REVIEW);
  registerButton(endMC_.get(), "_closeBtn", BTN_CLOSE);
}

void ReviewPop::registerButton(platform::MovieClip* step, const std::string& name, int number) {
  auto button = step->getChild<platform::MovieClip>(name);
  if (!button) {
    tessel::Log::logError(CLASS_NAME, "the art has no button " + name);
    return;
  }
  buttons_.push_back(button);
  if (main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(
        button.get(), [this, number](platform::MouseEvent&) { btnFlg = number; }, 0.9);
}

void ReviewPop::_open() {
  openCommon();
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  if (questionMC_) questionMC_->visible = true;
  if (reviewMC_) reviewMC_->visible = false;
  if (endMC_) endMC_->visible = false;
  SysUtil::sendEventUnique("OpenReview");
}

void ReviewPop::show(platform::MovieClip* hidden, platform::MovieClip* shown) {
  if (hidden) hidden->visible = false;
  if (shown) shown->visible = true;
}

void ReviewPop::putOff() {
  if (!main || !main->pro) return;
  // The first refusal turns 0 into 1, a second one turns 1 into 100. Any state other than 0 ends
  // at 100.
  main->pro->setReviewFlg(main->pro->getReviewFlg() == REVIEW_NEVER_ASKED ? REVIEW_PUT_OFF : REVIEW_DONE);
}

bool ReviewPop::_loop() {
  if (stat == 0) return false;
  int pressed = btnFlg;
  btnFlg = 0;
  switch (pressed) {
    case BTN_OMOSIRO:
      // No review state is stored yet; that waits for the answer in the review step.
      show(questionMC_.get(), reviewMC_.get());
      SysUtil::sendEventUnique("ReviewOmosiro");
      break;
    case BTN_MADA:
      show(questionMC_.get(), endMC_.get());
      SysUtil::sendEventUnique("ReviewWakaranai");
      putOff();
      break;
    case BTN_TUMARANA:
      show(questionMC_.get(), endMC_.get());
      SysUtil::sendEventUnique("ReviewTumaranai");
      putOff();
      break;
    case BTN_REVIEW:
      SysUtil::openReview();
      show(reviewMC_.get(), endMC_.get());
      SysUtil::sendEventUnique("ToReview");
      // Goes straight to done, even when the player was never asked before.
      if (main && main->pro) main->pro->setReviewFlg(REVIEW_DONE);
      break;
    case BTN_NO_REVIEW:
      show(reviewMC_.get(), endMC_.get());
      SysUtil::sendEventUnique("NoReview");
      putOff();
      break;
    case BTN_CLOSE:
      closeCommon();
      break;
    default:
      break;
  }
  // Also true on the call that closes the popup; false comes only from a call that starts with
  // stat at 0.
  return true;
}

void ReviewPop::_remove() {
  // Falls back on the global instance, so the listeners still come off when main is null.
  Main* owner = main ? main : Main::getInstance();
  if (owner && owner->buttonManager)
    for (auto& button : buttons_) owner->buttonManager->removeEventListenerSingle(button.get());
  buttons_.clear();
  questionMC_ = reviewMC_ = endMC_ = nullptr;
  BasePop::_remove();
}
