/*
 * Lays out short texts for a given area and picks an ink that stands out from a ground colour.
 * fitLabel tries one size after another through wrapLabel, which splits the text into paragraphs,
 * measures it character by character and lets lineBreaks choose the breaks. The size is settled on
 * plain wrapping; balancing comes last and keeps the number of lines. Nothing is stored between
 * calls, so each size tried measures the whole text again.
 */
#include "platform/text/label_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/text/line_breaking.h"

namespace platform {

namespace {

// The text's paragraphs, split at its line breaks.
std::vector<std::vector<std::string>> paragraphs(const std::string& text) {
  // One empty paragraph is there from the start, so an empty text still gives one line and "a\n"
  // gives two.
  std::vector<std::vector<std::string>> out(1);
  std::vector<std::string> chars = utf8Characters(text);
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == "\r" || chars[i] == "\n") {
      if (chars[i] == "\r" && i + 1 < chars.size() && chars[i + 1] == "\n") ++i;
      out.push_back({});
    } else {
      out.back().push_back(chars[i]);
    }
  }
  return out;
}

double linearChannel(uint32_t v) {
  double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t rgb) {
  return 0.2126 * linearChannel((rgb >> 16) & 0xff) + 0.7152 * linearChannel((rgb >> 8) & 0xff) +
         0.0722 * linearChannel(rgb & 0xff);
}

// The breaks of a paragraph at the narrowest width that keeps the lines it takes at
// `width`, none of them cut against the rules.
std::vector<size_t> balancedBreaks(const std::vector<std::string>& chars, const std::vector<double>& widths,
                                   double width, std::vector<size_t> breaks) {
  if (breaks.empty()) return breaks;
  double narrow = 0, wide = width;  // narrow never holds them; wide always does
  // Halves the range down to a quarter unit: a width of 200 takes ten steps (200 / 1024 < 0.25).
  // The limit of 24 bounds the loop for huge widths.
  for (int step = 0; step < 24 && wide - narrow > 0.25; ++step) {
    const double mid = (narrow + wide) / 2;
    bool cut = false;
    std::vector<size_t> tried = lineBreaks(chars, widths, mid, &cut);
    // A narrower width may keep the line count merely by cutting a word, so a cut counts as too
    // narrow.
    if (!cut && tried.size() == breaks.size()) {
      wide = mid;
      breaks = std::move(tried);
    } else {
      narrow = mid;
    }
  }
  return breaks;
}

}  // namespace

FittedLabel wrapLabel(FontEngine& engine, const std::string& text, const TextStyle& style, double width,
                      bool balanced) {
  FittedLabel out;
  out.size = style.size;
  out.lineHeight = engine.lineHeight(style);
  for (const auto& para : paragraphs(text)) {
    std::vector<double> widths;
    widths.reserve(para.size());
    for (const auto& c : para) widths.push_back(engine.measure(c, style));
    bool cut = false;
    std::vector<size_t> starts = lineBreaks(para, widths, width, &cut);
    if (balanced && !cut) starts = balancedBreaks(para, widths, width, std::move(starts));
    out.cut = out.cut || cut;
    // With 0 in front and the size behind, each neighbouring pair bounds one line: a break at 3 in
    // five characters gives 0, 3, 5. An empty paragraph gives 0, 0, an empty line that still
    // counts in the height.
    starts.insert(starts.begin(), 0);
    starts.push_back(para.size());
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
      FittedLabel::Line line;
      double run = 0;
      for (size_t i = starts[k]; i < starts[k + 1]; ++i) {
        line.text += para[i];
        run += widths[i];
        if (!isBlank(para[i])) line.width = run;
      }
      out.width = std::max(out.width, line.width);
      out.lines.push_back(std::move(line));
    }
  }
  out.height = out.lineHeight * static_cast<double>(out.lines.size());
  return out;
}

bool isShortWord(const std::string& text) {
  std::vector<std::string> chars = utf8Characters(text);
  if (chars.empty() || chars.size() > kShortWordLength) return false;
  for (const auto& c : chars)
    if (isBlank(c) || c == "\r" || c == "\n") return false;
  return true;
}

FittedLabel fitLabel(FontEngine& engine, const std::string& text, const TextStyle& style, double width, double height,
                     double smallest) {
  TextStyle at = style;
  const double floor = std::min(style.size, smallest);
  if (isShortWord(text)) {
    // The one-line tries stop at the readable size even when `smallest` is lower. For style 20 and
    // smallest 8 they run from 20 to 14; the loop below then starts again at 20 with breaking
    // allowed.
    const double oneLineFloor = std::max(floor, std::min(style.size, kSmallestLabelSize));
    for (;;) {
      FittedLabel label = wrapLabel(engine, text, at, width);
      if (label.lines.size() == 1 && label.width <= width && label.height <= height && !label.cut) return label;
      if (at.size <= oneLineFloor) break;
      // Steps to the next whole size below, so 17.5 goes to 17 and then 16, and ends exactly on
      // the floor.
      at.size = std::max(oneLineFloor, std::ceil(at.size) - 1);
    }
    at = style;
  }
  for (;;) {
    FittedLabel label = wrapLabel(engine, text, at, width);
    label.fits = label.width <= width && label.height <= height && !label.cut;
    if (label.fits || at.size <= floor) {
      // The same lines, each paragraph at the narrowest width that holds them.
      const bool fits = label.fits;
      // wrapLabel leaves `fits` at its default, so the verdict is carried over by hand.
      label = wrapLabel(engine, text, at, width, true);
      label.fits = fits;
      return label;
    }
    at.size = std::max(floor, std::ceil(at.size) - 1);
  }
}

double contrastRatio(uint32_t a, uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

uint32_t blendRgb(uint32_t top, uint32_t below, double alpha) {
  alpha = std::clamp(alpha, 0.0, 1.0);
  auto channel = [&](int shift) {
    double v = ((top >> shift) & 0xff) * alpha + ((below >> shift) & 0xff) * (1 - alpha);
    return static_cast<uint32_t>(std::lround(v)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

uint32_t inkFor(uint32_t backgroundRgb) {
  const uint32_t dark = 0x202020, light = 0xf4f4f4;
  // A tie goes to the dark ink. The colours carry no alpha, so full opacity is added here.
  return 0xff000000 | (contrastRatio(backgroundRgb, dark) >= contrastRatio(backgroundRgb, light) ? dark : light);
}

}  // namespace platform
