// The typewriter: timing of every wait, line breaks, wrapping, scrolling, colours,
// write-all, pause and clearing.
#include "common/TextWrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/textwrite_support.h"
#include "tessel/utility/Str.h"

using textwrite::field;
using textwrite::lines;
using textwrite::runAll;
using textwrite::Shown;
using Lines = std::vector<std::string>;

namespace {

// Short names for what one writeLoop step returns, so that a whole run can be compared as a list.
// A run gives OUT while text is being typed, WAIT through the final wait, END once, and IDLE after
// that.
constexpr int OUT = TextWrite::PROCESS_OUTPUTTING;
constexpr int WAIT = TextWrite::PROCESS_WAIT_AFTER_OUTPUT;
constexpr int END = TextWrite::PROCESS_OUTPUT_END;
constexpr int IDLE = TextWrite::PROCESS_NOT_STARTED;

// Number of characters the field shows, line breaks not counted.
int shownCount(const platform::TextField& f) {
  // Counts characters, not bytes, since a Japanese character takes several bytes in UTF-8.
  int n = 0;
  for (const auto& l : lines(f)) n += static_cast<int>(tessel::Str::length(l));
  return n;
}

// The steps (from 1) at which each further character appears, until the final wait.
std::vector<int> appearanceSteps(TextWrite& w, const platform::TextField& f) {
  std::vector<int> at;
  // Starting from what is already shown means that only characters added by this run are recorded.
  int count = shownCount(f);
  for (int step = 1; step < 200; ++step) {
    int r = w.writeLoop();
    int now = shownCount(f);
    // Records the step once for each new character, so two appearing together would give the same
    // number twice.
    for (; count < now; ++count) at.push_back(step);
    // Typing is over at the first result that isn't OUT. The limit of 199 steps keeps a writer
    // that never gets there from hanging the test.
    if (r != OUT) break;
  }
  return at;
}

// configure sets the waits before any text is queued; steps lists when each visible character must
// appear, counted from 1.
struct WaitCase {
  std::string what;
  std::function<void(TextWrite&)> configure;
  std::string text;
  std::vector<int> steps;
};

}  // namespace

// Three characters take three steps, five WAIT steps follow, then END comes once. The writer has
// stopped by then, so the tenth step gives IDLE.
TEST(TextWrite, DefaultTimingIsOneCharacterAStepThenFiveStepsOfFinalWait) {
  auto f = field();
  TextWrite w(f);
  w.addText("abc");
  EXPECT_EQ(w.writeLoop(), IDLE) << "not started";
  w.writeStart();
  std::vector<Lines> seen;
  std::vector<int> results;
  for (int i = 0; i < 10; ++i) {
    results.push_back(w.writeLoop());
    seen.push_back(lines(*f));
  }
  EXPECT_EQ(results, (std::vector<int>{OUT, OUT, OUT, WAIT, WAIT, WAIT, WAIT, WAIT, END, IDLE}));
  EXPECT_EQ(seen[0], Lines{"a"});
  EXPECT_EQ(seen[1], Lines{"ab"});
  EXPECT_EQ(seen[9], Lines{"abc"}) << "the text stays";
  EXPECT_FALSE(w.isStart());
}

TEST(TextWrite, WaitsInFrames) {
  // Waits are counted from the step that handles the character. With wait 2 on 、 in "a、b", 、 comes
  // at step 2 and b at 2 + 1 + 2 = 5; at speed 2 it is 3 + 2 + 2 = 7. An invisible character uses
  // a step but no further one-step wait: # at step 2 with wait 2 puts b at 4. A line break also
  // uses a step, and its own wait replaces the per-character one: at speed 3 the break falls on
  // step 4 and b on 4 + 4 = 8.
  const std::vector<WaitCase> cases = {
      {"defaults", [](TextWrite&) {}, "abc", {1, 2, 3}},
      {"per-character wait 3", [](TextWrite& w) { w.setWriteSpeed(3); }, "abc", {1, 4, 7}},
      {"per-character wait below 1 is 1", [](TextWrite& w) { w.setWriteSpeed(0); }, "abc", {1, 2, 3}},
      {"wait character n: next after n + 1", [](TextWrite& w) { w.setMachi("、", 2); }, "a、b", {1, 2, 5}},
      {"wait character on top of speed 2", [](TextWrite& w) { w.setWriteSpeed(2); w.setMachi("、", 2); }, "a、b",
       {1, 3, 7}},
      {"wait character with 0: no extra wait", [](TextWrite& w) { w.setMachi("、", 0); }, "a、b", {1, 2, 3}},
      {"invisible character n: next n later", [](TextWrite& w) { w.setMachiNoDisp("#", 2); }, "a#b", {1, 4}},
      {"invisible character with 0: no extra wait", [](TextWrite& w) { w.setMachiNoDisp("#", -1); }, "a#b",
       {1, 2}},
      {"invisible character first", [](TextWrite& w) { w.setMachiNoDisp("#", 3); }, "#ab", {4, 5}},
      {"line break, wait unset", [](TextWrite&) {}, "a\nb", {1, 3}},
      {"line-break wait 4", [](TextWrite& w) { w.setMachiKai(4); }, "a\nb", {1, 6}},
      {"line-break wait 4 ignores the per-character wait", [](TextWrite& w) { w.setWriteSpeed(3); w.setMachiKai(4); },
       "a\nb", {1, 8}},
      // 0 or less adds no wait: the character after the break comes with the next step.
      {"line-break wait 0", [](TextWrite& w) { w.setMachiKai(0); }, "a\nb", {1, 3}},
      {"line-break wait below 0", [](TextWrite& w) { w.setMachiKai(-5); }, "a\nb", {1, 3}},
  };
  for (const auto& c : cases) {
    // Wide enough that no case wraps, because a wrap would shift the steps.
    auto f = field(400);
    TextWrite w(f);
    c.configure(w);
    w.addText(c.text);
    w.writeStart();
    EXPECT_EQ(appearanceSteps(w, *f), c.steps) << c.what;
  }
}

// At 24 frames a second, 0.1 s is 2.4 and gives 2, while 0.1875 s is exactly 4.5 and gives 5. Zero
// seconds still shows one WAIT, since the step that starts the wait returns it.
TEST(TextWrite, FinalWaitIsTheFrameRateTimesTheSecondsRoundedHalfUp) {
  // seconds, steps of WAIT before END (the first WAIT starts the wait)
  const std::vector<std::pair<double, int>> cases = {{1, 24}, {0.1, 2}, {0.1875, 5}, {0.2, 5}, {0, 1}};
  for (const auto& [seconds, waits] : cases) {
    auto f = field();
    TextWrite w(f);
    w.setOwariMachi(seconds);
    w.addText("a");
    w.writeStart();
    std::vector<int> r = runAll(w);
    std::vector<int> want{OUT};
    want.insert(want.end(), waits, WAIT);
    want.push_back(END);
    EXPECT_EQ(r, want) << seconds << " s";
  }
}

// The flag beside each text asks for a line break before it, which the first text ignores. CR LF
// has to be taken as a pair before single characters are looked at, or it would give an empty
// line; LF CR is no pair and does give one.
TEST(TextWrite, QueueingAndLineBreaks) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, bool>> texts;
    Lines shown;
  };
  const std::vector<Case> cases = {
      {"two texts, two lines", {{"12", true}, {"34", true}}, {"12", "34"}},
      {"without kaigyo the line goes on", {{"12", true}, {"34", false}}, {"1234"}},
      {"the first text opens no empty line", {{"12", true}}, {"12"}},
      {"CR LF is one break", {{"a\r\nb", true}}, {"a", "b"}},
      {"CR alone", {{"a\rb", true}}, {"a", "b"}},
      {"LF CR is two", {{"a\n\rb", true}}, {"a", "", "b"}},
      {"the marker itself", {{"aΘb", true}}, {"a", "b"}},
      {"two breaks: one empty line", {{"a\n\nb", true}}, {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    auto f = field(400);
    TextWrite w(f);
    for (const auto& [text, kaigyo] : c.texts) w.addText(text, kaigyo);
    w.writeStart();
    runAll(w);
    EXPECT_EQ(lines(*f), c.shown) << c.what;
  }
}

// The height is divided by 30 and rounded down, 59 giving 1, but never falls below one line: a
// field 10 high still gets one.
TEST(TextWrite, LinesFitTheFieldsHeight) {
  // field height, lines of 30
  const std::vector<std::pair<double, int>> cases = {{10, 1}, {30, 1}, {59, 1}, {60, 2}, {100, 3}, {300, 10}};
  for (const auto& [height, count] : cases) {
    TextWrite w(field(103, height));
    EXPECT_EQ(w.getLineMax(), count) << height;
  }
}

TEST(TextWrite, AFullFieldScrollsUpOneLine) {
  auto f = field(103, 100);  // three lines
  TextWrite w(f);
  w.addText("1\n2\n3");
  w.writeStart();
  runAll(w);
  EXPECT_EQ(lines(*f), (Lines{"1", "2", "3"}));
  w.addText("4");
  w.writeStart();
  w.writeLoop();
  EXPECT_EQ(lines(*f), (Lines{"1", "2", "3"})) << "the break shows nothing yet";
  w.writeLoop();
  EXPECT_EQ(lines(*f), (Lines{"2", "3", "4"}));
  w.addText("5\n6", false);
  w.writeStart();
  runAll(w);
  EXPECT_EQ(lines(*f), (Lines{"3", "45", "6"}));
}

TEST(TextWrite, WrapsByMeasuringTheLine) {
  struct Case {
    std::string what;
    double width;
    std::string text;
    Lines shown;
    // Only the scrolling case changes this: 65 high holds two lines, so the first of its three
    // wrapped lines is gone.
    double height = 200;
  };
  const std::vector<Case> cases = {
      // 103 wide: 100 for text, four wide characters (96) or eight narrow ones.
      {"four wide characters a line", 103, "あいうえおか", {"あいうえ", "おか"}},
      {"narrow and wide", 103, "abcdefghあい", {"abcdefgh", "あい"}},
      {"a narrow one still fits", 103, "あいうえa", {"あいうえ", "a"}},
      {"the break starts the count again", 103, "あい\nうえおか", {"あい", "うえおか"}},
      {"wrapping then scrolling", 103, "あいうえおかきくけこさし", {"おかきく", "けこさし"}, 65},
      // Narrower than one wide character: each stands on a line of its own.
      {"wider than the line", 20, "あいa", {"あ", "い", "a"}},
      {"a narrow field", 30, "あabc", {"あ", "ab", "c"}},
  };
  for (const auto& c : cases) {
    auto f = field(c.width, c.height);
    TextWrite w(f);
    w.addText(c.text);
    w.writeStart();
    std::vector<int> r = runAll(w);
    // A character wider than the line fits nowhere, so a writer that kept moving it to a new line
    // would never reach END; runAll would then stop at its own limit.
    EXPECT_EQ(r.back(), END) << c.what;
    EXPECT_EQ(lines(*f), c.shown) << c.what;
  }
}

// At speed 2 the fifth character would be due at step 9. It doesn't fit beside the other four, so
// it appears one step later on the new line.
TEST(TextWrite, AWrappedCharacterWaitsOnceMoreWithALongerWait) {
  auto f = field(103);
  TextWrite w(f);
  w.setWriteSpeed(2);
  w.addText("あいうえお");
  w.writeStart();
  EXPECT_EQ(appearanceSteps(w, *f), (std::vector<int>{1, 3, 5, 7, 10}));
}

// Runs a short and a longer wait, because a wrapped character takes an extra step when the wait is
// longer and must still be placed in the end.
TEST(TextWrite, TooWideCharactersEndWithAnyWait) {
  for (int speed : {1, 3}) {
    auto f = field(20, 200);
    TextWrite w(f);
    w.setWriteSpeed(speed);
    w.addText("あい");
    w.writeStart();
    std::vector<int> r = runAll(w);
    EXPECT_EQ(r.back(), END) << speed;
    EXPECT_EQ(lines(*f), (Lines{"あ", "い"})) << speed;
  }
}

// Each case compares every visible character with its colour and size. Characters outside a
// coloured word keep the field's black and 24, and a word given no size of its own stays at 24.
TEST(TextWrite, ColouredWords) {
  const unsigned black = 0x000000, red = 0xFF0000, blue = 0x0000FF;
  struct Case {
    std::string what;
    std::function<void(TextWrite&)> before;
    std::string text;
    std::vector<Shown> shown;
  };
  const std::vector<Case> cases = {
      {"every place the word stands",
       [](TextWrite& w) { w.setColor("赤", "#FF0000"); },
       "赤い赤",
       {{"赤", red, 24}, {"い", black, 24}, {"赤", red, 24}}},
      {"a word of two with a size",
       [](TextWrite& w) { w.setColor("ピポ", "#0000FF", 30); },
       "aピポb",
       {{"a", black, 24}, {"ピ", blue, 30}, {"ポ", blue, 30}, {"b", black, 24}}},
      {"invisible characters inside the word",
       [](TextWrite& w) {
         // The invisible # stands between the two characters of the word; matching skips it, and
         // it doesn't appear in the result.
         w.setMachiNoDisp("#", 1);
         w.setColor("ピポ", "#0000FF");
       },
       "ピ#ポ",
       {{"ピ", blue, 24}, {"ポ", blue, 24}}},
      {"a word running past the end does not match",
       [](TextWrite& w) { w.setColor("ピポ", "#0000FF"); },
       "aピ",
       {{"a", black, 24}, {"ピ", black, 24}}},
      {"a different character breaks the match",
       [](TextWrite& w) { w.setColor("ピポ", "#0000FF"); },
       "ピaポ",
       {{"ピ", black, 24}, {"a", black, 24}, {"ポ", black, 24}}},
      {"a word keeps its first colour",
       [](TextWrite& w) {
         // The second call for the same word is ignored, and so is the empty word, which would
         // otherwise match everywhere.
         w.setColor("x", "#FF0000");
         w.setColor("x", "#0000FF");
         w.setColor("", "#0000FF");
       },
       "x",
       {{"x", red, 24}}},
      {"overlapping words colour every character",
       [](TextWrite& w) {
         // The b belongs to both words. Both are red, so the case checks that the second match is
         // found without settling which colour would win.
         w.setColor("ab", "#FF0000");
         w.setColor("bc", "#FF0000");
       },
       "abc",
       {{"a", red, 24}, {"b", red, 24}, {"c", red, 24}}},
  };
  for (const auto& c : cases) {
    auto f = field(400);
    TextWrite w(f);
    c.before(w);
    w.addText(c.text);
    w.writeStart();
    runAll(w);
    EXPECT_EQ(textwrite::shown(*f), c.shown) << c.what;
  }
}

// Colours are fixed when a text is queued, not when it is typed. All three texts are typed in one
// run after clearColor, yet the middle one stays red.
TEST(TextWrite, ColoursApplyToTextQueuedAfterThem) {
  auto f = field(400);
  TextWrite w(f);
  w.addText("赤");
  w.setColor("赤", "#FF0000");
  w.addText("赤", false);
  w.clearColor();
  w.addText("赤", false);
  w.writeStart();
  runAll(w);
  EXPECT_EQ(textwrite::shown(*f),
            (std::vector<Shown>{{"赤", 0, 24}, {"赤", 0xFF0000, 24}, {"赤", 0, 24}}));
}

// At size 12 eight wide characters take 96, so they fit on one line of a field that holds four at
// 24. Going back to the default size redraws the older characters too, which the final loop
// checks.
TEST(TextWrite, FontSizeChangesEveryLineShownAndTheMeasuring) {
  auto f = field(103, 200);
  TextWrite w(f);
  EXPECT_EQ(w.getDefaultFontSize(), 24);
  w.setFontSize(12);
  w.addText("あいうえおかきく");  // eight fit at size 12
  w.writeStart();
  runAll(w);
  EXPECT_EQ(lines(*f), Lines{"あいうえおかきく"});
  EXPECT_EQ(textwrite::shown(*f)[0].size, 12);
  w.setDefaultFontSize();
  w.addText("け");
  w.writeStart();
  runAll(w);
  for (const auto& s : textwrite::shown(*f)) EXPECT_EQ(s.size, 24) << s.ch;
}

// The text is put into the field as markup, so these characters must be escaped or they would be
// read as tags.
TEST(TextWrite, MarkupCharactersAreShownAsText) {
  auto f = field(400);
  TextWrite w(f);
  w.addText("a<b>&c");
  w.writeStart();
  runAll(w);
  EXPECT_EQ(lines(*f), Lines{"a<b>&c"});
}

// Creating a writer turns off the field's own wrapping and reads its format but doesn't touch its
// text. The first typed step then replaces the old text, leaving just the a.
TEST(TextWrite, LearnsTheFieldsLookAndLeavesItsTextAlone) {
  auto f = field(400, 100, 36);
  f->defaultTextFormat.color = 0x336699;
  f->setText("前の文");
  TextWrite w(f);
  EXPECT_FALSE(f->wordWrap) << "the writer breaks the lines itself";
  EXPECT_EQ(f->text(), "前の文");
  EXPECT_EQ(w.getDefaultFontSize(), 36);
  EXPECT_EQ(w.getLineMax(), 2);  // 45 a line
  w.addText("ab");
  w.writeStart();
  w.writeLoop();
  EXPECT_EQ(textwrite::shown(*f), (std::vector<Shown>{{"a", 0x336699, 36}}));
}

TEST(TextWrite, WriteAllShowsWhatTypingWouldHaveLeft) {
  // Wraps to six lines, one of them empty, in a field of three, so both ways of writing must wrap
  // and scroll alike to end with the same three.
  const std::string text = "あいうえおか\nきく\n\nけこさしすせ";
  auto typed = field(103, 100);
  TextWrite slow(typed);
  slow.setWriteSpeed(3);
  slow.setMachi("い", 5);
  slow.setMachiKai(7);
  slow.addText(text);
  slow.writeStart();
  runAll(slow);

  auto f = field(103, 100);
  TextWrite w(f);
  w.setWriteSpeed(3);
  w.setMachi("い", 5);
  w.setMachiKai(7);
  w.addText(text);
  w.writeStart();
  w.writeLoop();
  // Called one step into the run, with the rest of the text still queued and waits of several
  // kinds pending.
  w.textAllWrite();
  EXPECT_EQ(lines(*f), lines(*typed));
  // Writing everything at once already counts as the first step of the final wait, so four WAIT
  // steps remain of the usual five.
  EXPECT_EQ(w.getEndDelay(), 1);
  EXPECT_EQ(runAll(w), (std::vector<int>{WAIT, WAIT, WAIT, WAIT, END}));
  EXPECT_EQ(w.writeLoop(), IDLE);
  w.textAllWrite();  // not started: nothing
  EXPECT_EQ(lines(*f), lines(*typed));
}

// With nothing queued, writing all must not replace the field's text with an empty one. A started
// writer with an empty queue goes straight to the final wait.
TEST(TextWrite, WriteAllOnAnEmptyQueueLeavesTheField) {
  auto f = field();
  f->setText("そのまま");
  TextWrite w(f);
  w.writeStart();
  w.textAllWrite();
  EXPECT_EQ(f->text(), "そのまま");
  auto g = field();
  TextWrite v(g);
  v.writeStart();
  EXPECT_EQ(v.writeLoop(), WAIT) << "the first step finds nothing to type";
}

// At speed 3 the a comes at step 1 and the b is due at step 4. The second start and the five
// paused steps must neither restart nor shorten that wait, so the first step after resuming, the
// fourth counted, shows ab.
TEST(TextWrite, StartPauseAndResume) {
  auto f = field(400);
  TextWrite w(f);
  w.setWriteSpeed(3);
  w.addText("abc");
  w.writeStart();
  EXPECT_TRUE(w.isStart());
  w.writeLoop();  // a
  w.writeLoop();
  w.writeStart();  // a second start changes nothing
  w.writeLoop();
  EXPECT_EQ(lines(*f), Lines{"a"});
  w.writePause();
  EXPECT_TRUE(w.isPause());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.writeLoop(), IDLE);
  w.textAllWrite();  // paused: nothing
  EXPECT_EQ(lines(*f), Lines{"a"});
  w.writeResume();
  EXPECT_FALSE(w.isPause());
  w.writeLoop();
  EXPECT_EQ(lines(*f), Lines{"ab"}) << "the wait went on where it stood";
}

// Gives a character only when the very next step will show it, so a pending break, an unfinished
// wait and an empty queue all give an empty string. At speed 4 the x comes at step 1 and the y at
// step 5, so y is reported only after step 4.
TEST(TextWrite, LastCharIsTheOneTheNextStepShows) {
  auto f = field(400);
  TextWrite w(f);
  w.addText("a\nb");
  EXPECT_EQ(w.getLastChar(), "") << "not started";
  w.writeStart();
  EXPECT_EQ(w.getLastChar(), "a");
  w.writeLoop();
  EXPECT_EQ(w.getLastChar(), "") << "a line break comes next";
  w.writeLoop();
  EXPECT_EQ(w.getLastChar(), "b");
  w.writeLoop();
  EXPECT_EQ(w.getLastChar(), "") << "none left";
  w.writeLoop();
  EXPECT_EQ(w.getLastChar(), "");
  w.setWriteSpeed(4);
  w.clearText();
  w.addText("xy");
  w.writeStart();
  w.writeLoop();  // x, then three steps of waiting
  EXPECT_EQ(w.getLastChar(), "");
  w.writeLoop();
  w.writeLoop();
  EXPECT_EQ(w.getLastChar(), "") << "in the middle of a wait";
  w.writeLoop();
  EXPECT_EQ(w.getLastChar(), "y") << "one step before";
  w.writeLoop();
  EXPECT_EQ(lines(*f), Lines{"xy"});
}

// The first run has used up its final wait. The second start must set that count back, or fewer
// than five WAIT steps would follow the c.
TEST(TextWrite, ARunStartedAgainGoesOnAndWaitsTheWholeFinalWait) {
  auto f = field(400);
  TextWrite w(f);
  w.addText("ab");
  w.writeStart();
  runAll(w);
  w.addText("c", false);
  w.writeStart();
  EXPECT_EQ(runAll(w), (std::vector<int>{OUT, WAIT, WAIT, WAIT, WAIT, WAIT, END}));
  EXPECT_EQ(lines(*f), Lines{"abc"});
}

// Clearing empties the field and stops the run but keeps speed and colours: at speed 2 the new
// characters come at steps 1 and 3. The next text counts as the first again and opens no empty
// line.
TEST(TextWrite, ClearKeepsTheSettingsAndStopEndsAtOnce) {
  auto f = field(400);
  TextWrite w(f);
  w.setWriteSpeed(2);
  w.setColor("x", "#FF0000");
  w.addText("abc");
  w.writeStart();
  w.writeLoop();
  w.clearText();
  EXPECT_EQ(f->text(), "");
  EXPECT_FALSE(w.isStart());
  EXPECT_EQ(w.writeLoop(), IDLE);
  w.addText("xy");
  w.writeStart();
  EXPECT_EQ(appearanceSteps(w, *f), (std::vector<int>{1, 3})) << "the wait is kept";
  EXPECT_EQ(textwrite::shown(*f)[0].colour, 0xFF0000u) << "so are the colours";
  EXPECT_EQ(lines(*f), Lines{"xy"}) << "a fresh first line";

  w.addText("z");
  w.writeStart();
  // Ends the run without emptying the field, unlike clearText. The z had not been typed yet, so it
  // never shows.
  w.mati_kesi();
  EXPECT_FALSE(w.isStart());
  EXPECT_EQ(w.writeLoop(), IDLE);
  EXPECT_EQ(lines(*f), Lines{"xy"}) << "nothing is cleared";
}

// Removing clears the field and drops the writer's own text field. Calls made afterwards have to
// do nothing: text can be queued and a start requested, but no step types and the field stays
// empty.
TEST(TextWrite, RemovedWriterDoesNothing) {
  auto f = field(400);
  TextWrite w(f);
  w.addText("abc");
  w.writeStart();
  w.writeLoop();
  w._remove();
  EXPECT_EQ(f->text(), "");
  EXPECT_EQ(w.duumyTextField, nullptr);
  w.addText("d");
  w.writeStart();
  EXPECT_EQ(w.writeLoop(), IDLE);
  w.textAllWrite();
  EXPECT_EQ(f->text(), "");
}
