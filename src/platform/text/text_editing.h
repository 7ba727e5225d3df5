// The editing state of the input field that has the focus: where the caret stands,
// the text an input method is still composing, and what typing may put into the
// field. Positions count characters (code points), never bytes, so a Japanese
// character is deleted whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class TextField;

class TextEditing {
 public:
  TextEditing(const std::shared_ptr<TextField>& field, size_t caret, double now);
  ~TextEditing();
  TextEditing(const TextEditing&) = delete;
  TextEditing& operator=(const TextEditing&) = delete;

  // Null once the field is gone.
  std::shared_ptr<TextField> field() const { return field_.lock(); }
  // Within the text even after the program changed it.
  size_t caret() const;
  const std::string& composition() const { return composition_; }
  size_t compositionCursor() const { return compositionCursor_; }
  // The caret blinks, and shows at once after every change.
  bool caretShown(double now) const;

  // Committed text goes in at the caret as far as the field's rules let it.
  void type(const std::string& text, double now);
  // The input method's unfinished text, shown at the caret; "" when it is done.
  void compose(const std::string& text, size_t cursor, double now);
  void backspace(double now);
  void moveCaret(size_t index, double now);
  size_t length() const;

  // The text as typing it into the empty field would leave it (a paste).
  static std::string asTyped(const TextField& field, const std::string& text);

 private:
  void touched(double now) { since_ = now; }

  std::weak_ptr<TextField> field_;
  size_t caret_ = 0;
  std::string composition_;
  size_t compositionCursor_ = 0;
  double since_ = 0;
};

}  // namespace platform
