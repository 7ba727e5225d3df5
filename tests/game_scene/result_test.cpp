// Handing an ending over: the progress hears the end tag in every frame from the one
// in which the scene finds it, and the result popup opens on the 25th such frame; and
// where the result's Next leads.
#include "game_scene_fixture.h"

#include <algorithm>
#include <ostream>

#include "SelectScene.h"
#include "pop/InGameMenuPop.h"
#include "pop/ResultPop.h"

using namespace gstest;

namespace {

class ResultTest : public GameSceneTest {
 protected:
  void play(StageRegistry::Factory factory = nullptr) {
    finishTutorial();
    openStage(TRASH);
    playAs(TRASH, std::move(factory));
    pro().setRetryFlg(1);
    enter(TRASH);
    frames(2);
  }
};

}  // namespace

TEST_F(ResultTest, TheResultPopupOpensOnTheTwentyFifthFrameWithTheEndTag) {
  play();
  ProbeStage& stage = probe();
  stage.onLoop = [](ProbeStage& p) {
    if (p.loops == 5) {
      p.setStickerStatGameScenePublic(1);
      p.gotoResult("CLEAR1");
      p._step = STAGE_BASE::STEP_END;
    }
  };
  while (stage.loops < 5) frames(1);
  EXPECT_EQ(scene().resultDly, 0) << "written in the stage's frame logic: found in the next frame";
  EXPECT_EQ(pro().getStageState(TRASH), Tables::STEP_TAIKI);
  frames(1);
  EXPECT_EQ(scene().resultDly, 1);
  EXPECT_EQ(pro().getStageState(TRASH), Tables::STEP_CLEAR_TAIKI) << "the progress records the clear at once";
  EXPECT_EQ(pro().getStickerStat(26), Tables::STICKER_STEP_KAIHO);
  EXPECT_TRUE(hooks.check("end", {"CLEAR1"})->holds);
  frames(23);
  EXPECT_EQ(scene().resultDly, 24);
  EXPECT_EQ(scene().popups().resultPop(), nullptr);
  frames(1);
  ResultPop* result = scene().popups().resultPop();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->resultStartFlg, 1);
  EXPECT_EQ(result->isClear, 1);
  EXPECT_EQ(result->_tagNo, 1);
  EXPECT_EQ(result->resultStickerArr, std::vector<int>{26});
  frames(10);
  EXPECT_EQ(scene().resultDly, 35) << "the progress goes on hearing the tag";
  EXPECT_EQ(scene().popups().resultPop(), result) << "one result popup a visit";
  EXPECT_EQ(probe().loops, 5 + 35) << "the stage keeps running under the result";
}

// The menu opened while the end tag stands: the ending is recorded at once, and the
// result popup waits for the menu to close, so it never opens over it.
TEST_F(ResultTest, TheResultPopupWaitsForTheMenuThatPausedTheStage) {
  play();
  ProbeStage& stage = probe();
  stage.gotoResult("CLEAR1");
  frames(10);
  scene().btnFlg = GameScene::BTN_MENU;
  frames(1);
  ASSERT_TRUE(stage.isPaused());
  EXPECT_EQ(pro().getStageState(TRASH), Tables::STEP_CLEAR_TAIKI) << "recorded whatever the player does next";
  frames(40);
  EXPECT_EQ(scene().popups().resultPop(), nullptr) << "not over the menu";
  EXPECT_EQ(scene().resultDly, 10);
  scene().firstChildOf<BaseMenuPop>()->btnFlg = InGameMenuPop::BTN_CLOSE;
  for (int n = 0; n < 30 && stage.isPaused(); ++n) frames(1);
  ASSERT_FALSE(stage.isPaused());
  for (int n = 0; n < 30 && !scene().popups().resultPop(); ++n) frames(1);
  ASSERT_NE(scene().popups().resultPop(), nullptr);
  EXPECT_EQ(scene().resultDly, 25) << "the 25th frame with the tag and no pause";
}

TEST_F(ResultTest, AnEndTagWrittenAtADropIsFoundInThatFrame) {
  play([] {
    auto p = std::make_shared<ProbeStage>();
    p->onDrop = [](ProbeStage& s, ItemMC&) {
      s.gotoResult("BAD2");
      s._step = STAGE_BASE::STEP_BAD;
      return true;
    };
    return p;
  });
  probe().grant(1, true);
  frames(20);
  platform::Point from = scene().itemBox().slot(1)->localToGlobal({0, 0});
  press(from.x, from.y);
  frames(2);
  move(300, 500);
  frames(2);
  release(300, 500);
  for (int n = 0; n < 5 && probe().drops.empty(); ++n) frames(1);
  ASSERT_EQ(probe().drops.size(), 1u);
  EXPECT_EQ(scene().resultDly, 1);
  EXPECT_EQ(scene().itemBox().isItemBoxUp, 0) << "the bad ending lowers the box";
}

TEST_F(ResultTest, TheHeaderSlidesOutOnceAndTheCameraStaysHidden) {
  play();
  ProbeStage& stage = probe();
  stage._step = STAGE_BASE::STEP_CLEAR_RESULT;
  frames(1);
  EXPECT_FALSE(scene().cameraButton()->visible);
  stage._step = STAGE_BASE::STEP_END;
  frames(1);
  EXPECT_EQ(scene().header().clip()->currentFrame(), 25);
  EXPECT_TRUE(scene().headerDownFlg);
  frames(20);
  EXPECT_EQ(scene().header().clip()->currentFrame(), 36);
  stage._step = STAGE_BASE::STEP_GAME;
  frames(1);
  stage._step = STAGE_BASE::STEP_END;
  frames(2);
  EXPECT_EQ(scene().header().clip()->currentFrame(), 36) << "no second slide";
  EXPECT_FALSE(scene().cameraButton()->visible);
}

// ---- Next ----

namespace {

struct NextCase {
  const char* name;
  const char* what;
  int played;
  int prize;        // a bonus game's prize: it opens stage played + prize
  int openBefore;   // a stage opened before the play, 0 for none
  int startsStage;  // the stage Next starts, 0: the stage list instead
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.what; }

class NextTest : public ResultTest, public ::testing::WithParamInterface<NextCase> {
 protected:
  // A play that reaches CLEAR1 (with the stage's first sticker) and, in a bonus game, its prize.
  static StageRegistry::Factory clearing(int stageNo, int prize) {
    return [stageNo, prize] {
      auto p = std::make_shared<ProbeStage>();
      p->onLoop = [stageNo, prize](ProbeStage& s) {
        if (s.loops != 3) return;
        if (prize > 0) Main::getInstance()->pro->SetPlusStage(stageNo, prize);
        s.setStickerStatGameScenePublic(1);
        s.gotoResult("CLEAR1");
        s._step = STAGE_BASE::STEP_END;
      };
      return p;
    };
  }
  void untilResultButtons() {
    for (int n = 0; n < 400; ++n) {
      frames(1);
      ResultPop* result = scene().popups().resultPop();
      if (result && result->resultStartFlg == 1 && result->animStat == ResultPop::ANIM_BUTTONS) return;
    }
    FAIL() << "no result buttons";
  }
  void pressNext() {
    untilResultButtons();
    frames(4);
    tapObject(*scene().popups().resultPop()->findDescendant("_nextBtn"));
    ASSERT_GT(framesUntilStarted(), 0);
  }
};

}  // namespace

// Next never starts a locked stage (a bonus prize opens only the stage it names): it
// leads to the stage list instead. A stage it does start is played and cleared like
// any other, and its clear is recorded.
TEST_P(NextTest, NextStartsTheFollowingStageOnlyWhenItIsOpen) {
  const NextCase& c = GetParam();
  finishTutorial();
  openStage(c.played);
  if (c.openBefore > 0) pro().changeStageStat(c.openBefore, Tables::STEP_KAIHO_TAIKI);
  playAs(c.played, clearing(c.played, c.prize));
  if (c.startsStage > 0 && c.startsStage != c.played) playAs(c.startsStage, clearing(c.startsStage, 0));
  pro().setRetryFlg(1);
  enter(c.played);
  pressNext();
  const int following = std::min(c.played + 1, main->tables->getStageNum());
  if (c.startsStage == 0) {
    EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
    EXPECT_EQ(pro().checkStageStat(following), Tables::STEP_MIKAIHO) << "still locked";
    EXPECT_EQ(pro().getLastStageNo(), c.played) << "the list opens on the page of the stage played";
    EXPECT_EQ(pro().getNextFlg(), 0);
    return;
  }
  ASSERT_EQ(controller().getStartClass(), &GameScene::sceneClass());
  EXPECT_EQ(pro().getStageSelectNo(), c.startsStage);
  EXPECT_EQ(pro().getNextFlg(), 1);
  untilPlay();
  for (int n = 0; n < 10; ++n) frames(1);
  EXPECT_GE(pro().checkStageStat(c.startsStage), Tables::STEP_CLEAR_TAIKI) << "its clear is recorded";
}

INSTANTIATE_TEST_SUITE_P(
    Stages, NextTest,
    ::testing::Values(
        NextCase{"Bonus1OpenedTheStageAfterTheNext", "bonus 1 whose prize opened stage 34: 33 is locked", 32, 2, 0, 0},
        NextCase{"Bonus1OpenedTheNext", "bonus 1 whose prize opened stage 33", 32, 1, 0, 33},
        NextCase{"Bonus2WithoutAPrize", "bonus 2 without a prize", 36, 0, 0, 0},
        NextCase{"Bonus3WithTheNextOpenBefore", "bonus 3 with stage 41 opened before", 40, 0, 41, 41},
        NextCase{"InsideAGroupTheNextLocked", "inside a group, the next stage's prize not won yet", 34, 0, 0, 0},
        NextCase{"TheLastOfAGroup", "the last of a group: the next bonus game", 35, 0, 36, 36},
        NextCase{"TheStageBeforeTheFinale", "the last story stage before the finale", 30, 0, 31, 31},
        NextCase{"TheLastStagePlayedAgain", "the last stage: played again", 43, 0, 0, 43}),
    [](const auto& info) { return std::string(info.param.name); });
