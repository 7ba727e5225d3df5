// Stage 26 in the running game: the toy UFO at rest after the cut-in, the retry that
// skips the opening with the drawer answering at once, the three pairs the phone call
// shows, the UFO's trigger with the close-up closing itself and the take-off 24 frames
// later (put off, not lost, by a menu opened in that frame), the battery refused on the
// face or behind a closed cover, and the untouchable pair once tied.
#include "stage/STAGE_THIEF.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "menu_support.h"

namespace {

constexpr int kThief = 26;

class ThiefTest : public WithMenu<gstest::GameSceneTest> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kThief);
  }
  // A replay starts on the room with the opening skipped.
  void replay() {
    pro().setRetryFlg(1);
    enter(kThief);
    untilPlay();
    frames(10);  // no cut-in: the loading curtain opens first
  }
  STAGE_THIEF& stage() { return dynamic_cast<STAGE_THIEF&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("mainMC." + name));
  }
  bool dropOn(int item, const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_THIEF_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  // The close-up open on the back with the cover open and the stick up: the battery
  // dropped in starts the UFO, in the stage's next frame.
  void batteryInWithTheStickUp() {
    replay();
    openCloseUp();
    stage().reverseFlg = 1;
    stage().batteryOPFlg = 1;
    stage().stickState = STAGE_THIEF::STICK_UP;
    ASSERT_TRUE(dropOn(STAGE_THIEF::ITEM_BATTERY, "batteryAtari"));
  }
  void openCloseUp() {
    stage().cushionCtrlerState = STAGE_THIEF::CTRLER_UNCOVERED;
    tapObject(clip("cushionCtrlerAtari"));
    for (int n = 0; n < 20 && clip("zoom").currentFrame() != STAGE_THIEF::ZOOM_OPEN_FRAME; ++n) frames(1);
    ASSERT_EQ(clip("zoom").currentFrame(), STAGE_THIEF::ZOOM_OPEN_FRAME);
  }
};

}  // namespace

TEST_F(ThiefTest, AfterTheCutInTheToyUfoRestsAndTheOpeningPlays) {
  enter(kThief);
  untilPlay();
  frames(30);
  EXPECT_EQ(clip("ufoFly").currentFrame(), 1);
  EXPECT_FALSE(clip("ufoFly").isPlaying());
  EXPECT_FALSE(clip("zoom").visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_OP);
  EXPECT_FALSE(clip("pipoAtari").mouseEnabled) << "no taps during the opening";
  for (int n = 0; n < 200 && stage()._step == STAGE_BASE::STEP_OP; ++n) frames(1);
  EXPECT_EQ(clip("pipoOP").currentFrame(), clip("pipoOP").totalFrames());
  for (const char* live : {"pipoAtari", "doroAtari", "cushionCtrlerAtari", "curtainAtari", "tellAtari",
                           "hikidasi1Atari", "hikidasi2Atari", "hikidasi3Atari", "hikidasiAtari"})
    EXPECT_TRUE(clip(live).mouseEnabled) << live;
  EXPECT_FALSE(clip("nawaAtari").mouseEnabled);
  frames(4);
  EXPECT_EQ(stage().x, -640) << "the view has followed him to the room";
}

TEST_F(ThiefTest, AReplaySkipsTheOpeningAndTheDrawerAnswersAtOnce) {
  replay();
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_TRUE(clip("doroOP").visible) << "shown by the stage: it never ran its show frame";
  EXPECT_EQ(clip("doroOP").currentFrame(), clip("doroOP").totalFrames());
  EXPECT_FALSE(clip("curtainAtari").mouseEnabled) << "a replay switches no area on";
  tapObject(clip("hikidasiAtari"));
  EXPECT_EQ(stage().hikidasiState, 1);
  EXPECT_TRUE(clip("shelf.battery").visible);
}

struct CallCase {
  int noticeFlg, nawagetFlg;
  const char* pipo;
  const char* doro;
};

class ThiefCallTest : public ThiefTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(ThiefCallTest, ThePhoneBeforeTheTieShowsThePairOfTheMoment) {
  replay();
  stage().noticeFlg = GetParam().noticeFlg;
  stage().nawagetFlg = GetParam().nawagetFlg;
  tapObject(clip("tellAtari"));
  EXPECT_EQ(stage().badFlg, 3);
  for (const char* c : {"pipoBad3_1", "pipoBad3_2", "doroBad3_1", "doroBad3_2", "doroBad3_3"}) {
    const bool shown = std::string(c) == GetParam().pipo || std::string(c) == GetParam().doro;
    EXPECT_EQ(clip(c).visible, shown) << c;
  }
  EXPECT_FALSE(clip("fukidasiBad3").visible) << "the balloon shows itself later";
  for (int n = 0; n < 400 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD3");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{106});
}

INSTANTIATE_TEST_SUITE_P(Moments, ThiefCallTest,
                         ::testing::Values(CallCase{0, 0, "pipoBad3_1", "doroBad3_1"},
                                           CallCase{1, 0, "pipoBad3_2", "doroBad3_2"},
                                           CallCase{1, 1, "pipoBad3_2", "doroBad3_3"}));

TEST_F(ThiefTest, TheBatteryGoesInOnlyThroughTheOpenCoverOnTheBack) {
  replay();
  openCloseUp();
  EXPECT_FALSE(dropOn(STAGE_THIEF::ITEM_BATTERY, "batteryAtari")) << "the face is shown";
  tapObject(clip("reverseAtari"));
  EXPECT_EQ(stage().reverseFlg, 1);
  EXPECT_FALSE(dropOn(STAGE_THIEF::ITEM_BATTERY, "batteryAtari")) << "the cover is closed";
  tapObject(clip("batteryAtari"));
  EXPECT_EQ(stage().batteryOPFlg, 1);
  EXPECT_TRUE(dropOn(STAGE_THIEF::ITEM_BATTERY, "batteryAtari"));
  EXPECT_TRUE(clip("zoom.zoom_.ctrler_back.batteryIN").visible);
}

TEST_F(ThiefTest, WithTheStickUpTheBatteryStartsTheUfoAndTheCloseUpClosesItself) {
  batteryInWithTheStickUp();
  frames(1);  // the trigger frame counts as the first
  EXPECT_EQ(stage().ufoUpState, STAGE_THIEF::UFO_COUNTING);
  EXPECT_FALSE(clip("cushionCtrlerAtari").mouseEnabled) << "the close-up cannot be opened again";
  frames(1);
  EXPECT_GE(clip("zoom").currentFrame(), STAGE_THIEF::ZOOM_CLOSING_FRAME) << "it closes itself";
  soundsSince();
  frames(STAGE_THIEF::UFO_TAKE_OFF_FRAMES - 2);
  EXPECT_EQ(stage().ufoUpState, STAGE_THIEF::UFO_DUE);
  EXPECT_FALSE(clip("ufoFly").isPlaying());
  frames(1);
  EXPECT_EQ(stage().ufoUpState, STAGE_THIEF::UFO_FLOWN);
  EXPECT_TRUE(clip("ufoFly").isPlaying());
  EXPECT_TRUE(clip("ufoAtari").mouseEnabled);
  auto heard = soundsSince();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "SE_UFO"), 1);
  frames(30);
  EXPECT_EQ(stage().ufoUpState, STAGE_THIEF::UFO_FLOWN) << "the trigger happens once";
}

// The menu opens in the frame the close-up was to close itself: the paused stage does
// nothing under it, and the close-up closes once the stage plays again.
TEST_F(ThiefTest, TheCloseUpsOwnCloseWaitsForTheMenuToGo) {
  batteryInWithTheStickUp();
  pressMenuInThisGap();
  frames(1);  // the trigger
  ASSERT_EQ(stage().ufoUpState, STAGE_THIEF::UFO_COUNTING);
  untilMenuStandsOpen();
  EXPECT_EQ(clip("zoom").currentFrame(), STAGE_THIEF::ZOOM_OPEN_FRAME) << "nothing moves under the menu";
  closeMenu();
  frames(1);
  EXPECT_GE(clip("zoom").currentFrame(), STAGE_THIEF::ZOOM_CLOSING_FRAME) << "it closes itself now";
}

TEST_F(ThiefTest, OnceTiedTouchingThemDoesNothingAndThePhoneIsTheClear) {
  replay();
  tapObject(clip("ufoAtari"));  // its area is still off: nothing
  EXPECT_EQ(stage().noticeFlg, 0);
  ASSERT_TRUE(dropOn(STAGE_THIEF::ITEM_ROPE, "doroAtari")) << "the burglar's area takes the rope";
  EXPECT_EQ(stage().clearFlg, 1);
  soundsSince();
  tapObject(clip("pipoAtari"));
  EXPECT_TRUE(soundsSince().empty()) << "not even a sound";
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  tapObject(clip("tellAtari"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_TRUE(clip("mamaClear").visible);
  for (int n = 0; n < 900 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{107});
}
