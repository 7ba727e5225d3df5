/*
 * Keeps the caret, the unfinished input-method text and the blink phase for one field, and filters
 * what is typed. The field holds the committed text: type and backspace split it into characters,
 * change them and hand the result back through setText. The field is held weakly and points back
 * at its editing state, which the constructor sets and the destructor clears. Since the program
 * may change the text at any time, the stored caret is clamped on each use.
 */
#include "platform/text/text_editing.h"

#include <algorithm>
#include <cmath>

#include "platform/text/font_engine.h"
#include "platform/text/text_field.h"

namespace platform {

namespace {

const double kBlinkMs = 500;  // the caret is shown, then hidden, this long each

char32_t decode(const std::string& ch) {
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
  size_t n = ch.empty() ? 0 : utf8CharLength(static_cast<unsigned char>(ch[0]));
  // A sequence whose length does not match its lead byte decodes to the replacement character.
  if (n == 0 || n != ch.size()) return 0xfffd;
  if (n == 1) return b(0) < 0x80 ? b(0) : 0xfffd;
  // The shift leaves the lead byte's payload bits: for n = 3 the mask is 0x0f, so E3 81 82 gives
  // 0x3042.
  char32_t c = b(0) & (0x7f >> n);
  for (size_t i = 1; i < n; ++i) c = (c << 6) | (b(i) & 0x3f);
  return c;
}

std::string encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
  return out;
}

// restrict lists single characters and ranges ("A-Z0-9 ").
bool allowedBy(const std::string& restrict, char32_t c) {
  std::vector<char32_t> set;
  for (const std::string& ch : utf8Characters(restrict)) set.push_back(decode(ch));
  for (size_t i = 0; i < set.size(); ++i) {
    // A range needs a character on both sides of the hyphen, so a hyphen at the end of the list
    // stands for itself.
    if (i + 2 < set.size() && set[i + 1] == U'-') {
      if (c >= set[i] && c <= set[i + 2]) return true;
      i += 2;
    } else if (set[i] == c) {
      return true;
    }
  }
  return false;
}

// The character as the field takes it, or "" when it refuses it.
std::string admitted(const TextField& field, const std::string& ch) {
  const char32_t c = decode(ch);
  if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return "";  // control characters and line breaks
  if (field.restrict.empty() || allowedBy(field.restrict, c)) return ch;
  // A Japanese input method may type Latin letters, digits and signs full-width.
  const char32_t half = c == 0x3000 ? U' ' : (c >= 0xff01 && c <= 0xff5e) ? c - 0xfee0 : 0;
  if (half && allowedBy(field.restrict, half)) return encode(half);
  return "";
}

std::string join(const std::vector<std::string>& chars, size_t from = 0, size_t to = std::string::npos) {
  std::string out;
  for (size_t i = from; i < std::min(to, chars.size()); ++i) out += chars[i];
  return out;
}

// Inserts what the field takes of text at the caret; stops at the length limit or
// where the line would run out of the field.
void typeInto(const TextField& field, std::vector<std::string>& chars, size_t& caret, const std::string& text) {
  for (const std::string& ch : utf8Characters(text)) {
    const std::string c = admitted(field, ch);
    if (c.empty()) continue;
    // A maxChars of 0 means no limit. Refused characters are skipped, but reaching a limit ends
    // the insertion.
    if (field.maxChars > 0 && chars.size() >= static_cast<size_t>(field.maxChars)) break;
    // Tried on a copy, so a character that does not fit leaves the text and the caret as they
    // were. The width test covers the text after the caret too.
    std::vector<std::string> next = chars;
    next.insert(next.begin() + static_cast<long>(caret), c);
    if (!field.fitsOneLine(join(next))) break;
    chars = std::move(next);
    ++caret;
  }
}

}  // namespace

TextEditing::TextEditing(const std::shared_ptr<TextField>& field, size_t caret, double now)
    : field_(field), caret_(caret), since_(now) {
  field->editing_ = this;
}

TextEditing::~TextEditing() {
  // A newer editing state may have taken over the field; its registration must stay.
  if (auto f = field_.lock(); f && f->editing_ == this) f->editing_ = nullptr;
}

size_t TextEditing::length() const {
  auto f = field_.lock();
  return f ? utf8Characters(f->text()).size() : 0;
}

size_t TextEditing::caret() const { return std::min(caret_, length()); }

bool TextEditing::caretShown(double now) const {
  // Started at 1000, the caret shows until 1500, hides until 2000 and so on. A time before the
  // start counts as shown.
  return now < since_ || std::fmod(now - since_, 2 * kBlinkMs) < kBlinkMs;
}

void TextEditing::type(const std::string& text, double now) {
  auto f = field_.lock();
  if (!f) return;
  std::vector<std::string> chars = utf8Characters(f->text());
  // Clamped before inserting, since a caret beyond a shortened text would be an invalid insert
  // position.
  caret_ = caret();
  typeInto(*f, chars, caret_, text);
  composition_.clear();
  compositionCursor_ = 0;
  f->setText(join(chars));
  touched(now);
}

void TextEditing::compose(const std::string& text, size_t cursor, double now) {
  // The field's own text stays untouched until type commits something; drawing merges the two.
  composition_ = text;
  compositionCursor_ = std::min(cursor, utf8Characters(text).size());
  touched(now);
}

void TextEditing::backspace(double now) {
  auto f = field_.lock();
  if (!f) return;
  std::vector<std::string> chars = utf8Characters(f->text());
  caret_ = caret();
  if (caret_ > 0) {
    chars.erase(chars.begin() + static_cast<long>(caret_) - 1);
    --caret_;
    f->setText(join(chars));
  }
  touched(now);
}

void TextEditing::moveCaret(size_t index, double now) {
  caret_ = std::min(index, length());
  touched(now);
}

// Starts from no characters with the caret at 0, so the field supplies its rules and format while
// its present text plays no part.
std::string TextEditing::asTyped(const TextField& field, const std::string& text) {
  std::vector<std::string> chars;
  size_t caret = 0;
  typeInto(field, chars, caret, text);
  return join(chars);
}

}  // namespace platform
