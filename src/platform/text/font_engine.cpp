/*
 * Measures and draws placeholder text without a real font, and hands out the font engine in use.
 * utf8ForEach splits a string into characters, and measure() and render() both walk it with the
 * same advance for each character, so the blocks drawn match the width measured. setFontEngine
 * keeps only the pointer, so the caller must keep the engine alive while it is installed; null
 * brings back the plain one.
 */
#include "platform/text/font_engine.h"

#include <cmath>

namespace platform {

namespace {
PlainFontEngine& plainEngine() {
  static PlainFontEngine engine;
  return engine;
}
FontEngine* installedFontEngine = nullptr;
}  // namespace

FontEngine& fontEngine() { return installedFontEngine ? *installedFontEngine : plainEngine(); }
void setFontEngine(FontEngine* engine) { installedFontEngine = engine; }

size_t utf8CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  // Stray continuation bytes and invalid leads count as one byte, so the walk in utf8ForEach still
  // moves on.
  return 1;
}

void utf8ForEach(const std::string& s, const std::function<void(const std::string&)>& fn) {
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8CharLength(static_cast<unsigned char>(s[i]));
    // A sequence cut off by the end of the string is passed on short.
    if (i + n > s.size()) n = s.size() - i;
    fn(s.substr(i, n));
    i += n;
  }
}

std::vector<std::string> utf8Characters(const std::string& s) {
  std::vector<std::string> out;
  utf8ForEach(s, [&](const std::string& c) { out.push_back(c); });
  return out;
}

bool isWideCharacter(const std::string& c) { return !c.empty() && static_cast<unsigned char>(c[0]) >= 0xe0; }

double PlainFontEngine::measure(const std::string& utf8, const TextStyle& style) {
  double w = 0;
  utf8ForEach(utf8, [&](const std::string& c) { w += isWideCharacter(c) ? style.size : std::round(style.size * 0.5); });
  return w;
}

double PlainFontEngine::lineHeight(const TextStyle& style) { return std::round(style.size * 1.25); }

Surface PlainFontEngine::render(const std::string& utf8, const TextStyle& style) {
  int w = static_cast<int>(std::ceil(measure(utf8, style)));
  int h = static_cast<int>(lineHeight(style));
  Surface s(w, h, 0);
  if (w <= 0 || h <= 0) return s;
  // One outlined block per character so placeholder text is still seen.
  double x = 0;
  int top = static_cast<int>(style.size * 0.15), bottom = static_cast<int>(style.size * 1.05);
  utf8ForEach(utf8, [&](const std::string& c) {
    double adv = isWideCharacter(c) ? style.size : std::round(style.size * 0.5);
    if (c != " " && c != "\xe3\x80\x80") {
      // A block leaves an empty column on each side: at size 12 a narrow character advances 6, so
      // the first one spans columns 1 to 4.
      int x0 = static_cast<int>(x) + 1, x1 = static_cast<int>(x + adv) - 2;
      for (int yy = top; yy < bottom && yy < h; ++yy)
        for (int xx = x0; xx <= x1 && xx < w; ++xx)
          if (yy == top || yy == bottom - 1 || xx == x0 || xx == x1) s.setPixel32(xx, yy, style.color);
    }
    x += adv;
  });
  return s;
}

}  // namespace platform
