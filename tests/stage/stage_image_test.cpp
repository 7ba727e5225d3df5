// Stage 8 in the running game: the window and the close-up at rest after the cut-in,
// the close-up's frame deciding where the scoop, the tulip and the candy may go, the
// close-up held open until the dug tulip is out (also when a pause lands on that
// frame), the tulips dead on reopening, the scoop dug free and taken once, the scoop
// handed back, the candy taken once and the laugh of bad ending 1 heard once.
#include "stage/STAGE_IMAGE.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

constexpr int IMAGE = 8;

// Fixture for the window and close-up stage, run inside the real scene. Taps go through the scene,
// while dropOn calls the stage's hitCheck directly, so a test can use an item that was never
// picked up. The item box therefore holds only what the stage itself has given, which is why the
// first grant is expected in slot 1.
class ImageTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(IMAGE);
    enter(IMAGE);
    untilPlay();
    frames(2);
  }
  // The reference cast throws if the scene is running some other stage, so a wrong setup shows up
  // at the first use.
  STAGE_IMAGE& stage() { return dynamic_cast<STAGE_IMAGE&>(*scene().stage()); }
  // The path must lead to an existing movie clip, since the result is dereferenced at once. Dots
  // step into nested clips, as in zoom._zoom.scoop.
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
  }
  // Drops at the centre of the target's bounds: with x 100 and width 60 the copy lands at 130. The
  // result tells whether the stage accepted the item there.
  bool dropOn(int item, const std::string& target) {
    platform::Rect r = clip(target).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_IMAGE_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  void tapArea(const std::string& name) { tapObject(clip(name)); }
  int zoomFrame() { return clip("zoom").currentFrame(); }
  // Waits for the exact frame, so it serves both opening and closing. The ASSERT ends only this
  // helper, not the test that called it.
  void untilZoom(int frame) {
    for (int n = 0; n < 60 && zoomFrame() != frame; ++n) frames(1);
    ASSERT_EQ(zoomFrame(), frame);
  }
  // The window is opened first, because the butterfly that leads to the close-up appears in it. To
  // open the close-up again later, a tap on chouAtari is enough.
  void openCloseUp() {
    tapArea("madoAtari");
    frames(12);
    tapArea("chouAtari");
    untilZoom(STAGE_IMAGE::ZOOM_OPEN);
  }
  // A tap outside the close-up, below its frame.
  void tapOutside() { tap(320, 950); }
  // Also waits for the item box to reach its frame 18 after the popup has gone, so the next tap
  // does not come while the box is still on its way there.
  void closeItemPopup() {
    std::string out;
    ASSERT_EQ(runScript("until popup ItemGetPop 60\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\n"
                        "until not popup ItemGetPop 14\nuntil frame itemBoxPop 18 40\n",
                        &out),
              0)
        << out;
  }
  int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

}  // namespace

TEST_F(ImageTest, AfterTheCutInTheWindowAndTheCloseUpStayShut) {
  // Thirty frames are enough to show a clip that was left playing: it would have moved off its
  // first frame by then.
  frames(30);
  EXPECT_EQ(clip("window").currentFrame(), 1);
  EXPECT_EQ(zoomFrame(), STAGE_IMAGE::ZOOM_CLOSED);
  EXPECT_FALSE(clip("zoom").visible);
  EXPECT_FALSE(clip("window.chouMado").visible);
  EXPECT_EQ(clip("zoom._zoom.scoop").currentFrame(), 2) << "half buried";
}

TEST_F(ImageTest, TheCloseUpsFrameDecidesWhereItemsGo) {
  EXPECT_FALSE(dropOn(STAGE_IMAGE::ITEM_SCOOP, "pinkAtari")) << "the close-up is shut";
  tapArea("madoAtari");
  frames(12);
  tapArea("chouAtari");
  // A single frame puts the close-up between its two rest frames. The asserts below make sure of
  // it, so the refusals that follow really belong to the moving state.
  frames(1);
  ASSERT_GT(zoomFrame(), STAGE_IMAGE::ZOOM_CLOSED);
  ASSERT_LT(zoomFrame(), STAGE_IMAGE::ZOOM_OPEN);
  EXPECT_FALSE(dropOn(STAGE_IMAGE::ITEM_SCOOP, "pinkAtari")) << "still opening";
  EXPECT_FALSE(dropOn(STAGE_IMAGE::ITEM_TULIP, "pipoAtari")) << "he takes nothing while it moves";
  untilZoom(STAGE_IMAGE::ZOOM_OPEN);
  // He takes the scoop and the tulip while the close-up is shut, as other tests show; here it is
  // the open close-up that turns the drops down.
  EXPECT_FALSE(dropOn(STAGE_IMAGE::ITEM_CANDY, "pipoAtari")) << "nor while it is open";
  EXPECT_FALSE(dropOn(STAGE_IMAGE::ITEM_SCOOP, "pipoAtari"));
  // The tulip areas work the other way round: this same item was refused on one of them while the
  // close-up was shut or moving.
  EXPECT_TRUE(dropOn(STAGE_IMAGE::ITEM_SCOOP, "yellowAtari"));
  EXPECT_EQ(stage().digFlg, 1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
}

TEST_F(ImageTest, ADugTulipKeepsTheCloseUpOpenUntilItIsOut) {
  openCloseUp();
  ASSERT_TRUE(dropOn(STAGE_IMAGE::ITEM_SCOOP, "whiteAtari"));
  // wakugaiAtari is the area around the close-up that shuts it. It goes dead together with the
  // tulips and comes back once the tulip has been given.
  EXPECT_FALSE(clip("wakugaiAtari").mouseEnabled);
  EXPECT_FALSE(clip("pinkAtari").mouseEnabled);
  tapOutside();
  EXPECT_EQ(zoomFrame(), STAGE_IMAGE::ZOOM_OPEN) << "no way out while the tulip comes";
  closeItemPopup();
  EXPECT_EQ(scene().itemBox().slot(1)->itemTag, "ITEM_BMP_IMAGE_2");
  EXPECT_TRUE(clip("wakugaiAtari").mouseEnabled);
  tapOutside();
  untilZoom(STAGE_IMAGE::ZOOM_CLOSED);
  EXPECT_FALSE(clip("zoom").visible);
  tapArea("chouAtari");
  untilZoom(STAGE_IMAGE::ZOOM_OPEN);
  for (const char* tulip : {"pinkAtari", "whiteAtari", "yellowAtari"})
    EXPECT_FALSE(clip(tulip).mouseEnabled) << tulip << " stays dead once a tulip is dug";
  // The candy area is the contrast: reopening revives it, so the dead tulips are not just a
  // close-up that failed to wake its areas.
  EXPECT_TRUE(clip("ameAtari").mouseEnabled);
}

TEST_F(ImageTest, APauseLandingOnTheTulipsFrameStillGivesTheTulip) {
  openCloseUp();
  // Paused by a popup in the very frame the tulip comes out, before the stage's turn.
  clip("zoom._zoom.tulipAfter").addFrameScript(STAGE_IMAGE::TULIP_DUG_FRAME, [this] { stage().mcAllStop(); });
  // The frame script has to be in place before the dig, since the dig is what sets the tulip clip
  // going.
  ASSERT_TRUE(dropOn(STAGE_IMAGE::ITEM_SCOOP, "pinkAtari"));
  for (int n = 0; n < 40 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(10);
  // next() gives 0 when no item is waiting, so the tulip has not even been queued during the ten
  // paused frames.
  EXPECT_EQ(stage().getItemNo.next(), 0) << "nothing while paused";
  stage().mcMove();
  frames(2);
  EXPECT_EQ(scene().itemBox().slot(1)->itemTag, "ITEM_BMP_IMAGE_2") << "the frame was passed, not lost";
  EXPECT_TRUE(clip("wakugaiAtari").mouseEnabled);
}

TEST_F(ImageTest, TappedWhileHoldingTheScoopHeHandsItBack) {
  // The drop leaves the item box empty, so the scoop found in slot 1 further down can only be the
  // one he hands back.
  ASSERT_TRUE(dropOn(STAGE_IMAGE::ITEM_SCOOP, "pipoAtari"));
  EXPECT_TRUE(clip("pipoScoop").visible);
  EXPECT_FALSE(clip("pipoNor").visible);
  tapArea("pipoAtari");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "no ending";
  EXPECT_TRUE(clip("pipoNor").visible);
  EXPECT_FALSE(clip("pipoScoop").visible);
  closeItemPopup();
  EXPECT_EQ(scene().itemBox().slot(1)->itemTag, "ITEM_BMP_IMAGE_1");
  // The same tap now has the other outcome. What he holds decides it: with the scoop he returns
  // it, without it BAD1 starts.
  tapArea("pipoAtari");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD) << "empty-handed again";
  EXPECT_EQ(stage().badFlg, 1);
}

TEST_F(ImageTest, TheCandyIsTakenOnce) {
  openCloseUp();
  tapArea("ameAtari");
  EXPECT_FALSE(clip("zoom._zoom.ame").visible);
  EXPECT_TRUE(clip("zoom._zoom.ariAfter").visible);
  closeItemPopup();
  tapArea("ameAtari");
  frames(3);
  // Both checks are needed: itemNum shows that no second candy arrived, and next() that none is
  // still waiting to be given.
  EXPECT_EQ(scene().itemBox().itemNum, 1);
  EXPECT_EQ(stage().getItemNo.next(), 0);
}

TEST_F(ImageTest, TheScoopIsDugFreeThenTakenThenGivesNothing) {
  openCloseUp();
  // Each tap moves the scoop on by one state. The first takes its clip from frame 2 to 3 and gives
  // nothing; the second gives the item and hides the clip; a third finds it taken.
  tapArea("scoopAtari");
  EXPECT_EQ(stage().scoopState, STAGE_IMAGE::SCOOP_FREE);
  EXPECT_EQ(clip("zoom._zoom.scoop").currentFrame(), 3);
  tapArea("scoopAtari");
  EXPECT_EQ(stage().scoopState, STAGE_IMAGE::SCOOP_TAKEN);
  EXPECT_FALSE(clip("zoom._zoom.scoop").visible);
  closeItemPopup();
  tapArea("scoopAtari");
  frames(3);
  EXPECT_EQ(scene().itemBox().itemNum, 1) << "one scoop only";
}

TEST_F(ImageTest, TheLaughOfBadOneIsHeardOnceAndItEndsAfterSevenSeconds) {
  soundsSince();
  tapArea("pipoAtari");
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  platform::MovieClip& bad = clip("pipoBad1");
  // Runs until the clip is past frame 27, so the stage has had its turn on the cue and once
  // already holds 100.
  for (int n = 0; n < 60 && bad.currentFrame() <= 27; ++n) frames(1);
  EXPECT_EQ(stage().once, 100);
  bad.gotoAndPlay(20);  // the clip comes by its frame 27 again
  // From frame 20 ten frames reach about 30, which crosses 27 a second time. The count covers both
  // passes and must still be 1.
  frames(10);
  EXPECT_EQ(count(soundsSince(), "SE_WARA"), 1);
  // Seven seconds at 24 frames each are 168 frames, so the limit of 200 leaves room for the
  // ending.
  for (int n = 0; n < 200 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{22});
}

TEST_F(ImageTest, TheTulipForHimBringsTheButterflyFromTheWindow) {
  tapArea("madoAtari");
  frames(12);
  ASSERT_TRUE(clip("window.chouMado").visible);
  ASSERT_TRUE(dropOn(STAGE_IMAGE::ITEM_TULIP, "pipoAtari"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_FALSE(clip("chouClear").visible) << "it shows itself when it flies in";
  // Stops at the first frame that shows the butterfly, which makes the check for frame 25 exact.
  // The one in the window must be gone by then, or two would be seen at once.
  for (int n = 0; n < 40 && !clip("chouClear").visible; ++n) frames(1);
  EXPECT_EQ(clip("chouClear").currentFrame(), 25);
  EXPECT_FALSE(clip("window.chouMado").visible);
  for (int n = 0; n < 300 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{25});
}
