/*
 * Shows a collected sticker and lets the player page through a list of them with a sliding
 * animation. setStickerArr fills the list and should come before _open, which looks up the opening
 * serial in it. Two frames do the paging: the next one slides in beside the centre one, and at the
 * end the centre takes over its sticker and place. Buttons only latch a code in btnFlg, and _loop
 * either advances a running slide or acts on the code, never both in one frame.
 */
#include "pop/StickerPop.h"

#include <algorithm>
#include <utility>

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/library.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"

namespace {

// Registers the class by name during static initialisation, ahead of any art that refers to it.
[[maybe_unused]] const bool kStickerPopRegistered = [] {
  platform::Library::global().registerClass<StickerPop>(StickerPop::CLASS_NAME);
  return true;
}();

constexpr double kSlideSeconds = 0.3;

void showStickerPart(platform::MovieClip* clip, bool shown) {
  if (clip) clip->visible = shown;
}

}  // namespace

StickerPop::StickerPop() : BasePop(CLASS_NAME) {
  visible = false;
  x = OFF_STAGE_X;
  // The slide's length in frames, rounded down: 24 frames a second times 0.3 is 7.2, so 7 steps.
  moveCntMax = static_cast<int>((main ? main->fps : 24) * kSlideSeconds);
  dialog_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialog_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  leftBtn_ = dialog_->getChild<platform::MovieClip>("_leftBtn");
  rightBtn_ = dialog_->getChild<platform::MovieClip>("_rightBtn");
  shareBtn_ = dialog_->getChild<platform::MovieClip>("_shareBtn");
  closeHitAreaMC_ = dialog_->getChild<platform::MovieClip>("_closeHitAreaMC");
  wakuCenterMC_ = dialog_->getChild<StickerPopWakuMC>("_wakuCenterMC");
  wakuNextMC_ = dialog_->getChild<StickerPopWakuMC>("_wakuNextMC");
  if (!wakuCenterMC_ || !wakuNextMC_) tessel::Log::logError(CLASS_NAME, "the art lacks its two sticker frames");

  if (main && main->buttonManager) {
    // Makes one listener per button, each holding its own copy of the button code.
    auto latch = [this](int button) { return [this, button](platform::MouseEvent&) { btnFlg = button; }; };
    if (leftBtn_)
      main->buttonManager->addEventListenerDownUp(leftBtn_.get(), latch(BTN_LEFT), ButtonManager::PRESSED_SCALE);
    if (rightBtn_)
      main->buttonManager->addEventListenerDownUp(rightBtn_.get(), latch(BTN_RIGHT), ButtonManager::PRESSED_SCALE);
    if (shareBtn_)
      main->buttonManager->addEventListenerDownUp(shareBtn_.get(), latch(BTN_SHARE), ButtonManager::PRESSED_SCALE);
  }
  // A plain tap closes: no press scale, no sound.
  if (main && main->myClickManager && closeHitAreaMC_)
    main->myClickManager->addEventListener(closeHitAreaMC_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; });

  int total = main && main->tables ? main->tables->getStickerMax() : 0;
  // Slot 0 is a dummy, so positions count from 1; hence the extra place.
  STICKER_NO_ARR.reserve(static_cast<size_t>(total) + 1);
  STICKER_NO_ARR.assign(1, 0);
}

// A null list means every sticker the player owns, in serial order; a null newList clears the new
// marks. The list {5, 9} is stored as {0, 5, 9} with stickerNum 2, so valid positions are 1 to
// stickerNum.
void StickerPop::setStickerArr(const std::vector<int>* list, const std::vector<int>* newList) {
  stickerNum = 0;
  STICKER_NO_ARR.assign(1, 0);
  newMackList = newList ? *newList : std::vector<int>();
  if (list) {
    for (int serial : *list) STICKER_NO_ARR.push_back(serial);
  } else if (main && main->pro) {
    for (int serial = 1; serial <= main->pro->getStickerMAX(); ++serial)
      if (main->pro->getStickerStat(serial) >= Tables::STICKER_STEP_KAIHO) STICKER_NO_ARR.push_back(serial);
  }
  stickerNum = static_cast<int>(STICKER_NO_ARR.size()) - 1;
}

bool StickerPop::isNew(int serial) const {
  return std::find(newMackList.begin(), newMackList.end(), serial) != newMackList.end();
}

// Hides the marks on screen only. newMackList is kept, so the next setSticker call passes the new
// state again.
void StickerPop::hideNewMarks() {
  for (auto* frame : {wakuCenterMC_.get(), wakuNextMC_.get()})
    if (frame) showStickerPart(frame->newMark(), false);
}

void StickerPop::_open(int serial) {
  openCommon();
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  showStickerPart(leftBtn_.get(), false);
  showStickerPart(rightBtn_.get(), false);
  showStickerPart(wakuNextMC_.get(), false);
  shownSerial_ = serial;
  if (wakuCenterMC_) {
    wakuCenterMC_->setSticker(serial, isNew(serial));
    wakuCenterMC_->x = 0;
    wakuCenterMC_->y = 0;
  }
  // With an empty list the sticker is still shown, but the arrows stay hidden and sharing uses
  // shownSerial_.
  if (stickerNum == 0) return;
  // The search skips the dummy, so a serial of 0 cannot match it. A serial that is not in the list
  // takes position 1, while the centre frame still shows the one asked for.
  auto at = std::find(STICKER_NO_ARR.begin() + 1, STICKER_NO_ARR.end(), serial);
  stickerIndex = at != STICKER_NO_ARR.end() ? static_cast<int>(at - STICKER_NO_ARR.begin()) : 1;
  setArrows();
}

// There is no wrapping round: of 3 stickers, position 1 shows only the right arrow, 2 shows both
// and 3 only the left.
void StickerPop::setArrows() {
  showStickerPart(leftBtn_.get(), false);
  showStickerPart(rightBtn_.get(), false);
  if (stickerNum <= 1) return;
  showStickerPart(leftBtn_.get(), stickerIndex > 1);
  showStickerPart(rightBtn_.get(), stickerIndex < stickerNum);
}

void StickerPop::_loop() {
  // A press while closed, animating or sliding is dropped here.
  int pressed = std::exchange(btnFlg, 0);
  if (stat != 1 || isPlaying()) return;
  if (moveFlg != 0) {
    stepSlide();
    return;
  }
  switch (pressed) {
    case BTN_CLOSE: closeCommon(); break;
    case BTN_LEFT:
      if (stickerIndex > 1) startSlide(-1);
      break;
    case BTN_RIGHT:
      if (stickerIndex < stickerNum) startSlide(+1);
      break;
    case BTN_SHARE:
      // Sharing is not done here; the serial is left in openShareFlg.
      openShareFlg = stickerNum > 0 ? STICKER_NO_ARR[stickerIndex] : shownSerial_;
      break;
    default: break;
  }
}

// The position moves on at the start, so the arrows already match the sticker sliding in. The
// caller checks the range; this method indexes the list without a test.
void StickerPop::startSlide(int direction) {
  if (!wakuCenterMC_ || !wakuNextMC_) return;
  stickerIndex += direction;
  int serial = STICKER_NO_ARR[stickerIndex];
  wakuNextMC_->setSticker(serial, isNew(serial));
  wakuNextMC_->x = direction < 0 ? -SLIDE_FROM_X : SLIDE_FROM_X;
  wakuNextMC_->y = wakuCenterMC_->y;
  moveNo = serial;
  // Both frames share this speed, so their distance stays fixed. Paging right with the centre at 0
  // and 7 steps gives -SLIDE_FROM_X / 7 a frame; paging left gives the same with a plus sign.
  moveSpeedX = (wakuCenterMC_->x - wakuNextMC_->x) / moveCntMax;
  moveCnt = 0;
  moveFlg = direction < 0 ? 1 : 2;
  setArrows();
}

void StickerPop::stepSlide() {
  ++moveCnt;
  wakuCenterMC_->x += moveSpeedX;
  wakuNextMC_->x += moveSpeedX;
  if (moveCnt < moveCntMax) return;
  moveFlg = 0;
  int serial = STICKER_NO_ARR[stickerIndex];
  shownSerial_ = serial;
  // After the last step the next frame stands where the centre one began. Giving the centre the
  // same sticker and x makes the swap invisible and frees the next frame for another slide.
  wakuCenterMC_->setSticker(serial, isNew(serial));
  wakuCenterMC_->x = wakuNextMC_->x;
  wakuNextMC_->animEnd();
  setArrows();
}

void StickerPop::_remove() {
  // Listeners are removed while the clips are still held, as each is looked up by its clip; the
  // singleton stands in when main is null.
  if (Main* owner = main ? main : Main::getInstance()) {
    if (owner->myClickManager && closeHitAreaMC_) owner->myClickManager->removeEventListener(closeHitAreaMC_.get());
    if (owner->buttonManager)
      for (auto* button : {leftBtn_.get(), rightBtn_.get(), shareBtn_.get()})
        if (button) owner->buttonManager->removeEventListenerSingle(button);
  }
  for (auto* frame : {wakuCenterMC_.get(), wakuNextMC_.get()})
    if (frame) frame->_remove();
  wakuCenterMC_.reset();
  wakuNextMC_.reset();
  leftBtn_.reset();
  rightBtn_.reset();
  shareBtn_.reset();
  closeHitAreaMC_.reset();
  dialog_.reset();
  // Back to the dummy alone, so that the list and stickerNum still agree.
  STICKER_NO_ARR.assign(1, 0);
  stickerNum = 0;
  BasePop::_remove();
}
