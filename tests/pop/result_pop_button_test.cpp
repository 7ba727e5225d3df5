// The result popup's buttons once they are shown: leaving for the game scene or the
// stage list with the flags set, requests to the game scene through openFlg, the
// hosted sticker viewer and messaging-account popup, the sequel link, and taps made
// before the buttons appear.
#include <ostream>

#include "result_test_support.h"

namespace {

using poptest::LineAtStandIn;
using poptest::ResultTest;
using poptest::ViewerStandIn;

// One way out of the result: the stage played and its ending, the button tapped, then the scene,
// flags and selected stage expected afterwards.
struct LeaveCase {
  const char* what;
  const char* tag;
  const char* endTag;
  const char* button;
  const char* scene;
  int retryFlg, nextFlg;
  const char* stageAfter;  // the stage chosen afterwards
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

class ResultLeaveTest : public ResultTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ResultLeaveTest, LeavesTheSceneWithTheFlagsSetAndNothingMoreToTap) {
  const auto& c = GetParam();
  makeSceneController();
  // Set beforehand so that the check at the end can see the stage list clear it.
  main->pro->setChangeBGMFlg(1);
  play(c.tag, c.endTag, {1});
  auto& pop = showResult(c.endTag);
  untilButtons();
  services.calls.clear();
  tapAndSettle(*panelPart(c.button));
  // Leaving sets stat to 0, whereas a request to the game scene keeps the result up with stat 1.
  EXPECT_EQ(pop.stat, 0);
  EXPECT_EQ(sceneChanges(), (std::vector<std::string>{c.scene}));
  EXPECT_EQ(main->pro->getRetryFlg(), c.retryFlg);
  EXPECT_EQ(main->pro->getNextFlg(), c.nextFlg);
  // Compared by tag, since the next button may move the selection: OUDAN goes on to SKETCH, while
  // SANPAI has no successor and stays selected.
  EXPECT_EQ(main->tables->getStageTag(main->pro->getStageSelectNo()), c.stageAfter);
  EXPECT_EQ(services.calls, (std::vector<std::string>{"stopSEAll", "playSE SE_BUTTON"}));
  EXPECT_TRUE(noTouchInside(pop));
  if (std::string(c.scene) == "SelectScene") { EXPECT_EQ(main->pro->getChangeBGMFlg(), 0); }
}

// The next button does not always mean the next stage. On the last stage it sets nextFlg but keeps
// the selection, and after a bonus game that opened nothing it leads to the stage list with
// nextFlg 0.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ResultLeaveTest,
    ::testing::Values(LeaveCase{"retry", "OUDAN", "CLEAR1", "_retryBtn", "GameScene", 1, 0, "OUDAN"},
                      LeaveCase{"stage list", "OUDAN", "BAD1", "_stageBtn", "SelectScene", 0, 0, "OUDAN"},
                      LeaveCase{"next", "OUDAN", "CLEAR1", "_nextBtn", "GameScene", 0, 1, "SKETCH"},
                      LeaveCase{"next on the last stage plays it again", "SANPAI", "CLEAR1", "_nextBtn", "GameScene", 0,
                                1, "SANPAI"},
                      LeaveCase{"next after a bonus game whose prize did not open the next stage: the stage list",
                                "BONAS1", "CLEAR1", "_nextBtn", "SelectScene", 0, 0, "BONAS1"}));

// The request codes match those of the in-game menus: 1 for the hint, 2 for the share, 3 for the
// level select.
struct RequestCase {
  const char* endTag;
  const char* tag;
  const char* button;
  int openFlg;
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.button; }

class ResultRequestTest : public ResultTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ResultRequestTest, AsksTheGameSceneForThePopupAndHidesTheRectangleAd) {
  const auto& c = GetParam();
  play(c.tag, c.endTag, {1});
  auto& pop = showResult(c.endTag);
  untilButtons();
  ASSERT_TRUE(panelPart(c.button)->visible);
  services.calls.clear();
  tapAndSettle(*panelPart(c.button));
  EXPECT_EQ(pop.openFlg, c.openFlg);
  EXPECT_EQ(services.count("closeRectan"), 1);
  EXPECT_EQ(pop.stat, 1) << "the result stays";
  // The test plays the game scene's part here: it is the owner that calls back once the requested
  // popup has closed.
  pop.closeCallBack();
  EXPECT_EQ(services.calls.back(), "showRectan _adDummy") << "closing that popup brings the ad back";
}

INSTANTIATE_TEST_SUITE_P(Buttons, ResultRequestTest,
                         ::testing::Values(RequestCase{"CLEAR1", "OUDAN", "_shareBtn", 2},
                                           RequestCase{"BAD1", "OUDAN", "_hintBtn", 1},
                                           RequestCase{"BAD1", "BONAS1", "levelSelBtn", 3}));

// The two buttons exclude each other. The level button's side is covered by the BONAS1 request
// case above.
TEST_F(ResultTest, TheBadPanelOffersHintOnAStoryStageAndTheLevelOnABonusGame) {
  play("OUDAN", "BAD1", {1});
  showResult("BAD1");
  untilButtons();
  EXPECT_TRUE(panelPart("_hintBtn")->visible);
  EXPECT_FALSE(panelPart("levelSelBtn")->visible);
  EXPECT_TRUE(panelPart("pipoApp")->visible);
}

TEST_F(ResultTest, TheSequelLinkOpensAtTheTap) {
  play("OUDAN", "BAD1", {1});
  showResult("BAD1");
  untilButtons();
  tapAndSettle(*panelPart("pipoApp"));
  // A count of exactly one also rules out a second opening in the frames after the tap.
  EXPECT_EQ(services.count("openUrl https://maker.example/qz-pipo2"), 1);
}

TEST_F(ResultTest, TapsBeforeTheButtonsAppearAreDropped) {
  play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("CLEAR1");
  // Secures the premise: the step that shows the buttons still lies ahead, so the first tap really
  // comes too early.
  ASSERT_GT(framesUntilStep(ResultPop::ANIM_DELAY), 0);
  frames(4);
  tapAndSettle(*pop.stickerFrame());  // the frame is sliding in
  untilButtons();
  // Two further frames give a tap that was merely held the time to act. The viewer must still be
  // unopened, and the second tap then shows that the frame does answer once the buttons are there.
  frames(2);
  EXPECT_TRUE(ViewerStandIn::last->opened.empty());
  tapAndSettle(*pop.stickerFrame());
  EXPECT_EQ(ViewerStandIn::last->opened, (std::vector<int>{pop.resultStickerArr.front()}));
}

// Sticker 1 was already owned from the earlier play, so of the two earned now the viewer starts at
// the new one, sticker 2.
TEST_F(ResultTest, TheStickerViewerOpensOnTheFirstStickerAndItsShareReachesTheOwner) {
  playedBefore("OUDAN", "BAD1", {1});
  play("OUDAN", "CLEAR1", {1, 2});
  auto& pop = showResult("CLEAR1");
  untilButtons();
  frames(2);
  services.calls.clear();
  tapAndSettle(*pop.stickerFrame());
  auto* viewer = ViewerStandIn::last;
  EXPECT_EQ(viewer->opened, (std::vector<int>{serialOf(stageOf("OUDAN"), 2)}));
  EXPECT_EQ(services.count("closeRectan"), 1);
  ASSERT_TRUE(viewer->callback);
  // The count is noted first, because the viewer may have been run already. Only a rise during the
  // next frame proves that the result polls it.
  int loops = viewer->loops;
  viewer->openShareFlg = 7;  // the player shares sticker 7 from the viewer, which stays open
  frames(1);
  EXPECT_GT(viewer->loops, loops) << "the result runs its viewer";
  // A share from the viewer is passed on as 100 plus the sticker, here 100 + 7, which keeps it
  // apart from the plain codes 1 to 3. The viewer's own flag is reset, so the same request is not
  // sent twice.
  EXPECT_EQ(pop.openFlg, 107);
  EXPECT_EQ(viewer->openShareFlg, 0);
  viewer->callback();
  EXPECT_EQ(services.calls.back(), "showRectan _adDummy");
}

// The popup is created at the first tap and kept, so the second tap opens the same object again:
// made stays 1 while opens rises to 2.
TEST_F(ResultTest, TheMessagingAccountPopupIsMadeOnceAndRunByTheResult) {
  play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("CLEAR1");
  untilButtons();
  tapAndSettle(*panelPart("_lineAtBtn"));
  ASSERT_NE(pop.lineAtPop(), nullptr);
  auto* line = dynamic_cast<LineAtStandIn*>(pop.lineAtPop());
  EXPECT_EQ(line->opens, 1);
  // The last child is drawn over its siblings, so the popup covers the result that hosts it.
  EXPECT_EQ(pop.getChildAt(pop.numChildren() - 1).get(), line) << "the topmost child";
  frames(1);
  EXPECT_GT(line->loops, 0);
  ASSERT_TRUE(line->callback);
  services.calls.clear();
  line->callback();
  EXPECT_EQ(services.calls, (std::vector<std::string>{"showRectan _adDummy"}));
  frames(6);
  tapAndSettle(*panelPart("_lineAtBtn"));
  EXPECT_EQ(LineAtStandIn::made, 1);
  EXPECT_EQ(line->opens, 2);
}

TEST_F(ResultTest, WithoutTheHostedPopupsTheirButtonsDoNothing) {
  // Registers a plain clip under the viewer's class name. This has to happen before showResult,
  // which already looks for its viewer while it is being set up.
  platform::Library::global().registerClass("StickerPop", [] { return std::make_shared<platform::MovieClip>(); });
  play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("CLEAR1");
  EXPECT_EQ(pop.stickerPop(), nullptr);
  EXPECT_TRUE(logged("[ResultPop] <WARNING> StickerPop is not a popup this result popup can host"));
  untilButtons();
  tapAndSettle(*pop.stickerFrame());
  // With no viewer to open, the tap must leave the result as it was, still shown.
  EXPECT_EQ(pop.stat, 1);
}

// The flag records a change of track. The result clears it once the title music is back, so the
// music is not restarted again for the same change.
TEST_F(ResultTest, TheCinemaResultBringsBackTheTitleMusicAfterAChangeOfTrack) {
  main->pro->setChangeBGMFlg(1);
  play("CINEMA", "CLEAR1", {1});
  showResult("CLEAR1");
  EXPECT_EQ(services.calls, (std::vector<std::string>{"closeFooter", "stopBGM", "playBGM BGM_MAIN_instrument"}));
  EXPECT_EQ(main->pro->getChangeBGMFlg(), 0);
}

// The flag alone is not enough: on a stage other than CINEMA the music plays on and the flag stays
// 1.
TEST_F(ResultTest, OtherStagesKeepTheirMusic) {
  main->pro->setChangeBGMFlg(1);
  play("OUDAN", "CLEAR1", {1});
  showResult("CLEAR1");
  EXPECT_EQ(services.count("stopBGM"), 0);
  EXPECT_EQ(main->pro->getChangeBGMFlg(), 1);
}

}  // namespace
