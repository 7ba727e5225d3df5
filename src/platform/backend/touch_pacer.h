// A click can be shorter than a frame (a touchpad's tap sends its press and release
// together), while the game reads a touch in the frame after its press, as a phone's
// touches come: a release that comes before any frame has run since its press waits,
// with the pointer events after it, for the next frame. So every touch lasts at least
// one frame, and none is lost between two frames.
#pragma once

#include <deque>
#include <functional>

#include "platform/runtime.h"

namespace platform {

class TouchPacer {
 public:
  using Post = std::function<void(Runtime::InputKind kind, double x, double y)>;
  explicit TouchPacer(Post post) : post_(std::move(post)) {}

  // A press, move or release at a stage point.
  void pointer(Runtime::InputKind kind, double x, double y);
  // A frame has run: what waited goes out, up to a release that must wait again.
  void frameRan();

 private:
  struct Touch {
    Runtime::InputKind kind;
    double x, y;
  };
  // Posts a touch, or keeps it (and what follows) for after the next frame.
  bool deliver(const Touch& t);

  Post post_;
  std::deque<Touch> held_;
  bool pressUnseen_ = false;  // a press went out and no frame has run since
};

}  // namespace platform
