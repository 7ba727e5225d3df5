// The one test of a watched frame: "at, or once past". A clip that a pause (or a slow
// frame) carries over the frame a stage waits for must not leave the stage waiting for
// ever, so a watch asks whether the clip stands on the frame or has played on beyond it.
#pragma once

#include <memory>

#include "platform/movie_clip.h"

// The clip stands on `frame` or has played on past it (a missing clip never has).
inline bool atOrPast(const platform::MovieClip* clip, int frame) { return clip && clip->currentFrame() >= frame; }
inline bool atOrPast(const platform::MovieClip& clip, int frame) { return atOrPast(&clip, frame); }
template <class C>
bool atOrPast(const std::shared_ptr<C>& clip, int frame) {
  return atOrPast(clip.get(), frame);
}

// The same test, answered once for each pass of a clip that loops: true on the frame
// itself and, once, on the first look after the clip has moved on past it without
// wrapping. Call once a frame.
class FramePass {
 public:
  bool reached(int now, int frame) {
    const bool passed = now >= frame && (now == frame || last_ < frame);
    last_ = now;
    return passed;
  }
  bool reached(const platform::MovieClip& clip, int frame) { return reached(clip.currentFrame(), frame); }
  // The frame the clip stood on at the last look (a restarted clip: its new frame).
  void lookedAt(int now) { last_ = now; }

 private:
  int last_ = 0;
};
