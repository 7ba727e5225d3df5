// A label made to fit its shape: wrapped to the shape's width by the line-breaking
// rules and, when it is still too big, drawn smaller, never below a size a person can
// read in a small window. The placeholder captions of boxes and pictures are laid out
// so, and their ink is chosen to stand out from the shape behind them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/font_engine.h"

namespace platform {

// The smallest size a label is shrunk to: still readable at the smallest window the
// game opens (about two thirds of the stage's size).
inline constexpr double kSmallestLabelSize = 14;
// The least contrast between a label's ink and its ground that still reads easily.
inline constexpr double kLeastLabelContrast = 3;

struct FittedLabel {
  struct Line {
    std::string text;
    double width = 0;  // without the blanks at its end
  };
  double size = 0;
  double lineHeight = 0;
  std::vector<Line> lines;
  double width = 0;   // of the widest line
  double height = 0;  // of all lines
  bool fits = true;   // false: too big for the area even at the smallest size
  bool cut = false;   // a word or a closing mark had to be cut off its line
};

// The text at the style's size, wrapped to the width (line breaks in the text kept).
// Balanced, each paragraph keeps its number of lines but takes the narrowest width that
// holds them, so its last line is not a lone fragment ("すわって待/つ）").
FittedLabel wrapLabel(FontEngine& engine, const std::string& text, const TextStyle& style, double width,
                      bool balanced = false);

// A word this short (a name, a unit, a button's word) split over two lines reads as two
// fragments, so it is kept on one line while a readable size holds it.
inline constexpr size_t kShortWordLength = 4;
// One word of up to kShortWordLength characters: no blank, no line break.
bool isShortWord(const std::string& text);

// The text at the style's size or, while it does not fit the area or only fits by
// cutting a piece against the rules, one size smaller each time, down to `smallest`
// (or the style's size, when that is smaller still). A short word is first drawn
// smaller on one line, down to the readable size, and only broken where that does
// not fit.
FittedLabel fitLabel(FontEngine& engine, const std::string& text, const TextStyle& style, double width,
                     double height, double smallest = kSmallestLabelSize);

// The contrast of two opaque colours (0xRRGGBB), from 1 (the same) to 21 (black on
// white), as screen-reading guidelines measure it.
double contrastRatio(uint32_t rgbA, uint32_t rgbB);
// What a see-through shape stands on where nothing else lies below it.
inline constexpr uint32_t kUsualPanelRgb = 0xf8f4ec;
// The colour seen where `top` lies at the given opacity over `below` (0xRRGGBB).
uint32_t blendRgb(uint32_t top, uint32_t below, double alpha);
// Dark ink on light shapes, light ink on dark ones (ARGB).
uint32_t inkFor(uint32_t backgroundRgb);

}  // namespace platform
