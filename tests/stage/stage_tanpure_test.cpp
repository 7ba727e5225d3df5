// Stage 30 in the running game: the pin given back once, quietly, in the twelfth frame
// the first burst balloon rests; the little friend noticing only the left balloon's
// burst; a swaying or burst balloon refusing the pin; the cracker only in the open
// close-up; the fireworks heard three times; the clear after a menu opened while the
// close-up closes; and the music kept on a retry.
#include "stage/STAGE_TANPURE.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "menu_support.h"

namespace {

constexpr int kTanpure = 30;

// Each test starts with the tutorial finished and the stage two frames into play, and items reach
// the stage through dropOn without having to be collected.
class TanpureTest : public WithMenu<gstest::GameSceneTest> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kTanpure);
    enter(kTanpure);
    untilPlay();
    frames(2);
  }
  // Looked up afresh on each call, so it follows the scene when a test enters the stage again. The
  // cast to a reference throws if another kind of stage is on.
  STAGE_TANPURE& stage() { return dynamic_cast<STAGE_TANPURE&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("mainMC." + name));
  }
  // Hands a loose copy straight to the stage's hitCheck, centred on the named area, without going
  // through the item box. The number ends up in the tag, so item 3 travels as ITEM_BMP_TANPURE_3.
  // The result is the stage's own answer: true when it takes the item.
  bool dropOn(int item, const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_TANPURE_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

}  // namespace

TEST_F(TanpureTest, AfterTheCutInTheBalloonsHangStillAndTheCloseUpIsShut) {
  frames(30);
  for (const char* balloon : {"balloonL_tap", "balloonR_tap"}) {
    EXPECT_EQ(clip(balloon).currentFrame(), 1) << balloon;
    EXPECT_FALSE(clip(balloon).isPlaying()) << balloon;
  }
  EXPECT_FALSE(clip("zoom").visible);
  EXPECT_EQ(clip("zoom").currentFrame(), 1);
  EXPECT_EQ(clip("cracker").currentFrame(), 1);
  EXPECT_EQ(stage().swaying1Flg + stage().swaying2Flg, 0);
}

TEST_F(TanpureTest, ThePinComesBackOnceQuietlyInTheTwelfthFrameTheBurstRests) {
  ASSERT_TRUE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon2Atari"));  // the right one first
  EXPECT_EQ(stage().balloonBreakCnt, 1);
  platform::MovieClip& burst = clip("balloonR_break");
  int restingFrames = 0;
  // Ends in the very frame the pin is queued. That frame is still counted below, because the count
  // follows frames(1) and the queue is only looked at afterwards.
  for (int n = 0; n < 200 && stage().getItemNo.next() == 0; ++n) {
    frames(1);
    if (burst.currentFrame() == burst.totalFrames()) ++restingFrames;
  }
  ASSERT_EQ(stage().getItemNo.next(), STAGE_TANPURE::ITEM_PIN);
  EXPECT_EQ(restingFrames, STAGE_TANPURE::PIN_BACK_FRAMES);
  frames(1);
  EXPECT_EQ(boxItems(), std::vector<int>{STAGE_TANPURE::ITEM_PIN});
  EXPECT_EQ(scene().firstChildOf<ItemGetPop>(), nullptr) << "without the item popup";
  EXPECT_EQ(stage().balloonBreakCnt, STAGE_TANPURE::PIN_RETURNED);
  EXPECT_FALSE(clip("minitomoAtari").mouseEnabled) << "the right balloon alone leaves him unmoved";

  // The count goes from 1 after the first burst to PIN_RETURNED once the pin is back, and the
  // second burst adds one to that instead of starting over.
  ASSERT_TRUE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon1Atari"));
  EXPECT_EQ(stage().balloonBreakCnt, STAGE_TANPURE::PIN_RETURNED + 1);
  const int held = scene().itemBox().itemNum;
  frames(60);
  EXPECT_EQ(scene().itemBox().itemNum, held) << "nothing comes back after the second burst";
  EXPECT_TRUE(clip("minitomoAtari").mouseEnabled) << "the left balloon's burst makes him tappable";
}

TEST_F(TanpureTest, ASwayingOrBurstBalloonRefusesThePin) {
  tapObject(clip("balloon1Atari"));
  frames(1);  // on its way
  EXPECT_EQ(stage().swaying1Flg, 1);
  EXPECT_FALSE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon1Atari")) << "swaying";
  // Frame 1 is the resting frame. The loop relies on the frame run above having moved the clip off
  // it, or it would end at once; the frame after it lets the stage clear the flag.
  for (int n = 0; n < 40 && clip("balloonL_tap").currentFrame() != 1; ++n) frames(1);
  frames(1);
  EXPECT_EQ(stage().swaying1Flg, 0) << "still again: it may sway once more";
  EXPECT_TRUE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon1Atari"));
  EXPECT_FALSE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon1Atari")) << "already burst";
}

TEST_F(TanpureTest, TheCrackerIsTakenOnlyInTheOpenCloseUp) {
  EXPECT_FALSE(dropOn(STAGE_TANPURE::ITEM_CRACKER, "zoomtomoAtari")) << "the close-up is shut";
  // The way to the close-up: the left balloon's burst makes the little friend tappable, and a tap
  // on him opens it. The right balloon would not do.
  ASSERT_TRUE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon1Atari"));
  for (int n = 0; n < 40 && !clip("minitomoAtari").mouseEnabled; ++n) frames(1);
  tapObject(clip("minitomoAtari"));
  EXPECT_EQ(stage().zoomingFlg, 1);
  EXPECT_LT(clip("zoom").currentFrame(), STAGE_TANPURE::ZOOM_OPEN_FRAME) << "still opening";
  EXPECT_TRUE(dropOn(STAGE_TANPURE::ITEM_CRACKER, "zoomtomoAtari")) << "accepted as soon as it opens";
  EXPECT_EQ(stage()._step, STAGE_TANPURE::STEP_MATCH);
  EXPECT_EQ(stage().itemBoxDownFlg, 1) << "the clear never passes STEP_CLEAR, so it asks for the box";
}

TEST_F(TanpureTest, TheClearPlaysItsWaitAndTheFireworksAreHeardThreeTimes) {
  ASSERT_TRUE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon1Atari"));
  for (int n = 0; n < 40 && !clip("minitomoAtari").mouseEnabled; ++n) frames(1);
  tapObject(clip("minitomoAtari"));
  frames(10);
  ASSERT_TRUE(dropOn(STAGE_TANPURE::ITEM_CRACKER, "zoomtomoAtari"));
  for (int n = 0; n < 200 && stage()._step == STAGE_TANPURE::STEP_MATCH; ++n) frames(1);
  ASSERT_EQ(stage()._step, STAGE_TANPURE::STEP_CLEAR_PLAY);
  EXPECT_TRUE(clip("pipoClear").visible);
  EXPECT_EQ(clip("zoom").currentFrame(), clip("zoom").totalFrames()) << "the close-up's last frame";
  // One frame short of the wait and then one more, so a wait that is a frame too short or too long
  // fails.
  frames(STAGE_TANPURE::CLEAR_PLAY_FRAMES - 1);
  EXPECT_FALSE(clip("zoom").visible) << "closed and hidden again";
  EXPECT_EQ(stage()._step, STAGE_TANPURE::STEP_CLEAR_PLAY);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_FADE_IN);
  // Each call returns the sounds since the one before, so this drops everything heard up to here
  // and the count below covers only what follows the fade's start.
  soundsSince();
  for (int n = 0; n < 30 * 24 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(count(soundsSince(), "SE_HANABI"), STAGE_TANPURE::HANABI_SOUNDS);
  EXPECT_EQ(stage().hanabiCnt, STAGE_TANPURE::HANABI_SOUNDS);
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{124});
}

// The close-up plays on under a popup: a menu opened while it closes carries it past
// its last frame to its rest, and the clear must follow all the same.
TEST_F(TanpureTest, TheMenuOpenedWhileTheCloseUpClosesStillLeadsToTheClear) {
  ASSERT_TRUE(dropOn(STAGE_TANPURE::ITEM_PIN, "balloon1Atari"));
  for (int n = 0; n < 40 && !clip("minitomoAtari").mouseEnabled; ++n) frames(1);
  tapObject(clip("minitomoAtari"));
  frames(10);
  ASSERT_TRUE(dropOn(STAGE_TANPURE::ITEM_CRACKER, "zoomtomoAtari"));
  platform::MovieClip& zoom = clip("zoom");
  // Runs on until the clip is past its closing mark but not yet back at frame 1, so the menu opens
  // in the middle of the closing.
  for (int n = 0; n < 200 && zoom.currentFrame() <= STAGE_TANPURE::ZOOM_CLOSING_FRAME; ++n) frames(1);
  ASSERT_GT(zoom.currentFrame(), STAGE_TANPURE::ZOOM_CLOSING_FRAME) << "the close-up is closing";
  openMenu();
  frames(10);
  // The last frame went by while the menu was up, so a stage that only looked for that exact frame
  // would wait for ever.
  ASSERT_EQ(zoom.currentFrame(), 1) << "it has closed under the menu";
  closeMenu();
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_TANPURE::STEP_CLEAR_PLAY);
  EXPECT_TRUE(clip("pipoClear").visible);
}

TEST_F(TanpureTest, ARetryKeepsTheMusicPlaying) {
  ASSERT_EQ(count(soundsSince(), "BGM_TANPURE"), 1);
  // The check above has already emptied the sound record, so a zero after the second entry means
  // the music was not started again.
  pro().setRetryFlg(1);
  enter(kTanpure);
  frames(2);
  EXPECT_EQ(count(soundsSince(), "BGM_TANPURE"), 0);
}

// The cracker taken in the frame the pin comes off the wall: both reach the box, one
// popup after the other.
TEST_F(TanpureTest, TheCrackerTakenAsThePinComesOffGivesBothItems) {
  // The first tap only sets the cracker going; it can be taken once its state is CRACKER_READY.
  tapObject(clip("crackerAtari"));
  for (int n = 0; n < 100 && stage().crackerState != STAGE_TANPURE::CRACKER_READY; ++n) frames(1);
  ASSERT_EQ(stage().crackerState, STAGE_TANPURE::CRACKER_READY);
  tapObject(clip("pushpinAtari"));
  platform::MovieClip& pin = clip("pushpin");
  // Stops three frames early: the press and release use up one and the two frames below the rest,
  // which makes both pickups fall in the same frame.
  for (int n = 0; n < 60 && pin.currentFrame() != STAGE_TANPURE::PIN_TAKEN_FRAME - 3; ++n) frames(1);
  ASSERT_EQ(pin.currentFrame(), STAGE_TANPURE::PIN_TAKEN_FRAME - 3);
  pressAndRelease(clip("crackerAtari"));
  frames(2);  // the cracker's tap is acted on as the pin reaches its frame
  ASSERT_EQ(pin.currentFrame(), STAGE_TANPURE::PIN_TAKEN_FRAME);
  ASSERT_EQ(stage().getItemNo.size(), 2u) << "two grants in one frame";
  // Grants leave in the order they were queued, and here the cracker's tap is handled before the
  // pin's frame.
  EXPECT_EQ(takeGrant(), STAGE_TANPURE::ITEM_CRACKER);
  EXPECT_EQ(takeGrant(), STAGE_TANPURE::ITEM_PIN);
  EXPECT_EQ(boxItems(), (std::vector<int>{STAGE_TANPURE::ITEM_CRACKER, STAGE_TANPURE::ITEM_PIN}));
}
