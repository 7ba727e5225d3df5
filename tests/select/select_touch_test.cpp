// Touches on a select page: the first tap selects a frame, a second tap on the
// selected frame starts its stage; locked frames, gaps between frames, a slide off
// the page and touches that come too early select nothing.
#include <gtest/gtest.h>

#include "select_fixture.h"

using namespace selecttest;

namespace {

// All input goes through the runtime and acts in a later frame, so a frames() call stands between
// a touch and its check. A press shows in the frame's scale of 0.9, a selection in selectedFrame()
// and isSelected(), and a stage entry in touchNo, the stored stage number and the change of scene.
// All tests but the last let the scene settle before the first touch.
class SelectTouchTest : public SelectTest {};

TEST_F(SelectTouchTest, TheFirstTapSelectsAndASecondTapOnTheSameFrameStartsTheStage) {
  noPrompts();
  SelectScene& s = arriveSettled();
  // Taken as a baseline, so the later check holds whatever sounded on arrival.
  int buttonSounds = soundCount("SE_BUTTON");
  tapFrame(1, 2);
  EXPECT_EQ(page(1).selectedFrame(), 2);
  EXPECT_TRUE(frame(1, 2).isSelected());
  EXPECT_FALSE(frame(1, 1).isSelected());
  EXPECT_EQ(soundCount("SE_BUTTON"), buttonSounds + 1);

  tapFrame(1, 4);
  EXPECT_EQ(page(1).selectedFrame(), 4) << "a tap on another frame moves the selection";
  EXPECT_FALSE(frame(1, 2).isSelected());
  // touchNo stays 0 while the selection moves; it takes the frame number only when a stage is
  // entered, 4 further down.
  EXPECT_EQ(page(1).touchNo, 0);
  EXPECT_FALSE(controller().isChanging());

  // Press and release need a frame between them: posted together, the release would replace the
  // press and the second tap would do nothing.
  press(frameCentre(1, 4).x, frameCentre(1, 4).y);
  frames(1);
  EXPECT_DOUBLE_EQ(frame(1, 4).scaleX, 0.9) << "pressed";
  release(frameCentre(1, 4).x, frameCentre(1, 4).y);
  frames(1);
  EXPECT_EQ(soundCount("SE_STAGE_IN"), 1);
  EXPECT_EQ(page(1).touchNo, 4);
  EXPECT_EQ(pro().getStageSelectNo(), 4);
  EXPECT_EQ(main->so->data["lastStageNo"].toInt(), 4);
  EXPECT_TRUE(controller().isChanging()) << "on to the game scene";
  EXPECT_FALSE(s.isLooping()) << "the scene was removed at once";
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &GameScene::sceneClass());
}

TEST_F(SelectTouchTest, EnteringAStageRemembersWhetherTheCollectionWasComplete) {
  noPrompts();
  arriveSettled();
  tapFrame(1, 1);  // already selected: straight in
  EXPECT_FALSE(pro().sealCmpFlg) << "stickers are missing";

  // The first change of scene has to finish before the select scene can be entered again.
  ASSERT_GT(framesUntilStarted(), 0);
  collectAllStickers();
  arriveSettled();
  tapFrame(1, 1);
  EXPECT_TRUE(pro().sealCmpFlg);
}

TEST_F(SelectTouchTest, ALockedFrameOrAGapSelectsNothing) {
  noPrompts();
  // Stage 5 puts the arrival on page 1; stage 6 is the first frame of page 2, so one press of the
  // right arrow leads there.
  setLastStage(5);
  setState(6, Tables::STEP_TAIKI);
  SelectScene& s = arriveSettled();
  tapButton(*s.rightArrow());
  settle();
  ASSERT_EQ(s.currentPage(), 2);
  // With frame 1 selected beforehand, a wrong selection of the locked frame would show as a
  // change.
  page(2).wakuSelectAnim(1);
  frames(1);
  tapFrame(2, 2);  // stage 7, locked
  EXPECT_EQ(page(2).selectedFrame(), 1);
  EXPECT_DOUBLE_EQ(frame(2, 2).scaleX, 1);
  tap(320, frameCentre(2, 1).y);  // between frames 1 and 2
  EXPECT_EQ(page(2).selectedFrame(), 1);
  EXPECT_EQ(soundCount("SE_STAGE_IN"), 0);
}

TEST_F(SelectTouchTest, OnlyTheLastTouchBetweenTwoFramesCounts) {
  noPrompts();
  arriveSettled();
  platform::Point c = frameCentre(1, 3);
  runtime->postInput(platform::Runtime::InputKind::Press, c.x, c.y);
  runtime->postInput(platform::Runtime::InputKind::Release, c.x, c.y);
  frames(4);
  EXPECT_EQ(page(1).selectedFrame(), 1) << "the release alone finds no pressed frame";
  EXPECT_DOUBLE_EQ(frame(1, 3).scaleX, 1);
}

TEST_F(SelectTouchTest, APressThatSlidesOffThePageIsCancelled) {
  noPrompts();
  arriveSettled();
  platform::Point c = frameCentre(1, 2);
  press(c.x, c.y);
  frames(1);
  ASSERT_DOUBLE_EQ(frame(1, 2).scaleX, 0.9);
  runtime->postInput(platform::Runtime::InputKind::Move, 320, 40);  // onto the header
  frames(3);
  EXPECT_DOUBLE_EQ(frame(1, 2).scaleX, 1) << "the scale comes back";
  release(320, 40);
  frames(2);
  // The second release lands on the frame first pressed, which shows that the press was forgotten
  // and not just missed.
  release(c.x, c.y);
  frames(2);
  EXPECT_EQ(page(1).selectedFrame(), 1) << "nothing selected";
}

TEST_F(SelectTouchTest, TouchesWaitUntilThePageHasOpened) {
  noPrompts();
  // Not arriveSettled(): the page must still be opening when the press comes.
  arrive();
  platform::Point c = frameCentre(1, 2);
  press(c.x, c.y);  // during the opening: held in the page
  frames(2);
  EXPECT_DOUBLE_EQ(frame(1, 2).scaleX, 1) << "not yet handled";
  release(c.x, c.y);
  settle();
  frames(2);
  EXPECT_EQ(page(1).selectedFrame(), 1) << "only the release survived";
}

}  // namespace
