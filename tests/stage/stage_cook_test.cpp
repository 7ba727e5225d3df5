// Stage 13 in the running game: the fridge's six frames with the squid's area, the
// recipe taps dropped while the recipe is painted (and that frame's cues with them),
// the black pasta that needs its own two taps, and the plain brush handed back after
// 24 frames in his hands.
#include "stage/STAGE_COOK.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

constexpr int kCook = 13;

class CookWithMailbox : public STAGE_COOK {
 public:
  void latch(int button) { btnFlg = button; }
};

class CookTest : public gstest::GameSceneTest {
 protected:
  using Clip = PuzzleStage::Clip;

  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kCook);
    playAs(kCook, [] { return std::make_shared<CookWithMailbox>(); });
    enter(kCook);
    untilPlay();
    frames(2);
  }
  CookWithMailbox& stage() { return dynamic_cast<CookWithMailbox&>(*scene().stage()); }
  bool dropOn(int item, const Clip& area) {
    platform::Rect r = area->getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_COOK_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  void tapButton(int button) {
    stage().latch(button);
    frames(1);
  }
  bool heard(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
};

}  // namespace

TEST_F(CookTest, TheFridgeShowsItsDoorsAndTheSquidOnlyBehindAnOpenFirstDoor) {
  struct Step {
    int button;
    int frame;
    bool squidLive;
  };
  const Step steps[] = {
      {STAGE_COOK::BTN_DOOR1, 4, true},   // door 1 open, the squid inside
      {STAGE_COOK::BTN_DOOR2, 1, true},   // both open
      {STAGE_COOK::BTN_DOOR1, 3, false},  // door 1 closed again
      {STAGE_COOK::BTN_DOOR2, 6, false},  // both closed
      {STAGE_COOK::BTN_DOOR2, 3, false},  // door 2 alone shows no squid
      {STAGE_COOK::BTN_DOOR1, 1, true},
      {STAGE_COOK::BTN_DOOR2, 4, true},
      {STAGE_COOK::BTN_SQUID, 5, false},  // taken
  };
  EXPECT_EQ(stage().reizouko->currentFrame(), 6);
  EXPECT_FALSE(stage().reizoukoIkaAtari->mouseEnabled);
  for (const Step& s : steps) {
    tapButton(s.button);
    EXPECT_EQ(stage().reizouko->currentFrame(), s.frame) << "button " << s.button;
    EXPECT_EQ(stage().reizoukoIkaAtari->mouseEnabled, s.squidLive) << "button " << s.button;
  }
  EXPECT_EQ(stage().ikaFlg, 1);
  EXPECT_EQ(takeGrant(), STAGE_COOK::ITEM_SQUID);
  // Once taken, the fridge shows its empty frames.
  tapButton(STAGE_COOK::BTN_DOOR2);
  EXPECT_EQ(stage().reizouko->currentFrame(), 2);
  EXPECT_FALSE(stage().reizoukoIkaAtari->mouseEnabled);
}

TEST_F(CookTest, RecipeTapsDuringThePaintingAreDroppedWithTheirFramesCues) {
  ASSERT_TRUE(dropOn(STAGE_COOK::ITEM_INKED_BRUSH, stage().pastaBtnAtari));
  EXPECT_TRUE(stage().sumipastaBtnOff->visible);
  EXPECT_FALSE(stage().pastaBtnOff->visible);
  for (int n = 0; n < 10 && stage().sumipastaBtnOff->currentFrame() < 4; ++n) frames(1);
  ASSERT_EQ(stage().sumipastaBtnOff->currentFrame(), 4);

  soundsSince();
  tapButton(STAGE_COOK::BTN_OMELETTE);  // the painting enters its cue frame 5 meanwhile
  EXPECT_EQ(stage().sumipastaBtnOff->currentFrame(), 5);
  EXPECT_EQ(stage().omuBtnState, 0);
  EXPECT_FALSE(stage().omuBtnOn->visible);
  EXPECT_FALSE(heard(soundsSince(), "SE_PISYA2"));
  frames(9);
  EXPECT_TRUE(heard(soundsSince(), "SE_PISYA2"));  // frame 14, untapped

  for (int n = 0; n < 60 && !stage().blackPastaReady(); ++n) frames(1);
  ASSERT_TRUE(stage().blackPastaReady());
  tapButton(STAGE_COOK::BTN_PASTA);
  EXPECT_EQ(stage().sumipastaBtnState, 1);
  EXPECT_EQ(stage().pastaBtnState, 0);
  EXPECT_TRUE(stage().sumipastaBtnOn->visible);
  EXPECT_FALSE(stage().sumipastaBtnOff->visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  tapButton(STAGE_COOK::BTN_PASTA);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_TRUE(stage().heroineClear->visible);
  EXPECT_TRUE(stage().pipoClearBad1->visible);
}

TEST_F(CookTest, ThePlainBrushComesBackAfterTwentyFourFramesInHisHands) {
  ASSERT_TRUE(dropOn(STAGE_COOK::ITEM_BRUSH, stage().pipoAtari));
  EXPECT_TRUE(stage().pipoNorHake->visible);
  EXPECT_FALSE(stage().pipoNor->visible);
  frames(23);  // the frame of the drop counts as the first
  EXPECT_EQ(stage().hakeFlg, 1);
  EXPECT_EQ(stage().getItemNo.next(), 0);
  frames(1);
  EXPECT_EQ(stage().hakeFlg, 0);
  EXPECT_TRUE(stage().pipoNor->visible);
  EXPECT_FALSE(stage().pipoNorHake->visible);
  EXPECT_EQ(stage().getItemNo.next(), STAGE_COOK::ITEM_BRUSH);
}

TEST_F(CookTest, TheBrushOnTheBowlBeforeTheSquidGoesBackToTheBox) {
  EXPECT_FALSE(dropOn(STAGE_COOK::ITEM_BRUSH, stage().bowlAtari));
  ASSERT_TRUE(dropOn(STAGE_COOK::ITEM_SQUID, stage().bowlAtari));
  EXPECT_EQ(stage().bowlState, 1);
  ASSERT_TRUE(dropOn(STAGE_COOK::ITEM_BRUSH, stage().bowlAtari));
  EXPECT_TRUE(stage().hakeSumi->visible);
  for (int n = 0; n < 80 && stage().hakeSumi->currentFrame() < STAGE_COOK::INKED_FRAME; ++n) frames(1);
  EXPECT_TRUE(stage().hakeSumi->visible);
  EXPECT_EQ(stage().getItemNo.next(), STAGE_COOK::ITEM_INKED_BRUSH);
}
