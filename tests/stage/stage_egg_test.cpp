// Stage 16 in the running game: the rabbits' arrivals (also when the menu pauses the
// stage on the very frame that is watched), hen taps while the spotted rabbit runs,
// sticker 4 joining a bad ending, the protagonist tested before the feeder, and the
// BAD1 fade with its frying sound at black.
#include "stage/STAGE_EGG.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "pop/BaseMenuPop.h"
#include "pop/InGameMenuPop.h"

namespace {

class EggTest : public gstest::GameSceneTest {
 protected:
  static constexpr int EGG = 16;
  static constexpr int FEED = 1, CARROT = 2, FIRST_ITEM = 3;

  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(EGG);
    enter(EGG);
    untilPlay();
    frames(2);
  }
  STAGE_EGG& stage() { return dynamic_cast<STAGE_EGG&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("mainMC." + path));
  }
  platform::DisplayObject& sceneObject(const std::string& path) { return *scene().findByPath(path); }
  bool dropAt(int item, double x, double y) {
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_EGG_" + std::to_string(item);
    copy.x = x;
    copy.y = y;
    return stage().hitCheck(copy);
  }
  bool dropOn(int item, const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    return dropAt(item, r.x + r.width / 2, r.y + r.height / 2);
  }
  void untilShown(const std::string& path, int limit = 400) {
    for (int n = 0; n < limit && !clip(path).visible; ++n) frames(1);
    ASSERT_TRUE(clip(path).visible) << path;
  }
  void toTileOne() {
    tapObject(sceneObject("leftBtn"));
    for (int n = 0; n < 30 && stage().x != 0; ++n) frames(1);
    ASSERT_EQ(stage().x, 0);
  }
  // The grey rabbit sent and the carrot laid: both rabbits come to the feeder.
  void sendBothRabbits() {
    toTileOne();
    tapObject(clip("rabbit_grayAtari"));
    ASSERT_TRUE(dropOn(CARROT, "carrotSetAtari"));
  }
  bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

}  // namespace

TEST_F(EggTest, TheRabbitsEatOnceBothHaveArrivedAndTheFeederEmpties) {
  sendBothRabbits();
  untilShown("rabbit_graySet");
  EXPECT_TRUE(clip("esaireNor").visible) << "one rabbit is not enough";
  EXPECT_FALSE(dropOn(FEED, "esaireAtari")) << "the feeder is still full";
  untilShown("rabbit_butiSet");
  untilShown("esaireCarrotEat");
  EXPECT_FALSE(clip("esaireNor").visible);
  untilShown("rabbitsEnd");
  EXPECT_FALSE(clip("rabbit_brownSet").visible);
  EXPECT_FALSE(clip("rabbit_graySet").visible);
  EXPECT_FALSE(clip("rabbit_butiSet").visible);
  ASSERT_TRUE(dropOn(FEED, "esaireAtari"));
  EXPECT_TRUE(clip("esaireEsaIn").visible);
  EXPECT_TRUE(clip("torisEsaEat").visible);
  EXPECT_FALSE(clip("toriNor_2Nor").visible);
  EXPECT_EQ(stage().itemBoxDownFlg, 1) << "the first item is of no use any more";
}

// The menu opens in the scene's frame, after the clips have moved and before the
// stage's frame: the stage first sees the frame it was paused on after the resume,
// and the watch on it must still act then.
TEST_F(EggTest, TheMenuOpenedOnTheWatchedFrameDoesNotLoseTheSpottedRabbit) {
  sendBothRabbits();
  platform::MovieClip& run = clip("rabbit_butiGO");
  for (int n = 0; n < 200 && run.currentFrame() < 151; ++n) frames(1);
  ASSERT_EQ(run.currentFrame(), 151);
  tapObject(*scene().header().menuButton());
  ASSERT_TRUE(stage().isPaused());
  ASSERT_EQ(run.currentFrame(), 154) << "paused on the frame where the rabbit sits down";
  BaseMenuPop* menu = scene().popups().menuPop();
  ASSERT_NE(menu, nullptr);
  frames(12);
  menu->btnFlg = InGameMenuPop::BTN_CLOSE;
  for (int n = 0; n < 30 && stage().isPaused(); ++n) frames(1);
  ASSERT_FALSE(stage().isPaused());
  frames(1);
  EXPECT_EQ(run.currentFrame(), 155);
  EXPECT_TRUE(clip("rabbit_butiSet").visible) << "seated all the same";
  for (int n = 0; n < 40 && stage().x != 0; ++n) frames(1);
  EXPECT_EQ(stage().x, 0) << "and the view follows it";
  untilShown("rabbitsEnd");
}

TEST_F(EggTest, AClipPausedOnItsCueFrameSoundsOnceForTheWholePause) {
  toTileOne();
  tapObject(clip("rabbit_grayAtari"));
  platform::MovieClip& walk = clip("rabbit_grayGO");
  for (int n = 0; n < 60 && walk.currentFrame() < 29; ++n) frames(1);
  ASSERT_EQ(walk.currentFrame(), 29);
  soundsSince();
  tapObject(*scene().header().menuButton());
  ASSERT_TRUE(stage().isPaused());
  ASSERT_EQ(walk.currentFrame(), 32) << "held on its hop";
  frames(24);
  std::vector<std::string> heard = soundsSince();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "SE_PYO"), 1);
}

TEST_F(EggTest, WhileTheSpottedRabbitRunsHensAndTheProtagonistTakeNothing) {
  tapObject(sceneObject("leftBtn"));
  for (int n = 0; n < 30 && stage().x != 0; ++n) frames(1);
  tapObject(sceneObject("rightBtn"));
  for (int n = 0; n < 30 && stage().x != -640; ++n) frames(1);
  ASSERT_TRUE(dropOn(CARROT, "carrotSetAtari"));
  frames(2);
  EXPECT_FALSE(sceneObject("leftBtn").visible) << "hidden until the rabbit brings the view over";
  tapObject(clip("toriAtari_1"));
  EXPECT_EQ(stage()._step, 2) << "no BAD2 while the rabbit runs";
  EXPECT_FALSE(dropOn(FIRST_ITEM, "pipoAtari"));
  EXPECT_FALSE(dropOn(FEED, "pipoAtari"));
  untilShown("rabbit_butiSet");
  for (int n = 0; n < 40 && stage().x != 0; ++n) frames(1);
  ASSERT_EQ(stage().x, 0);
  frames(1);
  EXPECT_TRUE(sceneObject("rightBtn").visible) << "on tile 1 the scene shows the way back";
}

TEST_F(EggTest, TheCarrotAddsStickerFourToABadEndingBeforeItsOwn) {
  ASSERT_TRUE(dropOn(CARROT, "carrotSetAtari"));
  platform::MovieClip& run = clip("rabbit_butiGO");
  for (int n = 0; n < 200 && run.currentFrame() < 166; ++n) frames(1);
  frames(1);
  for (int n = 0; n < 30 && stage().x != 0; ++n) frames(1);
  tapObject(sceneObject("rightBtn"));
  for (int n = 0; n < 30 && stage().x != -640; ++n) frames(1);
  tapObject(clip("toriAtari_3"));
  EXPECT_TRUE(clip("pipoBad2_3").visible);
  EXPECT_TRUE(clip("toriBad2_3_1").visible);
  for (int n = 0; n < 400 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD2");
  EXPECT_GE(clip("toriBad2_3_2").currentFrame(), 124);
  EXPECT_EQ(pro().RESULT_STICKER_ARR, (std::vector<int>{58, 61}));
}

TEST_F(EggTest, TheFeedOnAPointOfBothTheProtagonistAndTheFeederGoesToHim) {
  sendBothRabbits();
  untilShown("rabbitsEnd");
  platform::Rect pipo = clip("pipoAtari").getBounds(nullptr);
  platform::Rect feeder = clip("esaireAtari").getBounds(nullptr);
  const double left = std::max(pipo.x, feeder.x), right = std::min(pipo.x + pipo.width, feeder.x + feeder.width);
  const double top = std::max(pipo.y, feeder.y), bottom = std::min(pipo.y + pipo.height, feeder.y + feeder.height);
  ASSERT_LT(left, right) << "the two areas overlap in the art";
  ASSERT_LT(top, bottom);
  ASSERT_TRUE(dropAt(FEED, (left + right) / 2, (top + bottom) / 2));
  EXPECT_TRUE(clip("pipoBad3").visible) << "the protagonist is tested first: BAD3";
  EXPECT_FALSE(clip("esaireEsaIn").visible);
  for (int n = 0; n < 200 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD3");
}

TEST_F(EggTest, Bad1FriesAtBlackHoldsThreeSecondsAndShowsTheCounter) {
  soundsSince();
  ASSERT_TRUE(dropOn(FIRST_ITEM, "toriAtari_1"));
  EXPECT_TRUE(clip("toriBad1").visible);
  platform::MovieClip& fade = *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("fadeMC"));
  for (int n = 0; n < 400 && fade.alpha < 1; ++n) frames(1);
  ASSERT_GE(fade.alpha, 1.0);
  EXPECT_GE(clip("pipoBad1").currentFrame(), 72);
  std::vector<std::string> heard = soundsSince();
  EXPECT_TRUE(has(heard, "SE_AGERU")) << "on the first frame at black";
  platform::DisplayObject& after = *stage().findByPath("afterMC");
  int held = 0;
  for (; held < 200 && !after.visible; ++held) frames(1);
  EXPECT_EQ(held + 1, 3 * 24) << "three seconds at black, the first black frame counted as the first";
  EXPECT_FALSE(has(soundsSince(), "SE_AGERU")) << "once";
  EXPECT_TRUE(stage().findByPath("afterMC.yugeBad1_aft")->visible);
  EXPECT_FALSE(stage().findByPath("mainMC")->visible);
  for (int n = 0; n < 400 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{59});
}
