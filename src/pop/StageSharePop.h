// Shares the stage being played: its thumbnail, its number and a ready-made text,
// and on the share button a 795 x 565 card drawn from a hidden layout. Story stages
// and bonus games have a face and a layout each; the version is fixed at creation.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "tessel/pop/BasePop.h"

class StageSharePop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "StageSharePop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_SHARE = 2;

  StageSharePop();
  ~StageSharePop() override;

  std::string shareStr;

  void _open(int stageNo);
  bool _loop();
  void _remove() override;

  // The share text of a stage: "第n話 - title" or "BSn - title", the app link, the hashtag.
  static std::string shareTextOf(int stageNo);
  // The card handed to the share sheet: the layout drawn on opaque white.
  platform::BitmapDataPtr drawCard() const;

  bool isBonus() const { return bonus_; }
  platform::MovieClip* face() const { return face_.get(); }
  platform::MovieClip* layout() const { return layout_.get(); }
  platform::Bitmap* thumbnail() const { return thumbnail_.get(); }
  platform::Bitmap* layoutPicture() const { return layoutPicture_.get(); }

 private:
  std::shared_ptr<platform::MovieClip> dialogMC_, face_, layout_, shareBtn_;
  std::shared_ptr<platform::Bitmap> thumbnail_, layoutPicture_;
  bool bonus_ = false;
};
