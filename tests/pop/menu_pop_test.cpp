// The two in-game menus on their own base: open from the first frame of the opening
// to the end of the closing, a close tap during the opening dropped, requests to the
// game scene at once, retry and stage list changing the scene with the flags set.
#include <ostream>

#include "popup_test_support.h"
#include "pop/BonasMenuPop.h"
#include "pop/MenuPop.h"

namespace {

using poptest::PopupTest;

// Keeps the menu under test as a pointer to the common base, so one poll and one button lookup
// serve both menus.
class MenuPopTest : public PopupTest {
 public:
  template <class Menu = MenuPop>
  std::shared_ptr<Menu> makeMenu() {
    // The poll goes through current because menu has no value yet while the lambda is built.
    // current must therefore be set before the first frame runs.
    auto menu = place(std::make_shared<Menu>(), [this] { answers.push_back(current->_loop()); });
    current = menu.get();
    menu->setCallBackFunction([this] { ++closeCallbacks; });
    frames(4);  // past the buttons' guard after their registration
    return menu;
  }
  // The child is dereferenced unchecked, so ask only for buttons the menu has. A test that expects
  // a button to be missing has to call getChild itself and compare with nullptr.
  platform::MovieClip& button(const std::string& name) {
    return *current->dialog()->getChild<platform::MovieClip>(name);
  }

  InGameMenuPop* current = nullptr;
  std::vector<bool> answers;
  int closeCallbacks = 0;
};

// _open lands on frame 2 and closeCommon on frame 11 at once, so the expected frame is that start
// plus framesAfter, capped at 10 while the menu rests open. For example, 2 + 8 = 10 is the open
// end and 11 + 10 = 21 the close end.
struct StatCase {
  const char* what;
  bool closing;  // counted from closeCommon on an open menu, else from _open
  int framesAfter;
  int frame;
  int stat;
  bool visible;
};
void PrintTo(const StatCase& c, std::ostream* os) { *os << c.what; }

class MenuStatTest : public MenuPopTest, public ::testing::WithParamInterface<StatCase> {};

TEST_P(MenuStatTest, CountsAsOpenFromTheOpeningToTheCloseEnd) {
  const auto& c = GetParam();
  auto menu = makeMenu();
  EXPECT_FALSE(menu->visible) << "a menu at rest is out of sight";
  menu->_open();
  if (c.closing) {
    // Eight frames reach the open end at frame 10, so after nine the menu is resting when the
    // close begins.
    frames(9);
    menu->closeCommon();
  }
  frames(c.framesAfter);
  EXPECT_EQ(menu->currentFrame(), c.frame);
  // The state stays 1 through the whole closing and drops to 0 together with visible, at frame 21.
  EXPECT_EQ(menu->getIsStat(), c.stat);
  EXPECT_EQ(menu->visible, c.visible);
}

INSTANTIATE_TEST_SUITE_P(Frames, MenuStatTest,
                         ::testing::Values(StatCase{"first frame of the opening", false, 0, 2, 1, true},
                                           StatCase{"open end", false, 8, 10, 1, true},
                                           StatCase{"open and resting", false, 30, 10, 1, true},
                                           StatCase{"first frame of the closing", true, 0, 11, 1, true},
                                           StatCase{"the frame before the close end", true, 9, 20, 1, true},
                                           StatCase{"close end", true, 10, 21, 0, false}));

TEST_F(MenuPopTest, TheCloseEndCallsBackAndMovesTheMenuAway) {
  auto menu = makeMenu();
  menu->_open();
  frames(10);
  tapAndSettle(button("_closeBtn"));
  EXPECT_EQ(menu->closeFlg, 1);
  EXPECT_EQ(menu->currentFrame(), 11);
  // Ten frames lead from 11 to the close end at 21, where the callback must have run exactly once.
  frames(10);
  EXPECT_EQ(closeCallbacks, 1);
  EXPECT_EQ(menu->x, 2000);
  EXPECT_FALSE(answers.back()) << "a closed menu lets the owner poll on";
}

// Unlike a level tapped in the level popup, this tap is not kept for later: btnFlg is already 0,
// and had the tap been held, the menu would have left frame 10 for the closing.
TEST_F(MenuPopTest, ACloseTapDuringTheOpeningIsDropped) {
  auto menu = makeMenu();
  menu->_open();
  tapAndSettle(button("_closeBtn"));
  EXPECT_EQ(menu->btnFlg, 0);
  EXPECT_EQ(menu->closeFlg, 0);
  frames(10);
  EXPECT_EQ(menu->currentFrame(), 10) << "still open";
}

TEST_F(MenuPopTest, HintAndShareDuringTheOpeningAreRequestedAtOnce) {
  auto menu = makeMenu();
  menu->_open();
  tapAndSettle(button("_hintBtn"));
  EXPECT_EQ(menu->openFlg, 1);
  EXPECT_LT(menu->currentFrame(), 10);
  // Cleared by hand, so that the 2 below can only come from the share tap. Both taps fit in the
  // opening: two frames each from frame 2 end at frame 6.
  menu->openFlg = 0;
  tapAndSettle(button("_shareBtn"));
  EXPECT_EQ(menu->openFlg, 2);
  EXPECT_TRUE(answers.back()) << "an open menu ends the owner's polling for the frame";
}

// The bonus menu has no hint button. Its level button asks with 3, beside 1 for the hint and 2 for
// the share.
TEST_F(MenuPopTest, TheBonusMenuAsksForTheLevelPopup) {
  auto menu = makeMenu<BonasMenuPop>();
  EXPECT_EQ(current->dialog()->getChild<platform::MovieClip>("_hintBtn"), nullptr);
  menu->_open();
  frames(10);
  tapAndSettle(button("levelBtn"));
  EXPECT_EQ(menu->openFlg, 3);
  EXPECT_EQ(services.count("button SE_BUTTON"), 1);
}

TEST_F(MenuPopTest, OpeningAgainWhileClosingIsRefusedUntilTheCloseEnd) {
  auto menu = makeMenu();
  menu->_open();
  frames(9);
  menu->closeCommon();
  frames(3);
  // Refused at frame 14 (11 + 3), the closing runs on for seven frames to 21. Only then does _open
  // start again from frame 2 and bring x back from its parked position to 0.
  menu->_open();
  EXPECT_EQ(menu->currentFrame(), 14);
  frames(7);
  ASSERT_EQ(menu->getIsStat(), 0);
  menu->_open();
  EXPECT_EQ(menu->currentFrame(), 2);
  EXPECT_TRUE(menu->visible);
  EXPECT_EQ(menu->x, 0);
}

// changeBgmFlg is the value expected afterwards, from a start of 1: retry leaves it alone, the
// stage list clears it.
struct LeaveCase {
  const char* button;
  const char* scene;
  int retryFlg;
  int changeBgmFlg;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.button; }

class MenuLeaveTest : public MenuPopTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MenuLeaveTest, ChangesTheSceneSilencesTheEffectsAndTakesNoMoreTouches) {
  const auto& c = GetParam();
  makeSceneController();
  // Both flags start at 1, so a button that clears one shows it. Starting at 0 would prove
  // nothing.
  main->pro->setChangeBGMFlg(1);
  main->pro->setNextFlg(1);
  auto menu = makeMenu();
  menu->_open();
  frames(10);
  services.calls.clear();
  tapAndSettle(button(c.button));
  EXPECT_EQ(sceneChanges(), (std::vector<std::string>{c.scene}));
  EXPECT_EQ(main->pro->getRetryFlg(), c.retryFlg);
  EXPECT_EQ(main->pro->getNextFlg(), 0);
  EXPECT_EQ(main->pro->getChangeBGMFlg(), c.changeBgmFlg);
  // The whole list is compared because order matters: the sound is played after the stop, which
  // would otherwise silence it too.
  EXPECT_EQ(services.calls, (std::vector<std::string>{"stopSEAll", "playSE SE_BUTTON"}))
      << "no button sound of its own before the effects stop";
  EXPECT_TRUE(noTouchInside(*menu));
  EXPECT_EQ(menu->getIsStat(), 1) << "the menu stays open until the scene goes";
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuLeaveTest,
                         ::testing::Values(LeaveCase{"_retryBtn", "GameScene", 1, 1},
                                           LeaveCase{"_stageBtn", "SelectScene", 0, 0}));

}  // namespace
