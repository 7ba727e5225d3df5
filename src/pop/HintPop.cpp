/*
 * Shows a stage's unlocked hints as text and offers the first locked one as a button. The button
 * handlers only latch a number in btnFlg; _loop acts on it, opens the unlock dialog and polls that
 * dialog in turn. When the dialog raises adFlg, _loop starts a rewarded video, and adCallBack
 * stores the unlock and lays the buttons out again. selectHintNo carries the tapped hint from
 * openKaihoPop to that answer. _open has to come first, since it reads the stage numbers the rest
 * works with.
 */
#include "pop/HintPop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/text/text_field.h"
#include "pop/PopServices.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"

HintPop::HintPop() : BasePop(CLASS_NAME) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  // Slot 0 stays null, so hint numbers 1 to 3 index the array directly.
  for (int i = 1; i <= HINT_MAX; ++i) {
    hintBtns_[i] = dialogMC_->getChild<platform::MovieClip>("_hint" + std::to_string(i) + "Btn");
    if (!hintBtns_[i]) tessel::Log::logError(CLASS_NAME, "the art has no _hint" + std::to_string(i) + "Btn");
  }
  closeBtnMC_ = dialogMC_->getChild<platform::MovieClip>("_closeBtn");
  if (closeBtnMC_)
    addCloseButton(
        closeBtnMC_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, ButtonManager::PRESSED_SCALE);
}

HintPop::~HintPop() = default;

platform::MovieClip* HintPop::hintButton(int i) const {
  return i >= 1 && i <= HINT_MAX ? hintBtns_[i].get() : nullptr;
}

void HintPop::_open() {
  openCommon();
  if (!main || !main->pro || !main->tables) return;
  stageNo = main->pro->getStageSelectNo();
  hintNum = main->tables->getHintNum(stageNo);
  saveKanriNo = main->tables->getSaveKanriNo(stageNo);
  layoutHintButtons();
}

void HintPop::layoutHintButtons() {
  if (!main || !main->pro || !main->tables) return;
  for (int i = 1; i <= HINT_MAX; ++i) {
    if (!hintBtns_[i]) continue;
    // Dropping the old listener first keeps a repeated layout from registering the same button
    // twice.
    if (main->buttonManager) main->buttonManager->removeEventListenerSingle(hintBtns_[i].get());
    hintBtns_[i]->visible = false;
  }
  int* stats[HINT_MAX + 1] = {nullptr, &hint1Stat, &hint2Stat, &hint3Stat};
  // With hintNum 3 and flags 1, 0, 0, hint 1 shows its text, hint 2 becomes the button and the
  // break leaves hint 3 hidden. A locked hint above hintNum stays hidden too.
  for (int i = 1; i <= HINT_MAX; ++i) {
    *stats[i] = main->pro->getHintKaihoFlg(saveKanriNo, i);
    auto& button = hintBtns_[i];
    if (!button) continue;
    auto noTxt = button->getChild<platform::TextField>("_noTxt");
    auto hintTxt = button->getChild<platform::TextField>("_hintTxt");
    for (auto* field : {noTxt.get(), hintTxt.get()})
      if (field) field->mouseEnabled = false;
    if (*stats[i] == 1) {
      button->visible = true;
      button->gotoAndStop(2);
      if (noTxt) {
        noTxt->setText("ヒント " + std::to_string(i));
        noTxt->visible = true;
      }
      if (hintTxt) {
        hintTxt->setText(main->tables->getHintContent(stageNo, i));
        hintTxt->visible = true;
      }
    } else if (i <= hintNum) {
      // The first locked hint is the one to unlock next; the later ones stay out of sight.
      button->visible = true;
      button->gotoAndStop(1);
      if (main->buttonManager && main->myClickManager) {
        main->buttonManager->addEventListenerDownUp(
            button.get(), [this](platform::MouseEvent& e) { btnFlg = main->myClickManager->getKey(e); },
            ButtonManager::PRESSED_SCALE, i);
      }
      if (noTxt) noTxt->visible = false;
      if (hintTxt) hintTxt->visible = false;
      break;
    }
  }
}

bool HintPop::_loop() {
  if (stat == 0) return false;
  // btnFlg is left alone during the animation, so a press made then is handled once it ends.
  if (isPlaying()) return true;
  if (kaihoPop_) {
    kaihoPop_->_loop();
    if (kaihoPop_->adFlg > 0) {
      // Disabled before the request, because a failure can be answered inside playRewardedAd;
      // disabling afterwards would undo the enabling done in adCallBack.
      kaihoPop_->changeAdBtnEnabled(false);
      // The answer may come after the scene and this popup are gone.
      PopServices::current().playRewardedAd(VIDEO_EVENT,
                                            lifetime.bind([this](const std::string& result) { adCallBack(result); }));
      // Without this the next poll would start another video.
      kaihoPop_->adFlg = 0;
    }
  }
  if (noAdPop_) noAdPop_->_loop();
  // Hints latch 1 to 3 and close latches 4, so one field can hold either.
  if (btnFlg >= 1 && btnFlg <= HINT_MAX) openKaihoPop(btnFlg);
  else if (btnFlg == BTN_CLOSE) closeCommon();
  btnFlg = 0;
  return true;
}

void HintPop::openKaihoPop(int hintNo) {
  if (!kaihoPop_) {
    kaihoPop_ = std::make_shared<KaihoPop>();
    addChild(kaihoPop_);
  }
  kaihoPop_->_open();
  selectHintNo = hintNo;
}

void HintPop::openNoAdPop() {
  if (!noAdPop_) {
    noAdPop_ = std::make_shared<NoAdPop>();
    addChild(noAdPop_);
  }
  noAdPop_->_open();
}

void HintPop::adCallBack(const std::string& result) {
  if (kaihoPop_) kaihoPop_->changeAdBtnEnabled(true);
  if (result == VideoAdResult::FINISHED) {
    // Stored before the layout, which reads the flag back: once hint 1 is unlocked, hint 2 gets
    // the button.
    if (main && main->pro && selectHintNo > 0) main->pro->setHintKaihoFlg(saveKanriNo, selectHintNo);
    layoutHintButtons();
    selectHintNo = 0;
    if (kaihoPop_) kaihoPop_->dogaCloseCommon();
  } else if (result == VideoAdResult::FAILED || result == VideoAdResult::TIMEOUT) {
    if (kaihoPop_) kaihoPop_->closeCommon();
    openNoAdPop();
  }
  // "canceled": the unlock dialog stays open for another try.
}

void HintPop::_remove() {
  for (auto* pop : {static_cast<tessel::BasePop*>(kaihoPop_.get()), static_cast<tessel::BasePop*>(noAdPop_.get())}) {
    if (!pop) continue;
    pop->_remove();
    if (pop->parent()) pop->parent()->removeChild(pop);
  }
  kaihoPop_.reset();
  noAdPop_.reset();
  // Listeners are removed by raw pointer, so this has to happen before the clips are released.
  if (main && main->buttonManager)
    for (int i = 1; i <= HINT_MAX; ++i)
      if (hintBtns_[i]) main->buttonManager->removeEventListenerSingle(hintBtns_[i].get());
  for (auto& button : hintBtns_) button.reset();
  closeBtnMC_.reset();
  dialogMC_.reset();
  BasePop::_remove();
}
