// The stage contract's own work: pause and resume of the registered clips, the item
// counters, the clips prepared to be played once, and what a stage does without art.
#include "stage/STAGE_BASE.h"

#include <gtest/gtest.h>

#include "platform/runtime_fixture.h"
#include "tessel/utility/McUtil.h"

namespace {

// Checks STAGE_BASE on its own, through a thin subclass and a small art library, without the game
// scene around it. Each test starts from a fresh, started stage whose clips are found by dotted
// path, such as walker.leg, so the names in the JSON and in the tests must agree. The tests call
// the stage directly and step frames only where a clip has to move or prove that it stands still.
// Trace lines are gathered from before the stage is built, which lets the tests count the errors
// that bad calls leave behind.
const char* const kArt = R"({"symbols": [
  {"class": "TestStage", "children": [
     {"symbol": "Looper", "name": "walker"},
     {"symbol": "Looper", "name": "idler"},
     {"symbol": "Once", "name": "ending"}
  ]},
  {"class": "Looper", "frames": 8, "children": [{"symbol": "Inner", "name": "arm"}, {"symbol": "Inner", "name": "leg"}]},
  {"class": "Inner", "frames": 4},
  {"class": "Once", "frames": 6, "children": [{"symbol": "Inner", "name": "spark"}], "scripts": {"6": ["stop"]}}
]})";

// The using declarations make the stage's inner calls reachable from the tests without changing
// what they do.
class TestStage : public STAGE_BASE {
 public:
  // The name is the key into the art: it matches the class TestStage in kArt, which is how the
  // stage comes to have walker, idler and ending.
  TestStage() : STAGE_BASE("TestStage") {}
  using STAGE_BASE::findClip;
  using STAGE_BASE::getItem;
  using STAGE_BASE::gotoResult;
  using STAGE_BASE::MovieClipRunCheck;
  using STAGE_BASE::MovieClipStert;
  using STAGE_BASE::pushAnimMC;
  using STAGE_BASE::SetMovieClip;
  using STAGE_BASE::useItem;
  const std::vector<int>& counts() const { return ITEM_GET_ARR; }
};

class StageBaseTest : public RuntimeTest {
 protected:
  // The order matters: the art is loaded before the stage that is built from it, and the sink is
  // added before that too, so that lines traced by the constructor are counted.
  void SetUp() override {
    RuntimeTest::SetUp();
    loadArt(kArt);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    stage = std::make_shared<TestStage>();
    runtime->stage().addChild(stage);
    stage->_start();
  }
  // The sink's lambda holds this fixture, so it goes first; the stage is let go while the runtime
  // still exists.
  void TearDown() override {
    platform::removeTraceSink(sink);
    stage.reset();
    RuntimeTest::TearDown();
  }
  // Answers null when the path leads nowhere or to something that is not a MovieClip; the tests
  // dereference it unchecked, so a misspelt path crashes.
  std::shared_ptr<platform::MovieClip> clip(const std::string& path) {
    return std::dynamic_pointer_cast<platform::MovieClip>(stage->findByPath(path));
  }
  std::shared_ptr<TestStage> stage;
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace

TEST_F(StageBaseTest, APauseStopsWhatPlaysAndTheResumeRestartsOnlyThat) {
  auto walker = clip("walker"), idler = clip("idler");
  stage->pushAnimMC(walker);
  stage->pushAnimMC(idler);
  // Stopped after being registered: what counts is whether a clip plays when the pause comes, not
  // when it was pushed.
  idler->stop();
  clip("walker.leg")->stop();
  stage->_step = STAGE_BASE::STEP_GAME;

  stage->mcAllStop();
  EXPECT_TRUE(stage->isPaused());
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_STOP);
  for (const char* path : {"walker", "walker.arm", "walker.leg", "idler", "idler.arm", "idler.leg"})
    EXPECT_FALSE(clip(path)->isPlaying()) << path;
  // Three steps are fewer than the Looper's eight frames, so a clip still running could not have
  // come round to frame 1 again.
  frames(3);
  EXPECT_EQ(walker->currentFrame(), 1) << "a paused clip does not move";

  stage->mcAllStop();  // a pause while paused changes nothing
  // Had the second pause saved its state again, STEP_STOP would be the step behind it and every
  // clip would count as stopped, leaving the resume nothing to restart.
  EXPECT_EQ(stage->stepBehindPause(), STAGE_BASE::STEP_GAME);
  stage->mcMove();
  EXPECT_FALSE(stage->isPaused());
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_GAME);
  EXPECT_TRUE(walker->isPlaying());
  EXPECT_TRUE(clip("walker.arm")->isPlaying());
  EXPECT_TRUE(clip("idler.arm")->isPlaying()) << "nested clips of a stopped clip are paused and resumed too";
  EXPECT_FALSE(idler->isPlaying()) << "stopped before the pause, stopped after it";
  EXPECT_FALSE(clip("walker.leg")->isPlaying());
  stage->mcMove();  // a resume while running changes nothing
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_GAME);

  stage->mcAllStop();
  stage->_step = STAGE_BASE::STEP_CLEAR;  // written while paused (an ending begun)
  stage->mcMove();
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_CLEAR) << "the resume does not undo it";
}

TEST_F(StageBaseTest, AClipRegisteredTwiceUnderOneNameIsKeptOnce) {
  auto first = clip("walker");
  auto other = std::make_shared<platform::MovieClip>();
  other->name = "walker";
  stage->addChild(other);
  stage->pushAnimMC(first);
  stage->pushAnimMC(other);
  stage->mcAllStop();
  // The name is the key of the registration, so the pause no longer reaches the first clip
  // although it is still a child of the stage.
  EXPECT_TRUE(first->isPlaying()) << "replaced by the later clip of that name";
  EXPECT_FALSE(other->isPlaying());
}

TEST_F(StageBaseTest, GrantsAndUsesAreCountedPerItem) {
  ASSERT_EQ(stage->counts().size(), 20u);
  stage->getItem(3);
  EXPECT_EQ(stage->getItemNo.next(), 3);
  stage->getItem(3);
  stage->useItem(3);
  stage->useItem(5);
  // Two grants less one use leave 1, and a use without a grant goes below zero to -1; the count is
  // not clamped.
  EXPECT_EQ(stage->counts()[3], 1);
  EXPECT_EQ(stage->counts()[5], -1);
  EXPECT_EQ(stage->getItemNo.size(), 2u) << "each grant waits its turn";
  // Item numbers run from 1 to 19 in the 20 slots, so these are zero, one past the end and a
  // negative.
  for (int bad : {0, 20, -1}) {
    stage->getItem(bad);
    stage->useItem(bad);
  }
  stage->grant(0);
  EXPECT_EQ(stage->getItemNo.size(), 2u);
  int errors = 0;
  for (auto& l : lines) errors += l.find("[STAGE_BASE] <ERROR> ") == 0;
  // Three bad numbers through both getItem and useItem make six lines, and grant(0) makes the
  // seventh.
  EXPECT_EQ(errors, 7);
}

// Grants are handed out in the order they were made, each with its own no-popup flag.
TEST_F(StageBaseTest, GrantsWaitInOrderWithTheirOwnPopupFlag) {
  stage->grant(4);
  stage->getItem(2, true);
  stage->grant(7);
  std::vector<std::pair<int, bool>> handed;
  while (!stage->getItemNo.empty()) {
    auto g = stage->getItemNo.take();
    handed.push_back({g.item, g.quiet});
  }
  EXPECT_EQ(handed, (std::vector<std::pair<int, bool>>{{4, false}, {2, true}, {7, false}}));
  // An empty queue answers 0, which cannot be mistaken for a waiting item because 0 is refused as
  // an item number.
  EXPECT_EQ(stage->getItemNo.next(), 0);
}

TEST_F(StageBaseTest, APreparedClipWaitsHiddenAndIsWatchedToItsStop) {
  auto ending = clip("ending");
  stage->SetMovieClip(ending);
  EXPECT_FALSE(ending->visible);
  EXPECT_FALSE(ending->isPlaying());
  EXPECT_FALSE(clip("ending.spark")->isPlaying());
  EXPECT_FALSE(ending->mouseEnabled);
  // A prepared clip is already stopped, so being stopped is not enough to count as finished; it
  // must have been shown as well.
  EXPECT_FALSE(stage->MovieClipRunCheck(ending.get())) << "hidden: not run yet";
  frames(2);
  stage->MovieClipStert(ending.get());
  EXPECT_TRUE(ending->visible);
  EXPECT_TRUE(clip("ending.spark")->isPlaying());
  EXPECT_FALSE(stage->MovieClipRunCheck(ending.get()));
  // From frame 1 the clip needs five steps to its stop on frame 6; the spare ones show that it
  // stays there instead of looping.
  frames(8);
  EXPECT_EQ(ending->currentFrame(), 6);
  EXPECT_TRUE(stage->MovieClipRunCheck(ending.get()));

  // The clip was never pushed by the test, so SetMovieClip must have registered it. The spark is
  // the one to look at, since it has no stop script and plays on after its parent has ended.
  stage->mcAllStop();
  EXPECT_FALSE(clip("ending.spark")->isPlaying()) << "a prepared clip is paused with the others";
}

TEST_F(StageBaseTest, TheEndTagAndTheTearDown) {
  stage->gotoResult("BAD3");
  EXPECT_EQ(stage->endTag, "BAD3");
  auto button = std::make_shared<platform::MovieClip>();
  stage->setStartBtn(button);
  stage->pushAnimMC(clip("walker"));
  EXPECT_FALSE(stage->getNoStartBtnFlg());
  stage->noStartBtnFlg = 1;
  EXPECT_TRUE(stage->getNoStartBtnFlg());
  stage->_remove();
  EXPECT_EQ(stage->startButton(), nullptr);
  // The tear-down stops the registered clip but leaves it among the stage's children, where the
  // path still finds it.
  EXPECT_FALSE(clip("walker")->isPlaying());
  stage->mcAllStop();
  stage->mcMove();
  EXPECT_FALSE(clip("walker")->isPlaying()) << "nothing is registered after the tear-down";
}

TEST_F(StageBaseTest, MissingArtIsAnErrorLineNotACrash) {
  // A failed search gives a detached clip named after the last part of the path, so callers can go
  // on using the result without a null check.
  auto missing = stage->findClip("walker.tail");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->isOnStage());
  EXPECT_EQ(missing->name, "tail");
  // No class in kArt has this name, so the stage is built empty.
  auto bare = std::make_shared<STAGE_BASE>("STAGE_NOTHING");
  EXPECT_EQ(bare->numChildren(), 0);
  int errors = 0;
  for (auto& l : lines) errors += l.find("<ERROR>") != std::string::npos;
  EXPECT_EQ(errors, 2);
}
