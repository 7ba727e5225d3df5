// The game's answers to script conditions: a condition whose arguments name nothing the
// game has cannot be looked at, so it fails negated as well, where a typo would
// otherwise pass every "not" and "until not" line.
#include "script/GameScriptHooks.h"

#include <sstream>

#include "script/script_runner.h"
#include "script/trace_recorder.h"
#include "support/whole_game_test.h"

namespace {

class GameScriptHooksTest : public testsupport::WholeGameTest {
 protected:
  GameScriptHooksTest() : WholeGameTest("script-hooks") {}

  // The result tells a refused script from a failed one: 2 when the text does not parse, otherwise
  // what the runner returns. The runner is new on each call, while hooks, log and out live as long
  // as the test.
  int run(const std::string& text) {
    std::vector<script::ScriptLine> lines;
    std::string error;
    if (!script::ScriptRunner::parse(text, lines, error)) {
      out << error;
      return 2;
    }
    script::ScriptRunner runner(*runtime, hooks, log, nullptr, out);
    return runner.run(lines);
  }

  GameScriptHooks hooks;
  script::TraceRecorder log;
  std::ostringstream out;
};

TEST_F(GameScriptHooksTest, ArgumentsThatNameNothingFailEvenNegated) {
  // The last script of this test expects TitleScene to be up, so the game is first given at most
  // 400 frames to get there.
  ASSERT_EQ(run("until scene TitleScene 400"), 0) << out.str();
  struct Case {
    const char* script;
    const char* says;
  };
  // Each condition would hold if a wrong argument simply counted as "not equal". The numbers sit
  // just outside the ranges (0 and 44 for stages 1 to 43, 6 for states 0 to 5), or are too large
  // for 32 bits, or carry a sign.
  const Case cases[] = {
      {"expect not popup ItemGetPopp", "the game has no popup named ItemGetPopp"},
      {"until not popup resultPop 2", "the game has no popup named resultPop"},
      {"expect not scene TitleScen", "the game has no scene named TitleScen"},
      {"expect not stage-state 44 1", "not a stage from 1 to 43"},
      {"expect not stage-state 0 1", "not a stage from 1 to 43"},
      {"expect not stage-state 1 6", "and a state from 0 to 5"},
      {"expect not stage-state 1 99999999999", "and a state from 0 to 5"},
      {"expect not sticker 0", "not a sticker number from 1 to"},
      {"expect not sticker 100000", "not a sticker number from 1 to"},
      {"expect not sticker +1", "not a sticker number from 1 to"},
      {"expect not end CLEAR", "is not an end tag"},
      {"expect not end WIN1", "is not an end tag"},
      {"expect not end BAD01", "is not an end tag"},
      {"until not sound SE_BUTON 2", "the game has no sound named SE_BUTON"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so an earlier case's message cannot satisfy the search below.
    out.str("");
    EXPECT_EQ(run(c.script), 1) << c.script;
    EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << " -> " << out.str();
  }
  out.str("");
  // The accepted side of the same limits: stage 43 with state 5 is in range, and a save key nobody
  // wrote is answered, not refused.
  EXPECT_EQ(run("expect scene TitleScene\nexpect not scene GameScene\nexpect not popup ItemGetPop\n"
                "expect not stage-state 43 5\nexpect not sticker 170\nexpect not end CLEAR1\nexpect not save noSuchKey 1\n"
                "expect not sound BGM_BONAS3\n"),
            0)
      << "conditions the game can look at still answer: " << out.str();
}

}  // namespace
