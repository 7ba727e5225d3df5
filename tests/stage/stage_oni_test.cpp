// Stage 27 in the running game: the balloon swaps and the order of the hand-over (pink
// whenever, blue only while the crowd waits on frame 62, the held colour never again),
// the gutter shut while the crowd walks, the coin refused before the kitchen car stops,
// grandpa tested on the protagonist before the taxi, and the retry that skips the opening.
#include "stage/STAGE_ONI.h"

#include "stage_play_support.h"

namespace {

// Item numbers as they appear in the tags: 3 is "ITEM_BMP_ONI_3".
constexpr int COIN = 2, JII = 3;
// These are also the frame numbers of the single balloon's clip, so its current frame tells which
// colour is held.
constexpr int PINK = 1, YELLOW = 2, BLUE = 3, GREEN = 4;

class OniTest : public StagePlayTest<STAGE_ONI> {
 protected:
  OniTest() : StagePlayTest(27, "ONI", "mainMC.") {}

  platform::MovieClip& held() { return in("costumeBalloon.costumeBalloon_single"); }
  platform::MovieClip& crowd() { return in("costumeMobBalloon_1"); }
  void toTheSeller() { tapArrow("rightBtn"); }
  // The swap clip comes to rest on frame 19. Until then a tap on yellow is refused, though pink is
  // still taken.
  void untilSwapRests() { untilFrame("costumeBalloon", 19, 30); }
};

}  // namespace

TEST_F(OniTest, TheHeldColourIsNotSwappedInAgainAndASwapChangesNoState) {
  play();
  toTheSeller();
  ASSERT_EQ(held().currentFrame(), BLUE);
  // Called for its side effect: sounds made so far are dropped, so the next check hears just what
  // the tap causes.
  soundsSince();
  tapArea("blueAtari");
  EXPECT_FALSE(heard(soundsSince(), "SE_CHARATAP")) << "blue is held already";
  tapArea("greenAtari");
  EXPECT_TRUE(heard(soundsSince(), "SE_CHARATAP"));
  EXPECT_EQ(held().currentFrame(), GREEN);
  EXPECT_FALSE(crowd().isPlaying()) << "a swap starts no hand-over";
  // No frames are waited after the green tap, so this one lands in the middle of the swap. The
  // same tap works once the clip rests.
  tapArea("yellowAtari");
  EXPECT_FALSE(heard(soundsSince(), "SE_CHARATAP")) << "not while the swap clip plays";
  untilSwapRests();
  tapArea("yellowAtari");
  EXPECT_EQ(held().currentFrame(), YELLOW);
}

TEST_F(OniTest, PinkIsHandedOverEvenDuringASwapAndBlueCountsOnlyWhileTheCrowdWaits) {
  play();
  toTheSeller();
  tapArea("greenAtari");
  // Makes sure that pink really arrives during a swap, which is the case under test.
  ASSERT_TRUE(in("costumeBalloon").isPlaying());
  tapArea("pinkAtari");
  EXPECT_EQ(held().currentFrame(), PINK);
  EXPECT_TRUE(crowd().isPlaying());
  EXPECT_FALSE(in("pinkAtari").mouseEnabled);
  // Frame 30 is well short of the crowd's stop on 62, so blue must be refused although pink has
  // been handed over.
  untilFrame("costumeMobBalloon_1", 30);
  soundsSince();
  tapArea("blueAtari");
  EXPECT_FALSE(heard(soundsSince(), "SE_CHARATAP")) << "the crowd still walks";
  untilFrame("costumeMobBalloon_1", 62, 60);
  // A few frames beyond 62 show that the crowd has stopped there and is not just passing through.
  frames(3);
  ASSERT_FALSE(crowd().isPlaying()) << "it waits for blue";
  tapArea("blueAtari");
  EXPECT_TRUE(heard(soundsSince(), "SE_CHARATAP"));
  EXPECT_TRUE(crowd().isPlaying());
  // A colour that has been handed over loses its area, so it cannot be given twice.
  EXPECT_FALSE(in("blueAtari").mouseEnabled);
}

TEST_F(OniTest, TheGutterStaysShutWhileTheCrowdWalks) {
  play();
  toTheSeller();
  tapArea("pinkAtari");
  frames(2);
  soundsSince();
  tapArea("grooveRAtari");
  EXPECT_FALSE(heard(soundsSince(), "SE_KIN2"));
  EXPECT_EQ(in("grooveR").currentFrame(), 1);
  untilFrame("costumeMobBalloon_1", 62, 80);
  frames(2);
  tapArea("grooveRAtari");
  EXPECT_TRUE(heard(soundsSince(), "SE_KIN2")) << "resting on frame 62 the crowd does not walk";
}

TEST_F(OniTest, TheCoinWaitsForTheKitchenCarToStopAndGrandpaGoesToTheProtagonistFirst) {
  play();
  EXPECT_FALSE(drop(COIN, "kitchenCarAtari")) << "no kitchen car yet";
  // A point inside both the protagonist and the taxi is the protagonist's.
  platform::Rect pipo = in("pipjiiAtari").getBounds(nullptr);
  // The taxi is moved onto the protagonist so that one point hits both areas. Only the order of
  // the stage's tests then decides who gets grandpa.
  in("taxiAtari").x = in("pipjiiAtari").x;
  in("taxiAtari").y = in("pipjiiAtari").y;
  ItemMC grandpa;
  grandpa.itemTag = "ITEM_BMP_ONI_3";
  grandpa.x = pipo.x + pipo.width / 2;
  grandpa.y = pipo.y + pipo.height / 2;
  // Calls the hit test directly because the exact point matters here, not the name of an area.
  ASSERT_TRUE(stage().hitCheck(grandpa));
  EXPECT_TRUE(in("pipoBad4").visible);
  EXPECT_FALSE(in("jiiTaxiON").visible);
  EXPECT_FALSE(drop(JII, "taxiAtari")) << "the ending has begun: no more drops";
}

TEST_F(OniTest, AfterGrandpaLeavesTheCoinIsTakenOnceTheKitchenCarHasStopped) {
  play();
  ASSERT_TRUE(drop(JII, "taxiAtari"));
  EXPECT_FALSE(in("taxiAtari").mouseEnabled);
  // Far enough for the car to be on its way but not yet at its last frame, where its area opens
  // for the coin.
  frames(20);
  EXPECT_FALSE(drop(COIN, "kitchenCarAtari")) << "still driving in";
  untilFrame("kitchenCar", in("kitchenCar").totalFrames(), 160);
  EXPECT_TRUE(in("kitchenCarAtari").mouseEnabled);
  EXPECT_TRUE(drop(COIN, "kitchenCarAtari"));
  EXPECT_TRUE(in("kitchenCar_event1").visible);
}

TEST_F(OniTest, ARetrySkipsTheOpeningWithTheRightArrowAndTheTwelveAreas) {
  // Set before play() enters the stage, since it decides whether the opening runs.
  pro().setRetryFlg(1);
  play(5);
  EXPECT_EQ(in("tomoOP").currentFrame(), in("tomoOP").totalFrames());
  // The arrow follows the stage's request a frame later.
  frames(1);
  EXPECT_TRUE(scene().findByPath("rightBtn")->visible);
  EXPECT_FALSE(scene().findByPath("leftBtn")->visible) << "never on tile 2";
  for (const char* live : {"pipoAtari", "taxiAtari", "ropeAtari", "grooveRAtari", "grooveLAtari", "pinkAtari",
                           "yellowAtari", "blueAtari", "greenAtari", "redAtari", "orangeAtari", "purpleAtari"})
    EXPECT_TRUE(in(live).mouseEnabled) << live;
  // These five areas stay off at the start. The kitchen car's, for one, opens when the car has
  // stopped.
  for (const char* off : {"jiiAtari", "kitchenCarAtari", "costumeAtari2", "costumeAtari", "pipjiiAtari"})
    EXPECT_FALSE(in(off).mouseEnabled) << off;
}
