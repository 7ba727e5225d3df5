// Text through SDL_ttf with a Japanese font found at run time (fontconfig), or the
// file a setting names.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/text/font_engine.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class TtfFontEngine : public FontEngine {
 public:
  // Opens the font; fontPath "" looks one up. Returns null when no font can be opened.
  static std::unique_ptr<TtfFontEngine> open(const std::string& fontPath);
  ~TtfFontEngine() override;

  double measure(const std::string& utf8, const TextStyle& style) override;
  double lineHeight(const TextStyle& style) override;
  Surface render(const std::string& utf8, const TextStyle& style) override;
  const std::string& path() const { return path_; }

  // The Japanese font fontconfig offers, or "" when there is none.
  static std::string findJapaneseFont(int* faceIndex);

 private:
  TtfFontEngine(std::string path, int faceIndex) : path_(std::move(path)), faceIndex_(faceIndex) {}
  TTF_Font* font(const TextStyle& style);
  std::string path_;
  int faceIndex_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace platform
