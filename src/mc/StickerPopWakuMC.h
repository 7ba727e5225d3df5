// The large sticker frame of the sticker viewer: number, name, the background of the
// sticker's rarity, a glow for the rarer ones, the picture and a "new" mark. The
// viewer holds two, one shown and one that slides in when the player pages.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/movie_clip.h"
#include "platform/text/text_field.h"

class StickerPopWakuMC : public platform::MovieClip {
 public:
  static inline const std::string CLASS_NAME = "StickerPopWakuMC";
  static constexpr double PARK_X = 2000;

  StickerPopWakuMC();

  int stickerNo = 0;
  std::string stickerName;

  void setSticker(int serial, bool newFlag);
  // Hides and parks the frame, glow stopped.
  void animEnd();
  int getStickerNo() const { return stickerNo; }
  void _remove();

  platform::TextField* noTxt() const { return noTxt_.get(); }
  platform::TextField* nameTxt() const { return nameTxt_.get(); }
  platform::MovieClip* sitazi() const { return sitaziMC_.get(); }
  platform::MovieClip* hikari() const { return hikariMC_.get(); }
  platform::MovieClip* newMark() const { return newMark_.get(); }
  platform::Bitmap* picture() const { return picture_.get(); }

 private:
  void hideGlow();

  std::shared_ptr<platform::TextField> noTxt_, nameTxt_;
  std::shared_ptr<platform::MovieClip> sitaziMC_, hikariMC_, stickerMC_, newMark_;
  std::shared_ptr<platform::Bitmap> picture_;
};
