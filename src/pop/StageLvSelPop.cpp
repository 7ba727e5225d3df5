/*
 * Turns taps on the level buttons into a pending choice and applies it only when the popup is
 * closed. The listeners just store a number in btnFlg; _loop passes 1 to 3 on to choose and the
 * close button to confirm. Level numbers double as frame numbers, so a clip shows a level by
 * jumping to its frame. _open has to run first, because it loads the saved level and finds out
 * whether level 3 is open.
 */
#include "pop/StageLvSelPop.h"

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "lib/Pro.h"
#include "pop/PopServices.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "tessel/core/Log.h"

namespace {

// leveltext shows this frame for level 3 once it is open.
constexpr int kOpenLevel3Text = 4;

}  // namespace

StageLvSelPop::StageLvSelPop() : BasePop(CLASS_NAME) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  auto find = [&](const std::string& name) {
    auto clip = dialogMC_->getChild<platform::MovieClip>(name);
    if (!clip) tessel::Log::logError(CLASS_NAME, "the art has no " + name);
    return clip;
  };
  level1_ = find("level1");
  level2_ = find("level2");
  level3_ = find("level3");
  nowLevel_ = find("nowLevel");
  levelSel_ = find("levelSel");
  leveltext_ = find("leveltext");
  closeBtnMC_ = find("_closeBtn");
  if (!main || !main->buttonManager) return;
  int number = 1;
  // The number rises even when a clip is missing, so level2 still sends 2 without level1.
  for (auto& level : {level1_, level2_, level3_}) {
    if (level)
      main->buttonManager->addEventListenerDownUp(
          level.get(), [this, number](platform::MouseEvent&) { btnFlg = number; }, ButtonManager::PRESSED_SCALE);
    ++number;
  }
  if (closeBtnMC_)
    addCloseButton(
        closeBtnMC_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, ButtonManager::PRESSED_SCALE);
}

platform::MovieClip* StageLvSelPop::part(const std::string& name) const {
  return dialogMC_ ? dialogMC_->getChild<platform::MovieClip>(name).get() : nullptr;
}

void StageLvSelPop::_open() {
  openCommon();
  if (!main || !main->pro) return;
  int stage = main->pro->getLastStageNo();
  setLevel = main->pro->GetBonasLevel(stage);
  for (auto& clip : {nowLevel_, levelSel_, leveltext_})
    if (clip) clip->gotoAndStop(setLevel);
  if (level3_) level3_->gotoAndStop(1);
  auto prizes = main->pro->GetItem(stage);
  // Slots 1 to 3 must each be exactly 1; with 1, 1, 0 level 3 stays on frame 1.
  if (prizes[1] == 1 && prizes[2] == 1 && prizes[3] == 1) {
    if (setLevel == 3 && leveltext_) leveltext_->gotoAndStop(kOpenLevel3Text);
    if (level3_) level3_->gotoAndStop(2);
    level3flg = 1;
  }
}

// A locked level 3 can be picked too; it then shows text frame 3 instead of 4, and confirm refuses
// it.
void StageLvSelPop::choose(int level) {
  setLevel = level;
  if (levelSel_) levelSel_->gotoAndStop(level);
  if (leveltext_) leveltext_->gotoAndStop(level == 3 && level3flg ? kOpenLevel3Text : level);
}

void StageLvSelPop::confirm() {
  // choose leaves nowLevel_ alone, so its frame still tells the level at opening. Without that
  // clip setLevel is compared with itself and the popup closes unsaved.
  int shown = nowLevel_ ? nowLevel_->currentFrame() : setLevel;
  if (setLevel == shown || (setLevel == 3 && !level3flg)) {
    closeCommon();
    return;
  }
  if (!main) return;
  if (main->pro) {
    main->pro->SetBonasLevel(setLevel);
    main->pro->setRetryFlg(1);
    main->pro->setNextFlg(0);
  }
  if (main->sceneController) main->sceneController->toScene(GameScene::sceneClass());
  // The restart is silent: every effect stops and no button sound follows.
  PopServices::current().stopSEAll();
  if (main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
}

bool StageLvSelPop::_loop() {
  if (stat == 0) return false;
  // Returns before btnFlg is read, so a press made during an animation is kept until it ends.
  if (isPlaying()) return true;
  switch (btnFlg) {
    case 1:
    case 2:
    case 3: choose(btnFlg); break;
    case BTN_CLOSE: confirm(); break;
    default: break;
  }
  btnFlg = 0;
  return true;
}

void StageLvSelPop::_remove() {
  // The listeners capture this, so they are detached while the clips they are registered under are
  // still held.
  if (main && main->buttonManager)
    for (auto& level : {level1_, level2_, level3_})
      if (level) main->buttonManager->removeEventListenerSingle(level.get());
  level1_.reset();
  level2_.reset();
  level3_.reset();
  nowLevel_.reset();
  levelSel_.reset();
  leveltext_.reset();
  closeBtnMC_.reset();
  dialogMC_.reset();
  BasePop::_remove();
}
