// Stage 7 in the running game: the drain that still runs when the menu opens on the
// valve's watched frame, food refused while the close-up holds the mouth open, and the
// tooth that only comes out once the close-up rests open.
#include "stage/STAGE_WANI.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

class WaniTest : public gstest::GameSceneTest {
 protected:
  static constexpr int WANI = 7;
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(WANI);
    enter(WANI);
    untilPlay();
    frames(2);
  }
  STAGE_WANI& stage() { return dynamic_cast<STAGE_WANI&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
  }
  bool drop(int item) {
    platform::Rect r = clip("waniPipoAtari").getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_WANI_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  int framesUntil(const std::function<bool()>& done, int limit = 200) {
    int n = 0;
    for (; n < limit && !done(); ++n) frames(1);
    return n;
  }
};

}  // namespace

TEST_F(WaniTest, TheMenuOpenedOnTheValvesWatchedFrameStillDrainsTheTank) {
  tapObject(clip("coverAtari"));
  tapObject(clip("handleAtari"));
  auto& turn = clip("handle.handleAnm");
  ASSERT_TRUE(turn.isPlaying());
  // The menu's press lands so that the game scene opens it (and pauses the stage) in
  // the very frame the valve reaches the frame that lets the water out.
  framesUntil([&] { return turn.currentFrame() == STAGE_WANI::HANDLE_DRAIN_FRAME - 3; });
  platform::Rect menu = scene().findByPath("headerPop.header._menuBtn")->getBounds(nullptr);
  press(menu.x + menu.width / 2, menu.y + menu.height / 2);
  frames(1);
  release(menu.x + menu.width / 2, menu.y + menu.height / 2);
  framesUntil([&] { return stage().isPaused(); }, 5);
  ASSERT_TRUE(stage().isPaused());
  ASSERT_EQ(turn.currentFrame(), STAGE_WANI::HANDLE_DRAIN_FRAME) << "paused on the watched frame";
  EXPECT_FALSE(stage().drainStarted);
  frames(20);
  stage().callBackClosePop();  // the menu's close
  frames(2);
  EXPECT_TRUE(stage().drainStarted) << "the water goes out a frame late rather than never";
  EXPECT_TRUE(clip("water").isPlaying());
  EXPECT_TRUE(clip("fishPichiPichi").visible);
  framesUntil([&] { return stage().isEmptyWater == 1; }, 80);
  EXPECT_TRUE(clip("drainAtari").mouseEnabled);
  EXPECT_TRUE(clip("seaweedAtari").mouseEnabled);
}

TEST_F(WaniTest, TheOpenMouthTakesNoFoodAndTheToothComesOutOnlyAtRest) {
  ASSERT_TRUE(drop(STAGE_WANI::ITEM_PLIERS));
  EXPECT_TRUE(clip("zoom").visible);
  EXPECT_FALSE(clip("waniPipoAtari").mouseEnabled);
  EXPECT_FALSE(drop(STAGE_WANI::ITEM_FISH));
  EXPECT_FALSE(drop(STAGE_WANI::ITEM_SEAWEED));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "play goes on in the close-up";
  frames(2);
  ASSERT_LT(clip("zoom").currentFrame(), STAGE_WANI::ZOOM_OPEN_FRAME);
  tapObject(clip("decayAtari"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "still opening: the tooth stays";
  framesUntil([&] { return !clip("zoom").isPlaying(); }, 20);
  ASSERT_EQ(clip("zoom").currentFrame(), STAGE_WANI::ZOOM_OPEN_FRAME);
  tapObject(clip("decayAtari"));
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_GE(clip("zoom").currentFrame(), STAGE_WANI::ZOOM_PULL_FRAME) << "frames 10 to 23 are skipped";
  const int counted = stage().dlyTime * 24 + stage().dlyFrame;
  EXPECT_EQ(counted + framesUntil([&] { return !stage().endTag.empty(); }, 400), 10 * 24 + 1)
      << "the result step on the frame after the ten seconds";
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{21});
}
