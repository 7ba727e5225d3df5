/*
 * Shows a picture with a share text made from the selected stage, and on closing hands back the
 * tile number it was opened with. The button handlers just latch btnFlg; _loop acts on the latched
 * press and clears it, so closing and sharing happen there and not inside the touch event.
 */
#include "pop/CameraPop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/text/text_field.h"
#include "pop/PopServices.h"
#include "tessel/core/Log.h"

namespace {

const std::string kCameraPopClass = "CameraPop";

}  // namespace

CameraPop::CameraPop() : BasePop(CLASS_NAME) {
  dialogMC = getChild<platform::MovieClip>("_dialogMC");
  // Missing clips are replaced by empty ones, so the code below can use dialogMC and photoMC
  // without null checks.
  if (!dialogMC) {
    tessel::Log::logError(kCameraPopClass, "the art has no _dialogMC");
    dialogMC = std::make_shared<platform::MovieClip>();
    addChild(dialogMC);
  }
  photoMC = dialogMC->getChild<platform::MovieClip>("_photoMC");
  if (!photoMC) {
    tessel::Log::logError(kCameraPopClass, "the art has no photo holder _photoMC");
    photoMC = std::make_shared<platform::MovieClip>();
    dialogMC->addChild(photoMC);
  }
  photo_ = std::make_shared<platform::Bitmap>(nullptr, true);
  photoMC->addChild(photo_);
  shareBtn = dialogMC->getChild<platform::MovieClip>("_shareBtn");
  if (shareBtn && main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(shareBtn.get(), [this](platform::MouseEvent&) { btnFlg = BTN_SHARE; }, 0.9);
  closeBtnMC = dialogMC->getChild<platform::MovieClip>("_closeBtn");
  if (closeBtnMC) addCloseButton(closeBtnMC.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, 0.9);
}

CameraPop::~CameraPop() = default;

std::string CameraPop::shareTextOf(int stageNo) {
  Main* main = Main::getInstance();
  std::string title = main && main->tables ? main->tables->getStageName(stageNo) : std::string();
  return PopServices::shareText("第" + std::to_string(Pro::StegeNumSet(stageNo)) + "話 - " + title);
}

void CameraPop::_open(platform::BitmapDataPtr photo, int tile) {
  openCommon();
  tileNo = tile;
  photo_->bitmapData = std::move(photo);
  if (auto& picture = photo_->bitmapData) {
    // A picture of 300 by 200 goes to -150, -100, which puts its centre on the holder's origin.
    photo_->x = -picture->width() / 2.0;
    photo_->y = -picture->height() / 2.0;
  }
  int stageNo = main && main->pro ? main->pro->getStageSelectNo() : 0;
  shareStr = shareTextOf(stageNo);
  if (auto field = dialogMC->getChild<platform::TextField>("shareTxt")) field->setText(shareStr);
}

bool CameraPop::_loop() {
  if (stat == 0) return false;
  if (btnFlg == BTN_CLOSE) closeCommon();
  else if (btnFlg == BTN_SHARE) PopServices::current().openShare(shareStr, photo_->bitmapData);
  btnFlg = 0;
  return true;
}

void CameraPop::frameEnd() {
  stop();
  visible = false;
  x = OFF_STAGE_X;
  stat = 0;
  // The tile callback wins: when it is set, the plain one is not called. Either runs through a
  // copy, so it may be replaced during the call.
  if (auto callback = tileCallBack) callback(tileNo);
  else if (auto plain = callBackFunction) plain();
}

void CameraPop::_remove() {
  if (shareBtn && main && main->buttonManager) main->buttonManager->removeEventListenerSingle(shareBtn.get());
  // The Bitmap is also a child of photoMC, so letting go of photo_ alone need not free the picture
  // data.
  if (photo_) photo_->bitmapData.reset();
  photo_.reset();
  tileCallBack = nullptr;
  BasePop::_remove();
}
