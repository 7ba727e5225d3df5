/*
 * Fills a large sticker frame that is reused for one sticker after another. A single bitmap object
 * is created up front and setSticker only swaps its data, so each call must set every part again,
 * including those the new sticker does not use. animEnd puts the frame aside for the next
 * setSticker, whereas _remove discards the bitmap and ends its use.
 */
#include "mc/StickerPopWakuMC.h"

#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "platform/library.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

[[maybe_unused]] const bool kStickerPopWakuMCRegistered = [] {
  platform::Library::global().registerClass<StickerPopWakuMC>(StickerPopWakuMC::CLASS_NAME);
  return true;
}();

}  // namespace

StickerPopWakuMC::StickerPopWakuMC() : platform::MovieClip(CLASS_NAME) {
  noTxt_ = getChild<platform::TextField>("_noTxt");
  nameTxt_ = getChild<platform::TextField>("_nameTxt");
  sitaziMC_ = getChild<platform::MovieClip>("_sitaziMC");
  hikariMC_ = getChild<platform::MovieClip>("_hikariMC");
  stickerMC_ = getChild<platform::MovieClip>("_stickerMC");
  newMark_ = getChild<platform::MovieClip>("_newMark");
  if (!noTxt_ || !nameTxt_ || !sitaziMC_ || !hikariMC_ || !stickerMC_ || !newMark_)
    tessel::Log::logError(CLASS_NAME, "the art lacks one of _noTxt, _nameTxt, _sitaziMC, _hikariMC, _stickerMC, _newMark");
  if (noTxt_) noTxt_->mouseEnabled = false;
  if (nameTxt_) nameTxt_->mouseEnabled = false;
  hideGlow();
  // Created even when the holder is missing, because setSticker writes to picture_ without a
  // check. For the same reason setSticker must not be called after _remove.
  picture_ = std::make_shared<platform::Bitmap>(nullptr, true);
  if (stickerMC_) {
    tessel::McUtil::disableTap(stickerMC_.get());
    // Whatever the art placed in the holder is cleared, so the bitmap is its sole child.
    stickerMC_->removeChildren();
    stickerMC_->addChild(picture_);
  }
}

void StickerPopWakuMC::hideGlow() {
  if (!hikariMC_) return;
  hikariMC_->visible = false;
  tessel::McUtil::stopAllMovieClips(hikariMC_.get());
}

// Makes the frame visible but leaves x alone: a frame parked by animEnd stays at PARK_X until the
// caller positions it.
void StickerPopWakuMC::setSticker(int serial, bool newFlag) {
  Main* main = Main::getInstance();
  visible = true;
  stickerNo = serial;
  stickerName = main && main->tables ? main->tables->getStickerName(serial) : std::string();
  if (nameTxt_) nameTxt_->setText(stickerName);
  if (noTxt_) noTxt_->setText(Pro::hoseiStickerNo(serial));
  int rarity = main && main->tables ? std::max(1, main->tables->getStickerRarity(serial)) : 1;
  // The background frame equals the rarity, kept between 1 and the number of frames, so a rarity
  // of 0 shows frame 1.
  if (sitaziMC_) sitaziMC_->gotoAndStop(std::clamp(rarity, 1, sitaziMC_->totalFrames()));
  if (rarity > 1 && hikariMC_) {
    hikariMC_->visible = true;
    tessel::McUtil::playAllMovieClips(hikariMC_.get());
  } else {
    // Needed because the previous sticker may have been a rare one whose glow is still playing.
    hideGlow();
  }
  if (newMark_) newMark_->visible = newFlag;
  auto bmp = main && main->bitmapDataMaster ? main->bitmapDataMaster->getStickerBmp(serial) : nullptr;
  picture_->bitmapData = bmp;
  // The offsets are rewritten for each sticker since sizes differ; without a picture they return
  // to 0.
  picture_->x = bmp ? -bmp->width() / 2.0 : 0;
  picture_->y = bmp ? -bmp->height() / 2.0 : 0;
}

void StickerPopWakuMC::animEnd() {
  visible = false;
  x = PARK_X;
  hideGlow();
}

void StickerPopWakuMC::_remove() {
  tessel::McUtil::stopAllMovieClips(this);
  if (picture_) picture_->bitmapData = nullptr;
  if (stickerMC_) stickerMC_->removeChildren();
  picture_.reset();
  removeChildren();
}
