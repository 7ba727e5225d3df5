/*
 * Finds a font file and uses SDL_ttf to measure and draw UTF-8 text with it. open settles the path
 * and face index once; after that measuring, line height and drawing share one cache of font
 * handles, opened on demand for each size and boldness and closed with the engine. Without a
 * handle, text measures zero wide and draws as an empty surface.
 */
#include "platform/backend/ttf_font_engine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>

#include "platform/trace.h"

namespace platform {

std::string TtfFontEngine::findJapaneseFont(int* faceIndex) {
  *faceIndex = 0;
  if (!FcInit()) return "";
  std::string result;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pattern, &res);
  if (match) {
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    // Fontconfig answers with its closest font even when that one lacks Japanese, so the match's
    // own language set is checked. The set and the file name belong to the match, which is why the
    // name is copied before the match is destroyed.
    bool japanese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                    FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      result = reinterpret_cast<const char*>(file);
      int index = 0;
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) *faceIndex = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcFini();  // nothing else uses fontconfig: give its caches back
  return result;
}

std::unique_ptr<TtfFontEngine> TtfFontEngine::open(const std::string& fontPath) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    trace(std::string("[platform] <WARNING> font engine: ") + TTF_GetError());
    return nullptr;
  }
  int index = 0;
  std::string path = fontPath;
  // A path from the caller wins, then PIPO_FONT, then the fontconfig search; only the search can
  // change the face index from 0.
  if (path.empty()) {
    if (const char* env = std::getenv("PIPO_FONT")) path = env;
  }
  if (path.empty()) path = findJapaneseFont(&index);
  if (path.empty()) {
    trace("[platform] <WARNING> no Japanese font found (install fonts-ipafont-gothic or pass --font); text is drawn as boxes");
    return nullptr;
  }
  // Opened once just to prove the file usable, so a bad path is reported here and not at the first
  // text drawn.
  TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 24, index);
  if (!probe) {
    trace("[platform] <WARNING> cannot open font " + path + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_CloseFont(probe);
  return std::unique_ptr<TtfFontEngine>(new TtfFontEngine(path, index));
}

TtfFontEngine::~TtfFontEngine() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TtfFontEngine::font(const TextStyle& style) {
  // Sizes round to whole points, at least 1: 12.5 shares the handle of 13, and 0.4 becomes 1.
  int size = std::max(1, static_cast<int>(std::lround(style.size)));
  auto key = std::make_pair(size, style.bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), size, faceIndex_);
  if (f && style.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  // A failed open is stored as null too, so it is not tried again for each text.
  fonts_[key] = f;
  return f;
}

double TtfFontEngine::measure(const std::string& utf8, const TextStyle& style) {
  TTF_Font* f = font(style);
  if (!f || utf8.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
  return w;
}

double TtfFontEngine::lineHeight(const TextStyle& style) {
  TTF_Font* f = font(style);
  return f ? TTF_FontLineSkip(f) : style.size * 1.25;
}

Surface TtfFontEngine::render(const std::string& utf8, const TextStyle& style) {
  TTF_Font* f = font(style);
  if (!f || utf8.empty()) return {};
  // The colour is packed as alpha, red, green, blue from the top byte: 0xff336699 gives red 0x33
  // and alpha 0xff.
  SDL_Color color{static_cast<Uint8>((style.color >> 16) & 0xff), static_cast<Uint8>((style.color >> 8) & 0xff),
                  static_cast<Uint8>(style.color & 0xff), static_cast<Uint8>((style.color >> 24) & 0xff)};
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, utf8.c_str(), color);
  if (!raw) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!argb) return {};
  Surface out(argb->w, argb->h, 0);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    uint32_t* dst = out.row(y);
    // SDL_ttf gives straight alpha, so each pixel is premultiplied on its way into the Surface.
    for (int x = 0; x < argb->w; ++x) dst[x] = premultiply(src[x]);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace platform
