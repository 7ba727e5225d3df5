/*
 * Builds new texts from UTF-8 input and leaves the arguments unchanged. Loops that must respect
 * characters step by charLength, while searches for ASCII or whole sequences can work on bytes.
 * Several methods rest on others: line break handling and placeholders on replaceAll, splitting on
 * trim, and dates, zero padding and colour codes on padding, which in turn measures with length.
 */
#include "tessel/utility/Str.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

namespace tessel {

namespace {

const std::string kStrIdeographicSpace = "\xE3\x80\x80";  // U+3000

// Byte length of the trim character that starts at i, 0 when none does.
size_t trimCharAt(const std::string& s, size_t i) {
  if (i >= s.size()) return 0;
  switch (s[i]) {
    case ' ': case '\t': case '\n': case '\f': case '\r': case '|': return 1;
    default: break;
  }
  // compare shortens its range at the end of the text, so a cut-off sequence simply does not
  // match. The size check above is still needed, since a start beyond the end would throw.
  return s.compare(i, 3, kStrIdeographicSpace) == 0 ? 3 : 0;
}

size_t lineBreakTrimCharAt(const std::string& s, size_t i) {
  if (i >= s.size()) return 0;
  if (s[i] == ' ' || s[i] == '\n' || s[i] == '\r') return 1;
  return s.compare(i, 3, kStrIdeographicSpace) == 0 ? 3 : 0;
}

// Byte length of the UTF-8 character that starts at i.
size_t charLength(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length. A stray continuation byte or an invalid one
  // counts as 1, so loops that step by this value keep advancing.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A character cut off by the end of the text is limited to the bytes that are left.
  return std::min(n, s.size() - i);
}

// Writes one to three bytes, which covers code points up to U+FFFF; callers must stay within that.
void appendUtf8(std::string& out, unsigned int cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string twoDigits(unsigned int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

}  // namespace

bool Str::isNullOrEmpty(const Nullable& str) { return !str || str->empty(); }

bool Str::isNullOrEmpty(const char* str) { return !str || !*str; }

Str::Nullable Str::emptyToNull(const Nullable& str) {
  if (str && str->empty()) return std::nullopt;
  return str;
}

std::string Str::nullToEmpty(const Nullable& str) { return str ? *str : std::string(); }

std::string Str::replaceAll(const std::string& str, const std::string& search, const std::string& replace) {
  if (search.empty()) return str;
  std::string out;
  size_t from = 0;
  // The search resumes behind each match, so replacing "aa" by "b" in "aaa" gives "ba".
  for (size_t at = str.find(search); at != std::string::npos; at = str.find(search, from)) {
    out.append(str, from, at - from);
    out += replace;
    from = at + search.size();
  }
  out.append(str, from, std::string::npos);
  return out;
}

std::string Str::repeat(const std::string& str, int repeat) {
  std::string out;
  for (int i = 0; i < repeat; ++i) out += str;
  return out;
}

// Two rules, tried at each place of the text as given: a line start holding a trim
// character drops the whole run from there (line breaks included); otherwise the
// longest run that ends at the text's end or right before an LF goes.
std::string Str::trim(const std::string& str, bool all) {
  std::string out;
  out.reserve(str.size());
  if (all) {
    // Copying byte by byte keeps other characters whole: no byte of a multi-byte character equals
    // an ASCII trim character, and U+3000 can only match at a lead byte.
    for (size_t i = 0; i < str.size();) {
      size_t n = trimCharAt(str, i);
      if (n) {
        i += n;
      } else {
        out += str[i];
        ++i;
      }
    }
    return out;
  }
  size_t i = 0;
  while (i < str.size()) {
    bool lineStart = i == 0 || str[i - 1] == '\n';
    if (lineStart && trimCharAt(str, i)) {
      while (size_t n = trimCharAt(str, i)) i += n;
      continue;
    }
    size_t end = i;
    // bestEnd remembers the last place where the run may be cut. In "a \t\nb" the run goes on past
    // the LF, but only the space and the tab are dropped, because the LF follows directly after
    // them; the result is "a\nb".
    size_t bestEnd = i;
    while (size_t n = trimCharAt(str, end)) {
      end += n;
      if (end == str.size() || str[end] == '\n') bestEnd = end;
    }
    if (bestEnd > i) {
      i = bestEnd;
      continue;
    }
    size_t n = charLength(str, i);
    out.append(str, i, n);
    i += n;
  }
  return out;
}

std::vector<std::string> Str::splitAndTrim(const std::string& str, const std::string& delimiter, bool all) {
  std::vector<std::string> pieces;
  // Without a delimiter each character becomes a piece, and an empty text gives no pieces at all.
  // With a delimiter there is at least one piece, and "a, b," gives "a", "b" and an empty one.
  if (delimiter.empty()) {
    for (size_t i = 0; i < str.size();) {
      size_t n = charLength(str, i);
      pieces.push_back(trim(str.substr(i, n), all));
      i += n;
    }
    return pieces;
  }
  size_t from = 0;
  for (size_t at = str.find(delimiter); at != std::string::npos; at = str.find(delimiter, from)) {
    pieces.push_back(trim(str.substr(from, at - from), all));
    from = at + delimiter.size();
  }
  pieces.push_back(trim(str.substr(from), all));
  return pieces;
}

std::string Str::normalizeCRLF(const std::string& str, const std::string& replace) {
  // The two-character breaks must go first; otherwise the CR and the LF of one pair would be
  // replaced separately and give two breaks.
  std::string out = replaceAll(str, "\r\n", replace);
  out = replaceAll(out, "\n\r", replace);
  out = replaceAll(out, "\r", replace);
  return replaceAll(out, "\n", replace);
}

std::string Str::trimLineBreaks(const std::string& str) {
  size_t begin = 0;
  while (size_t n = lineBreakTrimCharAt(str, begin)) begin += n;
  size_t end = str.size();
  while (end > begin) {
    if (str[end - 1] == ' ' || str[end - 1] == '\n' || str[end - 1] == '\r') {
      --end;
    } else if (end - begin >= 3 && str.compare(end - 3, 3, kStrIdeographicSpace) == 0) {
      end -= 3;
    } else {
      break;
    }
  }
  return str.substr(begin, end - begin);
}

std::string Str::halfToFull(const std::string& src) {
  std::string out;
  // Each input byte yields at most three output bytes.
  out.reserve(src.size() * 3);
  for (unsigned char c : src) {
    // The offset leads from ASCII to the full-width forms: "A" is 65, and 65 + 65248 is U+FF21.
    // The full stop (46) stays as it is, the backslash (92) becomes the full-width yen sign, and
    // bytes from 128 up are copied, so characters that are already multi-byte survive.
    if (c >= 33 && c <= 126 && c != 46 && c != 92) appendUtf8(out, c + 65248);
    else if (c == 92) appendUtf8(out, 0xFFE5);
    else if (c == 32) appendUtf8(out, 0x3000);
    else out += static_cast<char>(c);
  }
  return out;
}

std::string Str::padding(const std::string& str, int digit, const std::string& pad) {
  if (pad.empty()) return str;
  std::string out = str;
  size_t len = length(out);
  const size_t padLen = length(pad);
  // The pad goes in whole, so the result can be longer than digit: "a" padded to 4 with "xy" gives
  // "xyxya". The signed comparison makes a negative digit add nothing.
  while (static_cast<long long>(len) < digit) {
    out = pad + out;
    len += padLen;
  }
  return out;
}

std::string Str::zeroPadding(double val, int digit) {
  return padding(platform::Value::numberToString(val), digit, "0");
}

std::string Str::numberFormat(double val) {
  const std::string text = platform::Value::numberToString(val);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      out += text[i++];
      continue;
    }
    size_t runEnd = i;
    while (runEnd < text.size() && std::isdigit(static_cast<unsigned char>(text[runEnd]))) ++runEnd;
    for (size_t k = i; k < runEnd; ++k) {
      out += text[k];
      // Counts the digits still to come in this run; a comma goes in wherever that is a multiple
      // of three. In "1234567" six remain after the 1 and three after the 4, giving "1,234,567".
      size_t after = runEnd - k - 1;
      if (after > 0 && after % 3 == 0) out += ',';
    }
    i = runEnd;
  }
  return out;
}

std::string Str::dateFormat(std::chrono::system_clock::time_point date, const std::string& format) {
  static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
  std::time_t t = std::chrono::system_clock::to_time_t(date);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count() % 1000;
  // The remainder is negative for times before 1970: -1 ms becomes 999.
  if (ms < 0) ms += 1000;

  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '\'') {
      size_t close = format.find('\'', i + 1);
      // Two quotes in a row stand for one literal quote. A quote that is never closed copies the
      // rest of the pattern.
      if (close == i + 1) {
        out += '\'';
      } else {
        out += format.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      }
      i = close == std::string::npos ? format.size() : close + 1;
      continue;
    }
    // The number of equal letters is the minimum width for numbers: in March "M" gives "3" and
    // "MM" gives "03". Only "yy" shortens, to the last two digits of the year.
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    auto num = [&](long long v) { return padding(std::to_string(v), static_cast<int>(run), "0"); };
    switch (c) {
      case 'y': out += run == 2 ? num((tm.tm_year + 1900) % 100) : num(tm.tm_year + 1900); break;
      case 'M': out += num(tm.tm_mon + 1); break;
      case 'd': out += num(tm.tm_mday); break;
      case 'E': out += kWeekdays[tm.tm_wday]; break;
      case 'a': out += tm.tm_hour < 12 ? "午前" : "午後"; break;
      case 'H': out += num(tm.tm_hour); break;
      case 'h': out += num(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12); break;
      case 'm': out += num(tm.tm_min); break;
      case 's': out += num(tm.tm_sec); break;
      // Milliseconds are filled to three digits and then cut from the right: 45 ms is "045", and
      // "SS" shows "04". A longer run still gives three digits.
      case 'S': out += padding(std::to_string(ms), 3, "0").substr(0, run); break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

// 3725 seconds give "01:02:05". Hours are not wrapped at a day, and from 100 on they take more
// than two digits.
std::string Str::secToTimeString(unsigned int sec, const std::string& delimiter, bool useHour, bool useSec) {
  unsigned int minutes = sec / 60;
  unsigned int seconds = sec % 60;
  unsigned int hours = minutes / 60;
  minutes %= 60;
  std::string out;
  if (useHour) out += twoDigits(hours) + delimiter;
  out += twoDigits(minutes);
  if (useSec) out += delimiter + twoDigits(seconds);
  return out;
}

// The letters run out at "Z" (thousands to the 25th power); larger values stay there.
std::string Str::numToAlphabetFormat(double value) {
  static const char kUnits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int k = 0;
  while (value / 1000 >= 1 && k < 25) {
    value /= 1000;
    ++k;
  }
  // Cuts to two decimals instead of rounding: 1999 becomes 1.999 after one division and is shown
  // as "1.99B".
  value = std::floor(value * 100) / 100;
  std::string intDigits, decimals;
  if (value > 999) {
    intDigits = "999";
    decimals = "99";
  } else {
    const std::string text = platform::Value::numberToString(value);
    size_t point = text.find('.');
    intDigits = text.substr(0, point);
    decimals = point == std::string::npos ? "00" : text.substr(point + 1);
    while (decimals.size() < 2) decimals += '0';
  }
  return intDigits + "." + decimals + kUnits[k];
}

unsigned int Str::colorToUint(const std::string& code) {
  std::string text = code;
  size_t hash = text.find('#');
  // Turns "#ff8800" into "0xff8800", so that the number parser gets a hexadecimal prefix.
  if (hash != std::string::npos) text.replace(hash, 1, "0x");
  double v = platform::Value::parseNumber(text);
  if (!std::isfinite(v)) return 0;
  // Converting a negative double straight to unsigned is undefined; by way of long long it wraps,
  // so -1 becomes 0xffffffff.
  return static_cast<unsigned int>(static_cast<long long>(v));
}

std::string Str::uintToColor(unsigned int val) {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  // The body runs once even for 0, which gives "#000000". Values above 0xffffff keep all their
  // digits, as padding never shortens.
  do {
    hex.insert(hex.begin(), kHex[val & 0xF]);
    val >>= 4;
  } while (val);
  return "#" + padding(hex, 6, "0");
}

std::string Str::format(const Nullable& str, std::initializer_list<platform::Value> params) {
  if (!str) return "";
  std::string out = *str;
  int index = 0;
  for (const auto& p : params) {
    // Every occurrence of a placeholder is replaced, and one without a matching parameter stays in
    // the text.
    out = replaceAll(out, "{" + std::to_string(index) + "}", p.toString());
    ++index;
  }
  return out;
}

size_t Str::length(const std::string& str) {
  size_t n = 0;
  for (size_t i = 0; i < str.size(); i += charLength(str, i)) ++n;
  return n;
}

}  // namespace tessel
