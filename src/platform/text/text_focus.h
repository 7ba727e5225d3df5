// Which input field takes the typing. A press on an input field gives it the focus,
// with the caret where the finger came down, and so does a press on the box drawn
// around a field (its press area); a press anywhere else ends the editing,
// as Escape and the back key do. While a field has the focus, typed text and the
// editing keys go to it and not to the game; a field that leaves the screen loses the
// focus. Nothing typed is ever written to the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geom.h"
#include "platform/text/text_editing.h"

namespace platform {

class DisplayObject;
class Runtime;
class TextField;

class TextFocus {
 public:
  explicit TextFocus(Runtime& runtime) : runtime_(runtime) {}

  // The field being edited, or null.
  std::shared_ptr<TextField> focused();
  // Its editing state, or null.
  const TextEditing* editing();
  // Gives an input field the focus with the caret at the end of its text.
  void focus(const std::shared_ptr<TextField>& field);
  void endEditing();
  // Presses on area (a box around the field, larger than its text) go to the field:
  // the whole box takes the focus, not only the part under the text.
  void setPressArea(const std::shared_ptr<TextField>& field, const std::shared_ptr<DisplayObject>& area);

  // A press whose target is the given object, at a stage point.
  void pressed(const std::shared_ptr<DisplayObject>& target, Point stagePoint);
  // Text the keyboard or the input method committed.
  void typed(const std::string& text);
  // The input method's unfinished text and its cursor (in characters).
  void composing(const std::string& text, size_t cursor);
  // A key press; true when the field used it, so the game does not see it.
  bool keyDown(int keyCode);

 private:
  void focusAt(const std::shared_ptr<TextField>& field, size_t caret);
  // The field whose press area a press on target at the point falls on, or null.
  std::shared_ptr<TextField> fieldAround(const DisplayObject* target, Point stagePoint);
  double now() const;

  struct PressArea {
    std::weak_ptr<TextField> field;
    std::weak_ptr<DisplayObject> area;
  };
  Runtime& runtime_;
  std::unique_ptr<TextEditing> editing_;
  std::vector<PressArea> areas_;
};

}  // namespace platform
