// Where a text may wrap, by the Japanese rules of line breaking: no line starts with a
// closing mark, a small kana or the long-vowel mark ("。", "、", "）", "っ", "ー" …), no
// line ends with an opening bracket, and a Latin word or number ("No.087", "CLEAR1")
// stays whole. Text fields and the placeholder captions wrap by the same rule.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// May this character not begin a line?
bool isLineStartForbidden(const std::string& utf8Char);
// May this character not end a line?
bool isLineEndForbidden(const std::string& utf8Char);
// A space, a tab or an ideographic space: it hangs at a line's end and takes no room there.
bool isBlank(const std::string& utf8Char);

// Breaks one paragraph of characters with their widths into lines no wider than
// maxWidth where the rules allow; a piece that cannot fit whole is cut where it must.
// Returns the index of the first character of each line after the first. A blank at
// a break stays at the end of the line before, where it takes no room.
// `cut`, when given, tells whether a piece had to be cut against the rules.
std::vector<size_t> lineBreaks(const std::vector<std::string>& chars, const std::vector<double>& widths,
                               double maxWidth, bool* cut = nullptr);

}  // namespace platform
