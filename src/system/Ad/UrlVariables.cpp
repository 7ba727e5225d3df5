/*
 * Parses "a=1&b=2" text into a map, splitting into pairs before decoding, so an escaped "&" or "="
 * stays part of its name or value.
 */
#include "system/Ad/UrlVariables.h"

#include <cctype>

namespace {
// Gives 0 to 15 for a hex digit in either case, -1 for anything else.
int urlHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// A "%" that starts no escape stays as it is.
std::string decodeUrlComponent(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && urlHexValue(text[i + 1]) >= 0 && urlHexValue(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A; the index then skips both digits.
      out += static_cast<char>(urlHexValue(text[i + 1]) * 16 + urlHexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::map<std::string, std::string>> decodeUrlVariables(const std::string& text) {
  std::map<std::string, std::string> pairs;
  size_t start = 0;
  while (start <= text.size()) {
    size_t amp = text.find('&', start);
    const std::string piece = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    if (!piece.empty()) {
      const size_t eq = piece.find('=');
      // One non-empty piece without "=" rejects the whole text, whereas empty pieces, as in
      // "a=1&&b=2", are skipped.
      if (eq == std::string::npos) return std::nullopt;
      // Only the first "=" splits, so "a=1=2" stores "1=2"; a repeated name keeps its last value.
      pairs[decodeUrlComponent(piece.substr(0, eq))] = decodeUrlComponent(piece.substr(eq + 1));
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return pairs;
}
