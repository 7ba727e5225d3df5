// What the three bonus games share on top of the puzzle-stage frame: the difficulty
// level and the prizes owned at the start, the hand-over of score and prize to the
// progress at the result step, the digit pictures of their counters, and cues of their
// own making that also run while the stage is paused.
//
// A bonus game writes its own play as the frame's hooks (onOpening, onOwnStep for the
// description and countdown steps, onGame) and its endings as StageEndings without
// stickers; the result step here reports what the ending won.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stage/PuzzleStage.h"

class BonasStage : public PuzzleStage {
 public:
  // The prize items of a bonus game, by number 1 to 3 (entry 0 unused).
  using Owned = std::array<int, 4>;

  BonasStage(const std::string& tag, int stageNo, Style style);

  // The frame, then the stage's cues that the tables cannot state (every step, also
  // while paused: a paused clip sounds its cue only on the pause's first frame).
  void play_loop() override;

  int stageNo() const { return stageNo_; }
  // The level chosen for the game in play: 1 easy, 2 normal, 3 hard.
  int level() const;
  // The score handed to the progress by the result step.
  virtual int score() const = 0;
  // The prizes owned when this play started.
  const Owned& itemFlag() const { return itemFlag_; }

 protected:
  // BonasScore and the best score; for a clear also the prize, its stage and the
  // level's clear mark; then the end tag; STEP_END.
  void reportResult() override;
  // Cues of the stage's own making, run after the tables.
  virtual void ownCues() {}

  // The prizes owned now (read at start into itemFlag).
  Owned ownedNow() const;
  void readItemFlag() { itemFlag_ = ownedNow(); }
  // The holder emptied and given the named picture, centred on it.
  void putPicture(platform::DisplayObjectContainer* holder, const std::string& bitmapName, bool smooth = false) const;
  void playBGM(const std::string& track) const;
  void stopBGM() const;
  void stopFadeBGM() const;

 private:
  int stageNo_;
  Owned itemFlag_{};
};
