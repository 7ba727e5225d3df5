// Stage 2 in the running game: the deadline of the walk, the cone course handing over
// at the frame the walk has reached, the pause of both courses under the item-get
// popup, a magic hand that misses, and the two bad endings told apart by sticker.
#include "stage/STAGE_OUDAN.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

// Steps the crossing frame by frame from the moment it is in play, so the tests can count swaps
// and endings exactly at 24 frames a second. Drops skip the item box and the drag: dropOn aims at
// an object's centre, dropAt builds the dragged copy, and the stage's own hitCheck answers whether
// it took the item. untilWalk waits on the walking clip's own frame, which lets a test act just
// before the deadline or right on it.
class OudanTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(gstest::OUDAN);
    enter(gstest::OUDAN);
    untilPlay();
    frames(2);
  }
  STAGE_OUDAN& stage() { return dynamic_cast<STAGE_OUDAN&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(name));
  }
  // The dragged copy let go with its hit point on the centre of the object.
  bool dropOn(int item, const platform::DisplayObject& target) {
    // The bounds are read at the moment of the drop, so a walking target is hit where it stands
    // now.
    platform::Rect r = target.getBounds(nullptr);
    return dropAt(item, r.x + r.width / 2, r.y + r.height / 2);
  }
  bool dropAt(int item, double x, double y) {
    ItemMC copy;
    // The number at the end picks the item: 2 gives ITEM_BMP_OUDAN_2, the tag the first test finds
    // in slot 1.
    copy.itemTag = "ITEM_BMP_OUDAN_" + std::to_string(item);
    copy.x = x;
    copy.y = y;
    return stage().hitCheck(copy);
  }
  void untilWalk(int frame) {
    // Less-than ends the wait at once if the walk is already past the frame; the limit keeps a
    // stopped walk from looping forever.
    for (int n = 0; n < 400 && clip("pipoBad1").currentFrame() < frame; ++n) frames(1);
  }
  std::vector<int> reported() { return pro().RESULT_STICKER_ARR; }
};

}  // namespace

TEST_F(OudanTest, TheConeIsInTheBoxAndTheMagicHandAreaIsOn) {
  EXPECT_EQ(scene().itemBox().slot(1)->itemTag, "ITEM_BMP_OUDAN_2");
  EXPECT_TRUE(clip("magichandAtari").mouseEnabled);
  EXPECT_FALSE(clip("coneAtari").mouseEnabled) << "a drop target, never a tap area";
  EXPECT_FALSE(clip("pipoBad2").visible);
  EXPECT_EQ(clip("pipoBad2").currentFrame(), clip("pipoBad1").currentFrame()) << "the hidden course runs in step";
}

TEST_F(OudanTest, DoingNothingEndsAtTheDeadlineWithThePolice) {
  untilWalk(STAGE_OUDAN::WALK_CAUGHT_FRAME);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_EQ(stage().badFlg1, 1);
  EXPECT_FALSE(clip("coneAtari").visible);
  EXPECT_FALSE(clip("singouki").isPlaying());
  EXPECT_FALSE(dropOn(STAGE_OUDAN::ITEM_CONE, clip("coneAtari"))) << "too late: the ending runs";
  frames(9 * 24 + 1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(reported(), std::vector<int>{2}) << "the stage's first sticker";
}

TEST_F(OudanTest, AConeJustBeforeTheDeadlineHandsOverToTheHop) {
  untilWalk(STAGE_OUDAN::WALK_CAUGHT_FRAME - 2);
  ASSERT_TRUE(dropOn(STAGE_OUDAN::ITEM_CONE, clip("coneAtari")));
  EXPECT_TRUE(clip("pipoBad2").visible);
  EXPECT_FALSE(clip("pipoBad1").visible);
  EXPECT_EQ(stage().badFlg2, 1);
  // Empties the list of sounds, so that the next call returns just those of the six frames after
  // the drop.
  soundsSince();
  frames(6);
  auto heard = soundsSince();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "SE_HANERU"), heard.end()) << "the hop follows within frames";
  EXPECT_EQ(stage().badFlg1, 0) << "the police ending does not start as well";
  for (int n = 0; n < 600 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(reported(), std::vector<int>{3}) << "the same end tag, the second sticker";
}

TEST_F(OudanTest, TheConeEndingCountsFromTheOfficersRun) {
  ASSERT_TRUE(dropOn(STAGE_OUDAN::ITEM_CONE, clip("coneAtari")));
  int runAt = -1, n = 0;
  for (; n < 800 && stage().endTag.empty(); ++n) {
    // Checked before the frame is played, so runAt is the count of frames played when his run is
    // first seen; the test against -1 keeps it from being overwritten. If it is 50, the end tag
    // must be there after 242 frames.
    if (runAt < 0 && clip("poliBad2").currentFrame() >= STAGE_OUDAN::CONE_RUN_FRAME) runAt = n;
    frames(1);
  }
  // The frame that brings him to 176 counts as the first; the end tag comes a frame
  // after the 192nd.
  EXPECT_EQ(n - runAt, 8 * 24);
}

TEST_F(OudanTest, TheItemGetPopupHoldsTheWalkTheHiddenCourseAndTheSignal) {
  tapObject(clip("magichandAtari"));
  for (int n = 0; n < 60 && !stage().isPaused(); ++n) frames(1);  // after the box has come up
  ASSERT_TRUE(stage().isPaused());
  EXPECT_FALSE(clip("magichand").visible);
  EXPECT_FALSE(clip("magichandAtari").mouseEnabled);
  // Taken once the pause holds, so a single step of any of the three in the next 48 frames shows
  // up as a difference.
  const int walk = clip("pipoBad1").currentFrame(), hidden = clip("pipoBad2").currentFrame(),
            signal = clip("singouki").currentFrame();
  frames(48);
  EXPECT_EQ(clip("pipoBad1").currentFrame(), walk);
  EXPECT_EQ(clip("pipoBad2").currentFrame(), hidden);
  EXPECT_EQ(clip("singouki").currentFrame(), signal);
  EXPECT_FALSE(dropOn(STAGE_OUDAN::ITEM_CONE, clip("coneAtari"))) << "paused: refused";
}

TEST_F(OudanTest, TheMagicHandMustHitHimWhereHeIsNow) {
  platform::Rect before = clip("pipoBad1").getBounds(nullptr);
  frames(100);
  platform::Rect now = clip("pipoBad1").getBounds(nullptr);
  // If his old and new bounds overlapped, the drop near his old left edge could still hit him.
  ASSERT_GT(now.x, before.x + before.width) << "he has walked on";
  EXPECT_FALSE(dropAt(STAGE_OUDAN::ITEM_MAGICHAND, before.x + 5, before.y + before.height / 2));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  ASSERT_TRUE(dropOn(STAGE_OUDAN::ITEM_MAGICHAND, clip("pipoBad1")));
  EXPECT_TRUE(clip("pipoClear1").visible);
  for (const char* hidden : {"pipoBad1", "pipoBad2", "poliBad1", "poliBad2"}) EXPECT_FALSE(clip(hidden).visible);
}

TEST_F(OudanTest, TheClearCrossesOnGreenAfterThreeSecondsAndEndsAfterFive) {
  ASSERT_TRUE(dropOn(STAGE_OUDAN::ITEM_MAGICHAND, clip("pipoBad1")));
  // 71 frames, one short of three seconds; the next one is the 72nd and swaps the clips.
  frames(3 * 24 - 1);
  EXPECT_FALSE(clip("pipoClear2").visible);
  frames(1);
  EXPECT_TRUE(clip("pipoClear2").visible);
  EXPECT_FALSE(clip("pipoClear1").visible);
  frames(1);
  EXPECT_EQ(clip("singouki").currentFrame(), STAGE_OUDAN::SIGNAL_GREEN_FRAME + 1);
  // 72 frames to the swap, one for the signal and these 47 make 120, with the end tag still empty.
  frames(2 * 24 - 1);
  EXPECT_EQ(stage().endTag, "");
  frames(1);  // the result step, a frame after the 120th counted one
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(reported(), std::vector<int>{4});
}
