// Arriving on the stage-select screen: the start page of the stage played last, the
// stages of each page, the unlock rules of the scene and the timing of the first
// clear check.
#include <gtest/gtest.h>

#include "select_fixture.h"
#include "system/AdManager.h"

using namespace selecttest;

namespace {

// Checks what the stage-select screen shows and unlocks when it is entered. Progress is written
// into pro() first and the scene is entered afterwards, because the start page and the unlocks are
// worked out on arrival. arrive() returns at the frame the scene starts, so states still waiting
// for their effects can be read, while arriveSettled() runs on until the arrival checks have
// ended. The page and slot rule is tested first without a scene, through the static startPageOf.
TEST(SelectStartPage, ThePageAndFrameOfTheStagePlayedLast) {
  struct Case {
    int last, page, slot;
  };
  // Stages 1 to 30 fill six pages of five, stage 31 has page 7 to itself, and from 32 on a page
  // holds four: stage 35 is the fourth from 32, so page 8, slot 4. A last stage of 0 gives the
  // first frame of page 1.
  const Case table[] = {{0, 1, 1},  {1, 1, 1},  {5, 1, 5},  {6, 2, 1},  {30, 6, 5},  {31, 7, 1},
                        {32, 8, 1}, {35, 8, 4}, {36, 9, 1}, {39, 9, 4}, {40, 10, 1}, {43, 10, 4}};
  for (const auto& c : table) {
    auto [page, slot] = SelectScene::startPageOf(c.last);
    EXPECT_EQ(page, c.page) << "last stage " << c.last;
    EXPECT_EQ(slot, c.slot) << "last stage " << c.last;
  }
}

class SelectArrivalTest : public SelectTest {};

TEST_F(SelectArrivalTest, ANewSaveStartsOnPageOneWithTheFirstFrameSelected) {
  // Non-zero values set before arriving, so that the zeros expected below show the arrival has
  // reset them.
  pro().setRetryFlg(1);
  pro().bonas1RetryFood = {7, 8, 9};
  SelectScene& s = arriveSettled();
  EXPECT_EQ(s.currentPage(), 1);
  EXPECT_EQ(page(1).selectedFrame(), 1);
  EXPECT_TRUE(frame(1, 1).isSelected());
  EXPECT_FALSE(s.leftArrow()->visible);
  EXPECT_TRUE(s.rightArrow()->visible);
  EXPECT_TRUE(page(1).visible);
  for (int p = 2; p <= SelectScene::PAGE_MAX; ++p) EXPECT_FALSE(page(p).visible) << "page " << p;
  EXPECT_TRUE(s.footer()->dot(1)->getChildByName("_suziMC")->visible) << "the current page's dot shows its number";
  EXPECT_FALSE(s.footer()->dot(2)->getChildByName("_suziMC")->visible);
  EXPECT_EQ(pro().getRetryFlg(), 0);
  EXPECT_EQ(pro().bonas1RetryFood[1], 0);
  EXPECT_EQ(pro().bonas1RetryFood[2], 0);
  EXPECT_GT(soundCount("BGM_MAIN_instrument"), 0);
  EXPECT_TRUE(main->adManager->isShownFooter()) << "the banner at the foot of the screen";
  EXPECT_TRUE(main->adManager->getChudanFukkiOn());
  // Stages 1 to 5 are open; the rest are locked and shown grey.
  for (int slot = 1; slot <= 5; ++slot) EXPECT_TRUE(frame(1, slot).getIsTouch()) << "slot " << slot;
  EXPECT_FALSE(frame(2, 1).getIsTouch());
  EXPECT_EQ(frame(2, 1).shownThumbnail(), main->bitmapDataMaster->getStageGreyBmp(6));
  EXPECT_EQ(frame(1, 2).shownThumbnail(), main->bitmapDataMaster->getStageBmp(2, 2));
}

TEST_F(SelectArrivalTest, EveryPageHoldsItsStages) {
  arriveSettled();
  struct Case {
    int page;
    std::vector<int> stages;
  };
  const Case table[] = {{1, {1, 2, 3, 4, 5}},  {3, {11, 12, 13, 14, 15}}, {6, {26, 27, 28, 29, 30}}, {7, {31}},
                        {8, {32, 33, 34, 35}}, {9, {36, 37, 38, 39}},     {10, {40, 41, 42, 43}}};
  for (const auto& c : table) {
    // A wrong count ends the test here, before the loop asks frame() for a slot that the page may
    // not have.
    ASSERT_EQ(page(c.page).HITOWAKU_MAX, static_cast<int>(c.stages.size())) << "page " << c.page;
    for (size_t i = 0; i < c.stages.size(); ++i)
      EXPECT_EQ(frame(c.page, static_cast<int>(i) + 1).getStageNo(), c.stages[i]) << "page " << c.page;
  }
  EXPECT_FALSE(frame(8, 1).hasStickers()) << "the bonus game's frame";
  EXPECT_FALSE(frame(8, 2).isNormalStage()) << "a prize stage's frame";
}

TEST_F(SelectArrivalTest, TheStartPageOfALaterStage) {
  struct Case {
    int last, page, slot;
    bool left, right;
  };
  const Case table[] = {{35, 8, 4, true, true}, {43, 10, 4, true, false}, {30, 6, 5, true, true}};
  for (const auto& c : table) {
    setStates(31, 43, Tables::STEP_TAIKI);
    setLastStage(c.last);
    SelectScene& s = arriveSettled();
    EXPECT_EQ(s.currentPage(), c.page) << c.last;
    EXPECT_EQ(page(c.page).selectedFrame(), c.slot) << c.last;
    EXPECT_TRUE(page(c.page).visible);
    EXPECT_FALSE(page(1).visible) << "page 1 is parked";
    EXPECT_EQ(page(1).x, 2000);
    EXPECT_EQ(s.leftArrow()->visible, c.left) << c.last;
    EXPECT_EQ(s.rightArrow()->visible, c.right) << c.last;
  }
}

TEST_F(SelectArrivalTest, TheLastStoryOpensOnceTwentySixStagesBeforeItAreCleared) {
  setStates(1, 25, Tables::STEP_CLEAR);
  arriveSettled();
  EXPECT_EQ(pro().checkStageStat(31), Tables::STEP_MIKAIHO) << "25 are not enough";

  // Stage 26 is still waiting for its clear to be shown, yet it has to count as the 26th. The test
  // does not settle afterwards, as the checks that follow would move stage 31 on from its waiting
  // state.
  setStates(26, 26, Tables::STEP_CLEAR_TAIKI);
  arrive();
  EXPECT_EQ(pro().checkStageStat(31), Tables::STEP_KAIHO_TAIKI) << "opened on arrival, its unlock still to play";
}

TEST_F(SelectArrivalTest, AClearedLastStoryOpensTheThreeBonusGames) {
  setStates(1, 31, Tables::STEP_CLEAR);
  arrive();
  for (int bonus : {32, 36, 40}) EXPECT_EQ(pro().checkStageStat(bonus), Tables::STEP_KAIHO_TAIKI) << bonus;
  EXPECT_TRUE(pro().bonasPopFlg) << "the stamp of stage 31 was shown before: the explanation is due";
}

TEST_F(SelectArrivalTest, TheFirstClearCheckWaitsHalfASecondOnlyOnArrival) {
  // Stage 2 is on page 1 and stage 7 on page 2, so the visit to page 1 must clear the first and
  // leave the second waiting until its own page is shown.
  setState(2, Tables::STEP_CLEAR_TAIKI);
  setState(7, Tables::STEP_CLEAR_TAIKI);
  SelectScene& s = arrive();
  int n = 0;
  while (pro().checkStageStat(2) != Tables::STEP_CLEAR && n < 60) {
    frames(1);
    ++n;
  }
  EXPECT_EQ(n, 12) << "the check comes in the 12th frame of the visit";
  settle();

  // After a page move the arriving page is checked in the frame the move ends.
  tapButton(*s.rightArrow());
  // The loop ends on the first frame that no longer reports a move; stage 7 must still be waiting
  // there and be cleared one frame later, not after another 12.
  n = 0;
  while (s.isPageMoving() && n < 200) {
    frames(1);
    ++n;
  }
  EXPECT_EQ(s.currentPage(), 2);
  EXPECT_EQ(pro().checkStageStat(7), Tables::STEP_CLEAR_TAIKI);
  frames(1);
  EXPECT_EQ(pro().checkStageStat(7), Tables::STEP_CLEAR) << "no wait after a move";
}

}  // namespace
