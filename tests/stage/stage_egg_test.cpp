// Stage 16 in the running game: the rabbits' arrivals (also when the menu pauses the
// stage on the very frame that is watched), hen taps while the spotted rabbit runs,
// sticker 4 joining a bad ending, the protagonist tested before the feeder, and the
// BAD1 fade with its frying sound at black.
#include "stage/STAGE_EGG.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "stage_play_support.h"
#include "pop/BaseMenuPop.h"
#include "pop/InGameMenuPop.h"

namespace {

// Fixture for the rabbit and hen stage, built on StagePlayTest, whose in, drop and tap helpers the
// tests use. A test acts through taps on areas or arrows and through item drops, then steps frames
// until a clip shows or an ending tag is set. Tile 1 is at x 0, and the tile with the hens at x
// -640.
class EggTest : public StagePlayTest<STAGE_EGG> {
 protected:
  static constexpr int EGG = 16;
  static constexpr int FEED = 1, CARROT = 2, FIRST_ITEM = 3;

  EggTest() : StagePlayTest(EGG, "EGG", "mainMC.") {}
  void SetUp() override {
    StagePlayTest::SetUp();
    enter(EGG);
    untilPlay();
    frames(2);
  }
  platform::DisplayObject& sceneObject(const std::string& path) { return *scene().findByPath(path); }
  // Steps a frame at a time and stops at the first one that shows the clip, so checks after it see
  // the stage right at that change. The ASSERT leaves only this helper; a calling test records the
  // failure and runs on.
  void untilShown(const std::string& path, int limit = 400) {
    for (int n = 0; n < limit && !in(path).visible; ++n) frames(1);
    ASSERT_TRUE(in(path).visible) << path;
  }
  void toTileOne() {
    tapObject(sceneObject("leftBtn"));
    for (int n = 0; n < 30 && stage().x != 0; ++n) frames(1);
    ASSERT_EQ(stage().x, 0);
  }
  // The grey rabbit sent and the carrot laid: both rabbits come to the feeder.
  void sendBothRabbits() {
    toTileOne();
    // The grey rabbit is tapped from tile 1, hence the scroll first. The carrot is less
    // particular: other tests drop it with the view at x -640.
    tapObject(in("rabbit_grayAtari"));
    ASSERT_TRUE(drop(CARROT, "carrotSetAtari"));
  }
};

}  // namespace

TEST_F(EggTest, TheRabbitsEatOnceBothHaveArrivedAndTheFeederEmpties) {
  sendBothRabbits();
  // The grey rabbit has to arrive first for this check: between the two arrivals the feeder must
  // still show esaireNor and refuse the feed. The same drop is accepted further down, once
  // rabbitsEnd shows.
  untilShown("rabbit_graySet");
  EXPECT_TRUE(in("esaireNor").visible) << "one rabbit is not enough";
  EXPECT_FALSE(drop(FEED, "esaireAtari")) << "the feeder is still full";
  untilShown("rabbit_butiSet");
  untilShown("esaireCarrotEat");
  EXPECT_FALSE(in("esaireNor").visible);
  // One clip replaces the seated rabbits, so all three of their clips have to be gone in the frame
  // that shows it.
  untilShown("rabbitsEnd");
  EXPECT_FALSE(in("rabbit_brownSet").visible);
  EXPECT_FALSE(in("rabbit_graySet").visible);
  EXPECT_FALSE(in("rabbit_butiSet").visible);
  ASSERT_TRUE(drop(FEED, "esaireAtari"));
  EXPECT_TRUE(in("esaireEsaIn").visible);
  EXPECT_TRUE(in("torisEsaEat").visible);
  EXPECT_FALSE(in("toriNor_2Nor").visible);
  EXPECT_EQ(stage().itemBoxDownFlg, 1) << "the first item is of no use any more";
}

// The menu opens in the scene's frame, after the clips have moved and before the
// stage's frame: the stage first sees the frame it was paused on after the resume,
// and the watch on it must still act then.
TEST_F(EggTest, TheMenuOpenedOnTheWatchedFrameDoesNotLoseTheSpottedRabbit) {
  sendBothRabbits();
  platform::MovieClip& run = in("rabbit_butiGO");
  // Stops three frames short on purpose. The tap on the menu button takes three frames itself, so
  // 151 + 3 = 154 is where the pause lands; the ASSERT_EQ on each side catches a shift in that
  // timing.
  for (int n = 0; n < 200 && run.currentFrame() < 151; ++n) frames(1);
  ASSERT_EQ(run.currentFrame(), 151);
  tapObject(*scene().header().menuButton());
  ASSERT_TRUE(stage().isPaused());
  ASSERT_EQ(run.currentFrame(), 154) << "paused on the frame where the rabbit sits down";
  BaseMenuPop* menu = scene().firstChildOf<BaseMenuPop>();
  ASSERT_NE(menu, nullptr);
  frames(12);
  // Closing through the menu's own mailbox needs no tap, so no tap frames are mixed into the count
  // after the resume.
  menu->btnFlg = InGameMenuPop::BTN_CLOSE;
  for (int n = 0; n < 30 && stage().isPaused(); ++n) frames(1);
  ASSERT_FALSE(stage().isPaused());
  frames(1);
  // 154 + 1: the clip stood still for as long as the menu was open and has played a single frame
  // since.
  EXPECT_EQ(run.currentFrame(), 155);
  EXPECT_TRUE(in("rabbit_butiSet").visible) << "seated all the same";
  for (int n = 0; n < 40 && stage().x != 0; ++n) frames(1);
  EXPECT_EQ(stage().x, 0) << "and the view follows it";
  untilShown("rabbitsEnd");
}

TEST_F(EggTest, AClipPausedOnItsCueFrameSoundsOnceForTheWholePause) {
  toTileOne();
  tapObject(in("rabbit_grayAtari"));
  platform::MovieClip& walk = in("rabbit_grayGO");
  for (int n = 0; n < 60 && walk.currentFrame() < 29; ++n) frames(1);
  ASSERT_EQ(walk.currentFrame(), 29);
  // The result is dropped on purpose: the call empties the record, so hops from earlier in the
  // walk are not counted below.
  soundsSince();
  tapObject(*scene().header().menuButton());
  ASSERT_TRUE(stage().isPaused());
  ASSERT_EQ(walk.currentFrame(), 32) << "held on its hop";
  frames(24);
  std::vector<std::string> heard = soundsSince();
  // An exact count catches both failures: 0 if the pause swallowed the cue, and more than 1 if it
  // started again during the 24 held frames.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "SE_PYO"), 1);
}

TEST_F(EggTest, WhileTheSpottedRabbitRunsHensAndTheProtagonistTakeNothing) {
  tapObject(sceneObject("leftBtn"));
  for (int n = 0; n < 30 && stage().x != 0; ++n) frames(1);
  tapObject(sceneObject("rightBtn"));
  for (int n = 0; n < 30 && stage().x != -640; ++n) frames(1);
  // From here the rabbit is running, and every refusal below depends on that. Without the run a
  // hen tap leads to BAD2 and the feed on the protagonist to BAD3, as other tests show.
  ASSERT_TRUE(drop(CARROT, "carrotSetAtari"));
  frames(2);
  EXPECT_FALSE(sceneObject("leftBtn").visible) << "hidden until the rabbit brings the view over";
  tapObject(in("toriAtari_1"));
  EXPECT_EQ(stage()._step, 2) << "no BAD2 while the rabbit runs";
  EXPECT_FALSE(drop(FIRST_ITEM, "pipoAtari"));
  EXPECT_FALSE(drop(FEED, "pipoAtari"));
  untilShown("rabbit_butiSet");
  for (int n = 0; n < 40 && stage().x != 0; ++n) frames(1);
  ASSERT_EQ(stage().x, 0);
  frames(1);
  EXPECT_TRUE(sceneObject("rightBtn").visible) << "on tile 1 the scene shows the way back";
}

TEST_F(EggTest, TheCarrotAddsStickerFourToABadEndingBeforeItsOwn) {
  ASSERT_TRUE(drop(CARROT, "carrotSetAtari"));
  platform::MovieClip& run = in("rabbit_butiGO");
  // Goes well past frame 154, where the rabbit sits down, and gives the stage one more frame. The
  // view then travels to x 0 by itself, and only after that can the right arrow bring the hens
  // back.
  for (int n = 0; n < 200 && run.currentFrame() < 166; ++n) frames(1);
  frames(1);
  for (int n = 0; n < 30 && stage().x != 0; ++n) frames(1);
  tapObject(sceneObject("rightBtn"));
  for (int n = 0; n < 30 && stage().x != -640; ++n) frames(1);
  tapObject(in("toriAtari_3"));
  // The tapped hen picks the clips: area 3 gives those of the 2_3 set.
  EXPECT_TRUE(in("pipoBad2_3").visible);
  EXPECT_TRUE(in("toriBad2_3_1").visible);
  for (int n = 0; n < 400 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD2");
  EXPECT_GE(in("toriBad2_3_2").currentFrame(), 124);
  // Comparing whole vectors checks the order too: the carrot's 58 comes before BAD2's 61. BAD1
  // reached without the carrot leaves 59 alone.
  EXPECT_EQ(pro().RESULT_STICKER_ARR, (std::vector<int>{58, 61}));
}

TEST_F(EggTest, TheFeedOnAPointOfBothTheProtagonistAndTheFeederGoesToHim) {
  sendBothRabbits();
  // The feeder takes feed only in this state. Any earlier it would refuse, and the drop would say
  // nothing about which area is tested first.
  untilShown("rabbitsEnd");
  platform::Rect pipo = in("pipoAtari").getBounds(nullptr);
  platform::Rect feeder = in("esaireAtari").getBounds(nullptr);
  // The overlap runs from the larger of the near edges to the smaller of the far ones. With spans
  // 100 to 200 and 150 to 300 it is 150 to 200, and its middle, 175, lies in both.
  const double left = std::max(pipo.x, feeder.x), right = std::min(pipo.x + pipo.width, feeder.x + feeder.width);
  const double top = std::max(pipo.y, feeder.y), bottom = std::min(pipo.y + pipo.height, feeder.y + feeder.height);
  ASSERT_LT(left, right) << "the two areas overlap in the art";
  ASSERT_LT(top, bottom);
  ASSERT_TRUE(dropAt(FEED, (left + right) / 2, (top + bottom) / 2));
  EXPECT_TRUE(in("pipoBad3").visible) << "the protagonist is tested first: BAD3";
  EXPECT_FALSE(in("esaireEsaIn").visible);
  for (int n = 0; n < 200 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD3");
}

TEST_F(EggTest, Bad1FriesAtBlackHoldsThreeSecondsAndShowsTheCounter) {
  soundsSince();
  ASSERT_TRUE(drop(FIRST_ITEM, "toriAtari_1"));
  EXPECT_TRUE(in("toriBad1").visible);
  platform::MovieClip& fade = *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("fadeMC"));
  for (int n = 0; n < 400 && fade.alpha < 1; ++n) frames(1);
  ASSERT_GE(fade.alpha, 1.0);
  EXPECT_GE(in("pipoBad1").currentFrame(), 72);
  // Covers everything from the drop up to and including the first black frame, and empties the
  // record, so the later check hears only a repeat.
  std::vector<std::string> atBlack = soundsSince();
  EXPECT_TRUE(heard(atBlack, "SE_AGERU")) << "on the first frame at black";
  platform::DisplayObject& after = *stage().findByPath("afterMC");
  // Counts the frames run after the first black one. When afterMC appears after 71 of them, 71 + 1
  // = 72 = 3 * 24.
  int held = 0;
  for (; held < 200 && !after.visible; ++held) frames(1);
  EXPECT_EQ(held + 1, 3 * 24) << "three seconds at black, the first black frame counted as the first";
  EXPECT_FALSE(heard(soundsSince(), "SE_AGERU")) << "once";
  EXPECT_TRUE(stage().findByPath("afterMC.yugeBad1_aft")->visible);
  EXPECT_FALSE(stage().findByPath("mainMC")->visible);
  for (int n = 0; n < 400 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{59});
}
