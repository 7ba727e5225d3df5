// Labels wrapped by the Japanese line-breaking rules and shrunk to their shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/font_engine.h"
#include "platform/text/label_fit.h"
#include "platform/text/line_breaking.h"

namespace {

using platform::utf8Characters;

// The lines of a text whose characters are each one unit wide, broken at `width`.
std::vector<std::string> wrapped(const std::string& text, double width, bool* cut = nullptr) {
  std::vector<std::string> chars = utf8Characters(text);
  std::vector<double> widths(chars.size(), 1.0);
  std::vector<size_t> breaks = platform::lineBreaks(chars, widths, width, cut);
  breaks.push_back(chars.size());
  std::vector<std::string> lines(1);
  size_t next = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (i == breaks[next]) {
      ++next;
      lines.emplace_back();
    }
    lines.back() += chars[i];
  }
  return lines;
}

struct BreakCase {
  const char* what;
  const char* text;
  double width;
  std::vector<std::string> lines;
};

TEST(LineBreaking, KeepsTheRulesOfJapaneseText) {
  const std::vector<BreakCase> cases = {
      {"a full stop stays with the word before it", "ください。新しい", 4, {"くださ", "い。新し", "い"}},
      {"a closing bracket stays on its line", "ピポ（すわって）", 7, {"ピポ（すわっ", "て）"}},
      {"a small kana and the long-vowel mark do not begin a line", "ちょっとデータ", 2, {"ちょ", "っと", "デー", "タ"}},
      {"an opening bracket does not end a line", "ともだち（にげる）", 5, {"ともだち", "（にげる）"}},
      {"a Latin word or number stays whole", "シールNo.087です", 6, {"シール", "No.087", "です"}},
      {"a blank hangs at the end of its line", "はい どうぞ", 3, {"はい ", "どうぞ"}},
      {"a short text is one line", "ヒント", 10, {"ヒント"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapped(c.text, c.width), c.lines) << c.what;
}

TEST(LineBreaking, CutsWhatNoLineHoldsAndSaysSo) {
  bool cut = false;
  EXPECT_EQ(wrapped("FUKAFUKA", 3, &cut), (std::vector<std::string>{"FUK", "AFU", "KA"}));
  EXPECT_TRUE(cut);
  wrapped("あいうえお", 3, &cut);
  EXPECT_FALSE(cut);
}

// Labels fitted in the plain engine (full-width characters one em wide, Latin letters
// half an em) from a 20 px style.
class LabelFit : public ::testing::Test {
 protected:
  LabelFit() { style.size = 20; }
  platform::PlainFontEngine engine;
  platform::TextStyle style;
};

TEST_F(LabelFit, WrapsThenShrinksDownToTheSmallestReadableSize) {
  // Wraps to its width at its own size while the lines fit the height.
  platform::FittedLabel roomy = platform::fitLabel(engine, "ピポ（すわって待つ）", style, 100, 200);
  EXPECT_TRUE(roomy.fits);
  EXPECT_EQ(roomy.size, 20);
  EXPECT_LE(roomy.width, 100);
  EXPECT_GT(roomy.lines.size(), 1u);
  // Shrinks, one size at a time, to the largest size that fits a lower shape.
  platform::FittedLabel low = platform::fitLabel(engine, "ピポ（すわって待つ）", style, 100, 40);
  EXPECT_TRUE(low.fits);
  EXPECT_LT(low.size, 20);
  EXPECT_GE(low.size, platform::kSmallestLabelSize);
  EXPECT_LE(low.height, 40);
  // Never below the readable size: there it says the shape is too small.
  platform::FittedLabel tiny = platform::fitLabel(engine, "スポイト（チューリップの色）", style, 40, 20);
  EXPECT_FALSE(tiny.fits);
  EXPECT_EQ(tiny.size, platform::kSmallestLabelSize);
}

TEST_F(LabelFit, ShrinksRatherThanCutAWord) {
  // "CLEAR1" is 60 wide at 20: at 16 it fits 50 whole, on one line.
  platform::FittedLabel label = platform::fitLabel(engine, "CLEAR1", style, 50, 100);
  EXPECT_TRUE(label.fits);
  EXPECT_FALSE(label.cut);
  ASSERT_EQ(label.lines.size(), 1u);
  EXPECT_LE(label.width, 50);
}

TEST_F(LabelFit, KeepsAShortWordOnOneLineBeforeBreakingIt) {
  // "たまご" is 60 wide at 20: in 45 it is drawn at 15 on one line, not as "たま/ご".
  platform::FittedLabel word = platform::fitLabel(engine, "たまご", style, 45, 100);
  EXPECT_TRUE(word.fits);
  ASSERT_EQ(word.lines.size(), 1u);
  EXPECT_EQ(word.size, 15);
  // Where even the readable size cannot hold it on one line, it is broken as before.
  platform::FittedLabel narrow = platform::fitLabel(engine, "たまご", style, 30, 100);
  EXPECT_EQ(narrow.size, 20);
  EXPECT_GT(narrow.lines.size(), 1u);
  // A longer label keeps its size and wraps.
  platform::FittedLabel longer = platform::fitLabel(engine, "たまごをわる", style, 45, 100);
  EXPECT_EQ(longer.size, 20);
  EXPECT_GT(longer.lines.size(), 1u);
  EXPECT_TRUE(platform::isShortWord("スイッチ"));
  for (const char* text : {"スイッチを", "ピポ 2", "たま\nご", ""}) EXPECT_FALSE(platform::isShortWord(text)) << text;
}

TEST_F(LabelFit, BalancesItsLinesSoTheLastIsNoLoneFragment) {
  // At 180 wide the first line would take nine characters and leave "つ）" alone.
  platform::FittedLabel label = platform::fitLabel(engine, "ピポ（すわって待つ）", style, 180, 200);
  EXPECT_TRUE(label.fits);
  std::vector<std::string> lines;
  for (const auto& line : label.lines) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"ピポ（すわっ", "て待つ）"})) << "no line starts with a small kana";
  EXPECT_EQ(label.size, 20);
  EXPECT_LE(label.width, 120);
  // A paragraph that the text breaks itself is balanced on its own.
  platform::FittedLabel two = platform::fitLabel(engine, "ながいなまえのどうぐ\nはこ", style, 180, 200);
  ASSERT_EQ(two.lines.size(), 3u);
  EXPECT_EQ(two.lines[0].text, "ながいなま");
  EXPECT_EQ(two.lines[2].text, "はこ");
}

TEST(LabelInk, StandsOutFromItsGround) {
  for (uint32_t ground : {0xffffffu, 0xf6ead2u, 0xe0e0e0u, 0xffb070u, 0x2e2620u, 0x506080u, 0x000000u})
    EXPECT_GE(platform::contrastRatio(platform::inkFor(ground) & 0xffffff, ground), 4.5) << std::hex << ground;
  // A see-through box shows the panel behind it.
  EXPECT_EQ(platform::blendRgb(0x000000, 0xffffff, 0.5), 0x808080u);
  EXPECT_EQ(platform::blendRgb(0x123456, 0xffffff, 1.0), 0x123456u);
  EXPECT_EQ(platform::blendRgb(0x123456, 0xabcdef, 0.0), 0xabcdefu);
}

}  // namespace
