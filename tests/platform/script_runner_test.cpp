// Scripted runs: parsing, conditions, cursors and touches.
#include "platform/script/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/mouse_event.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/text/text_field.h"
#include "runtime_fixture.h"

using platform::ScriptLine;
using platform::ScriptRunner;

namespace {

// The one condition the tests supply to the runner. The tests change its answer by writing to the
// public scene string, even from a frame listener while a script is running.
class Hooks : public platform::ScriptHooks {
 public:
  // For a kind other than scene it returns nullopt, which says the condition is not known here, as
  // distinct from an Answer that is false. A scene condition must come with its argument, since
  // args[0] is what gets compared.
  std::optional<Answer> check(const std::string& kind, const std::vector<std::string>& args) override {
    if (kind != "scene") return std::nullopt;
    // The second part is the scene actually showing. It is what a failed expect reports, as in
    // "seen instead: TitleScene".
    return Answer{args[0] == scene, scene};
  }
  std::string scene = "TitleScene";
};

class ScriptRunnerTest : public RuntimeTest {
 protected:
  // Parses and runs a script against the fixture's runtime. A script that does not parse gives 2
  // and runs nothing; otherwise the runner's status comes back, which the tests expect to be 0
  // when all lines hold and 1 when one fails. Each call makes a new runner, but runtime, hooks,
  // log and out carry over, so output from earlier calls stays in out until a test empties it.
  int run(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ScriptRunner::parse(text, lines, error)) {
      out << error;
      return 2;
    }
    ScriptRunner runner(*runtime, hooks, log, nullptr, out);
    return runner.run(lines);
  }
  // The fill has alpha 0, so the box draws nothing and still gives a 100 x 100 area for taps to
  // land on.
  std::shared_ptr<platform::Sprite> area(const std::string& name, double x, double y) {
    auto s = std::make_shared<platform::Sprite>();
    s->name = name;
    s->x = x;
    s->y = y;
    s->graphics.beginFill(0, 0);
    s->graphics.drawRect(0, 0, 100, 100);
    return s;
  }
  Hooks hooks;
  std::ostringstream out;
  platform::TraceRecorder log;
};

TEST_F(ScriptRunnerTest, ParseErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* says;
  };
  const Case cases[] = {
      {"frames 1\njump", "line 2: jump"},
      {"frames x", "frames takes a number"},
      {"expect scene", "scene takes 1 argument"},
      {"until frame a.b x", "frame needs a frame number"},
      {"until scene A 10 11", "until takes a condition and a maximum"},
      {"expect wobble x", "unknown condition"},
      {"clock 16", "clock takes +MINUTES"},
      {"key home", "key takes back"},
      {"mark now", "mark takes nothing"},
      {"until scene A at 10", "counts from a mark"},
      {"mark\nuntil scene A at 0", "at takes a whole number of frames from 1"},
      {"mark\nuntil scene A at 2.5", "at takes a whole number of frames from 1"},
      {"type", "type takes one text"},
      {"same-gap frames 1", "same-gap takes a tap"},
      {"same-gap tap", "tap takes X Y or a path"},
  };
  for (const auto& c : cases) {
    // Without this, a message left by an earlier case could satisfy the search below.
    out.str("");
    EXPECT_EQ(run(c.script), 2) << c.script;
    EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << " -> " << out.str();
  }
  EXPECT_EQ(run("# only comments\n\nframes 1 # and a comment\n"), 0);
}

TEST_F(ScriptRunnerTest, ExpectFailsWithTheLineAndWhatWasSeen) {
  EXPECT_EQ(run("frames 1\nexpect scene GameScene\n"), 1);
  EXPECT_NE(out.str().find("script line 2: expect scene GameScene"), std::string::npos);
  EXPECT_NE(out.str().find("seen instead: TitleScene"), std::string::npos);
}

TEST_F(ScriptRunnerTest, UntilWaitsAndGivesUp) {
  int framesRun = 0;
  auto s = std::make_shared<platform::Sprite>();
  // The sprite is not on the stage and still has to hear ENTER_FRAME; the local pointer keeps it
  // and its listener alive for the whole test.
  s->addEventListener(platform::Event::ENTER_FRAME, [&](platform::Event&) {
    if (++framesRun == 30) hooks.scene = "GameScene";
  });
  EXPECT_EQ(run("until scene GameScene 100\n"), 0);
  // 100 is only a ceiling: the wait ends on the frame where the scene changes, the 30th.
  EXPECT_EQ(framesRun, 30);
  EXPECT_EQ(run("until scene SelectScene 5\n"), 1);
  EXPECT_NE(out.str().find("did not hold within 5 frames"), std::string::npos);
}

// The exact form: absent on every frame before the N-th after the mark, present on it,
// whatever the lines between the mark and the check have stepped.
TEST_F(ScriptRunnerTest, UntilAtHoldsExactlyThatManyFramesAfterTheMark) {
  int framesRun = 0;
  auto s = std::make_shared<platform::Sprite>();
  // The scene is worked out afresh from the counter on every frame, so setting the counter back to
  // 0 is enough to replay the change for the next case.
  s->addEventListener(platform::Event::ENTER_FRAME, [&](platform::Event&) {
    hooks.scene = ++framesRun >= 30 ? "GameScene" : "TitleScene";
  });
  struct Case {
    const char* script;
    int status;
    const char* says;
  };
  // Frames stepped between the mark and the check count too. In the second case the mark falls
  // after frame 5, and 25 frames on is frame 30, where the scene changes; 10 of those are stepped
  // by the script and 15 by the wait. A check that starts on or past its target frame fails even
  // if the condition holds then, as in the last case.
  const Case cases[] = {
      {"mark\nuntil scene GameScene at 30\n", 0, ""},
      {"frames 5\nmark\nframes 10\nuntil scene GameScene at 25\n", 0, ""},
      {"mark\nuntil scene GameScene at 31\n", 1, "held already 30 frames after the mark, before 31"},
      {"mark\nuntil scene GameScene at 29\n", 1, "did not hold 29 frames after the mark; seen instead: TitleScene"},
      {"mark\nframes 12\nuntil scene GameScene at 10\n", 1, "the mark is already 12 frames back"},
      {"mark\nframes 30\nuntil scene GameScene at 30\n", 1, "the mark is already 30 frames back"},
  };
  for (const auto& c : cases) {
    framesRun = 0;
    hooks.scene = "TitleScene";
    out.str("");
    EXPECT_EQ(run(c.script), c.status) << c.script << " -> " << out.str();
    EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << " -> " << out.str();
  }
}

TEST_F(ScriptRunnerTest, LogAndSoundLookOnlyPastTheLastMatch) {
  platform::trace("[Main] appStartCallback() @ アプリ起動。");
  platform::trace("[Main] activateCallback() @ アプリ復帰。");
  platform::trace("[Main] appStartCallback() @ アプリ起動。");
  platform::Sound("SE_BUTTON").play();
  EXPECT_EQ(run("expect log アプリ起動\nexpect log アプリ復帰\nexpect log アプリ起動\nexpect not log アプリ起動\n"), 0)
      << out.str();
  // The new runner looks from the start of the log again, so the second entry matches first. The
  // doubled negation finds the third entry without using it up, which leaves it for the last line.
  EXPECT_EQ(run("expect log アプリ復帰\nexpect not log アプリ復帰\nexpect not not log アプリ起動\nexpect log アプリ起動\n"), 0)
      << "a negation does not move the cursor: " << out.str();
  EXPECT_EQ(run("expect sound SE_BUTTON\nexpect not sound SE_BUTTON\n"), 0);
}

TEST_F(ScriptRunnerTest, PathsAndTaps) {
  auto scene = area("scene", 0, 0);
  auto stageClip = area("stageClip", 0, 0);
  auto door = area("doorAtari", 300, 400);
  scene->addChild(stageClip);
  stageClip->addChild(door);
  stage().addChild(scene);
  int clicks = 0;
  door->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event&) { ++clicks; });
  // The click is handled only in a frame after the release, so a frame has to be stepped before it
  // can be counted.
  EXPECT_EQ(run("tap doorAtari\nframes 1\n"), 0) << out.str();
  EXPECT_EQ(clicks, 1) << "a first name below the scene is found depth first";
  EXPECT_EQ(run("tap scene.stageClip.doorAtari\nframes 1\nexpect visible scene.stageClip.doorAtari\n"), 0);
  EXPECT_EQ(clicks, 2);
  // Names are looked up when the line runs, so a missing object gives 1, not the 2 of a parse
  // error.
  EXPECT_EQ(run("expect visible scene.nothing\n"), 1);
  EXPECT_NE(out.str().find("no object named nothing"), std::string::npos);
  EXPECT_EQ(run("tap 700 100\n"), 1);
  EXPECT_NE(out.str().find("off the 640 x 1120 screen"), std::string::npos);
}

TEST_F(ScriptRunnerTest, TypingGoesToTheFocusedInputFieldOnly) {
  auto field = std::make_shared<platform::TextField>();
  field->name = "code_txt";
  field->type = "input";
  field->x = field->y = 100;
  field->setWidth(320);
  field->setHeight(50);
  stage().addChild(field);
  EXPECT_EQ(run("type abc\n"), 1);
  EXPECT_NE(out.str().find("no input field has the focus"), std::string::npos);
  // The quotes make "a b" one text with its space. Backspace leaves "a " and c makes it "a c";
  // escape then takes the focus away and leaves the text alone.
  EXPECT_EQ(run("tap code_txt\ntype \"a b\"\nkey backspace\ntype c\nkey escape\n"), 0) << out.str();
  EXPECT_EQ(field->text(), "a c");
  EXPECT_EQ(runtime->textFocus().focused(), nullptr);
  EXPECT_FALSE(runtime->app().exitRequested) << "the keys went to the field, not the back key";
}

TEST_F(ScriptRunnerTest, SuspendResumeAndClock) {
  int deactivated = 0, activated = 0;
  runtime->app().addEventListener(platform::Event::DEACTIVATE, [&](platform::Event&) { ++deactivated; });
  runtime->app().addEventListener(platform::Event::ACTIVATE, [&](platform::Event&) { ++activated; });
  double before = runtime->clock().epochMs();
  EXPECT_EQ(run("suspend\nclock +16\nresume\n"), 0);
  EXPECT_EQ(deactivated, 1);
  EXPECT_EQ(activated, 1);
  // The jump is 16 minutes, 960000 ms. The comparison is a lower bound, so further time passing
  // during the run does no harm.
  EXPECT_GE(runtime->clock().epochMs() - before, 16 * 60000.0);
}

}  // namespace

// A tap's release goes out with no frame after it; a same-gap tap goes out with it, so
// the handlers of both (1 ms after their touches) run before the same frame.
TEST_F(ScriptRunnerTest, SameGapSendsATapIntoTheGapTheLineBeforeLeftOpen) {
  auto a = area("aAtari", 0, 0), b = area("bAtari", 300, 400);
  stage().addChild(a);
  stage().addChild(b);
  std::vector<std::string> seen;
  // Builds a listener that records its label and the frame count at the moment it is called. The
  // label is copied because the listener outlives this call, while seen is shared by all four.
  auto note = [&](const std::string& what) {
    return [&seen, what, this](platform::Event&) { seen.push_back(what + " " + std::to_string(runtime->frameCount())); };
  };
  const auto start = std::to_string(runtime->frameCount());
  a->addEventListener(platform::MouseEvent::MOUSE_DOWN, note("a down"));
  a->addEventListener(platform::MouseEvent::CLICK, note("a click"));
  b->addEventListener(platform::MouseEvent::MOUSE_DOWN, note("b down"));
  b->addEventListener(platform::MouseEvent::CLICK, note("b click"));
  EXPECT_EQ(run("tap aAtari\nsame-gap tap bAtari\nframes 1\n"), 0) << out.str();
  // The count has moved on once the last frame is over, so one less is what handlers saw during
  // it. The first press carries the count from before the run; the other three events must share
  // this later one, in exactly this order.
  const auto one = std::to_string(runtime->frameCount() - 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a down " + start, "a click " + one, "b down " + one, "b click " + one}));
}
