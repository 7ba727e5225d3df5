// Stage 28 in the running game: taps wait for the opening's fade and clip, the
// protagonist sets off only once the view has landed, no walk starts once an ending
// has begun, the clear hands the music back, and the retry skips the fade.
#include "stage/STAGE_IMAGE2.h"

#include "stage_play_support.h"

namespace {

class Image2Test : public StagePlayTest<STAGE_IMAGE2> {
 protected:
  Image2Test() : StagePlayTest(28, "IMAGE2", "game.") {}
};

}  // namespace

TEST_F(Image2Test, TheAreasWaitForTheFadeAndTheOpeningClip) {
  enter(28);
  untilPlay();
  untilStep(STAGE_BASE::STEP_OP_FADE_IN, 5);
  EXPECT_FALSE(in("kageAtari").mouseEnabled);
  untilStep(STAGE_BASE::STEP_OP, 120);
  EXPECT_EQ(clipAt("fadeMC").alpha, 0);
  EXPECT_FALSE(in("kageAtari").mouseEnabled) << "the opening clip has not reached its last frame but one";
  untilStep(STAGE_BASE::STEP_GAME, 120);
  EXPECT_EQ(in("pipoOP").currentFrame(), in("pipoOP").totalFrames() - 1);
  for (const char* area : {"kageAtari", "tomoAtari", "heroineAtari"}) EXPECT_TRUE(in(area).mouseEnabled) << area;
}

TEST_F(Image2Test, HeSetsOffOnlyOnceTheViewHasLanded) {
  play();
  auto arrow = scene().findByPath("rightBtn");
  for (int n = 0; n < 5 && !arrow->visible; ++n) frames(1);
  tapObject(*arrow);
  for (int n = 0; n < 20 && stage().x == -640; ++n) frames(1);
  ASSERT_NE(stage().x, -640) << "the view glides";
  EXPECT_EQ(in("pipoGoR").currentFrame(), 1) << "he waits while it glides";
  for (int n = 0; n < 30 && stage().x != -1280; ++n) {
    frames(1);
    if (stage().x != -1280) { ASSERT_EQ(in("pipoGoR").currentFrame(), 1); }
  }
  frames(2);
  EXPECT_GT(in("pipoGoR").currentFrame(), 1);
  EXPECT_FALSE(in("pipoOP").visible);
}

// An ending tapped while the view glides, the view landing after the tap: the walk
// that the landing would start must not show beside the ending's clip.
TEST_F(Image2Test, NoWalkStartsOnceAnEndingHasBegun) {
  struct Case {
    const char* name;
    bool firstToTheRight;  // he has walked to the right tile and the view goes back
    double gliding, landing;
    const char* tapped;
    const char* ending;
    const char* walk;
  };
  const Case cases[] = {
      {"the silhouette, on the way back", true, -900, -640, "kageAtari", "pipoClear", "pipoReturnR"},
      {"the friend, on the way there", false, -1000, -1280, "tomoAtari", "pipoBad1", "pipoGoR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) {  // a fresh game for every case
      TearDown();
      SetUp();
    }
    play();
    if (c.firstToTheRight) {
      tapArrow("rightBtn");
      ASSERT_TRUE(in("pipoGoR").visible);
    }
    stage().x = c.gliding;
    tapArea(c.tapped);
    ASSERT_NE(stage()._step, STAGE_BASE::STEP_GAME) << "the ending has begun";
    stage().x = c.landing;
    frames(6);
    EXPECT_TRUE(in(c.ending).visible);
    EXPECT_FALSE(in(c.walk).isPlaying()) << "no walk starts";
    EXPECT_FALSE(in(c.walk).visible);
  }
}

TEST_F(Image2Test, TheClearHandsTheMainTrackBackWithTheFlag) {
  play();
  EXPECT_EQ(music(), "BGM_IMAGE2");
  tapArea("kageAtari");
  untilStep(STAGE_BASE::STEP_FADE_IN, 8 * 24 + 5);
  untilStep(STAGE_BASE::STEP_FADE_OUT, 120);
  EXPECT_EQ(music(), "BGM_MAIN_instrument");
  EXPECT_EQ(pro().getChangeBGMFlg(), 1) << "the next start restores the stage's track";
  EXPECT_TRUE(clipAt("after").visible);
  EXPECT_EQ(clipAt("after").x, 640);
}

struct RetryCase {
  int changeFlag;
  bool restarted;
};

class Image2RetryTest : public Image2Test, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Image2RetryTest, ARetrySkipsTheFadeAndRestartsTheTrackOnlyAfterAChange) {
  main->soundMaster->playBGM("BGM_MAIN_instrument");
  pro().setRetryFlg(1);
  pro().setChangeBGMFlg(GetParam().changeFlag);
  frames(2);
  soundsSince();
  play(3);
  EXPECT_EQ(clipAt("fadeMC").alpha, 0);
  EXPECT_TRUE(in("kageAtari").mouseEnabled);
  EXPECT_EQ(heard(soundsSince(), "BGM_IMAGE2"), GetParam().restarted);
  EXPECT_EQ(pro().getChangeBGMFlg(), 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, Image2RetryTest,
                         ::testing::Values(RetryCase{1, true}, RetryCase{0, false}));
