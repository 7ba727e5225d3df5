// Handing an ending over: the progress hears the end tag in every frame from the one
// in which the scene finds it, and the result popup opens on the 25th such frame.
#include "game_scene_fixture.h"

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
  probe().getItemNo = 1;
  probe().itemGetPopNoFlg = 1;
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
