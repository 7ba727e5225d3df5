// Measuring and drawing text. The window and the picture writer install an engine
// backed by a real Japanese font; without one, a plain engine with fixed advances
// keeps layout deterministic (tests, and machines without the font).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/surface.h"

namespace platform {

struct TextStyle {
  double size = 12;
  uint32_t color = 0xff000000;  // straight ARGB
  bool bold = false;
  std::string font;             // face name; engines may ignore it

  bool operator==(const TextStyle& o) const {
    return size == o.size && color == o.color && bold == o.bold && font == o.font;
  }
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // Width of a run of text on one line.
  virtual double measure(const std::string& utf8, const TextStyle& style) = 0;
  // Height of one line of the style (ascent, descent and leading).
  virtual double lineHeight(const TextStyle& style) = 0;
  // The run drawn on a transparent picture one line high; may be empty.
  virtual Surface render(const std::string& utf8, const TextStyle& style) = 0;
};

// Fixed advances: full-width characters one em, others half an em.
class PlainFontEngine : public FontEngine {
 public:
  double measure(const std::string& utf8, const TextStyle& style) override;
  double lineHeight(const TextStyle& style) override;
  Surface render(const std::string& utf8, const TextStyle& style) override;
};

// The engine text fields use; never null.
FontEngine& fontEngine();
// Installs an engine (null: back to the plain one). The caller keeps it alive.
void setFontEngine(FontEngine* engine);

// UTF-8 helpers shared by the text code.
size_t utf8CharLength(unsigned char lead);
// Splits into characters (each a UTF-8 sequence).
void utf8ForEach(const std::string& s, const std::function<void(const std::string&)>& fn);
std::vector<std::string> utf8Characters(const std::string& s);
bool isWideCharacter(const std::string& utf8Char);

}  // namespace platform
