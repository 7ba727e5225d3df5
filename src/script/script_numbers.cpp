/*
 * Checks the text digit by digit before converting it, so the conversion meets nothing it could
 * refuse.
 */
#include "script/script_numbers.h"

namespace script {

bool wholeNumber(const std::string& text, long min, long max, long* out) {
  size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  // Refuses "" and a lone "-"; at most 12 digits are taken, which keeps stoll from overflowing.
  if (i == text.size() || text.size() - i > 12) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  long long v = std::stoll(text);
  if (v < min || v > max) return false;
  if (out) *out = static_cast<long>(v);
  return true;
}

bool wholeNumber(const std::string& text, int min, int max, int& out) {
  long v = 0;
  if (!wholeNumber(text, static_cast<long>(min), static_cast<long>(max), &v)) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace script
