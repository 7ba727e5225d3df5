// For stages whose sound cues run also while the stage is paused. The pause holds
// every clip of the stage, so a clip held on a cue frame would start its sound again
// on every frame of the pause. Through the gate a cue fires on the pause's first
// frame (the frame the clip entered), and not again until the clips move on.
#pragma once

#include <utility>
#include <vector>

#include "stage/StageCues.h"

class PausedCueGate {
 public:
  // Once a frame, before the cue table runs.
  void count(bool paused) { pausedFrames_ = paused ? pausedFrames_ + 1 : 0; }
  bool open() const { return pausedFrames_ <= 1; }

  // The cues, each behind the gate as well as its own condition.
  std::vector<SoundCue> gated(std::vector<SoundCue> cues) const {
    for (auto& cue : cues) {
      auto own = std::move(cue.when);
      cue.when = [this, own] { return open() && (!own || own()); };
    }
    return cues;
  }

 private:
  int pausedFrames_ = 0;
};
