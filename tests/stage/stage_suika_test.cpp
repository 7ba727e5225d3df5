// Stage 35 in the running game: the retry that starts on tile 1 with the opening over,
// the crab taken only by a tap on the crab itself, the box's taps, the lit grill, the
// two ways into the clear (the fan at smoke frame 34 or 35, the fan first), the clear's
// eight seconds counted partly before the fade, and the hero's area on tile 2.
#include "stage/STAGE_SUIKA.h"

#include <gtest/gtest.h>

#include <functional>

#include "stage/stage_play_support.h"

namespace {

// Plays stage 35 by tapping areas, dropping items and stepping frames, then reads the step, the
// flags and the clip frames to see which path the stage took. Grill tests go to tile 2 first, then
// use lightWithFood and untilSmokeFrame to bring the smoke to a chosen frame before the fan is
// dropped. Sounds are checked by calling soundsSince once to discard what was heard earlier and
// again after the action. The order of food, fire and fan matters, because it decides whether the
// clear begins at once or waits for the grill.
constexpr int kSuika = 35;
using S = STAGE_SUIKA;

class SuikaTest : public StagePlayTest<STAGE_SUIKA> {
 protected:
  SuikaTest() : StagePlayTest(kSuika, "SUIKA", "") {}
  // A tap and the item it grants, taken into the box.
  int take(const std::string& area) {
    tapArea(area);
    return takeGrant();
  }
  void toTile2() {
    tapArrow("rightBtn");
    // The view counts as moved only at exactly -640, with 20 frames allowed for it. A failed
    // ASSERT leaves just this helper, and the calling test carries on.
    for (int n = 0; n < 20 && stage().x != -640; ++n) frames(1);
    ASSERT_EQ(stage().x, -640);
    frames(2);
  }
  // Food on the cold grill, then lit: the smoke starts with the sizzling grill.
  void lightWithFood() {
    // Call it on tile 2 with the grill unlit and empty. The food goes on first so that
    // grill_off_puton is passed through; the tap then turns it into grill_on_puton within a frame.
    // If the fan was given earlier, this same tap starts the clear.
    ASSERT_TRUE(drop(S::ITEM_FOOD, "atari_gril_hiroin"));
    ASSERT_TRUE(in("grill_off_puton").visible);
    tapArea("atari_grill");
    frames(1);
    ASSERT_TRUE(in("grill_on_puton").isPlaying());
  }
  void untilSmokeFrame(int frame) {
    // Stops on the exact frame, not at or beyond it, because one frame decides between waiting and
    // fanning at once. Call it before the smoke has passed the wanted frame.
    for (int n = 0; n < 80 && in("smoke_nomal").currentFrame() != frame; ++n) frames(1);
    ASSERT_EQ(in("smoke_nomal").currentFrame(), frame);
  }
};

}  // namespace

TEST_F(SuikaTest, ARetryStartsOnTile1WithTheOpeningOverAndTheWavesOn) {
  // The flag is set before entering, so that the stage already starts up as a retry.
  pro().setRetryFlg(1);
  enter(kSuika);
  soundsSince();
  int n = 0;
  for (; n < 10 && stage()._step != STAGE_BASE::STEP_GAME; ++n) frames(1);
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_LE(n, 1) << "in play from the stage's first frame";
  EXPECT_EQ(stage().x, 0);
  EXPECT_EQ(in("pipo_OP.f").currentFrame(), S::RETRY_FRIEND_FRAME);
  EXPECT_EQ(in("pipo_OP.s").currentFrame(), S::RETRY_SCENE_FRAME);
  EXPECT_EQ(in("pipo_OP.p").currentFrame(), S::RETRY_HERO_FRAME);
  const auto heard = soundsSince();
  EXPECT_TRUE(StagePlayTest::heard(heard, "SE_SAZANAMI"));
  EXPECT_TRUE(StagePlayTest::heard(heard, "SE_TATAMI_WALK"));
  EXPECT_TRUE(in("scop").visible);
  EXPECT_TRUE(in("clab").isPlaying());
  // Twenty frames is the same span toTile2 allows for a move between tiles, so a walk that started
  // late would still show here.
  frames(20);
  EXPECT_EQ(stage().x, 0) << "no walk to tile 1 asked for";
}

TEST_F(SuikaTest, TheCrabIsTakenOnlyByATapOnTheCrabItself) {
  play();
  platform::Rect area = in("atari_clab").getBounds(nullptr);
  platform::Rect crab = in("clab").getBounds(nullptr);
  // The end of the area that lies right of the crab, wherever it walks.
  double off = area.x + area.width - 5;
  // Guards the premise of the test: if the crab reached this point, the tap would hit it and prove
  // nothing about the area alone.
  ASSERT_GT(off, crab.x + crab.width);
  tap(off, area.y + area.height / 2);
  frames(2);
  EXPECT_EQ(stage().getItemNo.next(), 0);
  EXPECT_TRUE(in("clab").visible);
  EXPECT_TRUE(in("atari_clab").visible);
  EXPECT_EQ(take("clab"), S::ITEM_CRAB);
  EXPECT_FALSE(in("clab").visible);
  EXPECT_FALSE(in("atari_clab").visible);
}

TEST_F(SuikaTest, TheBoxGivesTheFoodThenTheIceThenOnlyShutsAndOpens) {
  play();
  // The castle has to be dug out with the scoop before taps on it work the box.
  ASSERT_TRUE(drop(S::ITEM_SCOOP, "atari_castle"));
  EXPECT_FALSE(drop(S::ITEM_SCOOP, "atari_castle")) << "dug out once";
  frames(2);
  // The state expected after one tap: the flag, the box's frame, the item granted (0 for none) and
  // whether the clack is heard.
  struct Step {
    int boxflg;
    int frame;
    int item;
    bool paka;
  };
  // The first tap opens the box on frame 2 with a clack, the next two hand out food and ice
  // silently on frames 3 and 4, and from then on it goes between 1 and 4. The last two rows repeat
  // the cycle to show that nothing more is granted.
  const Step steps[] = {
      {S::BOX_OPEN, 2, 0, true},       {S::BOX_FOOD_TAKEN, 3, S::ITEM_FOOD, false},
      {S::BOX_EMPTY_OPEN, 4, S::ITEM_ICE, false}, {S::BOX_EMPTY_CLOSED, 1, 0, true},
      {S::BOX_EMPTY_OPEN, 4, 0, true},  {S::BOX_EMPTY_CLOSED, 1, 0, true},
  };
  int n = 0;
  for (const Step& s : steps) {
    soundsSince();
    tapArea("atari_castle");
    EXPECT_EQ(heard(soundsSince(), "SE_PAKA"), s.paka) << "tap " << n;
    EXPECT_EQ(takeGrant(), s.item) << "tap " << n;
    EXPECT_EQ(stage().boxflg, s.boxflg) << "tap " << n;
    EXPECT_EQ(in("box").currentFrame(), s.frame) << "tap " << n;
    ++n;
  }
}

TEST_F(SuikaTest, TheLitGrillTakesNoSecondTapAndTheGrillAndHeroineNone) {
  play();
  toTile2();
  // This area accepts the food, but a tap on it must leave the grill unlit.
  tapArea("atari_gril_hiroin");
  frames(1);
  EXPECT_TRUE(in("grill_nomal").visible);
  soundsSince();
  tapArea("atari_grill");
  frames(1);
  EXPECT_TRUE(heard(soundsSince(), "SE_IGNITION"));
  EXPECT_TRUE(in("grill_on_putoff").visible);
  EXPECT_FALSE(in("grill_nomal").visible);
  tapArea("atari_grill");
  frames(1);
  // The check above already used up the first ignition, so only a second one could be heard here.
  EXPECT_FALSE(heard(soundsSince(), "SE_IGNITION"));
  // Food on the lit grill: it sizzles and smokes at once.
  ASSERT_TRUE(drop(S::ITEM_FOOD, "atari_gril_hiroin"));
  frames(2);
  EXPECT_TRUE(in("grill_on_puton").visible);
  EXPECT_TRUE(in("smoke_nomal").visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
}

TEST_F(SuikaTest, TheTwoWaysIntoTheClear) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    int smokeflg;  // right after the fan reaches the heroine
  };
  const Case cases[] = {
      {"the fan at smoke frame 34 waits for the grill",
       [this] {
         lightWithFood();
         // One frame before the limit, so 34 where the limit is 35: the smoke is still too young,
         // and the clear waits for the grill.
         untilSmokeFrame(S::SMOKE_FANNED_AT_ONCE_FRAME - 1);
         ASSERT_TRUE(drop(S::ITEM_FAN, "atari_grill"));
       },
       S::SMOKE_WAITING},
      {"the fan at smoke frame 35 fans at once",
       [this] {
         lightWithFood();
         untilSmokeFrame(S::SMOKE_FANNED_AT_ONCE_FRAME);
         ASSERT_TRUE(drop(S::ITEM_FAN, "atari_gril_hiroin"));
       },
       S::SMOKE_NONE},
      {"the fan first, then the fire under the food",
       [this] {
         ASSERT_TRUE(drop(S::ITEM_FAN, "atari_grill"));
         ASSERT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "no smoke yet";
         lightWithFood();
       },
       S::SMOKE_WAITING},
      {"the fan first, then the food on the lit grill",
       [this] {
         ASSERT_TRUE(drop(S::ITEM_FAN, "atari_grill"));
         tapArea("atari_grill");
         frames(1);
         ASSERT_TRUE(drop(S::ITEM_FOOD, "atari_gril_hiroin"));
       },
       S::SMOKE_WAITING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts play afresh, so the flags and clips of the ending before it do not carry
    // over.
    play();
    toTile2();
    c.setUp();
    ASSERT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
    EXPECT_EQ(stage().smokeflg, c.smokeflg);
    EXPECT_FALSE(in("smoke_nomal").visible);
    EXPECT_TRUE(in("hiroin_utiwa").visible);
    // Fanned at once, the new smoke shows straight away and hoseiCnt stays 0. Otherwise smoke and
    // hero stay hidden until grill_on_puton reaches GRILL_FANNED_FRAME, and hoseiCnt then holds
    // that frame.
    if (c.smokeflg == S::SMOKE_NONE) {
      EXPECT_TRUE(in("smoke_utiwa").visible);
      EXPECT_FALSE(in("smoke_utiwa.n").visible);
      EXPECT_EQ(stage().hoseiCnt, 0);
    } else {
      EXPECT_FALSE(in("smoke_utiwa").visible);
      for (int n = 0; n < 60 && in("grill_on_puton").currentFrame() < S::GRILL_FANNED_FRAME; ++n) {
        ASSERT_FALSE(in("pipo_clear").visible) << "waits for the grill";
        frames(1);
      }
      EXPECT_TRUE(in("smoke_utiwa").visible);
      EXPECT_TRUE(in("pipo_clear").visible);
      EXPECT_EQ(stage().hoseiCnt, S::GRILL_FANNED_FRAME);
      EXPECT_EQ(stage().smokeflg, S::SMOKE_WAITED);
    }
    untilEnd(800);
    EXPECT_EQ(stage().endTag, "CLEAR1");
    EXPECT_EQ(stage().x, 0) << "the end is seen on tile 1";
  }
}

TEST_F(SuikaTest, TheClearsEightSecondsRunPartlyBeforeTheFade) {
  play();
  toTile2();
  lightWithFood();
  // Frame 40 is past the limit of 35, so the clear begins without the wait for the grill, which
  // would blur the count.
  untilSmokeFrame(40);
  ASSERT_TRUE(drop(S::ITEM_FAN, "atari_grill"));
  int picturePhase = 0, afterFade = 0, fading = 0;
  for (int n = 0; n < 1000 && stage()._step == STAGE_BASE::STEP_CLEAR; ++n) {
    // Read before the frame runs, so that each frame is credited to the phase it began in. The
    // frame on which phase 2 ends is left out, which is one reason for the tolerance of 1 below.
    const int phase = stage().clearflg;
    frames(1);
    if (phase == 2 && stage().clearflg == 2) ++picturePhase;
    if (phase >= 3 && phase <= 4) ++fading;
    if (phase == 5) ++afterFade;
  }
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR_RESULT);
  EXPECT_GT(fading, 100) << "the black rises past full and falls again";
  // The two stretches together make up the eight seconds, 8 * 24 = 192 frames; the frames of the
  // fade are not part of them.
  EXPECT_NEAR(picturePhase + afterFade, S::CLEAR_SECONDS * 24, 1);
  EXPECT_LT(afterFade, S::CLEAR_SECONDS * 24);
  frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
}

TEST_F(SuikaTest, TheHerosAreaTakesNothingAwayFromTile1) {
  play();
  toTile2();
  for (int item : {S::ITEM_FOOD, S::ITEM_SCOOP, S::ITEM_CRAB}) EXPECT_FALSE(drop(item, "atari_pipo")) << item;
  // The same scoop on the same area is accepted below once the view is back on tile 1, so the tile
  // in view is what makes the difference.
  EXPECT_FALSE(drop(S::ITEM_SCOOP, "atari_pink"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  tapArrow("leftBtn");
  frames(2);
  ASSERT_EQ(stage().x, 0);
  ASSERT_TRUE(drop(S::ITEM_SCOOP, "atari_pink"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_EQ(stage().badFlg, 3);
  EXPECT_FALSE(in("pipo_OP.p").visible);
}
