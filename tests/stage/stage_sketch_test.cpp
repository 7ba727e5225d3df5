// Stage 3 in the running game: the four endings by item and blackboard, a drop during
// the swap, the swap that cannot be undone, the door that moves only at rest, and the
// heroine's chair during the clears.
#include "stage/STAGE_SKETCH.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

// Drives stage 3 with taps, dropped items and stepped frames, then checks the clips, flags and end
// tag that result. SetUp finishes the tutorial, opens and enters the stage and waits until it is
// in play, so a test body starts with input accepted. A test then swaps the board or leaves it,
// drops an item at pipoAtari, and may run frames until the stage writes endTag. Most waits are
// loops with a frame cap that end silently, so the checks after them are what report a stuck
// stage.
class SketchTest : public gstest::GameSceneTest {
 protected:
  static constexpr int SKETCH = 3;
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(SKETCH);
    enter(SKETCH);
    untilPlay();
    frames(2);
  }
  STAGE_SKETCH& stage() { return dynamic_cast<STAGE_SKETCH&>(*scene().stage()); }
  // The name must resolve to a MovieClip on the current stage, since the cast result is
  // dereferenced directly.
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(name));
  }
  // Puts a copy of the item at the centre of pipoAtari's bounds and asks hitCheck directly. No
  // drag is played and no frame runs, so whatever a test sees right after a drop was done inside
  // hitCheck.
  bool drop(int item) {
    platform::Rect r = clip("pipoAtari").getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_SKETCH_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  // Returns once the slide is over, because a drop is refused while kokuban still plays.
  void swapBoard() {
    tapObject(clip("kokubanAtari"));
    for (int n = 0; n < 60 && clip("kokuban").isPlaying(); ++n) frames(1);
  }
  void untilEnd() {
    for (int n = 0; n < 400 && stage().endTag.empty(); ++n) frames(1);
  }
};

}  // namespace

// Each item has a clear after the swap and a horror picture without it.
struct SketchEnding {
  int item;
  bool swapped;
  const char* endTag;
  // The one sticker expected in RESULT_STICKER_ARR; both clears share 7, while the two bad endings
  // have their own.
  int serial;
  const char* pipoClip;
  const char* heroineClip;
};

class SketchEndingTest : public SketchTest, public ::testing::WithParamInterface<SketchEnding> {};

TEST_P(SketchEndingTest, TheItemAndTheBoardPickTheEnding) {
  const SketchEnding& k = GetParam();
  if (k.swapped) swapBoard();
  ASSERT_TRUE(drop(k.item));
  EXPECT_TRUE(clip(k.pipoClip).visible);
  EXPECT_TRUE(clip(k.heroineClip).visible);
  EXPECT_FALSE(clip("pipo").visible);
  EXPECT_FALSE(clip("heroine").visible);
  EXPECT_FALSE(drop(k.item)) << "the first accepted drop decides";
  int n = 0;
  for (; n < 400 && stage().endTag.empty(); ++n) frames(1);
  // Counted from the drop at 24 frames a second plus one frame: 9 * 24 + 1 = 217 after the swap,
  // 11 * 24 + 1 = 265 without it. Both fit under the cap of 400.
  EXPECT_EQ(n, (k.swapped ? 9 : 11) * 24 + 1);
  EXPECT_EQ(stage().endTag, k.endTag);
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{k.serial});
}

// The end tag doubles as the test name, so it must stay unique and purely alphanumeric for
// GoogleTest.
INSTANTIATE_TEST_SUITE_P(
    Endings, SketchEndingTest,
    ::testing::Values(SketchEnding{STAGE_SKETCH::ITEM_PENCIL, true, "CLEAR1", 7, "pipoClear1", "heroineClear1"},
                      SketchEnding{STAGE_SKETCH::ITEM_PAINTS, true, "CLEAR2", 7, "pipoClear2", "heroineClear2"},
                      SketchEnding{STAGE_SKETCH::ITEM_PENCIL, false, "BAD1", 5, "pipoBad1", "heroineBad1"},
                      SketchEnding{STAGE_SKETCH::ITEM_PAINTS, false, "BAD2", 6, "pipoBad2", "heroineBad2"}),
    [](const auto& info) { return std::string(info.param.endTag); });

TEST_F(SketchTest, ADropWhileTheBoardSlidesIsRefused) {
  tapObject(clip("kokubanAtari"));
  ASSERT_TRUE(clip("kokuban").isPlaying());
  EXPECT_FALSE(drop(STAGE_SKETCH::ITEM_PENCIL));
  EXPECT_FALSE(clip("kokubanAtari").mouseEnabled) << "the swap cannot be undone";
  for (int n = 0; n < 60 && clip("kokuban").isPlaying(); ++n) frames(1);
  frames(1);
  EXPECT_TRUE(clip("heroineKokubanTap").visible) << "she notices the new subject";
  EXPECT_FALSE(clip("heroine").visible);
  ASSERT_TRUE(drop(STAGE_SKETCH::ITEM_PENCIL));
  EXPECT_EQ(stage().clear1Flg, 1);
  EXPECT_FALSE(clip("heroineKokubanTap").visible);
}

TEST_F(SketchTest, TheDoorMovesOnlyAtRest) {
  auto& door = clip("door");
  tapObject(door);
  frames(2);
  EXPECT_TRUE(door.isPlaying());
  const int moving = door.currentFrame();
  tapObject(clip("doorAtari"));
  // A restart would throw the door back to an early frame, so a higher frame than before the tap
  // shows that it simply kept moving.
  EXPECT_GT(door.currentFrame(), moving) << "a tap while it moves does not start it again";
  for (int n = 0; n < 40 && door.isPlaying(); ++n) frames(1);
  EXPECT_EQ(door.currentFrame(), STAGE_SKETCH::DOOR_OPEN_FRAME);
  tapObject(clip("doorAtari"));
  for (int n = 0; n < 40 && door.currentFrame() != 1; ++n) frames(1);
  frames(1);
  EXPECT_EQ(door.currentFrame(), 1);
  EXPECT_FALSE(door.isPlaying()) << "closed, it rests on frame 1";
  tapObject(clip("doorAtari"));
  frames(1);
  EXPECT_TRUE(door.isPlaying()) << "and opens again";
}

TEST_F(SketchTest, ThePaintsAreTakenOnce) {
  tapObject(clip("enoguAtari"));
  for (int n = 0; n < 60 && !stage().isPaused(); ++n) frames(1);
  EXPECT_TRUE(stage().isPaused()) << "the item-get popup";
  EXPECT_FALSE(clip("enogu").visible);
  EXPECT_FALSE(clip("enoguAtari").mouseEnabled);
}

TEST_F(SketchTest, SheLeavesHerChairDuringTheClear) {
  swapBoard();
  ASSERT_TRUE(drop(STAGE_SKETCH::ITEM_PENCIL));
  while (clip("heroineClear1").currentFrame() < 113) frames(1);
  // Pins the exact switch: the chair is still there at frame 113 of heroineClear1 and gone one
  // frame later.
  EXPECT_TRUE(clip("heroineChair").visible);
  frames(1);
  EXPECT_FALSE(clip("heroineChair").visible);
}

TEST_F(SketchTest, OutsidePlayTheTapAreasAreOff) {
  ASSERT_TRUE(drop(STAGE_SKETCH::ITEM_PENCIL));
  frames(1);
  // None of these areas was tapped in this test, so only the running ending can have switched them
  // off.
  for (const char* area : {"enoguAtari", "doorAtari", "kokubanAtari"}) EXPECT_FALSE(clip(area).mouseEnabled) << area;
}
