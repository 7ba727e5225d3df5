// One numbered cell of the sticker album: the sticker's number, its picture in the
// collected frame, or the frame of a sticker not collected yet, each in the look of
// the sticker's rarity, and a glow for the rarer ones. The album's pages place sixteen
// of them in their art (class "StickerMC").
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/movie_clip.h"
#include "platform/text/text_field.h"

class StickerMC : public platform::MovieClip {
 public:
  static inline const std::string CLASS_NAME = "StickerMC";

  StickerMC();

  int stickerNo = 0;
  std::string stickerName;
  std::string stickerHint;
  int stickerRarity = 1;

  // Shows sticker `serial` as the progress has it now.
  void setNo(int serial);
  // Scales the picture and both frames; the number and the glow keep their size.
  void scaleChange(double scale);
  int getStickerNo() const { return stickerNo; }
  void _remove();

  platform::TextField* noTxt() const { return noTxt_.get(); }
  platform::MovieClip* wakuOpen() const { return wakuOpneMC_.get(); }
  platform::MovieClip* wakuClose() const { return wakuCloseMC_.get(); }
  platform::MovieClip* hikari() const { return hikariMC_.get(); }
  platform::MovieClip* holder() const { return stickerMC_.get(); }
  platform::Bitmap* picture() const { return picture_.get(); }

 private:
  std::shared_ptr<platform::TextField> noTxt_;
  std::shared_ptr<platform::MovieClip> stickerMC_, wakuOpneMC_, wakuCloseMC_, hikariMC_;
  std::shared_ptr<platform::Bitmap> picture_;
};
