// Tiles, arrows and scrolling: eased scrolls from the arrows and from the stage's
// requests, which arrows show on which tile, the stages with rules of their own, and
// the start button.
#include "game_scene_fixture.h"
#include "pop/CameraPop.h"

using namespace gstest;

namespace {

constexpr int CINEMA = 12;     // two tiles, home 1, start button
constexpr int HALLOWEEN = 23;  // three tiles, home 2

class TilesTest : public GameSceneTest {
 protected:
  void play(int stageNo, std::function<void(ProbeStage&)> onStart = nullptr) { playProbe(stageNo, onStart, 2); }
  // The stage's own class, for the rules it states itself.
  STAGE_BASE& playOwn(int stageNo) {
    finishTutorial();
    openStage(stageNo);
    pro().setRetryFlg(1);
    enter(stageNo);
    frames(2);
    return *s().stage();
  }
  GameScene& s() { return scene(); }
  platform::MovieClip* arrow(const std::string& name) {
    return std::dynamic_pointer_cast<platform::MovieClip>(s().getChildByName(name)).get();
  }
  std::string arrowsShown() {
    std::string shown;
    for (const char* name : {"leftBtn", "rightBtn", "upBtn", "downBtn"})
      if (arrow(name)->visible) shown += std::string(shown.empty() ? "" : " ") + name;
    return shown;
  }
  int framesUntilRest(int limit = 40) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (!s().tiles().isScrolling()) return n;
    }
    return -1;
  }
};

void leftOff(ProbeStage& p) { p.leftBtnOffFlg = 1; }

}  // namespace

TEST_F(TilesTest, AnArrowScrollsOneTileInThirteenFrames) {
  play(TRASH, leftOff);
  ProbeStage& stage = probe();
  EXPECT_EQ(arrowsShown(), "rightBtn");
  frames(14);  // past the button's 100 ms guard
  tapObject(*arrow("rightBtn"));
  // The tap's handler runs 1 ms after the release; the scroll is set up in the next frame.
  EXPECT_TRUE(s().tiles().isScrolling());
  EXPECT_EQ(stage.tileNo(), 2) << "told the target at the start";
  EXPECT_TRUE(stage.isTileMoving());
  EXPECT_EQ(arrowsShown(), "");
  std::vector<double> xs{stage.x};
  while (s().tiles().isScrolling()) {
    frames(1);
    xs.push_back(stage.x);
  }
  EXPECT_EQ(stage.x, -640);
  EXPECT_FALSE(stage.isTileMoving());
  EXPECT_EQ(arrowsShown(), "leftBtn") << "the last tile has no right arrow";
  EXPECT_LE(xs.size(), 14u);
  EXPECT_GE(xs.size(), 12u);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_LT(xs[i], xs[i - 1]);

  s().btnFlg = GameScene::BTN_RIGHT;  // a right press on the last tile
  frames(2);
  EXPECT_FALSE(s().tiles().isScrolling());
  EXPECT_EQ(stage.tileNo(), 2);
}

TEST_F(TilesTest, AnArrowTakenAwayBeforeItsTapIsCarriedOutScrollsNothing) {
  play(TRASH, leftOff);
  ProbeStage& stage = probe();
  frames(14);  // past the button's 100 ms guard
  const platform::Rect b = arrow("rightBtn")->getBounds(nullptr);
  const double x = b.x + b.width / 2, y = b.y + b.height / 2;
  press(x, y);
  frames(1);
  release(x, y);
  stage.rightBtnOffFlg = 1;  // an ending began in the frame of the release
  frames(2);
  EXPECT_FALSE(s().tiles().isScrolling());
  EXPECT_EQ(stage.tileNo(), 1);
  EXPECT_FALSE(arrow("rightBtn")->visible);
}

TEST_F(TilesTest, AMoveRequestScrollsTwoFramesLater) {
  play(TRASH, leftOff);
  ProbeStage& stage = probe();
  stage.rightMoveFlg = 1;
  frames(1);
  EXPECT_EQ(stage.rightMoveFlg, 0);
  EXPECT_FALSE(s().tiles().isScrolling()) << "the request becomes the next frame's press";
  frames(1);
  EXPECT_TRUE(s().tiles().isScrolling());
  EXPECT_EQ(stage.x, 0);
  frames(1);
  EXPECT_DOUBLE_EQ(stage.x, -256) << "40 % of the way in the first frame";
  EXPECT_EQ(framesUntilRest(), 12);
}

// The request waits a frame as a press of its own: the player's press in that gap (the
// camera here, the menu in stage 17's test) opens its popup and the scroll runs as well.
TEST_F(TilesTest, AMoveRequestIsNotLostToAPressInTheGapBeforeItIsCarriedOut) {
  play(TRASH, leftOff);
  ProbeStage& stage = probe();
  stage.rightMoveFlg = 1;
  frames(1);
  s().btnFlg = GameScene::BTN_CAMERA;
  frames(1);
  EXPECT_TRUE(s().tiles().isScrolling());
  EXPECT_NE(s().firstChildOf<CameraPop>(), nullptr);
  framesUntilRest();
  EXPECT_EQ(stage.x, -640);
}

// A scroll that lands under a popup sets the arrows as for the step the stage resumes
// to: those of the tile in play, none during an ending.
TEST_F(TilesTest, AScrollLandingUnderAPopupSetsTheArrowsForTheStepBehindThePause) {
  play(HALLOWEEN);
  ProbeStage& stage = probe();
  s().btnFlg = GameScene::BTN_RIGHT;
  frames(1);
  stage.mcAllStop();
  framesUntilRest();
  EXPECT_EQ(arrowsShown(), "leftBtn") << "paused in play";
  stage.mcMove();
  stage._step = STAGE_BASE::STEP_CLEAR;
  s().btnFlg = GameScene::BTN_LEFT;
  frames(1);
  stage.mcAllStop();
  framesUntilRest();
  EXPECT_EQ(arrowsShown(), "") << "paused in an ending";
}

TEST_F(TilesTest, OfSeveralMoveRequestsTheLastInOrderWins) {
  play(HALLOWEEN);
  ProbeStage& stage = probe();
  ASSERT_EQ(stage.tileNo(), 2);
  stage.rightMoveFlg = 1;
  stage.leftMoveFlg = 1;
  frames(2);
  EXPECT_EQ(stage.tileNo(), 1);
  framesUntilRest();
  EXPECT_EQ(stage.x, 0);
}

TEST_F(TilesTest, ASecondScrollStartsFromTheFirstOnesTarget) {
  play(HALLOWEEN);
  ProbeStage& stage = probe();
  s().btnFlg = GameScene::BTN_RIGHT;
  frames(3);
  ASSERT_TRUE(s().tiles().isScrolling());
  ASSERT_GT(stage.x, -1280);
  s().btnFlg = GameScene::BTN_LEFT;
  frames(2);
  EXPECT_DOUBLE_EQ(stage.x, -1280 + 0.4 * 640) << "it jumped to tile 3 and scrolls back from there";
  framesUntilRest();
  EXPECT_EQ(stage.x, -640);
  EXPECT_EQ(stage.tileNo(), 2);
}

TEST_F(TilesTest, ArrowsAfterAScrollFollowTheTileOnlyInPlay) {
  play(HALLOWEEN);
  ProbeStage& stage = probe();
  EXPECT_EQ(arrowsShown(), "leftBtn rightBtn");
  stage.onLoop = [](ProbeStage& p) { p._step = STAGE_BASE::STEP_CLEAR; };
  s().btnFlg = GameScene::BTN_RIGHT;
  frames(1);
  framesUntilRest();
  EXPECT_EQ(arrowsShown(), "") << "outside play the arrows stay hidden";
}

TEST_F(TilesTest, ArrowRequestsApplyInOrderAndOnWinsOverOff) {
  play(HALLOWEEN);
  ProbeStage& stage = probe();
  stage.rightBtnOffFlg = 1;
  stage.leftBtnOffFlg = 1;
  stage.leftBtnOnFlg = 1;
  frames(1);
  EXPECT_EQ(arrowsShown(), "leftBtn");
  EXPECT_EQ(stage.rightBtnOffFlg + stage.leftBtnOffFlg + stage.leftBtnOnFlg, 0);
}

TEST_F(TilesTest, AOneTileStageNeverScrolls) {
  play(OUDAN);
  for (int press : {GameScene::BTN_RIGHT, GameScene::BTN_LEFT, GameScene::BTN_DOWN, GameScene::BTN_UP}) {
    s().btnFlg = press;
    frames(2);
    EXPECT_FALSE(s().tiles().isScrolling()) << press;
  }
  EXPECT_EQ(probe().x, 0);
  EXPECT_EQ(probe().y, 0);
  EXPECT_EQ(arrowsShown(), "");
}

TEST_F(TilesTest, StagesWithArrowRulesOfTheirOwn) {
  // KENKA: no right arrow after a scroll back to tile 1.
  playOwn(KENKA);
  s().btnFlg = GameScene::BTN_RIGHT;
  frames(1);
  framesUntilRest();
  s().btnFlg = GameScene::BTN_LEFT;
  frames(1);
  framesUntilRest();
  EXPECT_EQ(arrowsShown(), "");

  // GHOST: vertical, 1420 px a tile, and its arrows never show.
  STAGE_BASE& ghost = playOwn(GHOST);
  EXPECT_EQ(ghost.y, -1420);
  EXPECT_EQ(arrowsShown(), "");
  ghost.upMoveFlg = 1;
  frames(2);
  EXPECT_EQ(framesUntilRest(), 15);
  EXPECT_EQ(ghost.y, 0);
  EXPECT_EQ(arrowsShown(), "");

  // ONI: no left arrow on its home tile 2, whatever the stage asks.
  STAGE_BASE& oni = playOwn(ONI);
  EXPECT_EQ(oni.x, -640);
  EXPECT_EQ(arrowsShown(), "rightBtn");
  oni.leftBtnOnFlg = 1;
  frames(1);
  EXPECT_EQ(arrowsShown(), "rightBtn");
}

TEST_F(TilesTest, TheStartButtonComesBackOnTheHomeTile) {
  play(CINEMA, leftOff);
  ProbeStage& stage = probe();
  platform::MovieClip* start = s().startButton();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->parent(), &stage) << "it scrolls with the stage";
  EXPECT_EQ(stage.startButton(), start);
  EXPECT_TRUE(start->visible);
  frames(14);
  soundsSince();
  tapObject(*start);
  EXPECT_EQ(stage.startPresses, 1);
  EXPECT_TRUE(start->visible) << "the stage did not take the press";
  EXPECT_TRUE(soundsSince().empty()) << "the start button has no press sound of its own";

  stage.takesStart = true;
  frames(4);
  tapObject(*start);
  EXPECT_EQ(stage.startPresses, 2);
  EXPECT_FALSE(start->visible);
  EXPECT_EQ(arrowsShown(), "");
  auto played = soundsSince();
  EXPECT_NE(std::find(played.begin(), played.end(), "SE_START_BTN"), played.end());

  s().btnFlg = GameScene::BTN_RIGHT;
  frames(1);
  framesUntilRest();
  EXPECT_FALSE(start->visible);
  s().btnFlg = GameScene::BTN_LEFT;
  frames(1);
  framesUntilRest();
  EXPECT_TRUE(start->visible) << "shown again on the home tile";
}

TEST_F(TilesTest, SanpaisStartButtonStandsOnTileTwo) {
  play(SANPAI);
  platform::MovieClip* start = s().startButton();
  EXPECT_EQ(start->x, 960);
  EXPECT_EQ(start->y, 838);
  EXPECT_EQ(probe().x, -640);
}
