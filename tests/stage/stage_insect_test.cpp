// Stage 19 in the running game: the brush lent for 24 frames of play (paused frames
// not counted) with taps and the case refused meanwhile, the honey brush at the brush
// clip's frame 40, the protagonist tested before the tree, the honey live only once
// the coat has set, and the hive ending's two halves with the box lowered.
#include "stage/STAGE_INSECT.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "pop/ItemGetPop.h"

namespace {

// Drives the stage inside the running scene. Drops go straight to the stage's hit test with a bare
// item, so they need nothing in the item box and take no frame of play. That is what lets the
// tests below count frames exactly.
class InsectTest : public gstest::GameSceneTest {
 protected:
  static constexpr int HONEY_BRUSH = 1, CASE = 2, BRUSH = 3;

  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(gstest::INSECT);
    enter(gstest::INSECT);
    untilPlay();
    frames(2);
  }
  STAGE_INSECT& stage() { return dynamic_cast<STAGE_INSECT&>(*scene().stage()); }
  // A wrong path and an object that is no movie clip both give a null pointer here, and the throw
  // names the path. The shared pointer dies on return, so the reference lasts no longer than the
  // display tree keeps the clip.
  platform::MovieClip& clip(const std::string& path) {
    auto found = std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("mainMC." + path));
    if (!found) throw std::runtime_error("no clip " + path);
    return *found;
  }
  // Returns whether the stage took the item. Item 3, for example, goes in under the tag
  // "ITEM_BMP_INSECT_3".
  bool dropAt(int item, double x, double y) {
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_INSECT_" + std::to_string(item);
    copy.x = x;
    copy.y = y;
    return stage().hitCheck(copy);
  }
  bool dropOn(int item, const std::string& area) {
    // Aims at the middle of the area's bounds: x 100 with width 40 gives 120.
    platform::Rect r = clip(area).getBounds(nullptr);
    return dropAt(item, r.x + r.width / 2, r.y + r.height / 2);
  }
  // The brush into the hive, until the honey brush is asked for.
  void takeHoney() {
    // A failed ASSERT in a helper leaves the helper but not the test that called it, so later
    // failures may just follow from this one.
    ASSERT_TRUE(dropOn(BRUSH, "beehiveAtari"));
    for (int n = 0; n < 60 && clip("beehive").currentFrame() != 2; ++n) frames(1);
    ASSERT_EQ(clip("beehive").currentFrame(), 2);
    closeItemPopup();
  }
  void closeItemPopup() {
    // The grant pauses the stage some frames after it is asked for, so this waits for the pause
    // first. The 12 frames after it let the popup come up before its button is looked for.
    for (int n = 0; n < 40 && !stage().isPaused(); ++n) frames(1);
    ASSERT_TRUE(stage().isPaused()) << "the grant is announced";
    frames(12);
    ItemGetPop* popup = scene().firstChildOf<ItemGetPop>();
    ASSERT_NE(popup, nullptr);
    tapObject(*popup->findDescendant("_closeBtn"));
    for (int n = 0; n < 30 && stage().isPaused(); ++n) frames(1);
    ASSERT_FALSE(stage().isPaused());
  }
  // Returns the frames stepped until an end tag is set, or the limit if none comes. The hive test
  // uses the count as a measurement.
  int untilEnd(int limit = 600) {
    int n = 0;
    for (; n < limit && stage().endTag.empty(); ++n) frames(1);
    return n;
  }
};

}  // namespace

TEST_F(InsectTest, TheLentBrushComesBackAfter24FramesOfPlayAndMeanwhileNothingElseActs) {
  ASSERT_TRUE(dropOn(BRUSH, "pipoAtari"));
  EXPECT_TRUE(clip("pipo_hake").visible);
  EXPECT_EQ(clip("pipo_hake").currentFrame(), 2) << "the pose without the case";
  frames(4);
  EXPECT_FALSE(dropOn(CASE, "pipoAtari")) << "no case on him while he holds the brush";
  tapObject(clip("leafAtari"));
  EXPECT_EQ(stage()._step, 2) << "the tap is lost";
  // 4 frames, then 3 of the tap; a pause of 30 frames does not count.
  stage().mcAllStop();
  frames(30);
  EXPECT_TRUE(clip("pipo_hake").visible);
  stage().mcMove();
  // 4 + 3 + 16 makes 23 frames of play, one short of 24, so the brush must still show. The single
  // frame after it completes the loan.
  frames(24 - 7 - 1);
  EXPECT_TRUE(clip("pipo_hake").visible);
  frames(1);
  EXPECT_FALSE(clip("pipo_hake").visible);
  EXPECT_TRUE(clip("pipo_caseNasi").visible);
  closeItemPopup();  // the brush comes back with the item-get popup
  tapObject(clip("leafAtari"));
  EXPECT_TRUE(clip("pipoBad1_caseNasi").visible) << "taps act again";
}

TEST_F(InsectTest, TheBrushInTheHiveGivesTheHoneyBrushTwoFramesBeforeItsEnd) {
  ASSERT_TRUE(dropOn(BRUSH, "beehiveAtari"));
  platform::MovieClip& brush = clip("beehive_hake");
  EXPECT_TRUE(brush.visible);
  frames(5);
  tapObject(clip("suikaAtari"));
  EXPECT_EQ(stage()._step, 2) << "taps wait while the brush works";
  // Stops at the first frame from 40 on, and the ASSERT after it then fails if the clip jumped
  // past 40 or never got there.
  for (int n = 0; n < 60 && brush.currentFrame() < 40; ++n) frames(1);
  ASSERT_EQ(brush.currentFrame(), 40);
  EXPECT_TRUE(brush.visible);
  EXPECT_EQ(clip("beehive").currentFrame(), 2) << "emptied";
  // Read in the same frame as the request, while the number still waits in the queue and before
  // the popup takes it.
  EXPECT_EQ(stage().getItemNo.next(), HONEY_BRUSH);
  frames(1);
  EXPECT_FALSE(brush.visible) << "it hides itself a frame later";
}

TEST_F(InsectTest, TheHoneyBrushWhereHeStandsByTheTreeGoesToHim) {
  takeHoney();
  platform::Rect pipo = clip("pipoAtari").getBounds(nullptr);
  platform::Rect tree = clip("honeyAtari").getBounds(nullptr);
  // The overlap runs from the larger start to the smaller end: areas at 100 to 150 and 130 to 190
  // share 130 to 150. If the start is not below the end they share nothing, and the drop could not
  // show which is tested first.
  const double left = std::max(pipo.x, tree.x), right = std::min(pipo.x + pipo.width, tree.x + tree.width);
  const double top = std::max(pipo.y, tree.y), bottom = std::min(pipo.y + pipo.height, tree.y + tree.height);
  ASSERT_LT(left, right) << "the two areas overlap in the art";
  ASSERT_LT(top, bottom);
  // The middle of the overlap lies in both areas, so his clip showing and the coat staying hidden
  // prove that he is tested before the tree.
  ASSERT_TRUE(dropAt(HONEY_BRUSH, (left + right) / 2, (top + bottom) / 2));
  EXPECT_TRUE(clip("pipoBad2_caseNasi").visible);
  EXPECT_FALSE(clip("honeyNuri").visible);
  untilEnd();
  EXPECT_EQ(stage().endTag, "BAD3");
}

TEST_F(InsectTest, TheHoneyTakesTapsOnlyOnceTheCoatHasSet) {
  takeHoney();
  ASSERT_TRUE(dropOn(HONEY_BRUSH, "honeyAtari"));
  platform::MovieClip& coat = clip("honeyNuri");
  EXPECT_TRUE(coat.visible);
  EXPECT_FALSE(clip("honeyAtari").mouseEnabled);
  // Stops two frames before the last. With a coat of 30 frames that is frame 28, where taps are
  // still off, and the one step to 29 must turn them on.
  for (int n = 0; n < 60 && coat.currentFrame() < coat.totalFrames() - 2; ++n) frames(1);
  EXPECT_FALSE(clip("honeyAtari").mouseEnabled);
  frames(1);
  EXPECT_TRUE(clip("honeyAtari").mouseEnabled) << "on the coat's last frame but one";
  tapObject(clip("honeyAtari"));
  EXPECT_TRUE(clip("pipoClear").visible);
  // The coat gives way to the cleared honey in the frame after the clip reaches 13, hence the
  // extra step.
  for (int n = 0; n < 40 && clip("pipoClear").currentFrame() < 13; ++n) frames(1);
  frames(1);
  EXPECT_TRUE(clip("honeyClear").visible);
  EXPECT_FALSE(clip("honeyNuri").visible);
  untilEnd();
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{77});
}

TEST_F(InsectTest, TheHiveEndsInTwoHalvesAndCountsItsSecondsFromTheSecond) {
  // The case goes on him first and the hive is left unemptied, which selects the clips checked
  // after the tap.
  ASSERT_TRUE(dropOn(CASE, "pipoAtari"));
  tapObject(clip("beehiveAtari"));
  EXPECT_TRUE(clip("pipTomoBad5").visible) << "the version with the case";
  EXPECT_TRUE(clip("beehiveBad5_honeyAri").visible) << "the hive still full";
  EXPECT_TRUE(clip("toolBad5").isPlaying());
  EXPECT_FALSE(clip("tomoNor").visible);
  frames(2);
  EXPECT_FALSE(clip("beehiveAtari").mouseEnabled);
  EXPECT_FALSE(dropOn(BRUSH, "pipoAtari")) << "nothing is taken in the first half";
  for (int n = 0; n < 30 && scene().itemBox().isItemBoxUp != 0; ++n) frames(1);
  EXPECT_EQ(scene().itemBox().isItemBoxUp, 0) << "the box goes down";
  platform::MovieClip& first = clip("pipTomoBad5");
  // Plays the first half to its last frame. The second half takes over one frame later.
  for (int n = 0; n < 200 && first.currentFrame() < first.totalFrames(); ++n) frames(1);
  frames(1);
  EXPECT_TRUE(clip("pipTomoBad5_2").visible);
  EXPECT_FALSE(clip("tomo2Nor").visible);
  // Five seconds at 24 frames each, 120 in all, measured from the frame that shows the second
  // half. Had the count begun during the first half, fewer frames would be left here.
  EXPECT_EQ(untilEnd(), 5 * 24);
  EXPECT_EQ(stage().endTag, "BAD8");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{76});
}
