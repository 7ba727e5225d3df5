// A watch on one frame of a clip that a pause cannot make the stage miss. A popup that
// opens in the very frame a clip enters the watched frame holds the stage for that
// frame, and the clip plays on past it after the resume; a plain "stands on frame N"
// test would then wait for ever. The pass is seen on frame N itself and, once, on the
// first look after the clip has moved on past N without wrapping.
#pragma once

#include "platform/movie_clip.h"

class FramePass {
 public:
  // Call once a frame with the clip's current frame.
  bool reached(int now, int frame) {
    const bool passed = now == frame || (last_ < frame && now > frame);
    last_ = now;
    return passed;
  }
  bool reached(const platform::MovieClip& clip, int frame) { return reached(clip.currentFrame(), frame); }
  // The frame the clip stood on at the last look (a restarted clip: its new frame).
  void lookedAt(int now) { last_ = now; }

 private:
  int last_ = 0;
};
