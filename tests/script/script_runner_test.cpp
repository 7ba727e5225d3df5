// Scripted runs: parsing, conditions, cursors and touches.
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/mouse_event.h"
#include "platform/runtime_fixture.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/text/text_field.h"
#include "script/trace_recorder.h"
#include "script_support.h"

using script::ScriptLine;
using script::ScriptRunner;

namespace {

// A game that can answer only "scene". An empty optional means the kind is unknown to it; an
// Answer whose last member is false means the argument names nothing, and then the condition fails
// with or without "not".
class Hooks : public script::ScriptHooks {
 public:
  std::optional<Answer> check(const std::string& kind, const std::vector<std::string>& args) override {
    if (kind != "scene") return std::nullopt;
    if (args[0] != "TitleScene" && args[0] != "GameScene") return Answer{false, "no scene named " + args[0], false};
    return Answer{args[0] == scene, scene};
  }
  // Tests change this from frame listeners to let the scene switch in the middle of a run.
  std::string scene = "TitleScene";
};

class ScriptRunnerTest : public RuntimeTest {
 protected:
  // Gives 0 when every line held, 1 when a line failed while running, and 2 when the text was
  // refused by the parser.
  int run(const std::string& text) { return runScript(*runtime, hooks, log, out, text); }
  Hooks hooks;
  std::ostringstream out;
  script::TraceRecorder log;
};

TEST_F(ScriptRunnerTest, ParseErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* says;
  };
  // Many of these are forms a lenient number reader such as strtod accepts: 0x10, nan, inf, 1e300.
  // Others lie just past a limit: 1000001 frames is one more than the largest count that passes
  // below. In the log lines the text is free, yet the last word is still read as the maximum.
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
      // Numbers that would be taken without a look, or overflow later.
      {"frames 1\nuntil scene GameScene -1", "line 2: until scene GameScene -1\n  the maximum must be"},
      {"until scene GameScene 1e300", "the maximum must be a number of frames"},
      {"until scene GameScene 0", "the maximum must be a number of frames"},
      {"until log some text 1e300", "the maximum must be a number of frames"},
      {"until not log text -5", "the maximum must be a number of frames"},
      {"frames 1e300", "frames takes a number of frames"},
      {"frames -3", "frames takes a number of frames"},
      {"frames 2.5", "frames takes a number of frames"},
      {"frames 0x10", "frames takes a number of frames"},
      {"frames 1000001", "frames takes a number of frames"},
      {"clock +nan", "clock takes +MINUTES"},
      {"clock +inf", "clock takes +MINUTES"},
      {"clock +1e300", "clock takes +MINUTES"},
      {"clock +-5", "clock takes +MINUTES"},
      {"clock +0", "clock takes +MINUTES"},
      {"clock +600000", "clock takes +MINUTES"},
      {"tap 100 nan", "tap takes X Y or a path"},
      {"move inf 3", "move takes X Y"},
      {"press 1e3 3", "press takes X Y"},
      {"drag 1 2 3 4 1e300", "drag takes X1 Y1 X2 Y2 [FRAMES"},
      {"drag 1 2 3 4 0", "drag takes X1 Y1 X2 Y2 [FRAMES"},
      {"drag-item 1e300 doorAtari", "drag-item takes SLOT"},
      {"drag-item 1 doorAtari -2", "drag-item takes SLOT"},
      {"expect frame a.b 1e300", "frame needs a frame number"},
      {"expect visible a b", "expect takes one condition"},
      {"mark\nuntil scene A at 1e300", "at takes a whole number of frames from 1"},
      {"progress open", "progress takes tutorial-done or open TAG"},
      {"sweep menu every", "sweep takes KIND every N"},
      {"sweep menu inputs after x", "sweep takes KIND every N"},
      {"sweep menu every 4294967297", "sweep takes KIND every N"},  // no wrap to every 1
      {"sweep menu every +5", "sweep takes KIND every N"},
      {"sweep menu every 10 from 4294967296", "sweep takes KIND every N"},
      {"sweep hint every 10", "no popup \"hint\""},
      {"outcome now", "outcome takes nothing"},
  };
  for (const auto& c : cases) {
    out.str("");
    // Status 2 and not 1: the line has to be refused for its form, before its condition is ever
    // looked at.
    EXPECT_EQ(run(c.script), 2) << c.script;
    EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << " -> " << out.str();
  }
  EXPECT_EQ(run("# only comments\n\nframes 1 # and a comment\n"), 0);
  // The other side of the limits above. 527040 minutes is 366 days of 1440 minutes, 1 is the
  // smallest maximum, and move takes fractions and negative positions.
  EXPECT_EQ(run("frames 1000000\nclock +0.5\nclock +527040\nuntil scene TitleScene 1\nmove -20.5 3\n"), 0)
      << "the largest counts and steps still pass: " << out.str();
}

TEST_F(ScriptRunnerTest, AConditionThatCannotBeLookedAtFailsNegatedOrNot) {
  struct Case {
    const char* script;
    const char* says;
  };
  // Two roads lead here: "popup" and "sticker" get no answer at all from Hooks, while NoSuchScene
  // gets an answer marked as not looked at. An until line does not stop at such an answer but uses
  // up its 3 frames first.
  const Case cases[] = {
      {"expect not visible nothing.here", "no object named nothing"},
      {"expect not hidden nothing", "no object named nothing"},
      {"expect not not not frame nothing 3", "no object named nothing"},
      {"expect not popup ItemGetPop", "the game cannot answer \"popup\""},
      {"until not sticker 1 3", "did not hold within 3 frames; seen instead: the game cannot answer"},
      {"expect not scene NoSuchScene", "no scene named NoSuchScene"},
  };
  for (const auto& c : cases) {
    // Status 1, since these lines are well formed and fail only when run.
    out.str("");
    EXPECT_EQ(run(c.script), 1) << c.script;
    EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << " -> " << out.str();
  }
}

// A line of tens of thousands of negations reads and runs in a moment, in little
// memory and stack, with the meaning of one or two.
TEST_F(ScriptRunnerTest, ManyNegationsCostNoStackOrCopies) {
  // Builds the word "not " n times, so the parity of n decides what the condition means.
  auto nots = [](int n) {
    std::string words;
    for (int i = 0; i < n; ++i) words += "not ";
    return words;
  };
  // Even, so 50000 negations leave "scene TitleScene" as it is, and 50001 turn "scene GameScene"
  // round. Both hold while the title is up.
  const int many = 50000;
  EXPECT_EQ(run("expect " + nots(many) + "scene TitleScene\nexpect " + nots(many + 1) + "scene GameScene\n"), 0)
      << out.str();
  out.str("");
  // An odd count negates a condition that holds on every frame, so the wait runs out after 2
  // frames and the report has to say that it held.
  EXPECT_EQ(run("until " + nots(many + 1) + "scene TitleScene 2\n"), 1);
  EXPECT_NE(out.str().find("seen instead: it held"), std::string::npos) << out.str();
  out.str("");
  // The count is even, so this reads as a plain condition, and the missing object is still named
  // as the reason.
  EXPECT_EQ(run("expect " + nots(many) + "visible nothing.here\n"), 1);
  EXPECT_NE(out.str().find("no object named nothing"), std::string::npos) << out.str();
}

TEST_F(ScriptRunnerTest, ExpectFailsWithTheLineAndWhatWasSeen) {
  EXPECT_EQ(run("frames 1\nexpect scene GameScene\n"), 1);
  EXPECT_NE(out.str().find("script line 2: expect scene GameScene"), std::string::npos);
  EXPECT_NE(out.str().find("seen instead: TitleScene"), std::string::npos);
}

TEST_F(ScriptRunnerTest, UntilWaitsAndGivesUp) {
  int framesRun = 0;
  // The sprite is never added to the stage: ENTER_FRAME reaches objects off the display list too.
  // The local pointer keeps it alive for the whole test.
  auto s = std::make_shared<platform::Sprite>();
  s->addEventListener(platform::Event::ENTER_FRAME, [&](platform::Event&) {
    if (++framesRun == 30) hooks.scene = "GameScene";
  });
  EXPECT_EQ(run("until scene GameScene 100\n"), 0);
  // The wait ends on the first frame where the condition holds, so 30 frames have run and not the
  // 100 allowed.
  EXPECT_EQ(framesRun, 30);
  // Hooks knows no SelectScene, so this can never hold and the line fails after its full 5 frames.
  EXPECT_EQ(run("until scene SelectScene 5\n"), 1);
  EXPECT_NE(out.str().find("did not hold within 5 frames"), std::string::npos);
}

// The exact form: absent on every frame before the N-th after the mark, present on it,
// whatever the lines between the mark and the check have stepped.
TEST_F(ScriptRunnerTest, UntilAtHoldsExactlyThatManyFramesAfterTheMark) {
  int framesRun = 0;
  auto s = std::make_shared<platform::Sprite>();
  s->addEventListener(platform::Event::ENTER_FRAME, [&](platform::Event&) {
    // The scene stays GameScene from frame 30 on, so a check that looks too late would still see
    // it. Only the look at earlier frames can tell that "at 31" is wrong.
    hooks.scene = ++framesRun >= 30 ? "GameScene" : "TitleScene";
  });
  struct Case {
    const char* script;
    int status;
    const char* says;
  };
  // In the second case the mark falls after frame 5 and ten more frames lead to 15; the scene
  // changes on frame 30, which is 25 after the mark. In the last case the 30th frame has already
  // been stepped, so the frames before it can no longer be checked and the line fails although the
  // scene is right.
  const Case cases[] = {
      {"mark\nuntil scene GameScene at 30\n", 0, ""},
      {"frames 5\nmark\nframes 10\nuntil scene GameScene at 25\n", 0, ""},
      {"mark\nuntil scene GameScene at 31\n", 1, "held already 30 frames after the mark, before 31"},
      {"mark\nuntil scene GameScene at 29\n", 1, "did not hold 29 frames after the mark; seen instead: TitleScene"},
      {"mark\nframes 12\nuntil scene GameScene at 10\n", 1, "the mark is already 12 frames back"},
      {"mark\nframes 30\nuntil scene GameScene at 30\n", 1, "the mark is already 30 frames back"},
  };
  for (const auto& c : cases) {
    // Every case counts from zero again; otherwise the frames of the case before would bring the
    // scene change too early.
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
  // Each match moves the cursor past its line: the first line, the second, the third, and then
  // nothing is left for the negated look. Without the cursor the last condition would find the
  // first line again.
  EXPECT_EQ(run("expect log アプリ起動\nexpect log アプリ復帰\nexpect log アプリ起動\nexpect not log アプリ起動\n"), 0)
      << out.str();
  // A new run looks from the start of the log again. The first condition skips to the second line;
  // the double negation then sees the third line but leaves it unconsumed, so the plain look after
  // it still finds it.
  EXPECT_EQ(run("expect log アプリ復帰\nexpect not log アプリ復帰\nexpect not not log アプリ起動\nexpect log アプリ起動\n"), 0)
      << "a negation does not move the cursor: " << out.str();
  // One start was played, so the first look uses it up and the second finds none.
  EXPECT_EQ(run("expect sound SE_BUTTON\nexpect not sound SE_BUTTON\n"), 0);
}

// Only the latest lines and sounds are kept; the cursors follow them by position and a
// look past what was dropped unseen is a failure, not a guess.
TEST_F(ScriptRunnerTest, LogAndSoundWindowsKeepTheCursorsAndNeverGuess) {
  // Small windows of 4 lines and 2 sounds, so that a few rounds are enough to push old entries
  // out.
  script::TraceRecorder shortLog(4);
  dynamic_cast<platform::NullSoundDevice&>(runtime->sound().device()).setKeptStarts(2);
  // One runner serves all the steps, because the cursors belong to the runner and would start over
  // with a new one.
  ScriptRunner runner(*runtime, hooks, shortLog, nullptr, out);
  auto step = [&](const std::string& text) {
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_TRUE(ScriptRunner::parse(text, lines, error)) << error;
    return runner.run(lines);
  };
  // Each round adds two lines and two sounds and then matches both, so whatever drops out later
  // has already been passed by the cursor. Older "again" lines may still be kept, but they lie
  // before the cursor and must not count.
  for (int round = 0; round < 5; ++round) {
    platform::trace("[T] again " + std::to_string(round));
    platform::trace("[T] other");
    platform::Sound("SE_A").play();
    platform::Sound("SE_B").play();
    EXPECT_EQ(step("expect log again " + std::to_string(round) + "\nexpect log other\nexpect not log again\n"), 0)
        << out.str();
    EXPECT_EQ(step("expect sound SE_A\nexpect sound SE_B\nexpect not sound SE_A\n"), 0) << out.str();
  }
  // Ten lines and ten sounds have gone in by now; only the window sizes remain.
  EXPECT_EQ(shortLog.lines().size(), 4u);
  EXPECT_EQ(platform::NullSoundDevice::startedOn(runtime->sound()).size(), 2u);

  // One more of each than its window holds: 5 lines into 4 places and 3 sounds into 2, so exactly
  // one of each is lost after its cursor.
  for (int i = 0; i < 5; ++i) platform::trace("[T] more");
  for (int i = 0; i < 3; ++i) platform::Sound("SE_C").play();
  // The negated looks cannot rule out that the lost entry was a match. The plain ones fail as
  // well, although matching entries are still kept, because the first match may be the one that
  // was lost.
  const std::pair<const char*, const char*> pastTheWindow[] = {
      {"expect not log again", "1 log lines since the last match were dropped"},
      {"expect log more", "1 log lines since the last match were dropped"},
      {"expect not sound SE_A", "1 sounds since the last match were dropped"},
      {"expect sound SE_C", "1 sounds since the last match were dropped"},
  };
  for (const auto& [script, says] : pastTheWindow) {
    out.str("");
    EXPECT_EQ(step(script), 1) << script << ": one item after the cursor was dropped unseen";
    EXPECT_NE(out.str().find(says), std::string::npos) << out.str();
  }
}

TEST_F(ScriptRunnerTest, PathsAndTaps) {
  // The boxes are nested, so doorAtari can be reached by its bare name through a search and by its
  // full path from the scene.
  auto scene = touchBox("scene", 0, 0);
  auto stageClip = touchBox("stageClip", 0, 0);
  auto door = touchBox("doorAtari", 300, 400);
  scene->addChild(stageClip);
  stageClip->addChild(door);
  stage().addChild(scene);
  int clicks = 0;
  door->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event&) { ++clicks; });
  // The frame after the tap lets the click handler run; the tap line itself ends with the release.
  EXPECT_EQ(run("tap doorAtari\nframes 1\n"), 0) << out.str();
  EXPECT_EQ(clicks, 1) << "a first name below the scene is found depth first";
  EXPECT_EQ(run("tap scene.stageClip.doorAtari\nframes 1\nexpect visible scene.stageClip.doorAtari\n"), 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(run("expect visible scene.nothing\n"), 1);
  EXPECT_NE(out.str().find("no object named nothing"), std::string::npos);
  // The form is right, so the parser lets it through; x 700 is beyond the width of 640 and fails
  // when the line runs.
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
  // Typing does not look for a field by itself. Nothing has been tapped yet, so there is no focus
  // and the line fails.
  EXPECT_EQ(run("type abc\n"), 1);
  EXPECT_NE(out.str().find("no input field has the focus"), std::string::npos);
  // The tap gives the field the focus, and the quotes keep the space in the text. "a b" loses its
  // b to backspace and becomes "a c" with the next letter; escape then gives up the focus.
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
  // A lower bound only: 16 minutes are 960000 ms, and time that passes during the run itself may
  // come on top.
  EXPECT_GE(runtime->clock().epochMs() - before, 16 * 60000.0);
}

}  // namespace

// A tap's release goes out with no frame after it; a same-gap tap goes out with it, so
// the handlers of both (1 ms after their touches) run before the same frame.
TEST_F(ScriptRunnerTest, SameGapSendsATapIntoTheGapTheLineBeforeLeftOpen) {
  // The boxes stand apart, so each touch lands on one of them and the notes show which.
  auto a = touchBox("aAtari", 0, 0), b = touchBox("bAtari", 300, 400);
  stage().addChild(a);
  stage().addChild(b);
  std::vector<std::string> seen;
  auto note = [&](const std::string& what) {
    // The text is copied into the handler because the argument is gone by the time an event comes;
    // the list is shared by all four handlers and so keeps their order.
    return [&seen, what, this](platform::Event&) { seen.push_back(what + " " + std::to_string(runtime->frameCount())); };
  };
  const auto start = std::to_string(runtime->frameCount());
  a->addEventListener(platform::MouseEvent::MOUSE_DOWN, note("a down"));
  a->addEventListener(platform::MouseEvent::CLICK, note("a click"));
  b->addEventListener(platform::MouseEvent::MOUSE_DOWN, note("b down"));
  b->addEventListener(platform::MouseEvent::CLICK, note("b click"));
  EXPECT_EQ(run("tap aAtari\nsame-gap tap bAtari\nframes 1\n"), 0) << out.str();
  // The closing "frames 1" has raised the count by one, so one less is the count at which the gap
  // stood open.
  const auto one = std::to_string(runtime->frameCount() - 1);
  // The first press comes at the starting count. The release of a and both halves of the tap on b
  // share one later count, in this order; a frame between the two taps would give b a higher
  // number.
  EXPECT_EQ(seen, (std::vector<std::string>{"a down " + start, "a click " + one, "b down " + one, "b click " + one}));
}

// A labelled box, and a solid prop that slides over its caption between two taps.
TEST_F(ScriptRunnerTest, AuditLabelsReadsTheScreenBeforeEachInputAndTellsEachProblemOnce) {
  // The caption takes x 10 to 390 and y 10 to 70 of the wall. At 20, 0 the prop covers x 20 to 120
  // and y 0 to 100, and so hides part of the words.
  auto wall = std::make_shared<platform::Sprite>();
  wall->graphics.beginFill(0xf0f0f0);
  wall->graphics.drawRect(0, 0, 400, 200);
  wall->graphics.drawCaption("かべの貼り紙", {10, 10, 380, 60}, 24, 0xff202020);
  wall->name = "wall";
  auto prop = touchBox("prop", 500, 500);
  // The helper's own drawing is replaced by a filled square, so that the prop surely covers what
  // lies under it.
  prop->graphics.clear();
  prop->graphics.beginFill(0x804020);
  prop->graphics.drawRect(0, 0, 100, 100);
  stage().addChild(wall);
  stage().addChild(prop);
  // prop goes over the caption once the first tap is in, and stays there.
  prop->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event&) {
    prop->x = 20;
    prop->y = 0;
  });

  EXPECT_EQ(run("audit labels\nframes 1\ntap 50 50\nframes 1\n"), 0) << out.str();
  // One tap gives two looks, so there is one look more than there are inputs.
  EXPECT_NE(out.str().find("labels read at 2 moments, all readable"), std::string::npos) << out.str();

  prop->x = 500;
  prop->y = 500;
  out.str("");
  const int status = run("audit labels\ntap prop\nframes 2\ntap 600 1000\nframes 2\ntap 600 1000\n");
  EXPECT_EQ(status, 1) << "the run goes on to its end, and fails there";
  const std::string said = out.str();
  // Three taps and the one extra look make 4; the caption is covered in all but the first.
  EXPECT_NE(said.find("at 4 looks"), std::string::npos) << said;
  EXPECT_NE(said.find("line 4: \"かべの貼り紙\" (stage.wall) is partly covered"), std::string::npos)
      << "named at the first input that saw it: " << said;
  // A second search starting just past the first hit shows whether the caption was reported again.
  size_t first = said.find("かべの貼り紙");
  EXPECT_EQ(said.find("かべの貼り紙", first + 1), std::string::npos) << "seen at three moments, told once: " << said;

  // Without the line, nothing is read.
  prop->x = 20;
  out.str("");
  // The prop still covers the caption, yet the run passes: auditing was asked for by the earlier
  // script and does not carry over to a new run.
  EXPECT_EQ(run("tap 600 1000\nframes 1\n"), 0) << out.str();
  EXPECT_EQ(out.str().find("audit"), std::string::npos);
  // The word alone does not say what to audit, so the parser refuses the line.
  EXPECT_EQ(run("audit"), 2);
  EXPECT_NE(out.str().find("audit takes labels"), std::string::npos) << out.str();
}
