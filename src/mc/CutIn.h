// The cut-in that introduces a stage before play: a board with the stage's number and
// picture over a background that plays all the time. It waits half a second, plays
// the shade and the board, holds a second once the board has come to rest, and fades
// out over half a second; halfway through the fade the stage may start.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap_data.h"
#include "platform/movie_clip.h"

class CutIn {
 public:
  // What a step asks of the scene.
  enum class Step { Running, ResumeStage, Ended };

  // The cut-in of the scene's art, stopped on its first frames, its background playing.
  void setup(platform::MovieClip* cutInMC);
  // "ステージ" + n, or "ボーナス★ステージ" + d for a bonus game.
  void setTexts(bool bonus, int displayNo, int bonusDigit);
  // The stage's picture, centred on the holder (none: the holder stays empty).
  void setPicture(const platform::BitmapDataPtr& picture);
  // No cut-in this visit.
  void switchOff();
  bool running() const { return cutInFlg != 0; }
  // One frame; fps is the application's frame rate.
  Step step(const std::string& stageTag, int fps);

  // 1 to 4 while it runs, 0 when it is over.
  int cutInFlg = 1;
  int delayCnt = 0;

  platform::MovieClip* clip() const { return cutInMC; }

 private:
  void park();
  std::shared_ptr<platform::MovieClip> part(const std::string& name) const;

  platform::MovieClip* cutInMC = nullptr;
  std::shared_ptr<platform::MovieClip> shade, board, holder;
  bool resumed = false;
};
