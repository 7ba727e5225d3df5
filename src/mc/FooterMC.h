// The bar at the bottom of the stage-select screen and of the sticker album: two
// arrow buttons placed in its art, which the owner scene registers itself, and a row
// of numbered page dots that it makes, lays out evenly between the arrows and
// registers with its page number as key. Only the current page's dot shows its number.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ButtonManager.h"
#include "platform/movie_clip.h"

class Main;

class FooterMC : public platform::MovieClip {
 public:
  static inline const std::string DOT_CLASS = "PageDotMC";

  // The footer of the art named className (the sticker album has a footer art of its own).
  explicit FooterMC(const std::string& className = "FooterMC");
  ~FooterMC() override;

  platform::MovieClipPtr leftBtn;
  platform::MovieClipPtr rightBtn;

  // Dots of the stage-select screen; the handler gets the dot's release event and reads
  // the page number with MyClickManager::getKey.
  void setPageDot(int count, ButtonManager::Handler handler);
  // The same for the sticker album.
  void setStickerPageDot(int count, ButtonManager::Handler handler);
  void dotAnimStart(int n);
  void dotAnimEnd(int n);
  void _remove();

  int dotCount() const { return listMax; }
  // Dot n (1 to dotCount()), or null.
  platform::MovieClip* dot(int n) const;

 private:
  void makeDots(int count, const ButtonManager::Handler& handler, bool presetX);
  void layOutDots();
  platform::DisplayObject* numberOf(int n) const;

  Main* main = nullptr;
  int listMax = 0;
  std::vector<platform::MovieClipPtr> PAGE_DOT_ARR;  // from index 1
};
