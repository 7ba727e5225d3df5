// A click can be shorter than a frame (a touchpad's tap sends its press and release
// together), while the game answers a touch through a timer a moment after the runtime
// takes it and reads the answer in its next frame, as a phone's touches come. So a
// release waits, with the pointer events after it, until a frame has run after its
// press's answer fell due: every touch lasts at least one frame the game sees, and none
// is lost between two frames, however late a slow machine's frames come or however
// close together they run.
#pragma once

#include <deque>
#include <functional>

#include "platform/runtime.h"

namespace platform {

class TouchPacer {
 public:
  using Post = std::function<void(Runtime::InputKind kind, double x, double y)>;
  // answerDelayMs: how long after the runtime takes a touch the game's handler runs.
  TouchPacer(Post post, double answerDelayMs) : post_(std::move(post)), answerDelayMs_(answerDelayMs) {}

  // A press, move or release at a stage point.
  void pointer(Runtime::InputKind kind, double x, double y);
  // The runtime has taken what went out, at this time (its input step has run).
  void taken(double nowMs);
  // A frame has run after the runtime's turn that began at turnStartMs: what waited
  // goes out, up to a release that must wait again.
  void frameRan(double turnStartMs);

 private:
  struct Touch {
    Runtime::InputKind kind;
    double x, y;
  };
  enum class Press { Seen, Out, Taken };
  // Posts a touch, or keeps it (and what follows) for after a later frame.
  bool deliver(const Touch& t);

  Post post_;
  double answerDelayMs_;
  std::deque<Touch> held_;
  Press press_ = Press::Seen;  // the last press, until a frame has seen its answer
  double pressTakenMs_ = 0;
};

}  // namespace platform
