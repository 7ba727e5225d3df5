// Stage 14 in the running game: the two flaps of the corn box in either order, the
// busy cart that holds back the endings but not the flaps and the speaker, the torn
// banner falling on the 12th frame, the snack corner's fade swapping on its first
// black frame while the clear's holds a second, and the retry that skips the opening.
#include "stage/STAGE_OTUKAI.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"

namespace {

constexpr int kOtukai = 14;

class OtukaiWithMailbox : public STAGE_OTUKAI {
 public:
  void latch(int button) { btnFlg = button; }
};

class OtukaiTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kOtukai);
  }
  void play(bool retry = false) {
    pro().setRetryFlg(retry ? 1 : 0);
    playAs(kOtukai, [] { return std::make_shared<OtukaiWithMailbox>(); });
    enter(kOtukai);
    untilPlay();
    for (int n = 0; n < 120 && stage()._step != STAGE_BASE::STEP_GAME; ++n) frames(1);
    ASSERT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  }
  OtukaiWithMailbox& stage() { return dynamic_cast<OtukaiWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
  }
  void tapButton(int button) {
    stage().latch(button);
    frames(1);
  }
  void untilFrame(const std::string& path, int frame, int limit = 300) {
    for (int n = 0; n < limit && clip(path).currentFrame() != frame; ++n) frames(1);
    ASSERT_EQ(clip(path).currentFrame(), frame) << path;
  }
  // Frames until the fade picture is fully black; the count of frames waited.
  int untilBlack(int limit = 200) {
    int n = 0;
    for (; n < limit && clip("fadeMC").alpha < 1; ++n) frames(1);
    return n;
  }
};

struct FlapCase {
  const char* name;
  std::vector<int> taps;
  int boxFrame;
  bool firstFlapLive;
};

class OtukaiFlapTest : public OtukaiTest, public ::testing::WithParamInterface<FlapCase> {};

}  // namespace

TEST_P(OtukaiFlapTest, TheFlapsOpenInEitherOrderAndTheCornWaitsForThePotato) {
  play();
  for (int button : GetParam().taps) tapButton(button);
  EXPECT_EQ(clip("mainMC.box").currentFrame(), GetParam().boxFrame);
  EXPECT_EQ(clip("mainMC.boxAtari").mouseEnabled, GetParam().firstFlapLive);
  // No potato in the cart yet: the second flap never hands out the corn.
  EXPECT_FALSE(clip("mainMC.pipoCornIN").visible);
  EXPECT_EQ(stage().otukaiState, STAGE_OTUKAI::CART_EMPTY);
}

INSTANTIATE_TEST_SUITE_P(
    Box, OtukaiFlapTest,
    ::testing::Values(FlapCase{"first", {STAGE_OTUKAI::BTN_FLAP1}, 2, false},
                      FlapCase{"firstThenSecond", {STAGE_OTUKAI::BTN_FLAP1, STAGE_OTUKAI::BTN_FLAP2}, 4, false},
                      FlapCase{"second", {STAGE_OTUKAI::BTN_FLAP2}, 3, true},
                      FlapCase{"secondTwice", {STAGE_OTUKAI::BTN_FLAP2, STAGE_OTUKAI::BTN_FLAP2}, 3, true},
                      FlapCase{"secondThenFirst", {STAGE_OTUKAI::BTN_FLAP2, STAGE_OTUKAI::BTN_FLAP1}, 4, false}),
    [](const ::testing::TestParamInfo<FlapCase>& info) { return std::string(info.param.name); });

TEST_F(OtukaiTest, TheBusyCartHoldsBackTheEndingsButNotTheSpeaker) {
  play();
  tapButton(STAGE_OTUKAI::BTN_POTATOES);
  EXPECT_EQ(stage().getchu, 1);
  tapButton(STAGE_OTUKAI::BTN_SNACK);
  tapButton(STAGE_OTUKAI::BTN_PLATE);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_FALSE(clip("mainMC.pipoBad3").visible);

  // The torn banner hangs for 12 frames, the tap's own frame the first.
  tapButton(STAGE_OTUKAI::BTN_SPEAKER);
  EXPECT_EQ(stage().speakerState, STAGE_OTUKAI::SPEAKER_TORN);
  EXPECT_EQ(clip("mainMC.yasaitaremaku").currentFrame(), 2);
  frames(10);
  EXPECT_EQ(stage().speakerState, STAGE_OTUKAI::SPEAKER_TORN);
  frames(1);
  EXPECT_EQ(stage().speakerState, STAGE_OTUKAI::SPEAKER_BUSY);
  EXPECT_TRUE(clip("mainMC.yasaitaremaku").isPlaying());
  tapButton(STAGE_OTUKAI::BTN_SPEAKER);  // falling: nothing
  EXPECT_FALSE(clip("mainMC.obachanTap").visible);

  untilFrame("mainMC.pipoJagaIN_front", clip("mainMC.pipoJagaIN_front").totalFrames() - 1);
  EXPECT_EQ(stage().getchu, 0);
  untilFrame("mainMC.yasaitaremaku", clip("mainMC.yasaitaremaku").totalFrames());
  EXPECT_EQ(stage().speakerState, STAGE_OTUKAI::SPEAKER_READY);
}

TEST_F(OtukaiTest, TheSnackCornerSwapsOnItsFirstBlackFrame) {
  play();
  tapButton(STAGE_OTUKAI::BTN_SNACK);
  EXPECT_EQ(stage().badFlg, 3);
  untilFrame("mainMC.pipoBad3", STAGE_OTUKAI::SNACK_FADE_FRAME);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_FADE_IN);
  EXPECT_GE(stage().dlyTime, 5);  // the bad step's count comes along
  untilBlack();
  EXPECT_TRUE(clip("bad3AfterMC").visible);
  EXPECT_FALSE(clip("mainMC").visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_FADE_OUT);
}

TEST_F(OtukaiTest, TheClearHoldsTheBlackForASecondBeforeItsAfterScene) {
  play();
  // The errand done and the auntie gone, as the chains leave them.
  stage().otukaiState = STAGE_OTUKAI::CART_CORN;
  stage().yasuBeefFlg = STAGE_OTUKAI::AUNTIE_GONE;
  tapButton(STAGE_OTUKAI::BTN_CHEAP_BEEF);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  untilFrame("mainMC.pipoBeefIN_front", STAGE_OTUKAI::CLEAR_FADE_FRAME);
  EXPECT_EQ(stage().dlyFrame, 0);  // the clear's step counts nothing
  untilBlack();
  EXPECT_FALSE(clip("clearAfterMC").visible);
  frames(22);
  EXPECT_FALSE(clip("clearAfterMC").visible);
  frames(1);  // the 24th frame at full black
  EXPECT_TRUE(clip("clearAfterMC").visible);
  EXPECT_TRUE(clip("clearAfterMC.papaClear_aft").isPlaying());
}

TEST_F(OtukaiTest, ARetryStartsWithTheProtagonistAtHisCart) {
  play(true);
  EXPECT_EQ(clip("mainMC.pipoOP").currentFrame(), clip("mainMC.pipoOP").totalFrames());
  EXPECT_FALSE(clip("mainMC.pipoOP").isPlaying());
  EXPECT_TRUE(clip("mainMC.cartNor").visible);
  for (auto* area : {"snackAtari", "boxAtari", "boxAtari2", "beefAtari", "plateAtari", "yasuBeefAtari", "jagaAtari",
                     "speakerAtari"})
    EXPECT_TRUE(clip(std::string("mainMC.") + area).mouseEnabled) << area;
}
