// The timeline rules the stages and popups rely on, and the kinds of frame scripts.
#include <gtest/gtest.h>

#include <vector>

#include "runtime_fixture.h"

using platform::MovieClip;

namespace {

const char* kArt = R"({"symbols": [
  {"class": "Plain", "frames": 5},
  {"class": "Appear", "frames": 8, "scripts": {"1": ["hide"], "3": ["show"], "6": ["stop"]}},
  {"class": "Vanish", "frames": 6, "scripts": {"4": ["hide"], "5": ["stop"]}},
  {"class": "Panel", "frames": 12, "labels": {"open": 2, "close": 8},
   "scripts": {"1": ["hide", "stop"], "2": ["show"], "7": ["stop"]}},
  {"class": "Segments", "frames": 9, "scripts": {"3": ["stop"], "6": ["stop", "hide"], "9": ["stop"]}},
  {"class": "Toggles", "frames": 4,
   "children": [{"name": "a", "box": {"w": 10, "h": 10}}, {"name": "b", "box": {"w": 10, "h": 10}}],
   "scripts": {"1": ["hideChild a", "hideChild b"], "2": ["showChild a"], "4": ["showChild b", "hideChild a"]}},
  {"class": "LabelLoop", "frames": 50, "labels": {"newmark": 47},
   "scripts": {"1": ["hide"], "28": ["show"], "50": ["gotoAndPlay newmark"]}},
  {"class": "FrameLoopStop", "frames": 6, "scripts": {"6": ["gotoAndStop 2"]}},
  {"class": "FrameLoopPlay", "frames": 6, "scripts": {"6": ["gotoAndPlay 3"]}},
  {"class": "Waiter", "frames": 5, "scripts": {"1": ["stop"]}},
  {"class": "ChildStart", "frames": 5,
   "children": [{"symbol": "Waiter", "name": "w1"}, {"symbol": "Waiter", "name": "w2"}],
   "scripts": {"3": ["playChild w1"], "4": ["childGotoAndPlay w2 3"]}},
  {"class": "ChildStop", "frames": 8,
   "children": [{"symbol": "Plain", "name": "walk"}],
   "scripts": {"4": ["stopChild walk"], "8": ["stop", "stopChild walk"]}},
  {"class": "Placed", "frames": 10, "scripts": {"1": ["place -375 -560"], "7": ["stop", "place -375 -560"]}},
  {"class": "PlacedScaled", "frames": 3, "scripts": {"1": ["place -25 -325 1.2"]}},
  {"class": "Guide", "frames": 1, "scripts": {"1": ["hide", "removeSelf"]}},
  {"class": "Holder", "frames": 10,
   "children": [{"symbol": "Appear", "name": "early", "on": [1, 10]},
                {"symbol": "Plain", "name": "late", "on": [4, 6]},
                {"symbol": "Guide", "name": "guide"}]},
  {"class": "Scene", "frames": 1,
   "children": [{"symbol": "Panel", "name": "panel"}, {"symbol": "Appear", "name": "appear"}]}
]})";

class MovieClipTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    loadArt(kArt);
  }
  // A clip whose frame-1 script has run, standing on the stage.
  platform::MovieClipPtr ready(const std::string& name) {
    auto clip = placeClip(name);
    runtime->runPendingFrameScripts();
    return clip;
  }
};

// Rule 1 and 3: a playing clip advances once per frame and wraps to 1, re-running frame 1.
TEST_F(MovieClipTest, ScriptsRunOnEveryEntryIncludingTheWrap) {
  auto clip = ready("Plain");
  int entries = 0;
  clip->addFrameScript(1, [&] { ++entries; });
  clip->addFrameScript(2, [&] { ++entries; });
  frames(5);  // 2 3 4 5 1
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(entries, 2);
  frames(1);
  EXPECT_EQ(entries, 3);
  clip->gotoAndStop(1);
  EXPECT_EQ(entries, 4) << "a go-to enters the frame";
}

// Rule 2: a go-to to the frame the clip stands on enters nothing.
TEST_F(MovieClipTest, GotoCurrentFrameOnlyChangesPlaying) {
  auto clip = ready("Panel");  // frame 1: hidden and stopped
  int entries = 0;
  clip->addFrameScript(1, [&] { ++entries; });
  clip->gotoAndPlay(1);
  EXPECT_EQ(entries, 0);
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_FALSE(clip->visible);
}

// Rule 4: a go-to with play onto a stop frame leaves the clip stopped there.
TEST_F(MovieClipTest, GotoAndPlayOntoStopFrameStops) {
  auto clip = ready("Segments");
  clip->gotoAndPlay(3);
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->isPlaying());
}

// Rule 5: visibility set by a script stays; an owner's show on another frame is undone at 1.
TEST_F(MovieClipTest, VisibilityStaysUntilSetAgain) {
  auto clip = ready("Appear");
  EXPECT_FALSE(clip->visible);
  frames(5);  // 2..6, shows at 3, stops at 6
  EXPECT_TRUE(clip->visible);
  EXPECT_EQ(clip->currentFrame(), 6);
  clip->visible = true;
  clip->gotoAndPlay(1);  // from 6: enters 1, hides again
  EXPECT_FALSE(clip->visible);
  // Standing on 1 already, the owner's show holds.
  clip->gotoAndStop(1);
  clip->visible = true;
  clip->gotoAndPlay(1);
  EXPECT_TRUE(clip->visible);
}

// Rule 8: frame 0 is frame 1, a label names its frame.
TEST_F(MovieClipTest, FrameZeroAndLabels) {
  auto clip = ready("Panel");
  clip->gotoAndStop("close");
  EXPECT_EQ(clip->currentFrame(), 8);
  EXPECT_EQ(clip->currentFrameLabel(), "close");
  clip->gotoAndStop(10);
  EXPECT_EQ(clip->currentFrameLabel(), "");
  EXPECT_EQ(clip->currentLabel(), "close");
  clip->gotoAndStop(0);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(clip->currentLabel(), "");
}

// Rule 9: a new clip's frame-1 script waits until its creator's turn is over.
TEST_F(MovieClipTest, FirstFrameScriptWaitsForTheOwnersSetUp) {
  platform::MovieClipPtr scene;
  auto owner = std::make_shared<platform::Sprite>();
  stage().addChild(owner);
  bool built = false;
  owner->addEventListener(platform::Event::ENTER_FRAME, [&](platform::Event&) {
    if (built) return;
    built = true;
    scene = platform::Library::global().createClip("Scene");
    owner->addChild(scene);
    // The owner plays every clip of its scene during set-up.
    for (auto& child : scene->children()) {
      child->asMovieClip()->play();
      child->visible = true;
    }
    auto panel = scene->getChild<MovieClip>("panel");
    EXPECT_TRUE(panel->visible) << "frame-1 script must not have run yet";
  });
  frames(1);
  auto panel = scene->getChild<MovieClip>("panel");
  auto appear = scene->getChild<MovieClip>("appear");
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(panel->isPlaying());
  EXPECT_EQ(panel->currentFrame(), 1);
  EXPECT_FALSE(appear->visible);
  EXPECT_TRUE(appear->isPlaying());
  frames(1);
  EXPECT_EQ(appear->currentFrame(), 2) << "moves only from the next frame on";
}

// A clip created inside the advance (a child entering its parent's timeline) starts moving next frame.
TEST_F(MovieClipTest, ChildrenPlacedByTheTimelineAppearAndLeaveOnTheirFrames) {
  auto holder = ready("Holder");
  EXPECT_FALSE(holder->getChildByName("late"));
  EXPECT_FALSE(holder->getChildByName("guide")) << "the guide removes itself";
  frames(3);  // frame 4
  auto late = holder->getChild<MovieClip>("late");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->currentFrame(), 1);
  EXPECT_EQ(holder->getChildIndex(late.get()), 1) << "placed at its depth above 'early'";
  frames(1);
  EXPECT_EQ(late->currentFrame(), 2);
  frames(2);  // frame 7: gone
  EXPECT_FALSE(holder->getChildByName("late"));
  holder->gotoAndStop(5);  // back in range: the same instance, started afresh
  ASSERT_EQ(holder->getChild<MovieClip>("late"), late);
  EXPECT_EQ(late->currentFrame(), 1);
}

// The kinds of frame scripts, each on the frames an owner sees.
TEST_F(MovieClipTest, HiddenPanelOpensAndClosesAgain) {
  auto panel = ready("Panel");
  panel->gotoAndPlay(1);
  frames(1);
  EXPECT_TRUE(panel->visible);  // frame 2 shows
  frames(5);
  EXPECT_EQ(panel->currentFrame(), 7);
  EXPECT_FALSE(panel->isPlaying());
  panel->gotoAndPlay(7);  // closing: plays on, wraps, hides and stops on 1
  frames(6);
  EXPECT_EQ(panel->currentFrame(), 1);
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(panel->isPlaying());
}

TEST_F(MovieClipTest, ScriptKindsTable) {
  struct Case {
    const char* kind;
    const char* symbol;
    int framesToRun;
    int wantFrame;
    bool wantPlaying;
    bool wantVisible;
  };
  const Case cases[] = {
      {"appear: hidden before S", "Appear", 1, 2, true, false},
      {"appear: shown at S", "Appear", 2, 3, true, true},
      {"appear: rests on E", "Appear", 20, 6, false, true},
      {"vanish: gone at V, stopped after", "Vanish", 4, 5, false, false},
      {"segments: first stop", "Segments", 2, 3, false, true},
      {"frame loop with stop: rests on K", "FrameLoopStop", 5, 2, false, true},
      {"frame loop with play: repeats K..N", "FrameLoopPlay", 5 + 3, 3, true, true},
      {"guide: hidden", "Guide", 0, 1, true, false},
  };
  for (const auto& c : cases) {
    auto clip = ready(c.symbol);
    frames(c.framesToRun);
    EXPECT_EQ(clip->currentFrame(), c.wantFrame) << c.kind;
    EXPECT_EQ(clip->isPlaying(), c.wantPlaying) << c.kind;
    EXPECT_EQ(clip->visible, c.wantVisible) << c.kind;
    stage().removeChildren();
  }
}

TEST_F(MovieClipTest, SegmentsPlayOnFromStopToStop) {
  auto clip = ready("Segments");
  frames(2);
  ASSERT_EQ(clip->currentFrame(), 3);
  clip->play();
  frames(3);
  EXPECT_EQ(clip->currentFrame(), 6);
  EXPECT_FALSE(clip->visible);
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(MovieClipTest, LabelLoopShowsAt28AndLoopsFrom47) {
  auto clip = ready("LabelLoop");
  EXPECT_FALSE(clip->visible);
  frames(27);
  EXPECT_EQ(clip->currentFrame(), 28);
  EXPECT_TRUE(clip->visible);
  frames(22);  // 50 jumps to 47
  EXPECT_EQ(clip->currentFrame(), 47);
  frames(3);
  EXPECT_EQ(clip->currentFrame(), 47);
  EXPECT_TRUE(clip->visible) << "frame 1 is never passed again";
}

TEST_F(MovieClipTest, ChildTogglesAndChildStarts) {
  auto toggles = ready("Toggles");
  EXPECT_FALSE(toggles->getChildByName("a")->visible);
  frames(1);
  EXPECT_TRUE(toggles->getChildByName("a")->visible);
  EXPECT_FALSE(toggles->getChildByName("b")->visible);
  frames(2);
  EXPECT_FALSE(toggles->getChildByName("a")->visible);
  EXPECT_TRUE(toggles->getChildByName("b")->visible);

  auto starter = ready("ChildStart");
  auto w1 = starter->getChild<MovieClip>("w1");
  auto w2 = starter->getChild<MovieClip>("w2");
  frames(1);
  EXPECT_FALSE(w1->isPlaying());
  frames(1);  // parent frame 3: w1 plays on
  EXPECT_TRUE(w1->isPlaying());
  EXPECT_EQ(w1->currentFrame(), 1);
  frames(1);  // parent frame 4: w2 to frame 3 and plays; w1 moved on
  EXPECT_EQ(w1->currentFrame(), 2);
  EXPECT_EQ(w2->currentFrame(), 3);
  EXPECT_TRUE(w2->isPlaying());
}

// A walk cycle inside a figure: the figure's frame stops the cycle where it stands,
// the figure plays on, and the cycle is not playing (a pause does not restart it).
TEST_F(MovieClipTest, AStopChildStepHoldsTheChildWhereItStands) {
  auto figure = ready("ChildStop");
  auto walk = figure->getChild<MovieClip>("walk");
  figure->play();
  walk->play();
  frames(3);  // the figure enters frame 4
  ASSERT_EQ(figure->currentFrame(), 4);
  EXPECT_FALSE(walk->isPlaying());
  const int held = walk->currentFrame();
  frames(2);
  EXPECT_EQ(walk->currentFrame(), held);
  EXPECT_TRUE(figure->isPlaying());
  EXPECT_EQ(figure->currentFrame(), 6);

  walk->play();  // started again by its owner, it is stopped once more with the figure
  frames(2);
  EXPECT_EQ(figure->currentFrame(), 8);
  EXPECT_FALSE(figure->isPlaying());
  EXPECT_FALSE(walk->isPlaying());
}

TEST_F(MovieClipTest, PlacementHoldsAtTheStopFrameAndOnReplay) {
  auto pic = ready("Placed");
  EXPECT_EQ(pic->x, -375);
  EXPECT_EQ(pic->y, -560);
  pic->x = 0;
  frames(6);
  EXPECT_EQ(pic->currentFrame(), 7);
  EXPECT_EQ(pic->x, -375);
  pic->play();  // replay: wraps to 1, placement again, rests on 7
  frames(4);
  EXPECT_EQ(pic->currentFrame(), 1);
  EXPECT_EQ(pic->x, -375);
  frames(6);
  EXPECT_EQ(pic->currentFrame(), 7);
  EXPECT_FALSE(pic->isPlaying());

  auto scaled = ready("PlacedScaled");
  EXPECT_DOUBLE_EQ(scaled->scaleX, 1.2);
  EXPECT_DOUBLE_EQ(scaled->scaleY, 1.2);
}

// Pause and resume walk: stopping a clip leaves its children playing.
TEST_F(MovieClipTest, StoppingAParentLeavesChildrenPlaying) {
  auto starter = ready("ChildStart");
  auto w1 = starter->getChild<MovieClip>("w1");
  w1->play();
  starter->stop();
  frames(2);
  EXPECT_EQ(starter->currentFrame(), 1);
  EXPECT_EQ(w1->currentFrame(), 3);
}

TEST_F(MovieClipTest, RemovingASiblingDuringTheAdvanceSkipsNoOne) {
  auto a = ready("Plain");
  auto b = ready("Plain");
  auto c = ready("Plain");
  a->addFrameScript(2, [&] { stage().removeChild(b.get()); });
  frames(1);
  EXPECT_EQ(a->currentFrame(), 2);
  EXPECT_EQ(b->currentFrame(), 1) << "removed before its turn";
  EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(MovieClipTest, UnknownClassIsAnErrorNamingIt) {
  try {
    platform::Library::global().create("ClearMC_NOPE_1");
    FAIL();
  } catch (const platform::UnknownSymbolError& e) {
    EXPECT_EQ(e.className(), "ClearMC_NOPE_1");
  }
}

}  // namespace
