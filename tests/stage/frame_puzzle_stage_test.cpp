// The puzzle-stage frame on a small stage of its own, stepped by hand inside the
// running application (real click manager, progress and sound): the tap latch, the
// step guard in both styles, waits of N seconds, the ending with its fade and result
// step, the cue table and the drop table.
#include "stage/PuzzleStage.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "mc/TileScroller.h"

namespace {

const char* const kArt = R"({"symbols": [
  {"class": "STAGE_FRAMEPROBE", "children": [
     {"symbol": "FrameProbeWalker", "name": "walker", "x": 320, "y": 800},
     {"symbol": "FrameProbeDoor", "name": "door", "x": 320, "y": 900},
     {"name": "field", "x": 0, "y": 0, "box": {"w": 640, "h": 100, "color": "#cccccc"}},
     {"name": "cAtari", "x": 300, "y": 200, "box": {"w": 100, "h": 100, "color": "#00ff0000"}},
     {"name": "aAtari", "x": 100, "y": 200, "box": {"w": 100, "h": 100, "color": "#00ff0000"}},
     {"name": "bAtari", "x": 300, "y": 200, "box": {"w": 100, "h": 100, "color": "#00ff0000"}},
     {"name": "fadeMC", "x": 0, "y": 0, "box": {"w": 640, "h": 1120, "color": "#000000"}}
  ]},
  {"class": "FrameProbeWalker", "frames": 10, "box": {"x": -20, "y": -20, "w": 40, "h": 40, "color": "#ffcc00"}},
  {"class": "FrameProbeDoor", "frames": 6, "labels": {"open": 3, "shut": 5}}
]})";

class FrameProbe : public PuzzleStage {
 public:
  explicit FrameProbe(Style style = Style::early()) : PuzzleStage("FRAMEPROBE", style) {}

  void _start() override {
    PuzzleStage::_start();
    walker = clip("walker");
    door = clip("door");
    a = clip("aAtari");
    b = clip("bAtari");
    c = clip("cAtari");
    fadeMC = clip("fadeMC");
    animate({walker, door});
    picturesTapsOff(this);
    tapArea(a, 1);
    tapArea(b, 2);
    fadeMC->visible = false;
    _step = STEP_OP;
  }

  using PuzzleStage::beginEnding;
  using PuzzleStage::btnFlg;
  using PuzzleStage::earnSticker;
  using PuzzleStage::hide;
  using PuzzleStage::isAtOrRested;
  using PuzzleStage::isLive;
  using PuzzleStage::onDrop;
  using PuzzleStage::setSoundCues;
  using PuzzleStage::setWatches;
  using PuzzleStage::startFade;
  using PuzzleStage::tileShown;
  using PuzzleStage::waitSeconds;

  std::vector<int> taps;
  std::vector<std::pair<int, int>> viewLeft;  // (from, to) of each report
  int games = 0;
  int own = 0;
  Clip walker, door, a, b, c, fadeMC;
  std::string keepsRightIn;  // the end tag whose ending keeps the right arrow

 protected:
  bool keepsArrowInEnding(Arrow arrow, const StageEnding& ending) const override {
    return arrow == Arrow::Right && ending.endTag == keepsRightIn;
  }
  void onTap(int button) override { taps.push_back(button); }
  void onGame() override { ++games; }
  void onViewLeftTile(int from, int to) override { viewLeft.emplace_back(from, to); }
  void onOwnStep(int) override { ++own; }
};

class FrameTest : public gstest::GameSceneTest {
 protected:
  void loadTestArt() override { platform::Library::global().loadText(kArt, "frame_probe.json"); }

  void make(PuzzleStage::Style style = PuzzleStage::Style::early()) {
    if (!stage) {
      finishTutorial();  // the title would lead into stage 1 otherwise
      pro().setStageSelectNo(2);  // stickers are reported for stage 2's table
      frames(2);
    }
    stage = std::make_shared<FrameProbe>(style);
    runtime->stage().addChild(stage);  // above every scene, so taps reach it
    stage->_start();
  }
  void TearDown() override {
    if (stage) stage->_remove();
    stage.reset();
    gstest::GameSceneTest::TearDown();
  }
  // One frame of the runtime with the stage's frame logic in it, as the scene runs it.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      stage->play_loop();
    }
  }
  // Press and release between two frames; the handler lands before the next frame.
  void tapBetween(const platform::DisplayObject& area) {
    platform::Rect r = area.getBounds(nullptr);
    press(r.x + r.width / 2, r.y + r.height / 2);
    release(r.x + r.width / 2, r.y + r.height / 2);
  }
  std::shared_ptr<ItemMC> item(int n, double x, double y) {
    auto i = std::make_shared<ItemMC>();
    i->itemTag = "ITEM_BMP_FRAMEPROBE_" + std::to_string(n);
    i->x = x;
    i->y = y;
    return i;
  }
  int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  std::shared_ptr<FrameProbe> stage;
};

}  // namespace

TEST_F(FrameTest, ATapIsActedOnOnceInTheNextFrame) {
  make();
  step();
  ASSERT_EQ(stage->_step, STAGE_BASE::STEP_GAME) << "no opening: play at once";
  tapBetween(*stage->a);
  step();  // the handler comes 1 ms after the release
  step(3);
  EXPECT_EQ(stage->taps, std::vector<int>{1});
  EXPECT_EQ(stage->btnFlg, 0) << "the latch is cleared when taken";
}

TEST_F(FrameTest, OfTwoTapsBetweenTwoFramesOnlyTheLaterActs) {
  make();
  step();
  platform::Rect a = stage->a->getBounds(nullptr), b = stage->b->getBounds(nullptr);
  // Both handlers land before the stage's next frame.
  press(a.x + 10, a.y + 10);
  frames(1);
  release(a.x + 10, a.y + 10);
  frames(1);
  press(b.x + 10, b.y + 10);
  release(b.x + 10, b.y + 10);
  frames(2);
  EXPECT_EQ(stage->btnFlg, 2);
  step(3);
  EXPECT_EQ(stage->taps, std::vector<int>{2});
}

TEST_F(FrameTest, PicturesAreDeafAndAreasLive) {
  make();
  EXPECT_FALSE(stage->walker->mouseEnabled);
  EXPECT_FALSE(stage->fadeMC->mouseEnabled);
  EXPECT_TRUE(stage->a->mouseEnabled);
  EXPECT_TRUE(stage->c->mouseEnabled) << "an area without a handler still swallows taps";
}

TEST_F(FrameTest, OutsidePlayTheGuardSwitchesAreasOffEveryFrame) {
  make();
  step();
  stage->beginEnding({"BAD1", {1}, 5});
  step();
  EXPECT_FALSE(stage->isLive(stage->a));
  stage->a->mouseEnabled = true;  // switched on again by hand: off again next frame
  step();
  EXPECT_FALSE(stage->a->mouseEnabled);
  EXPECT_TRUE(stage->a->visible) << "style early switches off, it does not hide";
  tapBetween(*stage->a);
  step(3);
  EXPECT_TRUE(stage->taps.empty());
}

// The scene carries the requests out in its next frame; the stage asks, the ending's
// own opt-out decides which arrows stay.
TEST_F(FrameTest, AnEndingTakesEveryArrowAwayButThoseItKeeps) {
  make();
  step();
  stage->keepsRightIn = "BAD2";
  for (const char* tag : {"BAD1", "BAD2"}) {
    stage->rightBtnOffFlg = stage->leftBtnOffFlg = stage->downBtnOffFlg = stage->upBtnOffFlg = 0;
    stage->beginEnding({tag, {1}, 5});
    const bool keepsRight = std::string(tag) == "BAD2";
    EXPECT_EQ(stage->rightBtnOffFlg, keepsRight ? 0 : 1) << tag;
    EXPECT_EQ(stage->leftBtnOffFlg, 1) << tag;
    EXPECT_EQ(stage->downBtnOffFlg, 1) << tag;
    EXPECT_EQ(stage->upBtnOffFlg, 1) << tag;
  }
}

TEST_F(FrameTest, WhilePausedTheGuardDoesNotRun) {
  make();
  step();
  stage->mcAllStop();
  step(3);
  EXPECT_TRUE(stage->a->mouseEnabled);
  stage->mcMove();
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_GAME);
}

TEST_F(FrameTest, StyleBTakesTapsOnlyInPlayAndHidesAreas) {
  make(PuzzleStage::Style::B());
  stage->btnFlg = 1;
  step();  // STEP_OP: the tap is dropped
  EXPECT_TRUE(stage->taps.empty());
  EXPECT_EQ(stage->btnFlg, 0);
  stage->btnFlg = 2;
  step();  // STEP_GAME
  EXPECT_EQ(stage->taps, std::vector<int>{2});
  stage->_step = 100;
  stage->btnFlg = 1;
  step();
  EXPECT_EQ(stage->taps, std::vector<int>{2}) << "a stage's own step takes no taps";
  EXPECT_EQ(stage->own, 1);
  EXPECT_FALSE(stage->a->visible);
}

TEST_F(FrameTest, AWaitOfNSecondsIsNTimesTheFrameRate) {
  make();
  for (int seconds : {1, 2, 3}) {
    int n = 0;
    while (!stage->waitSeconds(seconds)) ++n;
    EXPECT_EQ(n + 1, seconds * main->fps) << seconds;
    EXPECT_EQ(stage->dlyFrame, 0);
    EXPECT_EQ(stage->dlyTime, 0);
  }
}

// An ending begun by a tap counts the tap's frame as its first; the result step runs
// N x 24 frames later, plus the frames spent paused.
TEST_F(FrameTest, TheEndingReportsAfterItsWaitAndThePause) {
  struct Case {
    int seconds;
    int paused;
  };
  for (Case k : {Case{2, 0}, Case{1, 30}}) {
    SCOPED_TRACE(k.seconds);
    make();
    step();
    stage->earnSticker(2);
    stage->beginEnding({"BAD3", {1}, k.seconds});
    EXPECT_EQ(stage->_step, STAGE_BASE::STEP_BAD);
    EXPECT_EQ(stage->badFlg, 3);
    int n = 0;
    for (; n < 400 && stage->endTag.empty(); ++n) {
      if (n == 5 && k.paused) {
        stage->mcAllStop();
        step(k.paused);
        stage->mcMove();
        n += k.paused;
      }
      step();
    }
    EXPECT_EQ(n, k.seconds * 24 + 1 + k.paused) << "the first frame of the wait counts as the tap's";
    EXPECT_EQ(stage->endTag, "BAD3");
    EXPECT_EQ(stage->_step, STAGE_BASE::STEP_END);
    EXPECT_EQ(pro().RESULT_STICKER_ARR.size(), 2u) << "the side sticker and the ending's own";
    stage->_remove();
    pro().RESULT_STICKER_ARR.clear();
    pro().RESULT_NEW_STICKER_ARR.clear();
  }
}

TEST_F(FrameTest, TimedActionsRunOnceAtTheirSecond) {
  make();
  step();
  int fired = 0, gated = 0;
  bool allow = false;
  StageEnding e{"CLEAR1", {}, 3};
  e.at = {{1, [&] { ++fired; }}, {2, [&] { ++gated; }, [&] { return allow; }}};
  stage->beginEnding(e);
  step(24);
  EXPECT_EQ(fired, 1);
  step(30);
  EXPECT_EQ(gated, 0);
  allow = true;
  step(2);
  EXPECT_EQ(gated, 1) << "a gated action runs on the first frame its gate opens";
  EXPECT_EQ(fired, 1);
}

TEST_F(FrameTest, TheCountWaitsForItsCondition) {
  make();
  step();
  bool counting = false;
  StageEnding e{"BAD1", {}, 1};
  e.countWhen = [&] { return counting; };
  stage->beginEnding(e);
  step(40);
  EXPECT_EQ(stage->dlyFrame, 0);
  counting = true;
  step(24);
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_BAD_RESULT);
}

TEST_F(FrameTest, TheFadeGoesBlackHoldsSwapsAndClears) {
  make();
  step();
  int swapped = -1, cleared = -1;
  int frame = 0;
  StageEnding e{"CLEAR2", {3}, 0};
  e.fade = StageFade{stage->fadeMC, 0.25, 0.5, 1, 1, [&] { swapped = frame; }, [&] { cleared = frame; }};
  stage->beginEnding(e);
  EXPECT_TRUE(stage->fadeMC->visible);
  EXPECT_EQ(stage->fadeMC->alpha, 0);
  std::vector<double> alphas;
  for (frame = 1; frame <= 80 && stage->endTag.empty(); ++frame) {
    step();
    if (frame <= 4) alphas.push_back(stage->fadeMC->alpha);
  }
  // Frame 1 ends the wait of 0 s; 2 to 5 bring the black in; the hold is 24 frames.
  EXPECT_EQ(alphas, (std::vector<double>{0, 0.25, 0.5, 0.75}));
  EXPECT_EQ(swapped, 5 + 23);
  EXPECT_EQ(cleared, swapped + 2);
  EXPECT_EQ(frame - 1, cleared + 24) << "the after-scene's wait counts from the frame the black has gone";
  EXPECT_EQ(stage->endTag, "CLEAR2");
}

TEST_F(FrameTest, AFadeDuringPlayLeadsBackToPlay) {
  make();
  step();
  int swaps = 0;
  stage->startFade(StageFade{stage->fadeMC, 0.5, 0.5, 0, 0, [&] { ++swaps; }});
  step(6);
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_GAME);
  EXPECT_EQ(stage->fadeMC->alpha, 0);
}

TEST_F(FrameTest, TheCueTableSoundsOncePerPassAndHonoursItsGates) {
  make();
  bool allowed = false;
  stage->setSoundCues({
      {"walker", 3, "SE_PAKA"},
      {"walker", 5, "SE_BYON", CueIf::Shown},
      {"walker", 7, "SE_HIKIDO", CueIf::Always, [&] { return allowed; }},
      {"door", "open", "SE_CLAP"},
      {"door", CueAt::latestLabel("shut"), "SE_RUN"},
  });
  soundsSince();
  int onOpen = 0, onShut = 0;
  for (int i = 0; i < 20; ++i) {  // the walker passes frames 3 and 5 twice
    step();
    onOpen += stage->door->currentFrame() == 3;
    onShut += stage->door->currentFrame() >= 5;
  }
  auto heard = soundsSince();
  EXPECT_EQ(count(heard, "SE_PAKA"), 2);
  EXPECT_EQ(count(heard, "SE_BYON"), 2);
  EXPECT_EQ(count(heard, "SE_HIKIDO"), 0);
  EXPECT_EQ(count(heard, "SE_CLAP"), onOpen) << "the label on the frame itself";
  EXPECT_EQ(count(heard, "SE_RUN"), onShut) << "the latest label spans frames 5 and 6";

  stage->walker->visible = false;
  allowed = true;
  step(10);
  heard = soundsSince();
  EXPECT_EQ(count(heard, "SE_BYON"), 0) << "gated on shown";
  EXPECT_EQ(count(heard, "SE_HIKIDO"), 1);

  stage->walker->gotoAndStop(3);
  step(3);
  EXPECT_EQ(count(soundsSince(), "SE_PAKA"), 3) << "a clip resting on a cue frame sounds every frame";
}

// Cues before the guard sound on a pause's first frame (a clip that entered its cue
// frame as the popup opened) and then not again, however long the popup holds the clip.
TEST_F(FrameTest, WhilePausedACueSoundsOnlyOnThePausesFirstFrame) {
  for (auto cues : {PuzzleStage::Style::Cues::AfterGuard, PuzzleStage::Style::Cues::BeforeGuard}) {
    const bool before = cues == PuzzleStage::Style::Cues::BeforeGuard;
    make(PuzzleStage::Style::early().with(cues));
    int watched = 0;
    stage->setSoundCues({{"walker", 3, "SE_PAKA"}});
    stage->setWatches({{"walker", 3, [&] { ++watched; }}});
    step();
    stage->walker->gotoAndPlay(2);
    frames(1);  // the walker enters its cue frame in the frame a popup opens
    ASSERT_EQ(stage->walker->currentFrame(), 3);
    soundsSince();
    stage->mcAllStop();
    stage->play_loop();
    step(12);
    EXPECT_EQ(count(soundsSince(), "SE_PAKA"), before ? 1 : 0) << "13 frames paused on the cue frame";
    EXPECT_EQ(watched, before ? 1 : 0);
    stage->mcMove();
    soundsSince();  // the resume plays on what the pause held
    stage->walker->gotoAndStop(3);
    step(2);
    EXPECT_EQ(count(soundsSince(), "SE_PAKA"), 2) << "a clip resting on its cue frame, not paused, sounds every frame";
    stage->_remove();
  }
}

// A tap latched in the gap in which a popup paused the stage, and a tap whose handler
// comes while it is paused, are dropped: the resume would put back the step they left.
// Games whose taps write no step (PausedTaps::Keep) take them as in any step.
TEST_F(FrameTest, APausedStageTakesNoTaps) {
  for (auto paused : {PuzzleStage::Style::PausedTaps::Drop, PuzzleStage::Style::PausedTaps::Keep}) {
    const bool keep = paused == PuzzleStage::Style::PausedTaps::Keep;
    make(PuzzleStage::Style::A().with(paused));
    step();
    tapBetween(*stage->a);
    frames(2);
    ASSERT_EQ(stage->btnFlg, 1) << "latched before the pause";
    stage->mcAllStop();
    stage->play_loop();  // the frame in which the popup opened
    tapBetween(*stage->b);
    frames(2);
    EXPECT_EQ(stage->btnFlg, keep ? 2 : 0) << "a handler under the popup";
    step();
    stage->mcMove();
    step(2);
    EXPECT_EQ(stage->taps, keep ? (std::vector<int>{1, 2}) : std::vector<int>{});
    EXPECT_EQ(stage->_step, STAGE_BASE::STEP_GAME);
    tapBetween(*stage->a);
    step(3);
    ASSERT_FALSE(stage->taps.empty());
    EXPECT_EQ(stage->taps.back(), 1) << "tapped again after the resume";
    stage->_remove();
  }
}

// What the stage writes as its step while paused (a watch, a kept tap) is what the
// resume gives back; until then nothing of that step runs under the popup.
TEST_F(FrameTest, AStepWrittenWhilePausedWaitsForTheResume) {
  make(PuzzleStage::Style::A());
  step();
  bool begun = false;
  stage->setWatches({{"walker", 3, [&] {
                        if (!begun) stage->beginEnding({"BAD1", {1}, 1});
                        begun = true;
                      }}});
  stage->walker->gotoAndPlay(2);
  frames(1);  // the walker enters frame 3 in the frame the popup opens
  stage->mcAllStop();
  stage->play_loop();
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_STOP);
  step(30);
  EXPECT_EQ(stage->dlyFrame, 0) << "the ending's wait does not count under the popup";
  EXPECT_TRUE(stage->endTag.empty());
  stage->mcMove();
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_BAD) << "the resume keeps the ending begun";
  step(24);
  EXPECT_EQ(stage->_step, STAGE_BASE::STEP_BAD_RESULT);
}

TEST_F(FrameTest, WatchesRunTheirActions) {
  make();
  int seen = 0;
  stage->setWatches({{"walker", CueAt::last(), [&] { ++seen; }}});
  step(20);
  EXPECT_EQ(seen, 2);
}

// A watch on frame 5 of the looping walker (10 frames) whose stage looks only at the
// frames listed, as when a popup carries the clip over the frame: each form answers
// "at, or once past" in its way.
TEST_F(FrameTest, AWatchedFrameIsSeenAtOrOncePastIt) {
  make();
  struct Look {
    int frame;
    bool atOrPast, pass;
  };
  const Look looks[] = {
      {3, false, false}, {7, true, true},  // carried over 5: seen once past it
      {8, true, false},  {10, true, false}, {2, false, false},  // looped round
      {5, true, true},   {6, true, false},  // on the frame itself
  };
  FramePass pass;
  for (const Look& l : looks) {
    stage->walker->gotoAndStop(l.frame);
    EXPECT_EQ(atOrPast(stage->walker, 5), l.atOrPast) << "frame " << l.frame;
    EXPECT_EQ(pass.reached(*stage->walker, 5), l.pass) << "frame " << l.frame;
  }
  EXPECT_FALSE(atOrPast(PuzzleStage::Clip{}, 1));  // a missing clip never gets there

  // A clip whose run ends at rest on frame 1 has gone past once it rests there.
  stage->door->gotoAndStop(1);
  EXPECT_TRUE(FrameProbe::isAtOrRested(stage->door, 4));
  stage->door->gotoAndPlay(2);
  EXPECT_FALSE(FrameProbe::isAtOrRested(stage->door, 4));
  stage->door->gotoAndStop(5);
  EXPECT_TRUE(FrameProbe::isAtOrRested(stage->door, 4));
}

TEST_F(FrameTest, DropsOnlyInPlayFirstAreaDecidesHiddenAreasStillTake) {
  make();
  std::vector<std::string> used;
  stage->onDrop(1, stage->b, [&] { used.push_back("b"); }, [] { return true; });
  stage->onDrop(1, stage->c, [&] { used.push_back("c"); });
  stage->onDrop(2, stage->c, [&] { used.push_back("c2"); }, [] { return false; });
  auto onB = item(1, 350, 250);
  EXPECT_FALSE(stage->hitCheck(*onB)) << "STEP_OP refuses";
  step();
  stage->b->visible = false;
  EXPECT_TRUE(stage->hitCheck(*onB));
  EXPECT_EQ(used, std::vector<std::string>{"b"});
  EXPECT_FALSE(stage->hitCheck(*item(1, 10, 10))) << "outside every area";
  EXPECT_FALSE(stage->hitCheck(*item(2, 350, 250))) << "its condition does not hold";
  auto foreign = item(1, 350, 250);
  foreign->itemTag = "ITEM_BMP_OUDAN_1";
  EXPECT_FALSE(stage->hitCheck(*foreign));
  stage->mcAllStop();
  EXPECT_FALSE(stage->hitCheck(*onB)) << "paused";
  stage->mcMove();
  stage->beginEnding({"CLEAR1", {}, 9});
  EXPECT_FALSE(stage->hitCheck(*onB)) << "during an ending";
  EXPECT_EQ(used.size(), 1u);
}

TEST_F(FrameTest, TheTileShownComesFromThePosition) {
  make();
  struct Case {
    double x, y;
    bool vertical;
    int tile;
  };
  for (Case k : {Case{0, 0, false, 1}, Case{-640, 0, false, 2}, Case{-1280, 0, false, 3}, Case{-600, 0, false, 0},
                 Case{0, -1420, true, 2}, Case{0, -2840, true, 3}, Case{0, -100, true, 0}}) {
    stage->x = k.x;
    stage->y = k.y;
    EXPECT_EQ(stage->tileShown(k.vertical), k.tile) << k.x << "," << k.y;
  }
}

// The scene's scroller names the tile as the scroll sets off and moves the view from
// the next frame; the report comes once, on the first frame the view has moved, or on
// the first look after a pause that carried the whole scroll, on either axis, also when
// the next scroll has already set off by then.
TEST_F(FrameTest, EachScrollReportsTheTileTheViewLeftOnce) {
  using Pair = std::pair<int, int>;
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    if (stage) {
      stage->_remove();
      runtime->stage().removeChild(stage.get());
    }
    make();
    TileScroller scroller;
    scroller.setup(*stage, {3, 2, !vertical, vertical}, {}, [](int) {});
    scroller.placeAtHome();
    auto frame = [&] {
      frames(1);
      scroller.tileMove();
      stage->play_loop();
    };
    frame();  // the opening hands over to play
    frame();
    ASSERT_TRUE(scroller.press(vertical ? TileScroller::PRESS_DOWN : TileScroller::PRESS_RIGHT));
    stage->play_loop();
    EXPECT_TRUE(stage->viewLeft.empty()) << "set off, not yet moved";
    frame();
    EXPECT_EQ(stage->viewLeft, (std::vector<Pair>{{2, 3}})) << "the first frame it moved";
    for (int n = 0; n < 40; ++n) frame();
    ASSERT_FALSE(scroller.isScrolling());
    EXPECT_EQ(stage->viewLeft.size(), 1u) << "once for the whole scroll";

    stage->mcAllStop();
    ASSERT_TRUE(scroller.press(vertical ? TileScroller::PRESS_UP : TileScroller::PRESS_LEFT));
    for (int n = 0; n < 40; ++n) frame();
    ASSERT_FALSE(scroller.isScrolling());
    EXPECT_EQ(stage->viewLeft.size(), 1u) << "nothing while paused";
    stage->mcMove();
    frame();
    frame();
    EXPECT_EQ(stage->viewLeft, (std::vector<Pair>{{2, 3}, {3, 2}})) << "the first look after the pause";

    // Again under a pause, and the player scrolls back in the gap the popup closed in:
    // the scroller names the tile the view last rested on before the stage looks again.
    stage->mcAllStop();
    ASSERT_TRUE(scroller.press(vertical ? TileScroller::PRESS_DOWN : TileScroller::PRESS_RIGHT));
    for (int n = 0; n < 40; ++n) frame();
    stage->mcMove();
    ASSERT_TRUE(scroller.press(vertical ? TileScroller::PRESS_UP : TileScroller::PRESS_LEFT));
    stage->play_loop();
    frame();
    EXPECT_EQ(stage->viewLeft, (std::vector<Pair>{{2, 3}, {3, 2}, {2, 3}, {3, 2}})) << "both scrolls";
  }
}

TEST_F(FrameTest, AfterTheTearDownNoHandlerRuns) {
  make();
  step();
  stage->_remove();
  tapBetween(*stage->a);
  frames(3);
  EXPECT_EQ(stage->btnFlg, 0);
}
