// What the three bonus games share on top of the puzzle-stage frame: the difficulty
// level and the prizes owned at the start, the description popup and the countdown
// that lead into play, the press areas of their play, the hand-over of score and prize
// to the progress at the result step, the digit pictures of their counters, and cues
// of their own making that also run while the stage is paused.
//
// A bonus game:
//   _start: BonasStage::_start() first; its clips; setUpDescription(popup, startArea);
//           setCountdown(count, PlayFrom::...); its press areas (pressArea,
//           pressButton); STEP_OP (or STEP_DESCRIPTION on a retry) last.
//   onOpening: its opening, then _step = STEP_DESCRIPTION.
//   the steps between: the frame runs them; the game fills descriptionClosed,
//           countdownBegins, playBegins and countdownFrame where it has work there.
//   onGame: its play; its endings are StageEndings without stickers, and the result
//           step here reports what the ending won.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "stage/BonasDescription.h"
#include "stage/PuzzleStage.h"

class BonasStage : public PuzzleStage {
 public:
  // The prize items of a bonus game, by number 1 to 3 (entry 0 unused).
  using Owned = std::array<int, 4>;

  BonasStage(const std::string& tag, int stageNo, Style style);

  void _start() override;
  // The frame, then the stage's cues that the tables cannot state (every step, also
  // while paused: a paused clip sounds its cue only on the pause's first frame).
  void play_loop() override;
  // The frame's tear-down, then the press areas and the description forgotten.
  void _remove() override;

  int stageNo() const { return stageNo_; }
  // The level chosen for the game in play: 1 easy, 2 normal, 3 hard.
  int level() const;
  // The score handed to the progress by the result step.
  virtual int score() const = 0;
  // The prizes owned when this play started.
  const Owned& itemFlag() const { return itemFlag_; }
  // The description's start area has been tapped.
  bool startFlag() const { return description_.startFlag; }

 protected:
  // ---- the description and the countdown ----
  // When play begins in the countdown.
  enum class PlayFrom {
    CountBegins,      // on the count's first frame (the count runs on in play)
    CountStartLabel,  // from the count's "start" label on: not only on its very frame,
                      // so that a menu opened on that frame still lets play begin once
  };
  // The description popup and its start area; its boxes show the prizes owned.
  void setUpDescription(Clip popup, Clip startArea);
  const BonasDescription& description() const { return description_; }
  // The count clip of the countdown step, hidden until the step begins.
  void setCountdown(Clip count, PlayFrom from);
  // STEP_DESCRIPTION runs the popup until it has closed, then STEP_COUNTDOWN shows the
  // count (once) and hands over to play as PlayFrom says. The games' own steps there:
  virtual void descriptionClosed() {}  // the frame the popup has gone
  virtual void countdownBegins() {}    // the count's first frame: the count is shown; start it
  virtual void playBegins() {}         // the frame play begins, before STEP_GAME
  virtual void countdownFrame() {}     // every countdown frame, that one included
  void onOwnStep(int step) final;

  // ---- taps ----
  // A press area of the play: `press` runs when a press lands on it, `release` (if
  // given) when that press ends, let go or rolled off. Both run between frames, 1 ms
  // after the touch. A paused stage takes no press, unless its style keeps paused taps;
  // a release is always taken, so that a press held into a pause comes back to rest.
  void pressArea(const Clip& area, std::function<void()> press, std::function<void()> release = nullptr);
  // A press area that is its own button: drawn shrunk while held (ButtonManager), and
  // silent, since the stage sounds what the press does.
  void pressButton(const Clip& button, std::function<void()> press);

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
  void stepCountdown();
  bool takesPress() const { return !isPaused() || takesTapsWhilePaused(); }

  int stageNo_;
  Owned itemFlag_{};
  BonasDescription description_;
  Clip count_;
  PlayFrom playFrom_ = PlayFrom::CountStartLabel;
  std::vector<Clip> pressAreas_, pressButtons_;
};
