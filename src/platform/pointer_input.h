// Touches become pointer events on the display list. The pointer exists only while
// the screen is touched, as on a phone: a press enters the objects under it (over,
// roll-over), then comes the press event; moves while pressed; the release, then the
// click when it ends on the object that was pressed; then the pointer leaves (out,
// roll-out). Hits go to the topmost visible object that takes pointer events;
// hits on shapes and bitmaps go to their container.
#pragma once

#include <memory>
#include <vector>

#include "platform/display_object.h"

namespace platform {

class Stage;

class PointerInput {
 public:
  explicit PointerInput(Stage& stage) : stage_(stage) {}

  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);
  bool isPressed() const { return pressed_; }

  // The object that a pointer event at this stage point would target (the stage when
  // nothing else is hit).
  std::shared_ptr<DisplayObject> targetAt(double x, double y) const;

 private:
  void setPosition(double x, double y);
  void updateHover(const std::shared_ptr<DisplayObject>& target);
  void dispatchMouse(const std::shared_ptr<DisplayObject>& target, const std::string& type, bool bubbles);

  Stage& stage_;
  bool pressed_ = false;
  std::weak_ptr<DisplayObject> pressTarget_;
  // The target under the pointer and its ancestors, innermost first.
  std::vector<std::weak_ptr<DisplayObject>> hoverChain_;
};

}  // namespace platform
