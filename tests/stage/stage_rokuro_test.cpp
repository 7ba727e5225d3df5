// Stage 42 in the running game: taps lost while the first pull plays out, the third
// pull's last chance at the wheel's frame 59, the taps that wait for the bystander,
// the kiln and fire in their order, the washing with the hose in his hands, the clear's
// black overlay with the after-scene held under it, and a pause on the frame at which
// the clear's black should begin.
#include "stage/STAGE_ROKURO.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"

namespace {

constexpr int kRokuro = 42;
using R = STAGE_ROKURO;

class RokuroWithMailbox : public STAGE_ROKURO {
 public:
  void latch(int button) { btnFlg = button; }
  // Stands in for a popup that opens in the frame `clear` enters `pauseOn`, before
  // the stage's own work of that frame.
  int pauseOn = 0;
  void play_loop() override {
    auto c = std::dynamic_pointer_cast<platform::MovieClip>(findByPath("clear"));
    if (pauseOn && c && c->currentFrame() == pauseOn && !isPaused()) {
      pauseOn = 0;
      mcAllStop();
    }
    STAGE_ROKURO::play_loop();
  }
};

class RokuroTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kRokuro);
    playAs(kRokuro, [] { return std::make_shared<RokuroWithMailbox>(); });
    enter(kRokuro);
    untilPlay();
    frames(2);
  }
  RokuroWithMailbox& stage() { return dynamic_cast<RokuroWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    auto found = std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
    if (!found) throw std::runtime_error("no clip " + path);
    return *found;
  }
  void tapButton(int button) {
    stage().latch(button);
    frames(1);
  }
  void untilFrame(const std::string& path, int frame, int limit = 300) {
    for (int n = 0; n < limit && clip(path).currentFrame() != frame; ++n) frames(1);
    ASSERT_EQ(clip(path).currentFrame(), frame) << path;
  }
  // Both pulls, the second once the first has come to rest.
  void pullTwice() {
    tapButton(R::BTN_LEVER);
    for (int n = 0; n < 60 && stage().waitflg; ++n) frames(1);
    ASSERT_FALSE(stage().waitflg);
    tapButton(R::BTN_LEVER);
    ASSERT_TRUE(clip("lever_ans").visible);
  }
  // Until the bystander is out of sight and the faucet answers.
  void untilFaucetFree() {
    pullTwice();
    ASSERT_NO_FATAL_FAILURE(untilFrame("mob_exit", R::BYSTANDER_GONE_FRAME + 1, 260));
    ASSERT_EQ(stage().rokuroStep, R::ROKURO_WOSH);
  }
  void untilKilnReady() {
    untilFaucetFree();
    tapButton(R::BTN_HOSE_JOINT);
    tapButton(R::BTN_FAUCET);
    ASSERT_EQ(stage().rokuroStep, R::ROKURO_WOSH_ANS);
    for (int n = 0; n < 120 && stage().rokuroStep != R::ROKURO_FIRE; ++n) frames(1);
    ASSERT_EQ(stage().rokuroStep, R::ROKURO_FIRE);
  }
};

}  // namespace

TEST_F(RokuroTest, TapsWhileTheFirstPullPlaysOutAreLostNotKept) {
  tapButton(R::BTN_LEVER);
  ASSERT_TRUE(stage().waitflg);
  tapButton(R::BTN_WHEEL);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "the wheel cannot be touched meanwhile";
  tapButton(R::BTN_LEVER);
  EXPECT_FALSE(clip("lever_ans").visible);
  for (int n = 0; n < 60 && stage().waitflg; ++n) frames(1);
  ASSERT_FALSE(stage().waitflg);
  EXPECT_TRUE(clip("lever1").visible);
  EXPECT_FALSE(clip("lever1").isPlaying());
  frames(3);
  EXPECT_FALSE(clip("lever_ans").visible) << "the lost pull does not come back";
  EXPECT_EQ(stage().rokuroStep, R::ROKURO_REVER);
}

// The tap is acted on before the rule that ends sub-step 1, so the frame on which
// lever_ans first stands past frame 59 still takes the third pull.
struct ThirdPull {
  int latchedOn;  // lever_ans's frame when the pull is latched
  bool breaks;
};
class RokuroThirdPullTest : public RokuroTest, public ::testing::WithParamInterface<ThirdPull> {};

TEST_P(RokuroThirdPullTest, BreaksTheWheelUpToItsFirstFramePastFiftyNine) {
  const ThirdPull c = GetParam();
  pullTwice();
  ASSERT_NO_FATAL_FAILURE(untilFrame("lever_ans", c.latchedOn));
  soundsSince();
  tapButton(R::BTN_LEVER);
  if (c.breaks) {
    EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
    EXPECT_EQ(stage().badFlg, 2);
    EXPECT_TRUE(clip("bad2").visible);
    EXPECT_FALSE(clip("lever_ans").visible);
    // lever_ans runs on hidden: its surprise at frame 61 stays silent.
    frames(1);
    ASSERT_EQ(clip("lever_ans").currentFrame(), 61);
    auto heard = soundsSince();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "SE_KIDUKU"), 0);
  } else {
    EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
    EXPECT_EQ(stage().rokuroStep, R::ROKURO_REVER_ANS);
    EXPECT_TRUE(clip("lever_ans").visible);
    EXPECT_FALSE(clip("bad2").visible);
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, RokuroThirdPullTest,
                         ::testing::Values(ThirdPull{R::WHEEL_SAFE_FRAME - 1, true},
                                           ThirdPull{R::WHEEL_SAFE_FRAME, false}));

TEST_F(RokuroTest, TheWheelAndTheHoseDoNothingWhileTheWheelRunsAndWhileTheFriendWashes) {
  pullTwice();
  for (int button : {R::BTN_WHEEL, R::BTN_HOSE, R::BTN_FAUCET, R::BTN_HOSE_JOINT}) tapButton(button);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_FALSE(clip("pipo_hose").visible);
  EXPECT_TRUE(clip("hose_normal").visible);

  // Early taps on the faucet and its joint (acted on at mob_exit's frames 20 and 21)
  // leave their areas in place.
  ASSERT_NO_FATAL_FAILURE(untilFrame("mob_exit", R::BYSTANDER_GONE_FRAME - 2));
  tapButton(R::BTN_FAUCET);
  tapButton(R::BTN_HOSE_JOINT);
  EXPECT_TRUE(clip("atari_zyaguti").visible);
  EXPECT_TRUE(clip("atari_hose_out").visible);
  EXPECT_TRUE(clip("hose_tuku").visible);

  tapButton(R::BTN_HOSE_JOINT);
  ASSERT_TRUE(clip("hose_out").visible);
  tapButton(R::BTN_FAUCET);
  ASSERT_EQ(stage().rokuroStep, R::ROKURO_WOSH_ANS);
  EXPECT_FALSE(clip("atari_zyaguti").visible) << "the faucet answers once";
  tapButton(R::BTN_WHEEL);
  tapButton(R::BTN_HOSE);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_FALSE(clip("pipo_hose").visible);
}

TEST_F(RokuroTest, WithTheHoseOffTheFaucetTheFriendWashesEvenWhileHeHoldsIt) {
  untilFaucetFree();
  tapButton(R::BTN_HOSE);
  ASSERT_TRUE(clip("pipo_hose").visible);
  EXPECT_FALSE(clip("lever_ans.p").visible);
  tapButton(R::BTN_HOSE_JOINT);
  tapButton(R::BTN_FAUCET);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_EQ(stage().rokuroStep, R::ROKURO_WOSH_ANS);
  EXPECT_TRUE(clip("washHand").visible);
  EXPECT_TRUE(clip("pipo_hose").visible);
  EXPECT_TRUE(clip("pipo_op").visible);
  EXPECT_FALSE(clip("lever_ans").visible);
}

TEST_F(RokuroTest, TheWheelTouchedAfterItsRunShowsTheWashingFormOfTheFirstBadEnding) {
  untilFaucetFree();
  tapButton(R::BTN_WHEEL);
  EXPECT_EQ(stage().badFlg, 1);
  EXPECT_TRUE(clip("bad1_washHand").visible);
  EXPECT_FALSE(clip("bad1_normal").visible);
  EXPECT_FALSE(clip("lever_ans").visible);
  frames(4 * 24 - 1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD_RESULT);
}

TEST_F(RokuroTest, TheKilnWaitsForTheWashingAndTheFireForTheOpenKiln) {
  tapButton(R::BTN_KILN);
  tapButton(R::BTN_FIRE);
  EXPECT_FALSE(clip("kamado_open").visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);

  untilKilnReady();
  EXPECT_TRUE(clip("kamado_tyoi").visible);
  EXPECT_FALSE(clip("kamado_normal").visible);
  tapButton(R::BTN_FIRE);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "the kiln is still shut";
  tapButton(R::BTN_KILN);
  EXPECT_TRUE(clip("kamado_open").visible);
  EXPECT_FALSE(clip("atari_kamado").visible);
  EXPECT_TRUE(clip("atari_fire").visible);
  tapButton(R::BTN_FIRE);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_TRUE(clip("kamado_open").isPlaying());
}

TEST_F(RokuroTest, TheClearsBlackHoldsTheAfterSceneStillUntilItLifts) {
  untilKilnReady();
  tapButton(R::BTN_KILN);
  tapButton(R::BTN_FIRE);
  ASSERT_NO_FATAL_FAILURE(untilFrame("clear", R::FADE_FRAME));
  EXPECT_EQ(stage().Clearflg, 1);
  frames(1);
  EXPECT_TRUE(clip("fade").visible);
  EXPECT_DOUBLE_EQ(clip("fade").alpha, 0);
  int black = 0;
  while (stage().Clearflg == 2) {
    frames(1);
    black += clip("fade").alpha >= 1 - 1e-9;
  }
  EXPECT_EQ(black, 11) << "from 1 up to 1.5";
  EXPECT_TRUE(clip("clearAfter").visible);
  EXPECT_FALSE(clip("clearAfter.f.pot").isPlaying());
  const int held = clip("clearAfter.f.pot").currentFrame();
  frames(5);
  EXPECT_EQ(clip("clearAfter.f.pot").currentFrame(), held);
  soundsSince();
  for (int n = 0; n < 40 && stage().Clearflg == 3; ++n) frames(1);
  ASSERT_EQ(stage().Clearflg, 4);
  EXPECT_FALSE(clip("fade").visible);
  EXPECT_DOUBLE_EQ(clip("fade").alpha, 1);
  EXPECT_TRUE(clip("clearAfter.f.pot").isPlaying());
  auto heard = soundsSince();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "SE_KIRARIN"), heard.end());
  frames(3 * 24 - 1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR_RESULT);
  frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
}

// A popup opened on the very frame the clear reaches frame 50 must not leave the
// class waiting for a frame that has gone by.
TEST_F(RokuroTest, APauseOnTheClearsFrameFiftyDoesNotStallTheClear) {
  untilKilnReady();
  tapButton(R::BTN_KILN);
  stage().pauseOn = R::FADE_FRAME;
  tapButton(R::BTN_FIRE);
  for (int n = 0; n < 80 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(3);
  stage().mcMove();
  frames(2);
  EXPECT_GT(clip("clear").currentFrame(), R::FADE_FRAME);
  EXPECT_GE(stage().Clearflg, 1);
  frames(200);
  EXPECT_EQ(stage().endTag, "CLEAR1");
}
