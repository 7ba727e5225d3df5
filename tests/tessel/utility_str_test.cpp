// Text utilities: the trim rules the data files rely on, padding, grouping, units,
// colour codes and the calls that used to loop for ever.
#include "tessel/utility/Str.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using tessel::Str;

namespace {

// Compares the text helpers with exact expected strings, most of them chosen at an edge: empty
// text, a missing value, a width already passed, a number beyond the last unit. The trim rules run
// from a table of input and expected pairs, and results that hold breaks or tabs go through show
// first. The date test builds a local time by hand and formats it back with several patterns.
struct TextCase {
  std::string input;
  std::string expected;
};

// Both sides of a comparison pass through this, so a failure prints on one line with its breaks
// and tabs visible. A real line break and a typed backslash with n come out alike, so no case may
// depend on telling them apart.
std::string show(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

}  // namespace

TEST(StrNull, AnswersWhatTheNamesSay) {
  EXPECT_TRUE(Str::isNullOrEmpty(std::nullopt));
  EXPECT_TRUE(Str::isNullOrEmpty(std::string()));
  EXPECT_TRUE(Str::isNullOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(Str::isNullOrEmpty(""));
  EXPECT_FALSE(Str::isNullOrEmpty("a"));
  EXPECT_FALSE(Str::isNullOrEmpty(std::string(" ")));
  EXPECT_EQ(Str::emptyToNull(std::string()), std::nullopt);
  EXPECT_EQ(Str::emptyToNull(std::string("x")), std::optional<std::string>("x"));
  EXPECT_EQ(Str::nullToEmpty(std::nullopt), "");
  EXPECT_EQ(Str::nullToEmpty(std::string("x")), "x");
}

TEST(StrReplace, LeftToRightWithoutOverlapOrRescan) {
  EXPECT_EQ(Str::replaceAll("aaaa", "aa", "b"), "bb");
  // The first two letters are replaced and the search goes on behind them, which leaves a single a
  // that no longer matches.
  EXPECT_EQ(Str::replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Str::replaceAll("ab", "a", "aa"), "aab") << "the inserted text is not searched again";
  EXPECT_EQ(Str::replaceAll("ピポピポ", "ポ", "ロン"), "ピロンピロン");
}

TEST(StrReplace, EmptySearchReturnsTheTextInsteadOfLooping) {
  EXPECT_EQ(Str::replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(Str::replaceAll("", "", "x"), "");
}

TEST(StrRepeat, CountsAndZero) {
  EXPECT_EQ(Str::repeat("ab", 3), "ababab");
  EXPECT_EQ(Str::repeat("ab", 0), "");
  EXPECT_EQ(Str::repeat("ab", -2), "");
}

TEST(StrTrim, EdgesLinesAndBlankLines) {
  const std::vector<TextCase> cases = {
      {"  abc  ", "abc"},
      {"\tcell\tnext\t", "cell\tnext"},  // a tab at either end goes: an empty first cell vanishes
      {"a | b", "a | b"},                 // inner trim characters stay
      {"|a|", "a"},
      {"\xE3\x80\x80" "a" "\xE3\x80\x80", "a"},
      {" \t|\r\n\f\xE3\x80\x80", ""},     // only trim characters
      {"", ""},
      {"a  \n  b", "a\nb"},               // every LF line loses its edges
      {"a\r\nb\r\n", "a\nb"},             // CR before LF goes: CR LF becomes LF
      {"a\rb \r c\r", "a\rb \r c"},       // CR-only lines: only the very ends are touched
      {"a\n \nb", "a\nb"},                // a blank line goes with one of its breaks
      {"a\n\nb", "ab"},                   // an empty line takes both breaks
      {"\n\nx\n\n", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(Str::trim(c.input)), show(c.expected)) << "input: " << show(c.input);
}

TEST(StrTrim, AllRemovesEveryTrimCharacter) {
  EXPECT_EQ(Str::trim(" a | b\n\tc\xE3\x80\x80" "d ", true), "abcd");
}

TEST(StrTrim, SplitAndTrimTrimsEachPiece) {
  EXPECT_EQ(Str::splitAndTrim(" a , b ,c "), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Str::splitAndTrim("a| b |c", "|"), (std::vector<std::string>{"a", "b", "c"}));
  // Two commas in a row keep an empty piece between them, so the later pieces hold their
  // positions.
  EXPECT_EQ(Str::splitAndTrim("a,,b"), (std::vector<std::string>{"a", "", "b"}));
  // The third argument asks for the full trim, which also takes the space between x and y.
  EXPECT_EQ(Str::splitAndTrim(" x y ", ",", true), (std::vector<std::string>{"xy"}));
}

TEST(StrLineBreaks, NormaliseAndTrimEnds) {
  // Here \n\r counts as one break, just like \r\n, so no empty line appears between b and c.
  EXPECT_EQ(show(Str::normalizeCRLF("a\rb\n\rc\r\nd")), show("a\nb\nc\nd"));
  EXPECT_EQ(show(Str::normalizeCRLF("a\r\nb", "<br>")), "a<br>b");
  // A replacement holding a break is touched again by the later passes.
  EXPECT_EQ(show(Str::normalizeCRLF("a\r\nb", "X\r")), show("aXX\rb"));
  // Spaces and full-width spaces at the ends go along with the breaks, but tabs stay.
  EXPECT_EQ(show(Str::trimLineBreaks("\r\n \xE3\x80\x80\tdata\t\n\r ")), show("\tdata\t"));
  EXPECT_EQ(show(Str::trimLineBreaks("a\n\nb")), show("a\n\nb"));
}

TEST(StrHalfToFull, AsciiBecomesFullWidthExceptStopAndBackslash) {
  EXPECT_EQ(Str::halfToFull("A1!~"), "Ａ１！～");
  EXPECT_EQ(Str::halfToFull("a b"), "ａ\xE3\x80\x80ｂ");
  EXPECT_EQ(Str::halfToFull("1.5"), "１.５");
  EXPECT_EQ(Str::halfToFull("\\"), "￥");
  EXPECT_EQ(Str::halfToFull("あ\n"), "あ\n");
}

TEST(StrPadding, WidthsSignsAndLongPads) {
  EXPECT_EQ(Str::zeroPadding(5, 3), "005");
  EXPECT_EQ(Str::zeroPadding(1234, 3), "1234");
  // The sign is counted as a character: "-5" is two wide, so one zero goes in front of it.
  EXPECT_EQ(Str::zeroPadding(-5, 3), "0-5");
  EXPECT_EQ(Str::zeroPadding(1.5, 4), "01.5");
  // The pad is added whole until the width is reached: "abx" is 3 wide, one more gives 5, and
  // nothing is cut back to 4.
  EXPECT_EQ(Str::padding("x", 4, "ab"), "ababx");
  EXPECT_EQ(Str::padding("あ", 3), "  あ") << "width counts characters, not bytes";
}

TEST(StrPadding, EmptyPadReturnsInsteadOfLooping) { EXPECT_EQ(Str::padding("x", 4, ""), "x"); }

TEST(StrNumberFormat, GroupsEveryRunOfDigits) {
  EXPECT_EQ(Str::numberFormat(1234567), "1,234,567");
  EXPECT_EQ(Str::numberFormat(-1234), "-1,234");
  EXPECT_EQ(Str::numberFormat(999), "999");
  EXPECT_EQ(Str::numberFormat(1000), "1,000");
  // Digits after the decimal point are a run of their own, so 5678 is grouped as well.
  EXPECT_EQ(Str::numberFormat(1234.5678), "1,234.5,678");
}

TEST(StrTime, HoursMinutesSeconds) {
  EXPECT_EQ(Str::secToTimeString(3725), "01:02:05");
  EXPECT_EQ(Str::secToTimeString(3725, ":", false), "02:05") << "hours are dropped, not added to the minutes";
  EXPECT_EQ(Str::secToTimeString(3725, "-", true, false), "01-02");
  // 360000 / 3600 = 100: hours do not wrap at 24 and may take more than two digits.
  EXPECT_EQ(Str::secToTimeString(360000), "100:00:00");
  EXPECT_EQ(Str::secToTimeString(0), "00:00:00");
}

TEST(StrUnits, LettersPerThousand) {
  const std::vector<std::pair<double, std::string>> cases = {
      {500, "500.00A"}, {1000, "1.00B"}, {1500, "1.50B"}, {1234567, "1.23C"}, {0, "0.00A"}, {999.999, "999.99A"},
  };
  // 999.999 must give 999.99, because decimals are cut and not rounded; rounding would show
  // 1000.00A.
  for (const auto& [v, text] : cases) EXPECT_EQ(Str::numToAlphabetFormat(v), text) << v;
}

TEST(StrUnits, PastTheLastLetterStaysAtZ) {
  // Z is the 26th letter and stands for 1000 to the power 25, or 1e75, so 5e76 is 50 of them.
  EXPECT_EQ(Str::numToAlphabetFormat(5e76).back(), 'Z');
  // 1e80 would be 100000 Z, and the number is held at 999.99 instead.
  EXPECT_EQ(Str::numToAlphabetFormat(1e80), "999.99Z");
}

TEST(StrColour, CodesAndValues) {
  EXPECT_EQ(Str::colorToUint("#FF8800"), 16746496u);
  // Without the # the text is read as a decimal number.
  EXPECT_EQ(Str::colorToUint("255"), 255u);
  EXPECT_EQ(Str::colorToUint("#zz"), 0u);
  EXPECT_EQ(Str::uintToColor(255), "#0000ff");
  // Six digits are the least and not the most, so a seventh is kept.
  EXPECT_EQ(Str::uintToColor(0x1234567), "#1234567");
}

TEST(StrFormat, NumberedPlaceholders) {
  EXPECT_EQ(Str::format(std::string("{0}は{1}個、{0}!"), "りんご", 3), "りんごは3個、りんご!");
  EXPECT_EQ(Str::format(std::string("{0}"), 1.5), "1.5");
  EXPECT_EQ(Str::format(std::nullopt, 1), "");
  EXPECT_EQ(Str::format(std::string("{1}"), "a"), "{1}");
}

TEST(StrDate, PatternLettersAndQuotes) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so 2 is March.
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 7;
  tm.tm_sec = 9;
  // -1 lets mktime find out whether summer time applies, so the hour stays 14 in any time zone.
  tm.tm_isdst = -1;
  auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  EXPECT_EQ(Str::dateFormat(when), "2024-03-05 14:07:09");
  // A single letter gives no leading zero, and h runs on the 12-hour clock: 14 becomes 2 with the
  // afternoon mark.
  EXPECT_EQ(Str::dateFormat(when, "yy/M/d h:mm a"), "24/3/5 2:07 午後");
  EXPECT_EQ(Str::dateFormat(when, "yyyy'年'MM'月'dd'日'(E)"), "2024年03月05日(火)");
}
