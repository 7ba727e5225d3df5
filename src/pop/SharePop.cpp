/*
 * Shows one sticker as a card with its share text and hands both to the share sheet. There are two
 * copies of the card: one on screen, and one inside a hidden capture layout from which the shared
 * picture is drawn. setSticker fills both from the same serial, so they agree. Call _open first
 * and setSticker after it, because _open hides the cards and only filling shows them again.
 */
#include "pop/SharePop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "platform/text/text_field.h"
#include "pop/PopServices.h"
#include "pop/ShareCard.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

namespace {

constexpr uint32_t kWhite = 0xffffff;

void centreSharePicture(platform::Bitmap& picture) {
  // Has to be repeated whenever the bitmap changes, since the offset depends on its size: 200 x
  // 100 gives (-100, -50). Without a bitmap the picture stays at the origin.
  picture.x = picture.bitmapData ? -picture.bitmapData->width() / 2.0 : 0;
  picture.y = picture.bitmapData ? -picture.bitmapData->height() / 2.0 : 0;
}

std::shared_ptr<platform::TextField> field(platform::DisplayObjectContainer& parent, const std::string& name) {
  return parent.getChild<platform::TextField>(name);
}

}  // namespace

SharePop::SharePop() : BasePop(CLASS_NAME) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  shareBtn_ = dialogMC_->getChild<platform::MovieClip>("_shareBtn");
  closeBtnMC_ = dialogMC_->getChild<platform::MovieClip>("_closeBtn");
  card_ = dialogMC_->getChild<platform::MovieClip>("_stickerMC");
  layout_ = dialogMC_->getChild<platform::MovieClip>("_satueiSetMC");
  if (shareBtn_ && main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(
        shareBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_SHARE; }, ButtonManager::PRESSED_SCALE);
  if (closeBtnMC_)
    addCloseButton(
        closeBtnMC_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, ButtonManager::PRESSED_SCALE);
  prepareCard(card_, cardPicture_);
  if (layout_) {
    // Hidden on screen only; ShareCard::draw ignores the layout's own visibility, but not that of
    // its children, which is why fillCard has to show the card inside.
    layout_->visible = false;
    McUtil::disableTap(layout_.get());
    for (const char* name : {"_stageWasuTxt", "_stageNameTxt"})
      if (auto text = field(*layout_, name)) text->visible = false;
    captureCard_ = layout_->getChild<platform::MovieClip>("_stickerMC");
    prepareCard(captureCard_, capturePicture_);
  }
}

SharePop::~SharePop() = default;

void SharePop::prepareCard(const std::shared_ptr<platform::MovieClip>& card, std::shared_ptr<platform::Bitmap>& picture) {
  // Made before the check for the card, so the picture object exists in either case and fillCard
  // only swaps its bitmap. The sample stands in until then.
  picture = std::make_shared<platform::Bitmap>(main && main->bitmapDataMaster ? main->bitmapDataMaster->sharePopSampleBmp() : nullptr, true);
  if (!card) {
    tessel::Log::logError(CLASS_NAME, "the art lacks a sticker card");
    return;
  }
  if (auto glow = card->getChild<platform::MovieClip>("_hikariMC")) {
    glow->visible = false;
    McUtil::stopAllMovieClips(glow.get());
  }
  if (auto holder = card->getChild<platform::MovieClip>("_stickerMC")) {
    holder->removeChildren();
    holder->addChild(picture);
    centreSharePicture(*picture);
  }
  for (const char* name : {"_noTxt", "_nameTxt"}) {
    if (auto text = field(*card, name)) {
      auto format = text->defaultTextFormat;
      format.color = kWhite;
      // Both calls are needed: the default format applies to text set later, setTextFormat to the
      // text already in the field.
      text->defaultTextFormat = format;
      text->setTextFormat(format);
    }
  }
}

void SharePop::_open() {
  openCommon();
  for (auto& card : {card_, captureCard_})
    if (card) card->visible = false;
  if (layout_)
    for (const char* name : {"_stageWasuTxt", "_stageNameTxt"})
      if (auto text = field(*layout_, name)) text->visible = false;
}

void SharePop::fillCard(platform::MovieClip& card, platform::Bitmap& picture, int serial) {
  card.visible = true;
  // Replaces the bitmap inside the existing picture, which then has to be centred again for the
  // new size.
  picture.bitmapData = main && main->bitmapDataMaster ? main->bitmapDataMaster->getStickerBmp(serial) : nullptr;
  centreSharePicture(picture);
  if (auto text = field(card, "_noTxt")) text->setText(Pro::hoseiStickerNo(serial));
  if (auto text = field(card, "_nameTxt")) text->setText(main && main->tables ? main->tables->getStickerName(serial) : "");
  // Rarity drives the glow, shown and played above 1 and otherwise hidden and stopped, and also
  // picks the frame of the card's background. It counts as 1 without tables.
  int rarity = main && main->tables ? main->tables->getStickerRarity(serial) : 1;
  if (auto glow = card.getChild<platform::MovieClip>("_hikariMC")) {
    glow->visible = rarity > 1;
    if (rarity > 1) McUtil::playAllMovieClips(glow.get());
    else McUtil::stopAllMovieClips(glow.get());
  }
  if (auto background = card.getChild<platform::MovieClip>("_sitaziMC")) background->gotoAndStop(rarity);
}

void SharePop::setSticker(int serial) {
  if (card_ && cardPicture_) fillCard(*card_, *cardPicture_, serial);
  auto shareField = dialogMC_ ? field(*dialogMC_, "_shareTxt") : nullptr;
  if (shareField) shareField->setText("");
  shareUrl = PopServices::appLink();
  std::string name = main && main->tables ? main->tables->getStickerName(serial) : "";
  // The subject line is the formatted sticker number, " - " and the name; the name is empty
  // without tables.
  shareStr = PopServices::shareText(Pro::hoseiStickerNo(serial) + " - " + name);
  if (shareField) shareField->setText(shareStr);
  if (captureCard_ && capturePicture_) fillCard(*captureCard_, *capturePicture_, serial);
}

// Drawn afresh at each share tap, so the picture matches the card as last filled. Null when the
// art has no capture layout.
platform::BitmapDataPtr SharePop::drawCard() const { return layout_ ? ShareCard::draw(*layout_) : nullptr; }

bool SharePop::_loop() {
  if (stat == 0) return false;
  int button = btnFlg;
  btnFlg = 0;
  if (button == BTN_CLOSE) closeCommon();
  else if (button == BTN_SHARE) PopServices::current().openShare(shareStr, drawCard());
  return true;
}

void SharePop::_remove() {
  if (shareBtn_ && main && main->buttonManager) main->buttonManager->removeEventListenerSingle(shareBtn_.get());
  // The pictures are detached from their holders before the pointers are dropped, as a holder
  // would otherwise keep its picture alive.
  for (auto& picture : {cardPicture_, capturePicture_})
    if (picture && picture->parent()) picture->parent()->removeChild(picture.get());
  cardPicture_.reset();
  capturePicture_.reset();
  shareBtn_.reset();
  closeBtnMC_.reset();
  card_.reset();
  captureCard_.reset();
  layout_.reset();
  dialogMC_.reset();
  // Comes last, after the listener is off and this popup's own references are released.
  BasePop::_remove();
}
