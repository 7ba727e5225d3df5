// Pointer events. Touches arrive as mouse events: a press, moves while pressed,
// a release, and the over/out and roll-over/roll-out pairs as the touch point
// enters and leaves objects.
#pragma once

#include "platform/event.h"
#include "platform/geom.h"

namespace platform {

class MouseEvent : public Event {
 public:
  static inline const std::string MOUSE_DOWN = "mouseDown";
  static inline const std::string MOUSE_UP = "mouseUp";
  static inline const std::string CLICK = "click";
  static inline const std::string MOUSE_MOVE = "mouseMove";
  static inline const std::string MOUSE_OVER = "mouseOver";  // bubbles
  static inline const std::string MOUSE_OUT = "mouseOut";    // bubbles
  static inline const std::string ROLL_OVER = "rollOver";    // the object as a whole is entered
  static inline const std::string ROLL_OUT = "rollOut";      // the object as a whole is left

  MouseEvent(std::string type, bool bubbles, double stageX, double stageY, bool buttonDown)
      : Event(std::move(type), bubbles), stageX_(stageX), stageY_(stageY), buttonDown_(buttonDown) {}

  std::shared_ptr<Event> clone() const override { return std::make_shared<MouseEvent>(*this); }

  double stageX() const { return stageX_; }
  double stageY() const { return stageY_; }
  bool buttonDown() const { return buttonDown_; }

  // The position in the target's own coordinates.
  Point localPosition() const;
  double localX() const { return localPosition().x; }
  double localY() const { return localPosition().y; }
  // Moves the event to a point given in the target's coordinates; the stage position follows.
  void setLocalPosition(double x, double y);

 private:
  double stageX_;
  double stageY_;
  bool buttonDown_;
};

class KeyboardEvent : public Event {
 public:
  static inline const std::string KEY_DOWN = "keyDown";
  static inline const std::string KEY_UP = "keyUp";

  // Key codes the game looks at.
  static constexpr int BACK = 16777238;  // the device's back key
  static constexpr int ESCAPE = 27;
  static constexpr int BACKSPACE = 8;
  static constexpr int END = 35;
  static constexpr int HOME = 36;
  static constexpr int LEFT = 37;
  static constexpr int RIGHT = 39;

  KeyboardEvent(std::string type, int keyCode) : Event(std::move(type), true), keyCode_(keyCode) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<KeyboardEvent>(*this); }
  int keyCode() const { return keyCode_; }

 private:
  int keyCode_;
};

}  // namespace platform
