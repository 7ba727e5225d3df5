#include "platform/text/line_breaking.h"

#include <algorithm>
#include <set>

namespace platform {

namespace {

const std::set<std::string>& startForbidden() {
  static const std::set<std::string> chars = {
      // closing brackets and quotes
      "）", "］", "｝", "〕", "〉", "》", "」", "』", "】", "〙", "〗", "〟", "’", "”", "｠", "»", ")", "]", "}",
      // punctuation
      "、", "。", "，", "．", "・", "：", "；", "？", "！", "‼", "⁇", "⁈", "⁉", ",", ".", ":", ";", "!", "?",
      "…", "‥",
      // iteration and prolonged sound marks, dashes
      "ゝ", "ゞ", "ヽ", "ヾ", "々", "〻", "ー", "゛", "゜", "‐", "゠", "–", "〜", "～",
      // small kana
      "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ゕ", "ゖ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ",
      "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ", "ㇰ", "ㇱ", "ㇲ", "ㇳ", "ㇴ", "ㇵ", "ㇶ", "ㇷ", "ㇸ", "ㇹ", "ㇺ", "ㇻ",
      "ㇼ", "ㇽ", "ㇾ", "ㇿ", "ｧ", "ｨ", "ｩ", "ｪ", "ｫ", "ｯ", "ｬ", "ｭ", "ｮ", "ｰ", "｡", "､", "｣",
  };
  return chars;
}

const std::set<std::string>& endForbidden() {
  static const std::set<std::string> chars = {"（", "［", "｛", "〔", "〈", "《", "「", "『", "【", "〘",
                                              "〖", "〝", "‘", "“", "｟", "«", "(", "[", "{", "｢"};
  return chars;
}

// Letters, digits and signs of Latin text: a run of them is one word.
bool isWordChar(const std::string& c) {
  return c.size() == 1 && static_cast<unsigned char>(c[0]) > 0x20 && static_cast<unsigned char>(c[0]) < 0x7f;
}

// May the text break between character i - 1 and character i?
bool breakAllowedBefore(const std::vector<std::string>& chars, size_t i) {
  const std::string& before = chars[i - 1];
  const std::string& at = chars[i];
  if (isBlank(at)) return false;  // blanks hang at the end of the line
  if (isBlank(before)) return true;
  if (isLineStartForbidden(at) || isLineEndForbidden(before)) return false;
  if (isWordChar(before) && isWordChar(at)) return false;
  return true;
}

}  // namespace

bool isLineStartForbidden(const std::string& c) { return startForbidden().count(c) > 0; }
bool isLineEndForbidden(const std::string& c) { return endForbidden().count(c) > 0; }
bool isBlank(const std::string& c) { return c == " " || c == "\t" || c == "\xe3\x80\x80"; }

std::vector<size_t> lineBreaks(const std::vector<std::string>& chars, const std::vector<double>& widths,
                               double maxWidth, bool* cut) {
  std::vector<size_t> breaks;
  if (cut) *cut = false;
  const size_t n = std::min(chars.size(), widths.size());
  if (n == 0) return breaks;
  // Pieces that must stay together: [start, end), with their width without the blanks
  // at their end.
  struct Piece {
    size_t start, end;
    double width, inked;
  };
  std::vector<Piece> pieces;
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || breakAllowedBefore(chars, i)) pieces.push_back({i, i, 0, 0});
    Piece& p = pieces.back();
    p.end = i + 1;
    p.width += widths[i];
    if (!isBlank(chars[i])) p.inked = p.width;
  }
  double lineWidth = 0;  // with the blanks so far
  bool lineEmpty = true;
  for (const Piece& p : pieces) {
    if (!lineEmpty && lineWidth + p.inked > maxWidth) {
      breaks.push_back(p.start);
      lineWidth = 0;
      lineEmpty = true;
    }
    if (lineEmpty && p.inked > maxWidth) {
      // Too wide for any line: cut it character by character.
      for (size_t i = p.start; i < p.end; ++i) {
        if (!lineEmpty && !isBlank(chars[i]) && lineWidth + widths[i] > maxWidth) {
          breaks.push_back(i);
          lineWidth = 0;
          if (cut) *cut = true;
        }
        lineWidth += widths[i];
        lineEmpty = false;
      }
      continue;
    }
    lineWidth += p.width;
    lineEmpty = false;
  }
  return breaks;
}

}  // namespace platform
