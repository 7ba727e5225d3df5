/*
 * Shows one album sticker from its serial, combining table data with the player's progress. The
 * constructor collects the parts and silences the glow and the taps on inner parts; setNo then
 * chooses between the open frame with picture and the closed frame. It can be called again to
 * refresh the cell, as the old picture is taken out first. After _remove the parts are gone and
 * the cell is finished.
 */
#include "mc/StickerMC.h"

#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "platform/library.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

// The album's pages place their cells by this class name.
[[maybe_unused]] const bool kStickerMCRegistered = [] {
  platform::Library::global().registerClass<StickerMC>(StickerMC::CLASS_NAME);
  return true;
}();

// Picks the frame's look but leaves it hidden, so setNo can prepare both frames and then reveal
// just one. Rarity is limited to the frames the art has: 5 on a clip of 3 frames shows frame 3.
void showRarity(platform::MovieClip* frame, int rarity) {
  if (!frame) return;
  frame->gotoAndStop(std::clamp(rarity, 1, frame->totalFrames()));
  frame->visible = false;
}

}  // namespace

StickerMC::StickerMC() : platform::MovieClip(CLASS_NAME) {
  noTxt_ = getChild<platform::TextField>("_noTxt");
  stickerMC_ = getChild<platform::MovieClip>("_stickerMC");
  wakuOpneMC_ = getChild<platform::MovieClip>("_wakuOpneMC");
  wakuCloseMC_ = getChild<platform::MovieClip>("_wakuCloseMC");
  hikariMC_ = getChild<platform::MovieClip>("_hikariMC");
  if (!noTxt_ || !stickerMC_ || !wakuOpneMC_ || !wakuCloseMC_ || !hikariMC_)
    tessel::Log::logError(CLASS_NAME, "the art lacks one of _noTxt, _stickerMC, _wakuOpneMC, _wakuCloseMC, _hikariMC");
  if (hikariMC_) {
    hikariMC_->visible = false;
    tessel::McUtil::stopAllMovieClips(hikariMC_.get());
    tessel::McUtil::disableTap(hikariMC_.get());
  }
  tessel::McUtil::disableTap(stickerMC_.get());
  if (noTxt_) noTxt_->mouseEnabled = false;
}

void StickerMC::setNo(int serial) {
  Main* main = Main::getInstance();
  // Without progress or tables the cell stays exactly as it was, stickerNo included.
  if (!main || !main->pro || !main->tables) return;
  stickerNo = serial;
  if (noTxt_) noTxt_->setText(Pro::hoseiStickerNo(serial));
  stickerName = main->tables->getStickerName(serial);
  stickerHint = main->tables->getStickerHint(serial);
  stickerRarity = std::max(1, main->tables->getStickerRarity(serial));
  showRarity(wakuOpneMC_.get(), stickerRarity);
  showRarity(wakuCloseMC_.get(), stickerRarity);

  // Any state at or above STICKER_STEP_KAIHO counts as collected, so later steps keep the picture
  // visible.
  if (main->pro->getStickerStat(serial) >= Tables::STICKER_STEP_KAIHO) {
    if (wakuOpneMC_) wakuOpneMC_->visible = true;
    if (stickerMC_) {
      stickerMC_->visible = true;
      if (picture_) stickerMC_->removeChild(picture_.get());
      // A picture the art lacks leaves the holder empty.
      auto bmp = main->bitmapDataMaster ? main->bitmapDataMaster->getStickerBmp(serial) : nullptr;
      picture_ = std::make_shared<platform::Bitmap>(bmp, true);
      if (bmp) {
        // Centring on the holder's origin also makes scaleChange shrink the picture about its
        // middle. A 90 by 60 picture sits at -45, -30.
        picture_->x = -bmp->width() / 2.0;
        picture_->y = -bmp->height() / 2.0;
      }
      stickerMC_->addChild(picture_);
    }
  } else {
    if (wakuCloseMC_) wakuCloseMC_->visible = true;
    if (stickerMC_) stickerMC_->visible = false;
  }

  // The glow depends on rarity alone, so a rare sticker not yet collected glows too.
  if (stickerRarity > 1 && hikariMC_) {
    hikariMC_->visible = true;
    tessel::McUtil::playAllMovieClips(hikariMC_.get());
  }
}

void StickerMC::scaleChange(double scale) {
  for (auto* clip : {stickerMC_.get(), wakuOpneMC_.get(), wakuCloseMC_.get()}) {
    if (!clip) continue;
    clip->scaleX = scale;
    clip->scaleY = scale;
  }
}

void StickerMC::_remove() {
  tessel::McUtil::stopAllMovieClips(this);
  // The picture is detached while the holder is still known; the part references are dropped last.
  if (picture_ && stickerMC_) stickerMC_->removeChild(picture_.get());
  picture_.reset();
  removeChildren();
  noTxt_.reset();
  stickerMC_.reset();
  wakuOpneMC_.reset();
  wakuCloseMC_.reset();
  hikariMC_.reset();
}
