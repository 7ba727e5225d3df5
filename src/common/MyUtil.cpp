/*
 * A set of stateless helpers, apart from one random engine: splitting field text into tables,
 * formatting numbers and times, and opening share, review and app links. The table functions trim
 * first and then split on CR or the separator, so text should pass through toFieldText beforehand
 * to have CR as its only line break. The link functions build an address, encode any message in it
 * and leave the opening to SysUtil::openUrl.
 */
#include "common/MyUtil.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

#include "Main.h"
#include "platform/value.h"
#include "system/Utils/ApiHelper.h"
#include "system/Utils/SysUtil.h"

namespace {

const std::string kUtilIdeographicSpace = "\xE3\x80\x80";

// Length of the trim character at `i` (space, tab, LF, FF, CR, "|" or U+3000), else 0.
size_t trimCharAt(const std::string& s, size_t i) {
  char c = s[i];
  if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '|') return 1;
  if (s.compare(i, kUtilIdeographicSpace.size(), kUtilIdeographicSpace) == 0) return kUtilIdeographicSpace.size();
  return 0;
}

size_t charLength(const std::string& s, size_t i) {
  unsigned char c = s[i];
  // The lead byte tells how many bytes the UTF-8 character has. A stray or cut-off byte counts as
  // one, so the caller moves forward even on broken text.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return i + n <= s.size() ? n : 1;
}

// The in-house library's line-aware trim: at the start of a line (only LF ends a line)
// a run of trim characters goes, and so does a run that reaches the end of the text or
// the place before an LF. A text whose line breaks are CR is thus trimmed at its two
// ends only, which is what keeps the rows of a text field apart.
std::string trimLines(const std::string& s) {
  std::string out;
  size_t n = s.size(), i = 0;
  while (i < n) {
    size_t len = trimCharAt(s, i);
    if (len == 0) {
      size_t c = charLength(s, i);
      out.append(s, i, c);
      i += c;
      continue;
    }
    size_t runEnd = i;
    while (runEnd < n && trimCharAt(s, runEnd)) runEnd += trimCharAt(s, runEnd);
    // The whole run goes, including any line breaks inside it.
    if (i == 0 || s[i - 1] == '\n') {
      i = runEnd;
      continue;
    }
    size_t cut = std::string::npos;
    if (runEnd == n) {
      cut = n;
    } else {
      // The search runs backwards for the last LF behind position i. An LF at i itself is left
      // out, so a single break survives: "a " and "b" on two lines become "a" and "b", still on
      // two lines.
      for (size_t p = runEnd; p > i + 1; --p)
        if (s[p - 1] == '\n') {
          cut = p - 1;
          break;
        }
    }
    if (cut != std::string::npos && cut > i) {
      i = cut;
    } else {
      // Only one character is copied; the rest of the run is examined again from the next
      // position.
      out.append(s, i, len);
      i += len;
    }
  }
  return out;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  // An empty separator would be found at the same place forever, so the text comes back as one
  // piece.
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      // The rest is added even when empty, so there is one piece more than there are separators:
      // "a,,b" gives "a", "" and "b".
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

template <typename T>
void putAt(std::vector<T>& list, size_t index, T value) {
  // Skipped places are filled with empty values, which is how a table can start at index 1.
  if (list.size() <= index) list.resize(index + 1);
  list[index] = std::move(value);
}

// These three fall back to fixed values while there is no Main instance.
std::string appName() { return Main::getInstance() ? Main::getInstance()->appName : "ピポロン"; }
std::string appPrefix() { return Main::getInstance() ? Main::getInstance()->appPrefix : "pipo"; }
int currentAppID() { return Main::getInstance() ? Main::getInstance()->appID : 196; }
// A page of the maker's server; "" when no server is set, which SysUtil::openUrl does
// not open.
std::string serverPage(const std::string& path) { return ApiHelper::serverUrl(path); }

}  // namespace

std::string MyUtil::toFieldText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // CR followed by LF is one break, so the CR is skipped and the LF turns into the single CR.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += (c == '\n' || c == '\r') ? '\r' : c;
  }
  return out;
}

// With "," and both first indices 1, the rows "a,b" and "c" give an empty row 0, then "", "a", "b"
// and then "", "c". The first indices must not be negative, as they are cast to an unsigned type.
MyUtil::Table MyUtil::textFieldToArrayArray(const std::string& fieldText, const std::string& separator, int firstRow,
                                            int firstColumn) {
  Table result;
  std::vector<std::string> rows = split(trimLines(fieldText), "\r");
  for (size_t k = 0; k < rows.size(); ++k) {
    // The first empty row ends the table, and below the first empty cell ends its row; whatever
    // follows is dropped.
    if (rows[k].empty()) break;
    size_t rowIndex = static_cast<size_t>(firstRow) + k;
    putAt(result, rowIndex, std::vector<std::string>());
    // Trimming also removes "|" at both ends, so "|a|b|" split at "|" gives just "a" and "b".
    std::vector<std::string> cells = split(trimLines(rows[k]), separator);
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].empty()) break;
      putAt(result[rowIndex], static_cast<size_t>(firstColumn) + i, cells[i]);
    }
  }
  return result;
}

std::vector<std::string> MyUtil::textFieldToArray(const std::string& fieldText, const std::string& separator,
                                                  int firstIndex) {
  std::vector<std::string> pieces = split(trimLines(fieldText), separator);
  // From index 0 empty pieces are kept, so "a,,b" gives three entries. From any other index the
  // list stops at the first empty piece: index 2 gives "", "", "a".
  if (firstIndex == 0) return pieces;
  std::vector<std::string> result;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) break;
    putAt(result, static_cast<size_t>(firstIndex) + i, pieces[i]);
  }
  return result;
}

int MyUtil::xGetRandom(int min, int max) {
  static std::mt19937 engine{std::random_device{}()};
  double unit = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
  // Both ends can come up, since unit stays below 1: for 1 to 6, 0.5 gives 4 and 0.99 gives 6. The
  // range is computed as a double so that it cannot overflow an int.
  return static_cast<int>(std::floor(unit * (static_cast<double>(max) - min + 1))) + min;
}

bool MyUtil::checkJP() {
  // The desktop's language comes from the locale settings of the environment.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable with content decides alone: LC_ALL set to en_US gives false even if LANG
    // is ja_JP.
    if (value && *value) return std::string(value).rfind("ja", 0) == 0;
  }
  return false;
}

std::string MyUtil::trim(const std::string& text) {
  // Tabs and "|" stay here, unlike in trimLines.
  auto edge = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
  size_t start = 0, end = text.size();
  while (start < end && edge(text[start])) ++start;
  while (end > start && edge(text[end - 1])) --end;
  return text.substr(start, end - start);
}

void MyUtil::webOpen(const std::string& url) { SysUtil::openUrl(url); }

// Sign and fraction are set aside and only the whole part is padded: -3.5 with width 3 becomes
// "-003.5".
std::string MyUtil::formatZero(double n, int width) {
  static const std::string zeros(25, '0');
  std::string sign;
  if (n < 0) {
    n = -n;
    sign = "-";
  }
  std::string digits = platform::Value::numberToString(n);
  std::string fraction;
  size_t dot = digits.find('.');
  if (dot != std::string::npos) {
    fraction = digits.substr(dot);
    digits = digits.substr(0, dot);
  }
  std::string padded = zeros + digits;
  // The last width digits are kept, so a longer whole part loses its front: 1234 with width 3
  // gives "234".
  size_t keep = std::min(padded.size(), static_cast<size_t>(std::max(width, 0)));
  return sign + padded.substr(padded.size() - keep) + fraction;
}

std::string MyUtil::numberFormat(double n) {
  std::string text = platform::Value::numberToString(n);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] < '0' || text[i] > '9') continue;
    size_t run = 0;
    while (i + 1 + run < text.size() && text[i + 1 + run] >= '0' && text[i + 1 + run] <= '9') ++run;
    // A comma follows a digit when the digits still to come form full groups of three: in 1234567
    // six follow the 1 and three follow the 4, giving 1,234,567.
    if (run > 0 && run % 3 == 0) out += ',';
  }
  return out;
}

std::string MyUtil::numberFormatJP(double n) {
  static const char* kUnits[] = {"万", "億", "兆", "京", "垓"};
  std::string text = platform::Value::numberToString(n);
  // A double cannot hold sixteen nines and rounds them up to this number, so its text is turned
  // back into the nines.
  if (text == "10000000000000000") text = "9999999999999999";
  std::string out;
  int taken = 0, groups = 0;
  for (size_t i = text.size(); i > 0; --i) {
    out.insert(0, 1, text[i - 1]);
    // Digits are taken from the right in groups of four, and 123456789 becomes 1億2345万6789.
    // Testing i > 1 keeps a unit from standing in front of the first digit.
    if (++taken == 4 && i > 1) {
      if (groups < 5) out.insert(0, kUnits[groups]);
      ++groups;
      taken = 0;
    }
  }
  return out;
}

std::string MyUtil::Han2Zen(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // U+FF10 to U+FF19 in UTF-8.
      out += "\xEF\xBC";
      // The last byte runs from 0x90 to 0x99, so "7" becomes EF BC 97. Bytes of other characters
      // never fall in the range of the digits and pass through unchanged.
      out += static_cast<char>(0x90 + (c - '0'));
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> MyUtil::secToArray(int seconds) {
  if (seconds <= 0) return {"00", "00", "00"};
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // Hours are not wrapped into days: 3661 gives "01", "01", "01" and 360000 starts with "100".
  return {two(seconds / 3600), two((seconds % 3600) / 60), two(seconds % 60)};
}

double MyUtil::getElapsedTime(double earlierMs) {
  // A negative time stamp counts as no time elapsed.
  if (earlierMs < 0) return 0;
  double now = static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  // If the system clock was set back, the difference would be negative and is raised to 0.
  return std::max(0.0, now - earlierMs);
}

std::string MyUtil::storeAddress() { return serverPage("qz-" + appPrefix()); }

// Without a server the link line is left out.
std::string MyUtil::shareMessage(const std::string& text) {
  std::string message = appName() + "\n";
  if (!text.empty()) message += text + "\n";
  const std::string linkLine = SysUtil::appLinkLine();
  return linkLine.empty() ? message : message + linkLine + "\n";
}

std::string MyUtil::urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Each byte is taken unsigned, so that the shift gives a table index from 0 to 15. A space
  // becomes %20 and a three-byte character becomes three escapes.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void MyUtil::_review() { SysUtil::openUrl(serverPage("api_v1/review.php?app_id=" + std::to_string(currentAppID()))); }

void MyUtil::_line(const std::string& text) {
  const std::string linkLine = SysUtil::appLinkLine();
  std::string message = appName() + "\n" + text + (linkLine.empty() ? "" : "\n" + linkLine);
  // The joined message is encoded as a whole, so its line breaks become %0A and an "&" in the text
  // cannot start another parameter.
  SysUtil::openUrl(serverPage("api_v1/line_ver2.php?in_msg=" + urlEncode(message)));
}

void MyUtil::_fb(const std::string& message) {
  SysUtil::openUrl(serverPage("api_v1/fb.php?app_id=" + std::to_string(currentAppID()) + "&fb_ins=1&in_msg=" +
                              urlEncode(message)));
}

// These four use app link schemes instead of serverPage, so they need no server to be set.
void MyUtil::_line_kidou() { SysUtil::openUrl("line://nv/chat"); }
void MyUtil::_tw_kidou() { SysUtil::openUrl("twitter://post?message="); }
void MyUtil::_fb_kidou() { SysUtil::openUrl("fb-messenger://"); }
void MyUtil::_insta_kidou() { SysUtil::openUrl("instagram://app"); }

void MyUtil::_line_friend() { SysUtil::openUrl(serverPage("qz-friend?" + std::to_string(currentAppID()) + "-banner")); }
