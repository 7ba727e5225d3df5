// Shares one sticker: a card with its picture, number, name and rarity, the text to
// be shared, and on the share button a 795 x 565 picture of a hidden capture layout.
// The owner opens it (_open), fills it (setSticker) and polls it once a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "tessel/pop/BasePop.h"

class SharePop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "SharePop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_SHARE = 2;

  SharePop();
  ~SharePop() override;

  std::string shareStr;
  std::string shareUrl;

  void _open();
  void setSticker(int serial);
  bool _loop();
  void _remove() override;

  platform::BitmapDataPtr drawCard() const;

  platform::MovieClip* card() const { return card_.get(); }
  platform::MovieClip* captureCard() const { return captureCard_.get(); }
  platform::MovieClip* captureLayout() const { return layout_.get(); }

 private:
  void prepareCard(const std::shared_ptr<platform::MovieClip>& card, std::shared_ptr<platform::Bitmap>& picture);
  void fillCard(platform::MovieClip& card, platform::Bitmap& picture, int serial);

  std::shared_ptr<platform::MovieClip> dialogMC_, shareBtn_, closeBtnMC_, card_, captureCard_, layout_;
  std::shared_ptr<platform::Bitmap> cardPicture_, capturePicture_;
};
