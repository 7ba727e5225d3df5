/*
 * Runs a popup whose button listeners only store a number in btnFlg; _loop later takes that number
 * and does the work outside the touch event: closing, changing to the title scene or sharing. The
 * constructor finds the clips by name, and later uses check them for null, so a missing piece of
 * art drops only its own part. _remove unregisters the title and share listeners before letting go
 * of the clips.
 */
#include "pop/TrophyPop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "TitleScene.h"
#include "lib/SoundMaster.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "pop/PopServices.h"
#include "system/Utils/SysUtil.h"
#include "tessel/core/Log.h"

namespace {

constexpr int kTitleFadeMs = 1500;

}  // namespace

TrophyPop::TrophyPop() : BasePop(CLASS_NAME, Timeline::OpenStopsOnly) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  shearSet_ = dialogMC_->getChild<platform::MovieClip>("_shearSet");
  closeBtn_ = dialogMC_->getChild<platform::MovieClip>("_closeBtn");
  titleBtn_ = dialogMC_->getChild<platform::MovieClip>("_titleBtn");
  shareBtn_ = dialogMC_->getChild<platform::MovieClip>("_shear");
  // Stays hidden until the share button is pressed; closing hides it again.
  if (shearSet_) shearSet_->visible = false;
  if (closeBtn_)
    addCloseButton(
        closeBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, ButtonManager::PRESSED_SCALE);
  if (main && main->buttonManager) {
    if (titleBtn_) {
      main->buttonManager->addEventListenerDownUp(
          titleBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_TITLE; }, ButtonManager::PRESSED_SCALE);
      // It starts a scene change: the popup plays the button sound itself.
      main->buttonManager->changeSoundEfect(titleBtn_.get(), "");
    }
    if (shareBtn_)
      main->buttonManager->addEventListenerDownUp(
          shareBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_SHARE; }, ButtonManager::PRESSED_SCALE);
  }
}

std::string TrophyPop::shareText() { return PopServices::shareText(SHARE_SUBJECT); }

platform::BitmapDataPtr TrophyPop::sharePicture() const {
  auto picture = std::make_shared<platform::BitmapData>(SHARE_WIDTH, SHARE_HEIGHT, true, 0x00000000);
  // Moves the set's origin to the middle of the picture, (292, 354.5) for 584 x 709, so that art
  // laid out around its own origin is not cut off at the left and top. Without the set the picture
  // stays fully transparent.
  if (shearSet_) picture->draw(*shearSet_, platform::Matrix{1, 0, 0, 1, SHARE_WIDTH / 2.0, SHARE_HEIGHT / 2.0});
  return picture;
}

bool TrophyPop::_loop() {
  // Cleared before acting, so one press acts once; of two presses between calls the later one
  // wins.
  int pressed = btnFlg;
  btnFlg = 0;
  switch (pressed) {
    case BTN_CLOSE:
      if (shearSet_) shearSet_->visible = false;
      closeCommon();
      break;
    case BTN_TITLE:
      if (main && main->sceneController) main->sceneController->toScene(TitleScene::sceneClass());
      if (main && main->soundMaster) {
        main->soundMaster->stopFadeBGM(kTitleFadeMs);
        // Has to come before playSE, or it would silence the button sound as well.
        main->soundMaster->stopSEAll();
        main->soundMaster->playSE("SE_BUTTON");
      }
      if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
      break;
    case BTN_SHARE:
      if (shearSet_) shearSet_->visible = true;
      SysUtil::openShare(shareText(), sharePicture());
      break;
    default:
      break;
  }
  return true;
}

void TrophyPop::_remove() {
  // The listeners capture this, so they must go even when main is not set.
  Main* owner = main ? main : Main::getInstance();
  if (owner && owner->buttonManager) {
    if (titleBtn_) owner->buttonManager->removeEventListenerSingle(titleBtn_.get());
    if (shareBtn_) owner->buttonManager->removeEventListenerSingle(shareBtn_.get());
  }
  dialogMC_ = shearSet_ = closeBtn_ = titleBtn_ = shareBtn_ = nullptr;
  BasePop::_remove();
}
