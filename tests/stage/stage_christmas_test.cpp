// Stage 24 in the running game: the pose cycle with the phone's area only in pose 3,
// the pose frozen once the phone has been taken, the woman's phone put back into her
// bag and taken out again, and the music restarted on a first play whatever the flag.
#include "stage/STAGE_CHRISTMAS.h"

#include "stage_play_support.h"

namespace {

constexpr int MAN_PHONE = 1, WOMAN_PHONE = 2;

class ChristmasTest : public StagePlayTest<STAGE_CHRISTMAS> {
 protected:
  ChristmasTest() : StagePlayTest(24, "CHRISTMAS", "") {}

  void tapPair(int times) {
    for (int n = 0; n < times; ++n) {
      tapArea("pairAtari");
      frames(1);
    }
  }
  // His phone taken, shown to her; her scene has ended.
  void afterTheWomansScene() {
    tapPair(2);
    tapArea("manSmaphoAtari");
    closeItemPopup();
    ASSERT_TRUE(drop(MAN_PHONE, "womanAtari"));
    untilFrame("womanSmapho", in("womanSmapho").totalFrames(), 120);
    frames(1);
    ASSERT_TRUE(in("womanSmaphoTake").visible);
  }
};

}  // namespace

TEST_F(ChristmasTest, ThePhoneCanBeTakenOnlyInTheThirdPose) {
  play();
  tapPair(1);
  EXPECT_FALSE(in("manSmaphoAtari").mouseEnabled);
  tapPair(1);
  EXPECT_TRUE(in("pair3").visible);
  EXPECT_TRUE(in("manSmaphoAtari").mouseEnabled);
  tapPair(1);
  EXPECT_TRUE(in("pair1").visible) << "the fourth tap brings pose 1 back";
  EXPECT_FALSE(in("manSmaphoAtari").mouseEnabled);
}

TEST_F(ChristmasTest, ThePoseStaysFrozenOnceThePhoneWasTakenEvenWithItBackInHisHand) {
  play();
  tapPair(2);
  tapArea("manSmaphoAtari");
  closeItemPopup();
  EXPECT_FALSE(in("pairAtari").mouseEnabled);
  ASSERT_TRUE(drop(MAN_PHONE, "manSmaphoAtari"));
  EXPECT_EQ(in("pair3").currentFrame(), 1) << "back in his hand";
  EXPECT_TRUE(in("manSmaphoAtari").mouseEnabled) << "and can be taken again";
  tapPair(1);
  EXPECT_TRUE(in("pair3").visible);
  tapArea("cameraAtari");
  untilEnd(100);
  EXPECT_EQ(stage().endTag, "BAD3");
}

TEST_F(ChristmasTest, HerPhonePutBackClosesTheBagAndTwoTapsTakeItOutAgain) {
  play();
  afterTheWomansScene();
  tapArea("womanSmaphoAtari");
  tapArea("womanSmaphoAtari");
  closeItemPopup();
  ASSERT_EQ(in("womanSmaphoTake").currentFrame(), 3);
  ASSERT_TRUE(drop(WOMAN_PHONE, "womanSmaphoAtari"));
  EXPECT_EQ(in("womanSmaphoTake").currentFrame(), 1);
  soundsSince();
  tapArea("womanSmaphoAtari");
  EXPECT_TRUE(heard(soundsSince(), "SE_BAG_OP"));
  EXPECT_EQ(in("womanSmaphoTake").currentFrame(), 2);
  tapArea("womanSmaphoAtari");
  closeItemPopup();
  EXPECT_EQ(in("womanSmaphoTake").currentFrame(), 3);
}

TEST_F(ChristmasTest, TheShutterWaitsForTheWomansSceneToEnd) {
  play();
  tapPair(2);
  tapArea("manSmaphoAtari");
  closeItemPopup();
  ASSERT_TRUE(drop(MAN_PHONE, "womanAtari"));
  tapArea("cameraAtari");
  frames(5);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "a scene runs: the shutter does nothing";
  untilFrame("womanSmapho", in("womanSmapho").totalFrames(), 120);
  frames(1);
  tapArea("cameraAtari");
  untilEnd(60);
  EXPECT_EQ(stage().endTag, "BAD5");
}

struct MusicCase {
  int retry;
  int changeFlag;
  bool restarted;
};

class ChristmasMusicTest : public ChristmasTest, public ::testing::WithParamInterface<MusicCase> {};

// The change-music flag is neither read nor written: only a retry keeps the track.
TEST_P(ChristmasMusicTest, TheTrackRestartsUnlessThePlayIsARetry) {
  main->soundMaster->playBGM("BGM_MAIN_instrument");
  pro().setRetryFlg(GetParam().retry);
  pro().setChangeBGMFlg(GetParam().changeFlag);
  frames(2);
  soundsSince();
  play(5);
  EXPECT_EQ(heard(soundsSince(), "BGM_CHRISTMAS"), GetParam().restarted);
  if (GetParam().restarted) { EXPECT_EQ(music(), "BGM_CHRISTMAS"); }
  EXPECT_EQ(pro().getChangeBGMFlg(), GetParam().changeFlag);
}

INSTANTIATE_TEST_SUITE_P(Starts, ChristmasMusicTest,
                         ::testing::Values(MusicCase{0, 0, true}, MusicCase{0, 1, true}, MusicCase{1, 0, false},
                                           MusicCase{1, 1, false}));
