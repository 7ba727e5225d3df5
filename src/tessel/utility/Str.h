// Texts and numbers as text: null and empty checks, replacing, trimming, line breaks,
// padding, digit grouping, dates, times, unit letters, colour codes and placeholders.
// Texts are UTF-8; lengths and positions count characters, not bytes.
#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace tessel {

class Str {
 public:
  static inline const std::string VERSION = "1.1.0";

  // A text that may be null.
  using Nullable = std::optional<std::string>;

  // True for null and for the empty text.
  static bool isNullOrEmpty(const Nullable& str);
  static bool isNullOrEmpty(const char* str);
  static Nullable emptyToNull(const Nullable& str);
  static std::string nullToEmpty(const Nullable& str);

  // Left to right, without overlap; the inserted text is not searched again. An empty
  // search text finds nothing, so the text comes back unchanged.
  static std::string replaceAll(const std::string& str, const std::string& search, const std::string& replace);
  static std::string repeat(const std::string& str, int repeat);

  // Trim characters: space, tab, LF, form feed, CR, "|" and U+3000. Without `all`,
  // each LF-separated line loses them at both ends (blank lines are absorbed); with
  // `all`, every one of them anywhere goes.
  static std::string trim(const std::string& str, bool all = false);
  static std::vector<std::string> splitAndTrim(const std::string& str, const std::string& delimiter = ",",
                                               bool all = false);
  // CR LF, then LF CR, then CR, then LF, each replaced by `replace`.
  static std::string normalizeCRLF(const std::string& str, const std::string& replace = "\n");
  // The leading and trailing runs of space, U+3000, LF and CR (tabs stay).
  static std::string trimLineBreaks(const std::string& str);
  static std::string halfToFull(const std::string& src);

  // `pad` in front again and again while the text is shorter than `digit` characters.
  // An empty pad cannot lengthen anything; the text comes back as it is.
  static std::string padding(const std::string& str, int digit, const std::string& pad = " ");
  static std::string zeroPadding(double val, int digit);
  static std::string numberFormat(double val);
  // Unicode date pattern letters (y, M, d, E, a, H, h, m, s, S) in the "ja-JP" locale,
  // in the local time zone; text in single quotes is copied.
  static std::string dateFormat(std::chrono::system_clock::time_point date,
                                const std::string& format = "yyyy-MM-dd HH:mm:ss");
  static std::string secToTimeString(unsigned int sec, const std::string& delimiter = ":", bool useHour = true,
                                     bool useSec = true);
  // 1500 gives "1.50B", 1234567 "1.23C"; past the last letter it stays at "999.99Z".
  static std::string numToAlphabetFormat(double value);
  static unsigned int colorToUint(const std::string& code);
  static std::string uintToColor(unsigned int val);

  // "{0}" replaced by the first parameter's text, "{1}" by the second's, and so on;
  // the empty text for null.
  static std::string format(const Nullable& str, std::initializer_list<platform::Value> params);
  template <class... Params>
  static std::string format(const Nullable& str, const Params&... params) {
    return format(str, {platform::Value(params)...});
  }

  // Number of characters (code points) of a UTF-8 text.
  static size_t length(const std::string& str);
};

}  // namespace tessel
