// The clear stamps and unlock animations that a page plays on arrival: states 4 to 5
// and 1 to 2, the arrows and footer held back during an unlock, and the frame
// selected once the unlocks have played.
#include <gtest/gtest.h>

#include "select_fixture.h"

using namespace selecttest;

namespace {

// The tests store stage states, let the scene arrive and read the result between its arrival
// steps: first the clear check, then the unlock check one frame later. A state moves on when its
// animation starts, not when it ends, so the end of an unlock is read from the page's
// selectSceneKaihoTaikiFlg or from isUnlocking(). The frame counts therefore matter: 12 frames
// reach the clear check and 13 the unlock check. After an unlock, two more frames pass before the
// selection is checked.
class SelectUnlockTest : public SelectTest {
 protected:
  // The name must belong to a movie clip somewhere inside the frame, because the result of the
  // cast is dereferenced directly.
  platform::MovieClip& part(SelectWakuBaseMC& f, const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(f.findDescendant(name));
  }
  // Frames until the page's unlock has ended, at most limit.
  int untilUnlocked(PageBaseMC& p, int limit = 200) {
    // Call this once the unlock has begun: with the flag already 0 it returns 0 and runs no frame.
    // The limit keeps an unlock that does not end from hanging the test, which then goes on to its
    // next checks.
    int n = 0;
    while (p.selectSceneKaihoTaikiFlg != 0 && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(SelectUnlockTest, TwoFirstClearsOnOnePageStampTogether) {
  setState(2, Tables::STEP_CLEAR_TAIKI);
  setState(4, Tables::STEP_CLEAR_TAIKI);
  arrive();
  frames(12);
  EXPECT_EQ(pro().checkStageStat(2), Tables::STEP_CLEAR);
  EXPECT_EQ(pro().checkStageStat(4), Tables::STEP_CLEAR) << "both in the same frame";
  EXPECT_EQ(page(1).selectSceneClearTaikiNo, 4) << "the wait follows the last of them";
  EXPECT_TRUE(part(frame(1, 2), "_clearMarkMC").isPlaying());
  EXPECT_EQ(scene->arrivalStep(), SelectScene::STEP_CLEAR_TAIKI);
  settle();
  EXPECT_GE(soundCount("SE_PON"), 1) << "the stamp's sound on its label";
  platform::MovieClip& stamp = part(frame(1, 4), "_clearMarkMC");
  EXPECT_TRUE(stamp.visible);
  // The stamp comes to rest on its last frame and stays visible as the clear mark.
  EXPECT_EQ(stamp.currentFrame(), stamp.totalFrames());
  // The state 5 is stored at once.
  EXPECT_EQ(main->so->data["stageStatArr"][2].toInt(), Tables::STEP_CLEAR);
}

TEST_F(SelectUnlockTest, AnOpenedStageUnlocksWhenItsPageIsShownAndIsThenSelected) {
  setState(6, Tables::STEP_TAIKI);
  // Stage 6 is on page 2, so the scene arrives there and the unlock needs no page turn. Stage 7 is
  // frame 2 of that page: five stages on page 1, then 5 + 2.
  setLastStage(6);
  setState(7, Tables::STEP_KAIHO_TAIKI);
  SelectScene& s = arrive();
  frames(12);  // the clear check finds nothing
  frames(1);   // the unlock check
  ASSERT_EQ(s.arrivalStep(), SelectScene::STEP_KAIHO_TAIKI);
  EXPECT_EQ(pro().checkStageStat(7), Tables::STEP_NEW);
  EXPECT_TRUE(frame(2, 2).isUnlocking());
  EXPECT_FALSE(s.leftArrow()->visible) << "the arrows wait for the unlock";
  EXPECT_FALSE(s.rightArrow()->visible);
  EXPECT_FALSE(s.footer()->mouseChildren) << "and the footer is deaf";
  EXPECT_GE(soundCount("SE_STAGE_KAIHO"), 1);
  EXPECT_EQ(frame(2, 2).shownThumbnail(), main->bitmapDataMaster->getStageBmp(7, 1)) << "the unlock shows picture 1";

  untilUnlocked(page(2));
  // The page's flag clears first; these frames give the scene time to go on to its next step,
  // select the frame and bring back the arrows and footer.
  frames(2);
  EXPECT_EQ(s.arrivalStep(), SelectScene::STEP_ALL_CLEAR);
  EXPECT_FALSE(frame(2, 2).isUnlocking());
  EXPECT_EQ(page(2).selectedFrame(), 2) << "the unlocked frame is selected";
  EXPECT_TRUE(frame(2, 2).isSelected());
  EXPECT_FALSE(frame(2, 1).isSelected()) << "the start page's selection went";
  EXPECT_TRUE(s.leftArrow()->visible);
  EXPECT_TRUE(s.rightArrow()->visible);
  EXPECT_TRUE(s.footer()->mouseChildren);
  EXPECT_FALSE(part(frame(2, 2), "_kaihoAnimMC").visible);
}

TEST_F(SelectUnlockTest, TheMiddleFrameDrawsOnTopAndTheOtherIsSelected) {
  setState(7, Tables::STEP_TAIKI);
  setLastStage(7);
  setState(8, Tables::STEP_KAIHO_TAIKI);  // frame 3
  setState(9, Tables::STEP_KAIHO_TAIKI);  // frame 4
  arrive();
  frames(13);
  ASSERT_TRUE(frame(2, 3).isUnlocking());
  ASSERT_TRUE(frame(2, 4).isUnlocking());
  PageBaseMC& p = page(2);
  EXPECT_GT(p.getChildIndex(&frame(2, 3)), p.getChildIndex(&frame(2, 4)));
  // The highest child index is drawn last, so frame 3 lies above everything else on the page, not
  // just above frame 4.
  EXPECT_EQ(p.numChildren() - 1, p.getChildIndex(&frame(2, 3)));
  untilUnlocked(p);
  frames(2);
  EXPECT_EQ(p.selectedFrame(), 4);
  EXPECT_TRUE(frame(2, 4).isSelected());
  EXPECT_FALSE(frame(2, 3).isSelected());
}

TEST_F(SelectUnlockTest, TheLastStoryUnlocksOnItsPageAndShowsItsTitleAfterwards) {
  setStates(1, 26, Tables::STEP_CLEAR);
  setState(27, Tables::STEP_TAIKI);
  noPrompts();
  setLastStage(27);
  SelectScene& s = arriveSettled();
  // The test never sets stage 31; the arrival itself made it ready. It still waits after settling,
  // because its page has not been shown yet.
  ASSERT_EQ(pro().checkStageStat(31), Tables::STEP_KAIHO_TAIKI);
  tapButton(*s.rightArrow());
  // The page turn and the unlock check take a number of frames not fixed here, so the loop polls
  // for up to 200 and the assertion below catches a timeout.
  for (int n = 0; n < 200 && !frame(7, 1).isUnlocking(); ++n) frames(1);
  ASSERT_TRUE(frame(7, 1).isUnlocking());
  EXPECT_EQ(s.currentPage(), 7);
  untilUnlocked(page(7));
  // Checked before the two extra frames: the title is already there when the unlock ends.
  EXPECT_TRUE(part(frame(7, 1), "_stageTitleMC").visible);
  frames(2);
  EXPECT_TRUE(frame(7, 1).isSelected());
  EXPECT_EQ(pro().checkStageStat(31), Tables::STEP_NEW);
}

TEST_F(SelectUnlockTest, APrizeStageUnlocksWithItsOwnPictureAndGetsItsTitle) {
  setStates(1, 31, Tables::STEP_CLEAR);
  setState(32, Tables::STEP_CLEAR);
  pro().SetPlusStage(32, 1);  // opens stage 33
  noPrompts();
  setLastStage(32);
  arrive();
  // Read before any further frame runs, since the unlock is what gives the frame its title. Frame
  // 2 of page 8 is stage 33, so five stages a page no longer holds here: that would give 37.
  ASSERT_EQ(frame(8, 2).shownTitle(), nullptr) << "locked when the page was made";
  frames(13);
  ASSERT_TRUE(frame(8, 2).isUnlocking());
  auto grey = std::dynamic_pointer_cast<platform::Bitmap>(part(frame(8, 2), "_stageSamuneGreyMC").getChildAt(0));
  ASSERT_TRUE(grey);
  // This compares pointers, so the frame must show the very picture that bitmapDataMaster hands
  // out, not an equal copy.
  EXPECT_EQ(grey->bitmapData, main->bitmapDataMaster->getItemBmp("STAGE_KAIHO_BMP_KARIMONO"));
  untilUnlocked(page(8));
  frames(2);
  EXPECT_TRUE(frame(8, 2).isSelected());
  EXPECT_EQ(frame(8, 2).shownTitle(), main->bitmapDataMaster->getTitleBmp(33, 2));
}

}  // namespace
