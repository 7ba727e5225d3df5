// When the stage-select scene opens its notices: the review request and the ad
// notice, the answers to the review request, the bonus explanation, the last story's
// ending on page 7, the all-clear notice and the sticker trophy.
#include <gtest/gtest.h>

#include "mc/PageLstMC.h"
#include "platform/system_services.h"
#include "pop/AdPop.h"
#include "pop/AllClear.h"
#include "pop/ReviewPop.h"
#include "pop/TrophyPop.h"
#include "pop/bonasPop.h"
#include "select_fixture.h"
#include "system/AdManager.h"

using namespace selecttest;

namespace {

// The store-review mode of the ad service is on.
struct SinsaAds : AdManager {
  bool isSinsaMode() override { return true; }
};

// Arrives on the select scene with chosen clears and flags, then checks which notice stands open a
// few frames later and what its buttons change. The review flag is 0 before any answer, 1 once put
// off and 100 when done; isAdpop is 100 once the ad notice has been shown. bonasPopFlg asks for
// the bonus explanation, and a false sealCmpFlg asks for one test of the sticker collection. Flags
// are set before the arrival, and those of notices a test is not about are set so that they stay
// away.
class SelectNoticesTest : public SelectTest {
 protected:
  void TearDown() override {
    // Only a test that swapped the ad manager has kept one. It goes back before the fixture's own
    // teardown, which then meets the manager it started with.
    if (keptAds) main->adManager = keptAds;
    SelectTest::TearDown();
  }
  bool isOpen(tessel::BasePop* pop) {
    // A null popup counts as not open. One that is closing still counts as open until it reaches
    // CLOSE_END_FRAME, so tests that expect it gone let the closing run out first.
    return pop && pop->parent() == scene.get() && pop->visible && pop->currentFrame() > 1 &&
           pop->currentFrame() < tessel::BasePop::CLOSE_END_FRAME;
  }
  // Taps a button inside a popup once its opening has ended.
  void answer(tessel::BasePop& pop, const std::string& button) {
    // Twelve frames let the opening end before the tap; the one after it lets the tap take effect.
    frames(12);
    auto found = pop.findDescendant(button);
    ASSERT_TRUE(found) << button;
    tapObject(*found);
    frames(1);
  }
  std::shared_ptr<AdManager> keptAds;
};

TEST_F(SelectNoticesTest, TheReviewRequestComesWithTheFifthClearAndTheAdNoticeBeforeIt) {
  // Four clears lie between the two limits: enough for the ad notice, one short of the review
  // request.
  setStates(1, 4, Tables::STEP_CLEAR);
  arriveSettled();
  frames(2);
  EXPECT_FALSE(isOpen(scene->review())) << "four clears are not enough";
  ASSERT_TRUE(isOpen(scene->adNotice())) << "three clears and no review due: the ad notice";
  EXPECT_EQ(pro().isAdpop, 100);
  EXPECT_EQ(main->so->data["isAdpop"].toInt(), 100) << "stored before it opens";

  setState(5, Tables::STEP_CLEAR);
  arriveSettled();
  frames(2);
  EXPECT_TRUE(isOpen(scene->review()));
  EXPECT_TRUE(eventSent("OpenReview"));
  // The pointer is null, not merely a closed popup: on this visit the ad notice was not made at
  // all.
  EXPECT_FALSE(scene->adNotice()) << "the ad notice opens once per installation";
}

TEST_F(SelectNoticesTest, APutOffReviewReturnsWithTwentySixClearsAndTheLastStory) {
  pro().setReviewFlg(1);
  // Marks the ad notice as already shown, so that it cannot come in the review's place.
  pro().isAdpop = 100;
  // The 26 clears are reached here, so only the last story's state keeps the request away.
  setStates(1, 26, Tables::STEP_CLEAR);
  arriveSettled();
  frames(2);
  EXPECT_FALSE(isOpen(scene->review())) << "the last story is not cleared yet";

  setState(31, Tables::STEP_CLEAR);
  arriveSettled();
  frames(2);
  EXPECT_TRUE(isOpen(scene->review()));
}

TEST_F(SelectNoticesTest, NoReviewRequestWhenDoneOrInStoreReviewMode) {
  setStates(1, 31, Tables::STEP_CLEAR);
  pro().setReviewFlg(100);
  pro().isAdpop = 100;
  pro().bonasPopFlg = false;
  arriveSettled();
  frames(2);
  EXPECT_FALSE(isOpen(scene->review()));

  // Both flags go back to 0, so by its clears the review is due and the ad notice is still
  // unshown. The store-review mode is then what holds the request back.
  pro().setReviewFlg(0);
  pro().isAdpop = 0;
  keptAds = main->adManager;
  main->adManager = std::make_shared<SinsaAds>();
  arriveSettled();
  frames(2);
  EXPECT_FALSE(isOpen(scene->review())) << "store-review mode";
  EXPECT_FALSE(scene->adNotice()) << "a review still due keeps the ad notice back";
}

TEST_F(SelectNoticesTest, EachAnswerMovesTheReviewState) {
  struct Case {
    int before;
    std::vector<std::string> buttons;
    int after;
    bool storePage;
    const char* event;
  };
  // A refusal counts one step: from 0 it puts the request off to 1, from 1 it ends it at 100.
  // Going to the store page leads from 0 straight to 100. _omosiroBtn only leads on to a second
  // question, so those rows name two buttons.
  const Case table[] = {
      {0, {"_tumaranaBtn"}, 1, false, "ReviewTumaranai"},
      {1, {"_tumaranaBtn"}, 100, false, "ReviewTumaranai"},
      {0, {"_madaBtn"}, 1, false, "ReviewWakaranai"},
      {0, {"_omosiroBtn", "_noReviewBtn"}, 1, false, "NoReview"},
      {1, {"_omosiroBtn", "_noReviewBtn"}, 100, false, "NoReview"},
      {0, {"_omosiroBtn", "_reviewBtn"}, 100, true, "ToReview"},
  };
  // Twenty-five stages and the last story make 26 clears, which brings the request up from state 1
  // as well as from state 0, so it opens for each row.
  setStates(1, 25, Tables::STEP_CLEAR);
  setState(31, Tables::STEP_CLEAR);
  main->domain = "maker.example";
  for (const auto& c : table) {
    std::string name = c.buttons.back() + " from " + std::to_string(c.before);
    pro().setReviewFlg(c.before);
    pro().isAdpop = 100;
    // Events and opened addresses of the row before would otherwise satisfy this row's checks.
    platform::headlessServices().clearAnalyticsEvents();
    platform::headlessServices().clearOpenedUrls();
    arriveSettled();
    frames(1);
    ReviewPop& review = *scene->review();
    ASSERT_TRUE(isOpen(&review)) << name;
    for (const auto& b : c.buttons) answer(review, b);
    EXPECT_EQ(pro().getReviewFlg(), c.after) << name;
    EXPECT_TRUE(eventSent(c.event)) << name;
    EXPECT_TRUE(review.endStep()->visible) << name;
    EXPECT_FALSE(review.questionStep()->visible) << name;
    // Checked in both directions: rows without the store page must leave the list of opened
    // addresses empty.
    EXPECT_EQ(!platform::headlessServices().openedUrls().empty(), c.storePage) << name;
    if (c.storePage) { EXPECT_EQ(platform::headlessServices().openedUrls().back(), "https://maker.example/api_v1/review.php?app_id=196"); }
    frames(2);
    EXPECT_TRUE(pro().isFlushPending()) << name << ": no flush while the request stands open";
    answer(review, "_closeBtn");
    frames(1);
    EXPECT_FALSE(pro().isFlushPending()) << name << ": flushed as the closing starts";
    // The flush comes when the closing starts; the popup itself needs these further frames to
    // reach its end frame and hide.
    frames(12);
    EXPECT_FALSE(review.visible) << name;
    EXPECT_EQ(review.currentFrame(), tessel::BasePop::CLOSE_END_FRAME);
  }
}

TEST_F(SelectNoticesTest, TheAdNoticeFollowsOnceNoReviewIsDue) {
  setStates(1, 5, Tables::STEP_CLEAR);
  arriveSettled();
  frames(2);
  ASSERT_TRUE(isOpen(scene->review()));
  EXPECT_FALSE(scene->adNotice());
  // The answer moves the review flag to 1, and five clears do not make a put-off request due
  // again. The ad notice can therefore open while the review's end step is still standing.
  answer(*scene->review(), "_tumaranaBtn");
  frames(2);
  EXPECT_TRUE(isOpen(scene->adNotice())) << "the review was put off: nothing due any more";
  answer(*scene->adNotice(), "_closeBtn");
  answer(*scene->review(), "_closeBtn");
  frames(30);
  EXPECT_FALSE(isOpen(scene->review())) << "it does not open twice in one visit";
}

TEST_F(SelectNoticesTest, TheBonusExplanationWaitsForTheReviewToBeSettled) {
  setStates(1, 31, Tables::STEP_CLEAR);  // the bonus games open on arrival
  pro().setReviewFlg(1);
  pro().isAdpop = 100;
  arriveSettled();
  frames(2);
  ASSERT_TRUE(pro().bonasPopFlg);
  ASSERT_TRUE(isOpen(scene->review()));
  EXPECT_FALSE(isOpen(scene->bonusExplanation()));
  // From state 1 this answer ends the request at 100, but the explanation also waits for the popup
  // to finish closing.
  answer(*scene->review(), "_tumaranaBtn");
  answer(*scene->review(), "_closeBtn");
  frames(4);
  EXPECT_FALSE(isOpen(scene->bonusExplanation())) << "the request is still closing";
  frames(12);
  ASSERT_TRUE(isOpen(scene->bonusExplanation()));
  // The flag is taken back as the explanation opens, so it does not ask for it again.
  EXPECT_FALSE(pro().bonasPopFlg);
  bonasPop& bonus = *scene->bonusExplanation();
  EXPECT_TRUE(bonus.page1()->visible);
  answer(bonus, "_next");
  EXPECT_FALSE(bonus.page1()->visible);
  EXPECT_TRUE(bonus.page2()->visible);
  answer(bonus, "_OK");
  frames(12);
  EXPECT_FALSE(bonus.visible);
}

TEST_F(SelectNoticesTest, TheLastStoryEndingPlaysOnceAndHoldsThePageMeanwhile) {
  setStates(1, 30, Tables::STEP_CLEAR);
  setState(31, Tables::STEP_CLEAR_TAIKI);
  setLastStage(31);
  noPrompts();
  // arrive() is used without settling, so that the stamp, the wait and the ending can be watched
  // frame by frame.
  SelectScene& s = arrive();
  PageLstMC& last = dynamic_cast<PageLstMC&>(page(7));
  frames(14);
  ASSERT_EQ(pro().checkStageStat(31), Tables::STEP_CLEAR);
  EXPECT_EQ(last.endAnmChu, 1) << "the ending waits";
  EXPECT_TRUE(pro().getEndAnmFlg()) << "not seen until it has played to its end";
  EXPECT_FALSE(pro().bonasPopFlg) << "the stamp had not been shown: the explanation follows the ending";

  int started = 0;
  // Keeps the number of the frame in which the ending first shows; the limit of 60 ends the loop
  // if it does not come.
  for (int n = 1; n <= 60 && !last.ending()->visible; ++n) {
    frames(1);
    started = n;
  }
  ASSERT_TRUE(last.ending()->visible);
  EXPECT_LT(started, 42) << "the wait counts calls, twice a frame while the stamp runs";
  EXPECT_EQ(last.lastAnim, PageBaseMC::LAST_ANIM_RUNNING);
  EXPECT_GE(soundCount("SE_STAGE_KAIHO"), 1);

  // While it plays: the album and the dots are lost, the arrows wait.
  auto* header = dynamic_cast<platform::DisplayObjectContainer*>(s.getChildByName("headerMC").get());
  tapButton(*header->getChildByName("stickerBtn"));
  // The dot asks for page 9 and the arrow for page 8, so the page reached later tells which of the
  // two was kept.
  tapButton(*s.footer()->dot(9));
  tapButton(*s.rightArrow());
  // The taps themselves let frames pass, so this confirms that the ending had not finished before
  // the last one.
  ASSERT_EQ(last.endAnmChu, 1) << "all three came while the ending played";
  EXPECT_EQ(s.currentPage(), 7);
  EXPECT_FALSE(controller().isChanging());

  EXPECT_TRUE(pro().getEndAnmFlg());
  for (int n = 0; n < 80 && last.endAnmChu != 0; ++n) frames(1);
  ASSERT_EQ(last.endAnmChu, 0);
  EXPECT_FALSE(pro().getEndAnmFlg()) << "seen once played to its end";
  frames(2);
  EXPECT_TRUE(isOpen(scene->bonusExplanation())) << "the explanation after the ending";
  EXPECT_EQ(last.lastAnim, PageBaseMC::LAST_ANIM_ALL_CLEAR);
  for (int n = 0; n < 120 && s.currentPage() == 7; ++n) frames(1);
  EXPECT_EQ(s.currentPage(), 8) << "the waiting arrow's move, not the dot's";
  EXPECT_EQ(main->so->data["endAnm"].toInt(), 1);

  // On a later visit the page shows the ending's picture whenever it opens.
  setLastStage(31);
  arriveSettled();
  PageLstMC& again = dynamic_cast<PageLstMC&>(page(7));
  EXPECT_TRUE(again.ending()->visible);
  // Visible, on its last frame and with endAnmChu at 0: the picture is resting, not playing again.
  EXPECT_EQ(again.ending()->currentFrame(), again.ending()->totalFrames());
  EXPECT_EQ(again.endAnmChu, 0);
}

// A visit left with the back key before the ending has played to its end loses
// nothing: the next visit shows the ending again, with its sound and the bonus
// explanation after it.
class SelectEndingLeftTest : public SelectNoticesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SelectEndingLeftTest, AnEndingLeftBeforeItsEndIsShownAgainOnTheNextVisit) {
  // Runs twice: once leaving while the ending still waits, once a few frames after it has begun to
  // play.
  const bool whilePlaying = GetParam();
  setStates(1, 30, Tables::STEP_CLEAR);
  setState(31, Tables::STEP_CLEAR_TAIKI);
  setLastStage(31);
  noPrompts();
  arrive();
  auto* last = dynamic_cast<PageLstMC*>(&page(7));
  for (int n = 0; n < 60 && last->endAnmChu == 0; ++n) frames(1);
  ASSERT_EQ(last->endAnmChu, 1) << "the ending waits";
  if (whilePlaying) {
    for (int n = 0; n < 60 && !last->ending()->visible; ++n) frames(1);
    ASSERT_TRUE(last->ending()->visible);
    frames(5);
    ASSERT_EQ(last->endAnmChu, 1) << "still playing";
  }
  // Counted before leaving, so that the later comparison sees only a sound played on the second
  // visit.
  const int sounds = soundCount("SE_STAGE_KAIHO");
  runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
  ASSERT_GT(framesUntilStarted(), 0);
  ASSERT_EQ(controller().getStartClass(), &TitleScene::sceneClass());
  EXPECT_TRUE(pro().getEndAnmFlg()) << "not seen";
  EXPECT_NE(main->so->data["endAnm"].toInt(), 1);

  arrive();
  last = dynamic_cast<PageLstMC*>(&page(7));
  EXPECT_TRUE(last->ending()->visible) << "stage 31 cleared: the page shows its ending as it opens";
  EXPECT_EQ(last->lastAnim, PageBaseMC::LAST_ANIM_NONE);
  // The ending is visible from the start of this visit, so visibility proves no new playing; the
  // test waits for lastAnim to say that it runs.
  for (int n = 0; n < 80 && last->lastAnim != PageBaseMC::LAST_ANIM_RUNNING; ++n) frames(1);
  ASSERT_EQ(last->lastAnim, PageBaseMC::LAST_ANIM_RUNNING) << "the ending plays again";
  EXPECT_GT(soundCount("SE_STAGE_KAIHO"), sounds);
  for (int n = 0; n < 80 && last->endAnmChu != 0; ++n) frames(1);
  frames(2);
  EXPECT_TRUE(isOpen(scene->bonusExplanation())) << "the explanation after the ending";
  EXPECT_FALSE(pro().getEndAnmFlg());
  EXPECT_EQ(main->so->data["endAnm"].toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Left, SelectEndingLeftTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WhileItPlays" : "DuringTheWait"; });

class SelectFinalNoticesTest : public SelectNoticesTest {
 protected:
  // Everything cleared but stage 43, which waits for its stamp.
  void lastClearMade() {
    setStates(1, 42, Tables::STEP_CLEAR);
    setState(43, Tables::STEP_CLEAR_TAIKI);
    setLastStage(43);
    noPrompts();
    // Keeps the bonus explanation from opening among the notices under test.
    pro().bonasPopFlg = false;
  }
};

TEST_F(SelectFinalNoticesTest, TheLastStampOfTheFinalStagesOpensTheAllClear) {
  lastClearMade();
  arrive();
  frames(3);
  EXPECT_EQ(page(10).lastAnim, PageBaseMC::LAST_ANIM_RUNNING) << "two of three stamped, one waiting";
  // The all-clear needs the last stamp to have finished, so the scene settles before the notice is
  // looked for.
  settle();
  frames(2);
  EXPECT_TRUE(isOpen(scene->allClearNotice()));
  EXPECT_EQ(page(10).lastAnim, PageBaseMC::LAST_ANIM_OPENED);
  EXPECT_FALSE(isOpen(scene->trophy()));
  answer(*scene->allClearNotice(), "back");
  frames(12);
  EXPECT_FALSE(scene->allClearNotice()->visible);

  // Stage 43 has its stamp by now, so this arrival has no fresh one to bring the notice up again.
  arriveSettled();
  frames(2);
  EXPECT_FALSE(isOpen(scene->allClearNotice())) << "the count is not made again";
}

TEST_F(SelectFinalNoticesTest, ACompletedCollectionTakesPrecedenceOverTheAllClear) {
  lastClearMade();
  collectAllStickers();
  // False makes this arrival test the collection. It is complete, so the trophy opens although the
  // last stamp falls on the same visit.
  pro().sealCmpFlg = false;  // the last game completed it
  arriveSettled();
  frames(2);
  EXPECT_TRUE(isOpen(scene->trophy()));
  EXPECT_FALSE(isOpen(scene->allClearNotice()));
  EXPECT_TRUE(pro().sealCmpFlg);
}

TEST_F(SelectNoticesTest, TheTrophyOnlyWhenTheCollectionIsComplete) {
  noPrompts();
  pro().sealCmpFlg = false;
  arriveSettled();
  frames(2);
  EXPECT_FALSE(isOpen(scene->trophy())) << "stickers are missing";
  EXPECT_TRUE(pro().sealCmpFlg) << "the test ran once";
  EXPECT_EQ(page(1).lastAnim, PageBaseMC::LAST_ANIM_NONE);

  collectAllStickers();
  // The first arrival set the flag even though stickers were missing, so it has to be cleared
  // again for a second test.
  pro().sealCmpFlg = false;
  arriveSettled();
  frames(2);
  EXPECT_TRUE(isOpen(scene->trophy()));
  EXPECT_EQ(page(1).lastAnim, PageBaseMC::LAST_ANIM_OPENED);
}

}  // namespace
