// Static helpers shared by the game code. The data-table splitter is the one reader
// behind every table of the data files; the rest are number texts, the share
// message and the old review and share links. Functions marked "Superseded" keep
// their behaviour; new code uses the function named in the mark.
#pragma once

#include <string>
#include <vector>

class MyUtil {
 public:
  using Table = std::vector<std::vector<std::string>>;

  // The text that a plain text field holds for `text`: every line break as one CR.
  static std::string toFieldText(const std::string& text);

  // Splits a text field's text into rows (at CR) and cells (at `separator`). Reading
  // stops at the first empty row, and a row at its first empty cell; row k is placed at
  // index firstRow + k and its cell i at index firstColumn + i (lower indexes stay empty).
  static Table textFieldToArrayArray(const std::string& fieldText, const std::string& separator, int firstRow = 1,
                                     int firstColumn = 1);
  // Splits the trimmed text at every separator. With firstIndex 0 the pieces come back
  // as split; otherwise from firstIndex on, up to the first empty piece.
  static std::vector<std::string> textFieldToArray(const std::string& fieldText, const std::string& separator,
                                                   int firstIndex = 1);

  // Superseded 2023/08/22 by Random.range. A whole number from min to max, both included.
  static int xGetRandom(int min, int max);
  // True when the device's language is Japanese.
  static bool checkJP();
  // Superseded 2023/08/22 by Str.trim / Str.trimLineBreaks. Removes spaces, LF and CR at both ends.
  static std::string trim(const std::string& text);
  // Superseded 2023/11/01 by SysUtil.openUrl.
  static void webOpen(const std::string& url);
  // Superseded 2023/08/22 by Str.zeroPadding. The integer part filled with zeros to
  // `width` digits (at most 25 zeros); a longer integer part keeps its last digits.
  static std::string formatZero(double n, int width);
  // Superseded 2023/08/22 by Str.numberFormat. "," after every digit followed by a
  // multiple of three digits: 1234567 gives 1,234,567.
  static std::string numberFormat(double n);
  // Groups of four digits with the Japanese unit words: 123456789 gives 1億2345万6789.
  static std::string numberFormatJP(double n);
  // Superseded 2023/08/22 by Str.halfToFull. ASCII digits become full-width digits.
  static std::string Han2Zen(const std::string& text);
  // Superseded 2023/08/22 by Str.secToTimeString. Hours, minutes and seconds as texts.
  static std::vector<std::string> secToArray(int seconds);
  // Superseded 2023/11/01. Milliseconds since `earlierMs` (0 for a negative start), at least 0.
  static double getElapsedTime(double earlierMs);

  // The share message: the app name, the text (when not empty) and the store link,
  // one line each, every line ending in LF.
  static std::string shareMessage(const std::string& text);
  // The HTTPS address of the store redirect on the maker's server.
  static std::string storeAddress();

  // Superseded 2021/10/21 by SysUtil.openReview, openShare and openLineFriend.
  static void _review();
  static void _line(const std::string& text);
  static void _fb(const std::string& message);
  static void _line_kidou();
  static void _tw_kidou();
  static void _fb_kidou();
  static void _insta_kidou();
  static void _line_friend();

  // Percent-encoding of UTF-8 text for a query value.
  static std::string urlEncode(const std::string& text);
};
