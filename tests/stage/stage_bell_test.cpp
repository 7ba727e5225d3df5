// Stage 6 in the running game: the temperature shown one frame after its press and
// locked at either end, the bell pressed while the locked panel's two seconds run (the
// shared wait counters), the bad endings' stickers on the last frame of their waits,
// and the panel that only a tap outside it closes.
#include "stage/STAGE_BELL.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "platform/text/text_field.h"

namespace {

// Plays stage 6 inside the whole game scene by tapping its touch areas and stepping frames, then
// reads the stage's steps, counters and clips. SetUp brings each test to the same point, with the
// tutorial finished and the stage in play. A test that changes the temperature has to go through
// openPanel first. Waits are measured by counting frames up to a condition, at 24 frames to the
// second.
class BellTest : public gstest::GameSceneTest {
 protected:
  static constexpr int BELL = 6;
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(BELL);
    enter(BELL);
    untilPlay();
    frames(2);
  }
  // The cast to a reference throws if the stage now open is another one, so a failed SetUp shows
  // here at once.
  STAGE_BELL& stage() { return dynamic_cast<STAGE_BELL&>(*scene().stage()); }
  // Looks under mainMC only; fadeMC and awardsMC lie beside it and are fetched through stage()
  // instead.
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("mainMC." + name));
  }
  // Reads the text field the player sees rather than tempCntStorage, because the two differ for
  // one frame after a press.
  std::string shownText() {
    auto inner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
        stage().findByPath("mainMC.airconSwitch.airconSwitch_"));
    return inner->getChild<platform::TextField>("temp")->text();
  }
  // The condition is tested before each step, so one that already holds gives 0. Running into the
  // limit is not a failure but merely returns it, so callers check the state afterwards where it
  // matters.
  int framesUntil(const std::function<bool()>& done, int limit = 400) {
    int n = 0;
    for (; n < limit && !done(); ++n) frames(1);
    return n;
  }
  // The window has to be tapped and come to rest before the switch is tapped. A failing ASSERT
  // here ends only this helper, and the calling test goes on.
  void openPanel() {
    tapObject(clip("windowAtari"));
    framesUntil([&] { return !clip("window").isPlaying(); }, 30);
    tapObject(clip("airconSwitchAtari"));
    framesUntil([&] { return clip("airconSwitch").currentFrame() == STAGE_BELL::PANEL_OPEN_FRAME; }, 20);
    ASSERT_EQ(clip("airconSwitch").currentFrame(), STAGE_BELL::PANEL_OPEN_FRAME);
  }
  void pressTimes(const std::string& button, int n) {
    for (int i = 0; i < n; ++i) tapObject(clip(button));
  }
};

}  // namespace

TEST_F(BellTest, APressShowsOnTheFrameAfterAndTheEndsLock) {
  EXPECT_EQ(shownText(), "25");
  EXPECT_TRUE(clip("window.degree25").visible);
  openPanel();
  platform::Rect up = clip("airconUpBtnAtari").getBounds(nullptr);
  // Pressed and released by hand rather than with tapObject, so that the test can halt on the very
  // frame that takes the press.
  press(up.x + up.width / 2, up.y + up.height / 2);
  frames(1);
  release(up.x + up.width / 2, up.y + up.height / 2);
  framesUntil([&] { return stage().tempCntStorage == 1; }, 5);  // the frame that takes the press
  ASSERT_EQ(stage().tempCntStorage, 1);
  EXPECT_EQ(shownText(), "25") << "not on the frame of the press";
  frames(1);
  EXPECT_EQ(shownText(), "35");
  EXPECT_TRUE(clip("window.degree35").visible);
  EXPECT_FALSE(clip("window.degree25").visible);
  // With the first press this makes three: 25, 35 and then up to 50, the hot end that sets the
  // lock.
  pressTimes("airconUpBtnAtari", 2);
  frames(1);
  EXPECT_EQ(shownText(), "50");
  EXPECT_EQ(stage().clearFlg, 2);
  EXPECT_TRUE(clip("airconSwitch.airconSwitch_.airconDispHot").visible);
  EXPECT_FALSE(clip("airconSwitch.airconSwitch_.airconDispNor").visible);
  // Empties the sounds heard so far, so that the later check covers just the presses made after
  // the lock.
  soundsSince();
  // If both presses were still taken, the text would leave 50 and come back to it, which is why
  // the silence is checked as well.
  pressTimes("airconDownBtnAtari", 1);
  pressTimes("airconUpBtnAtari", 1);
  frames(2);
  EXPECT_EQ(shownText(), "50") << "locked";
  EXPECT_TRUE(soundsSince().empty()) << "and silent";
  EXPECT_FALSE(clip("doorAtari").mouseEnabled);
}

TEST_F(BellTest, TheBellDuringThePanelsTwoSecondsRestartsTheClearsWaitWhenItCloses) {
  openPanel();
  pressTimes("airconUpBtnAtari", 3);
  framesUntil([&] { return stage()._clearStep == 1; }, 5);
  ASSERT_EQ(stage()._clearStep, 1);
  tapObject(clip("bellAtari"));
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR) << "the bell is live as soon as the panel locks";
  EXPECT_TRUE(stage().findByPath("fadeMC")->visible);
  EXPECT_EQ(stage().findByPath("fadeMC")->alpha, 0);
  const int closing = framesUntil([&] { return stage()._clearStep != 1; }, 60);
  // The panel's wait alone would be 48 frames; with two counts stepping the same counters it must
  // end in under 38.
  EXPECT_LT(closing, 2 * 24 - 10) << "both counts advance the shared counters";
  EXPECT_EQ(clip("airconSwitch").currentFrame(), STAGE_BELL::PANEL_OPEN_FRAME + 1) << "the panel closes";
  EXPECT_EQ(stage().dlyTime, 0);
  EXPECT_EQ(stage().dlyFrame, 0);
  // Closing the panel put the counters back to 0, so the frames counted while both waits ran are
  // not credited to the clear, which takes its full 120.
  EXPECT_EQ(framesUntil([&] { return stage()._step != STAGE_BASE::STEP_CLEAR; }), 5 * 24)
      << "the clear's five seconds from 0 again";
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_FADE_IN);
  framesUntil([&] { return stage().findByPath("awardsMC")->visible; });
  EXPECT_FALSE(stage().findByPath("mainMC")->visible);
  EXPECT_EQ(stage().findByPath("fadeMC")->alpha, 1);
  framesUntil([&] { return !stage().endTag.empty(); });
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{17});
}

// One bad ending: whether the temperature is first taken to the cold end, the length of the wait
// in seconds, and the sticker expected.
struct BellBad {
  bool cold;
  int seconds;
  int serial;
};

class BellBadTest : public BellTest, public ::testing::WithParamInterface<BellBad> {};

TEST_P(BellBadTest, TheStickerComesOnTheLastFrameOfTheWait) {
  const BellBad& k = GetParam();
  if (k.cold) {
    openPanel();
    pressTimes("airconDownBtnAtari", 3);
    framesUntil([&] { return stage()._coldBadStep == 100; }, 80);
    // Stops a run that never got this far from being measured as the cold ending.
    ASSERT_EQ(stage()._coldBadStep, 100);
  }
  tapObject(clip("bellAtari"));
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  // The tap may already have used up frames of the wait, so they are read back and added. For the
  // 9 second wait, counters at 0 seconds and 2 frames would leave 214 of the 216 to step.
  const int counted = stage().dlyTime * 24 + stage().dlyFrame;
  const int n = framesUntil([&] { return !pro().RESULT_STICKER_ARR.empty(); });
  EXPECT_EQ(counted + n, k.seconds * 24);
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{k.serial});
  // The sticker is given one frame ahead of the end tag, so a loop that waited for the tag would
  // come out one frame too long.
  EXPECT_TRUE(stage().endTag.empty()) << "before the result step";
  frames(1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{k.serial}) << "reported once";
}

// Test names come from the cold flag alone and must be unique, so another row with the same flag
// needs a different naming rule.
INSTANTIATE_TEST_SUITE_P(Endings, BellBadTest,
                         ::testing::Values(BellBad{false, 9, 15}, BellBad{true, 6, 16}),
                         [](const auto& info) { return std::string(info.param.cold ? "Cold" : "Prank"); });

TEST_F(BellTest, OnlyATapOutsideTheOpenPanelClosesIt) {
  openPanel();
  tapObject(clip("wakuAtari"));
  frames(3);
  EXPECT_EQ(clip("airconSwitch").currentFrame(), STAGE_BELL::PANEL_OPEN_FRAME);
  // The area outside the panel lies over the bell and takes this tap, which closes the panel and
  // leaves the step at STEP_GAME.
  tapObject(clip("bellAtari"));  // under the area outside the panel
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "the bell cannot be reached while the panel is open";
  framesUntil([&] { return !clip("airconSwitch").isPlaying(); }, 30);
  // Closing ends on frame 1, where the panel is hidden and its buttons no longer take the mouse.
  EXPECT_EQ(clip("airconSwitch").currentFrame(), 1);
  EXPECT_FALSE(clip("airconSwitch").visible);
  EXPECT_FALSE(clip("airconUpBtnAtari").mouseEnabled);
  // The window is still open from before, so the switch alone brings the panel back.
  tapObject(clip("airconSwitchAtari"));
  framesUntil([&] { return !clip("airconSwitch").isPlaying(); }, 20);
  EXPECT_EQ(clip("airconSwitch").currentFrame(), STAGE_BELL::PANEL_OPEN_FRAME) << "it opens again";
}
