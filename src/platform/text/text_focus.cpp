/*
 * Routes presses, typed text and editing keys to one input field at a time. pressed picks the
 * field from the press target or a registered press area and hands it to focusAt, which reuses or
 * replaces the single TextEditing. typed, composing and keyDown first ask focused(), which drops
 * the editing state once the field is gone, is no longer an input field or is not shown, so the
 * field need not report that itself.
 */
#include "platform/text/text_focus.h"

#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/text/text_field.h"

namespace platform {

namespace {

bool shownOnStage(const DisplayObject& object) {
  if (!object.isOnStage()) return false;
  for (const DisplayObject* o = &object; o; o = o->parent())
    if (!o->visible) return false;
  return true;
}

}  // namespace

double TextFocus::now() const { return runtime_.clock().now(); }

// Not a plain getter: it may reset editing_, so the methods below use editing_ only after this has
// returned a field.
std::shared_ptr<TextField> TextFocus::focused() {
  if (!editing_) return nullptr;
  auto field = editing_->field();
  if (field && field->isInput() && shownOnStage(*field)) return field;
  editing_.reset();
  return nullptr;
}

const TextEditing* TextFocus::editing() { return focused() ? editing_.get() : nullptr; }

void TextFocus::focus(const std::shared_ptr<TextField>& field) {
  if (field && field->isInput()) focusAt(field, std::string::npos);
}

void TextFocus::endEditing() { editing_.reset(); }

void TextFocus::focusAt(const std::shared_ptr<TextField>& field, size_t caret) {
  if (editing_ && editing_->field() == field) {
    editing_->moveCaret(caret, now());
    return;
  }
  // The old state is destroyed before the new one is built; the assignment alone would construct
  // the new one first.
  editing_.reset();
  editing_ = std::make_unique<TextEditing>(field, caret, now());
}

void TextFocus::setPressArea(const std::shared_ptr<TextField>& field, const std::shared_ptr<DisplayObject>& area) {
  // Drops dead entries and this field's earlier one, so a field has at most one area; passing a
  // null area just removes it.
  std::erase_if(areas_, [&](const PressArea& a) { return a.field.expired() || a.area.expired() || a.field.lock() == field; });
  if (field && area) areas_.push_back({field, area});
}

std::shared_ptr<TextField> TextFocus::fieldAround(const DisplayObject* target, Point stagePoint) {
  for (auto& a : areas_) {
    auto field = a.field.lock();
    auto area = a.area.lock();
    if (!field || !area || !field->isInput() || !shownOnStage(*field) || !shownOnStage(*area)) continue;
    // The press must have gone to the box (or to the clip that holds it), not to
    // something laid over it.
    bool underTarget = false;
    // Walks up from the box, so the target passes when it is the box or one of its ancestors; a
    // child or sibling of the box fails.
    for (const DisplayObject* o = area.get(); o && !underTarget; o = o->parent()) underTarget = o == target;
    if (underTarget && area->hitTestPoint(stagePoint.x, stagePoint.y, true)) return field;
  }
  return nullptr;
}

void TextFocus::pressed(const std::shared_ptr<DisplayObject>& target, Point stagePoint) {
  auto field = std::dynamic_pointer_cast<TextField>(target);
  if (!field || !field->isInput()) field = fieldAround(target.get(), stagePoint);
  if (!field) {
    endEditing();
    return;
  }
  focusAt(field, field->caretIndexAt(field->globalToLocal(stagePoint).x));
}

void TextFocus::typed(const std::string& text) {
  if (focused()) editing_->type(text, now());
}

void TextFocus::composing(const std::string& text, size_t cursor) {
  if (focused()) editing_->compose(text, cursor, now());
}

bool TextFocus::keyDown(int keyCode) {
  using K = KeyboardEvent;
  if (!focused()) return false;
  switch (keyCode) {
    case K::BACKSPACE: case K::ESCAPE: case K::BACK: case K::LEFT: case K::RIGHT: case K::HOME: case K::END: break;
    default: return false;
  }
  // While the input method composes, these keys are its own.
  if (!editing_->composition().empty()) return true;
  const size_t caret = editing_->caret();
  switch (keyCode) {
    case K::BACKSPACE: editing_->backspace(now()); break;
    // caret is unsigned: at 0, caret - 1 would wrap round to a huge position.
    case K::LEFT: editing_->moveCaret(caret > 0 ? caret - 1 : 0, now()); break;
    case K::RIGHT: editing_->moveCaret(caret + 1, now()); break;
    case K::HOME: editing_->moveCaret(0, now()); break;
    case K::END: editing_->moveCaret(editing_->length(), now()); break;
    default: endEditing(); break;  // Escape and the back key leave the field
  }
  return true;
}

}  // namespace platform
