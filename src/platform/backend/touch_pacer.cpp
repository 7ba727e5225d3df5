#include "platform/backend/touch_pacer.h"

namespace platform {

bool TouchPacer::deliver(const Touch& t) {
  if (t.kind == Runtime::InputKind::Release && press_ != Press::Seen) return false;
  post_(t.kind, t.x, t.y);
  if (t.kind == Runtime::InputKind::Press) press_ = Press::Out;
  return true;
}

void TouchPacer::pointer(Runtime::InputKind kind, double x, double y) {
  Touch t{kind, x, y};
  if (held_.empty() && deliver(t)) return;
  held_.push_back(t);
}

void TouchPacer::taken(double nowMs) {
  if (press_ != Press::Out) return;
  press_ = Press::Taken;
  pressTakenMs_ = nowMs;
}

void TouchPacer::frameRan(double turnStartMs) {
  // A frame in the turn that took the press, or one that ran before its answer fell
  // due (frames running close together to catch up), has not seen the press.
  if (press_ != Press::Taken || turnStartMs < pressTakenMs_ + answerDelayMs_) return;
  press_ = Press::Seen;
  while (!held_.empty() && deliver(held_.front())) held_.pop_front();
}

}  // namespace platform
