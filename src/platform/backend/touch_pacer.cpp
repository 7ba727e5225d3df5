#include "platform/backend/touch_pacer.h"

namespace platform {

bool TouchPacer::deliver(const Touch& t) {
  if (t.kind == Runtime::InputKind::Release && pressUnseen_) return false;
  post_(t.kind, t.x, t.y);
  if (t.kind == Runtime::InputKind::Press) pressUnseen_ = true;
  return true;
}

void TouchPacer::pointer(Runtime::InputKind kind, double x, double y) {
  Touch t{kind, x, y};
  if (held_.empty() && deliver(t)) return;
  held_.push_back(t);
}

void TouchPacer::frameRan() {
  pressUnseen_ = false;
  while (!held_.empty() && deliver(held_.front())) held_.pop_front();
}

}  // namespace platform
