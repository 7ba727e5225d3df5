// The hint popup: which hints show as text, which one as the locked button and which
// stay hidden; the unlock dialog and its video, with a finished, cancelled, failed or
// timed-out answer; the no-video notice; taps made during an animation.
#include <ostream>

#include "platform/system_services.h"
#include "platform/text/text_field.h"
#include "pop/HintPop.h"
#include "popup_test_support.h"

namespace {

using poptest::PopupTest;

// Sets up one stage with its hints popup and gives the tests ways to wait for a popup, read the
// hint buttons and reach the unlock dialog.
class HintPopTest : public PopupTest {
 public:
  // The stage and the hints already open are stored before the popup is opened, because its
  // buttons are laid out from them. Events recorded earlier are cleared so that a test sees its
  // own only. It returns with the opening just started; call untilOpen to wait for its end.
  HintPop& openHints(const std::string& tag, std::initializer_list<int> openHints = {}) {
    stage = stageOf(tag);
    main->pro->changeStageStat(stage, Tables::STEP_KAIHO_TAIKI);
    main->pro->changeStageStat(stage, Tables::STEP_TAIKI);
    main->pro->setStageSelectNo(stage);
    for (int k : openHints) main->pro->setHintKaihoFlg(main->tables->getSaveKanriNo(stage), k);
    platform::headlessServices().clearAnalyticsEvents();
    // The poll uses hints, which is set only when place returns, so it must not run before then.
    // Each answer is kept, and the last one tells whether the popup still holds the frame.
    hints = place(std::make_shared<HintPop>(), [this] { answers.push_back(hints->_loop()); });
    frames(4);  // past the close button's guard after its registration
    hints->_open();
    return *hints;
  }
  // Waits at most 12 frames, so a popup that never opens fails the test and does not hang it. The
  // assertion leaves only this helper; the test body goes on after it.
  void untilOpen(tessel::BasePop& pop) {
    for (int n = 0; n < 12 && pop.getIsStat() != 1; ++n) frames(1);
    ASSERT_EQ(pop.getIsStat(), 1);
  }
  // The look of hint button i: "text" (open), "locked" or "hidden".
  std::string look(int i) {
    auto* button = hints->hintButton(i);
    if (!button->visible) return "hidden";
    auto hintTxt = button->getChild<platform::TextField>("_hintTxt");
    if (button->currentFrame() == 2 && hintTxt->visible) return "text";
    if (button->currentFrame() == 1 && !hintTxt->visible && main->buttonManager->isButton(button)) return "locked";
    // A mixed state, such as a lock frame with its text showing or a locked look that cannot be
    // tapped, matches no expected look and so fails the comparison.
    return "odd";
  }
  std::vector<std::string> looks() { return {look(1), look(2), look(3)}; }
  // Taps the first locked hint and waits until its unlock dialog is open.
  KaihoPop& askForHint(int i) {
    frames(6);  // past the button's guard after it was laid out
    tapAndSettle(*hints->hintButton(i));
    EXPECT_EQ(hints->selectHintNo, i);
    // The dialog does not exist before the first tap, so the tap has to settle before the pointer
    // is followed.
    untilOpen(*hints->kaihoPop());
    frames(4);
    return *hints->kaihoPop();
  }

  int stage = 0;
  std::shared_ptr<HintPop> hints;
  std::vector<bool> answers;
};

struct LayoutCase {
  const char* what;
  const char* tag;
  std::vector<int> open;
  std::vector<std::string> looks;
};
// GoogleTest calls this to name a case in its output, where it would otherwise print the struct's
// raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class HintLayoutTest : public HintPopTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HintLayoutTest, OpenHintsShowTheirTextsAndOnlyTheFirstLockedOneCanBeTapped) {
  const auto& c = GetParam();
  stage = stageOf(c.tag);
  main->pro->setStageSelectNo(stage);
  for (int k : c.open) main->pro->setHintKaihoFlg(main->tables->getSaveKanriNo(stage), k);
  hints = place(std::make_shared<HintPop>(), [this] { hints->_loop(); });
  hints->_open();
  // No frame runs between _open and this check, so _open itself must have laid out the buttons.
  EXPECT_EQ(looks(), c.looks);
  for (int i = 1; i <= 3; ++i) {
    if (look(i) != "text") continue;
    auto button = hints->hintButton(i);
    EXPECT_EQ(button->getChild<platform::TextField>("_noTxt")->text(), "ヒント " + std::to_string(i));
    EXPECT_EQ(button->getChild<platform::TextField>("_hintTxt")->text(), main->tables->getHintContent(stage, i));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, HintLayoutTest,
    ::testing::Values(LayoutCase{"two hints, none open", "OUDAN", {}, {"locked", "hidden", "hidden"}},
                      LayoutCase{"two hints, the first open", "OUDAN", {1}, {"text", "locked", "hidden"}},
                      LayoutCase{"two hints, both open", "OUDAN", {1, 2}, {"text", "text", "hidden"}},
                      LayoutCase{"three hints, all open", "CINEMA", {1, 2, 3}, {"text", "text", "text"}},
                      LayoutCase{"one hint", "CURRY", {}, {"locked", "hidden", "hidden"}},
                      LayoutCase{"no hints", "BONAS1", {}, {"hidden", "hidden", "hidden"}}));

// A failed video must leave nothing behind: no opened hint, no event, and a button that can be
// tapped again. The dialog closes and the notice takes its place.
TEST_F(HintPopTest, AFailedVideoLeavesTheHintLockedAndShowsTheNotice) {
  openHints("OUDAN");
  untilOpen(*hints);
  auto& kaiho = askForHint(1);
  // Must be set before the tap, because the video service answers with it as soon as it is asked.
  services.videoResult = "failed";
  tapAndSettle(*kaiho.adButton());
  EXPECT_EQ(services.count("playRewardedAd StageHint"), 1);
  EXPECT_EQ(kaiho.adFlg, 0);
  EXPECT_TRUE(kaiho.adButton()->mouseEnabled) << "the video button takes touches again";
  EXPECT_EQ(kaiho.currentFrame(), 11) << "the unlock dialog closes";
  ASSERT_NE(hints->noAdPop(), nullptr);
  EXPECT_TRUE(hints->noAdPop()->visible);
  EXPECT_EQ(main->pro->getHintKaihoFlg(main->tables->getSaveKanriNo(stage), 1), 0);
  EXPECT_EQ(looks(), (std::vector<std::string>{"locked", "hidden", "hidden"}));
  EXPECT_TRUE(platform::headlessServices().analyticsEvents().empty());

  // Closing the notice goes back to the hints, still locked.
  untilOpen(*hints->noAdPop());
  frames(4);
  tapAndSettle(*hints->noAdPop()->closeButtonClip());
  frames(10);
  EXPECT_FALSE(hints->noAdPop()->visible);
  EXPECT_FALSE(kaiho.visible);
  EXPECT_EQ(hints->getIsStat(), 1);
  EXPECT_EQ(look(1), "locked");
}

TEST_F(HintPopTest, ATimedOutVideoEndsLikeAFailedOne) {
  openHints("OUDAN");
  untilOpen(*hints);
  auto& kaiho = askForHint(1);
  // An empty result leaves the request unanswered until pendingVideo gives the answer, which makes
  // the waiting state visible to the test.
  services.videoResult = "";
  tapAndSettle(*kaiho.adButton());
  EXPECT_FALSE(kaiho.adButton()->mouseEnabled) << "no second video while one is asked for";
  services.pendingVideo("timeout");
  frames(1);
  // At least 11 and not exactly 11, because the closing animation starts there and a frame has run
  // since.
  EXPECT_GE(kaiho.currentFrame(), 11);
  EXPECT_TRUE(hints->noAdPop()->visible);
}

TEST_F(HintPopTest, AFinishedVideoOpensTheHintForGood) {
  openHints("OUDAN");
  untilOpen(*hints);
  auto& kaiho = askForHint(1);
  services.videoResult = "finished";
  // Setting up the stage may have stored data too, so the count starts again here and covers only
  // the unlocking.
  main->store.flushes = 0;
  tapAndSettle(*kaiho.adButton());
  int slot = main->tables->getSaveKanriNo(stage);
  EXPECT_EQ(main->pro->getHintKaihoFlg(slot, 1), 1);
  EXPECT_GT(main->store.flushes, 0) << "stored at once";
  ASSERT_FALSE(platform::headlessServices().analyticsEvents().empty());
  EXPECT_EQ(platform::headlessServices().analyticsEvents().back().name, "hint-002-001");
  // Opening hint 1 moves the lock on to hint 2, the next one that can be asked for.
  EXPECT_EQ(looks(), (std::vector<std::string>{"text", "locked", "hidden"}));
  EXPECT_EQ(hints->selectHintNo, 0);
  EXPECT_EQ(kaiho.currentFrame(), 11);
  EXPECT_EQ(hints->noAdPop(), nullptr);
}

TEST_F(HintPopTest, ACancelledVideoKeepsTheUnlockDialogOpen) {
  openHints("OUDAN");
  untilOpen(*hints);
  auto& kaiho = askForHint(1);
  services.videoResult = "canceled";
  tapAndSettle(*kaiho.adButton());
  frames(3);
  EXPECT_EQ(kaiho.getIsStat(), 1);
  EXPECT_TRUE(kaiho.adButton()->mouseEnabled);
  EXPECT_EQ(hints->noAdPop(), nullptr);
  EXPECT_EQ(look(1), "locked");
  // The choice is kept so that the player can try the video again for the same hint; after a
  // finished video it goes back to 0.
  EXPECT_EQ(hints->selectHintNo, 1);
}

TEST_F(HintPopTest, ATapOnALockedHintDuringTheOpeningWaitsForItsEnd) {
  openHints("OUDAN");
  // One frame in, the popup is still opening, which is the moment this test needs.
  frames(1);
  tapAndSettle(*hints->hintButton(1));
  EXPECT_EQ(hints->btnFlg, 1) << "latched, waiting";
  EXPECT_EQ(hints->kaihoPop(), nullptr);
  untilOpen(*hints);
  // The latched tap is acted on by the poll, so one more frame is needed after the opening ends.
  frames(1);
  ASSERT_NE(hints->kaihoPop(), nullptr);
  EXPECT_TRUE(hints->kaihoPop()->visible);
}

TEST_F(HintPopTest, ATapOnTheUnlockDialogDuringItsOpeningWaitsAndOneOnTheNoticeIsDropped) {
  openHints("OUDAN");
  untilOpen(*hints);
  frames(6);
  // askForHint is not used here because it waits until the dialog is open, and this tap has to
  // come earlier.
  tapAndSettle(*hints->hintButton(1));
  auto& kaiho = *hints->kaihoPop();
  frames(4);
  ASSERT_TRUE(kaiho.isPlaying());
  services.videoResult = "failed";
  tapAndSettle(*kaiho.adButton());
  EXPECT_EQ(services.count("playRewardedAd StageHint"), 0) << "waits for the opening";
  frames(3);
  EXPECT_EQ(services.count("playRewardedAd StageHint"), 1);

  // The failed video opened the notice at once; it is still opening.
  auto& notice = *hints->noAdPop();
  ASSERT_TRUE(notice.isPlaying());
  int pressed = services.count("button SE_BUTTON");
  tapAndSettle(*notice.closeButtonClip());
  // The button sound shows that the tap reached the close button, so the notice staying open means
  // the tap was dropped and not missed.
  ASSERT_EQ(services.count("button SE_BUTTON"), pressed + 1) << "the press itself was taken";
  frames(10);
  EXPECT_TRUE(notice.visible) << "the close tap during the opening is dropped";
  EXPECT_EQ(notice.getIsStat(), 1);
}

TEST_F(HintPopTest, TheCloseButtonClosesAndThePollStopsHoldingTheFrame) {
  openHints("OUDAN");
  untilOpen(*hints);
  EXPECT_TRUE(answers.back());
  tapAndSettle(*hints->getChild<platform::MovieClip>("_dialogMC")->getChild<platform::MovieClip>("_closeBtn"));
  EXPECT_EQ(hints->closeFlg, 1);
  frames(10);
  EXPECT_FALSE(hints->visible);
  // The poll has to turn false once the popup is closed, or the screen behind it would stay held.
  EXPECT_FALSE(answers.back());
}

}  // namespace
