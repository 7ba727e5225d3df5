// An ending of a puzzle stage, written as data: its end tag, the stickers it awards,
// how long it waits before the result, what happens at given seconds of the wait, and
// the optional black fade to an after-scene. PuzzleStage runs it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_object.h"

// An action due at a whole second of a wait: it runs once, on the first counted frame
// with dlyTime at least `second` (and `when` holding, if given).
struct TimedAction {
  int second = 0;
  std::function<void()> action;
  std::function<bool()> when = nullptr;
};

// The black fade between the play field and an after-scene (or between two scenes).
struct StageFade {
  // The full-screen black clip (fadeMC); made visible at alpha 0 when the fade starts.
  std::shared_ptr<platform::DisplayObject> picture;
  double inStep = 0.05;   // alpha gained per frame
  double outStep = 0.05;  // alpha lost per frame
  int holdSeconds = 1;    // at full black; 0: swap on the frame the black is full
  int afterSeconds = 0;   // the after-scene's wait once the black has gone
  // At full black, after the hold: hide the play field, show and start the after-scene.
  std::function<void()> swap = nullptr;
  // When the black has gone (before the after-scene's wait).
  std::function<void()> cleared = nullptr;
  // Where the fade leads: 0 for the ending's result step, else this step (STEP_GAME
  // for a change of scene during play, or a stage's own step).
  int nextStep = 0;
};

struct StageEnding {
  // "CLEAR1", "BAD2", ...: the word picks STEP_CLEAR or STEP_BAD and the result step.
  std::string endTag;
  // Local numbers of the stickers the ending awards (reported in the result step).
  std::vector<int> stickers;
  // The wait before the result step (or the fade), in whole seconds.
  int seconds = 0;
  // Frames of the wait are counted only while this holds (none: every frame).
  std::function<bool()> countWhen = nullptr;
  // The wait ends when this holds instead of after `seconds`; the counters keep their
  // count, so a fade that follows may find its hold already over.
  std::function<bool()> until = nullptr;
  std::vector<TimedAction> at = {};
  std::optional<StageFade> fade = std::nullopt;
  // Runs every frame of the wait, after the count (watches on the ending's clips).
  std::function<void()> eachFrame = nullptr;

  bool isClear() const { return endTag.rfind("CLEAR", 0) == 0; }
  // The ending's number ("BAD3" gives 3); 0 when the tag has none.
  int number() const;
};
