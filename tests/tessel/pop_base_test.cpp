// The popup base on the placeholder popup: its state while opening and closing, the
// requests that an animation under way ignores, the close button and closeFlg, the
// close callback kept for every close, the release of its touches, and a button tap
// that shows its effect in the frame after the touch, as a script's `tap` would.
#include <ostream>

#include "pop_fixture.h"

namespace {

// Steps the placeholder popup through its timeline and checks frame, stat, closeFlg and touch
// state at exact frames. It rests on frame 1, opens from 2 to 10 and closes from 11 to 21, so an
// opening takes 8 frames and a closing 10. Most tests call the popup directly. The tap tests post
// a press and release instead, which latch btnFlg for _loop to act on in a later frame.
struct StatCase {
  const char* what;
  bool closing;     // counted from closeCommon on a settled popup, else from _open
  int framesAfter;  // frames run since the request
  int frame;
  int stat;
  bool visible;
};
// GoogleTest finds this by argument type, so it must share StatCase's namespace. Without it a
// failing parameter is printed as raw bytes.
void PrintTo(const StatCase& c, std::ostream* os) { *os << c.what; }

class PopStatTest : public PopTest, public ::testing::WithParamInterface<StatCase> {};

TEST_P(PopStatTest, StatIsOneOnlyWhileOpenAndSettled) {
  const auto& c = GetParam();
  makePopup();
  EXPECT_EQ(popup->currentFrame(), 1);
  EXPECT_FALSE(popup->isPlaying());
  popup->_open();
  if (c.closing) {
    frames(8);
    // closeCommon() is ignored until the popup has settled, so a closing row would otherwise count
    // its frames from the wrong place.
    ASSERT_EQ(popup->getIsStat(), 1);
    popup->closeCommon();
  }
  frames(c.framesAfter);
  EXPECT_EQ(popup->currentFrame(), c.frame) << c.what;
  EXPECT_EQ(popup->getIsStat(), c.stat) << c.what;
  EXPECT_EQ(popup->visible, c.visible) << c.what;
  // Hiding and moving to x 2000 go together, so a closed popup is both invisible and off the
  // stage.
  EXPECT_EQ(popup->x, c.visible ? 0 : 2000) << c.what;
}

// The expected frame is the label plus framesAfter, up to the end of that stretch: 4 frames into
// the opening is 2 + 4 = 6, and 5 into the closing is 11 + 5 = 16. The resting rows run longer to
// show that the clip has stopped.
INSTANTIATE_TEST_SUITE_P(
    Frames, PopStatTest,
    ::testing::Values(StatCase{"opening starts on the label", false, 0, 2, 0, true},
                      StatCase{"opening", false, 4, 6, 0, true},
                      StatCase{"the frame before the open end", false, 7, 9, 0, true},
                      StatCase{"open end", false, 8, 10, 1, true},
                      StatCase{"open and resting", false, 20, 10, 1, true},
                      StatCase{"closing starts on the label", true, 0, 11, 0, true},
                      StatCase{"closing", true, 5, 16, 0, true},
                      StatCase{"the frame before the close end", true, 9, 20, 0, true},
                      StatCase{"close end: hidden off the stage", true, 10, 21, 0, false},
                      StatCase{"closed and resting", true, 20, 21, 0, false}));

// Three frames in, the popup is at 2 + 3 = 5 and a second _open() sends it back to 2, so it needs
// the full 8 frames again. Once settled on 10, the same call leaves it there, stopped.
TEST_F(PopTest, OpeningAnOpenPopupChangesNothingButRestartsAnOpeningUnderWay) {
  makePopup();
  popup->_open();
  frames(3);
  ASSERT_EQ(popup->currentFrame(), 5);
  popup->_open();
  EXPECT_EQ(popup->currentFrame(), 2);
  frames(8);
  ASSERT_EQ(popup->getIsStat(), 1);
  popup->_open();
  EXPECT_EQ(popup->currentFrame(), 10);
  EXPECT_FALSE(popup->isPlaying());
}

TEST_F(PopTest, CloseDuringAnAnimationDoesNothing) {
  makePopup();
  popup->_open();
  frames(3);
  popup->closeCommon();
  EXPECT_EQ(popup->currentFrame(), 5);
  EXPECT_EQ(popup->closeFlg, 0);
  frames(5);
  ASSERT_EQ(popup->getIsStat(), 1);
  popup->closeCommon();
  frames(3);
  // Clearing the flag by hand makes a second closing visible: it would set closeFlg again and
  // return the clip to 11 instead of leaving it at 11 + 3 = 14.
  popup->closeFlg = 0;
  popup->closeCommon();
  EXPECT_EQ(popup->currentFrame(), 14);
  EXPECT_EQ(popup->closeFlg, 0);
}

// Unlike closeCommon(), this close does not wait for stat to be 1 and sets neither stat nor
// closeFlg, though it does make the button deaf. stat is still 1 on frame 20 and falls to 0 on
// frame 21.
TEST_F(PopTest, TheVideoCloseClosesAtOnceAndLeavesStatUntilTheEnd) {
  makePopup();
  popup->_open();
  frames(8);
  popup->dogaCloseCommon();
  EXPECT_EQ(popup->currentFrame(), 11);
  EXPECT_EQ(popup->getIsStat(), 1);
  EXPECT_EQ(popup->closeFlg, 0);
  EXPECT_FALSE(popup->closeButton()->mouseEnabled);
  frames(9);
  EXPECT_EQ(popup->getIsStat(), 1);
  frames(1);
  EXPECT_EQ(popup->getIsStat(), 0);
  EXPECT_FALSE(popup->visible);
  // Even while the opening runs.
  popup->_open();
  frames(2);
  popup->dogaCloseCommon();
  EXPECT_EQ(popup->currentFrame(), 11);
}

// Both switches matter, since mouseChildren covers what lies inside the button. A popup opened
// again could not be closed by touch if _open() failed to restore them.
TEST_F(PopTest, TheCloseButtonIsDeafWhileClosingAndTakesTouchesAgainAtOpening) {
  makePopup();
  popup->_open();
  frames(8);
  popup->closeCommon();
  EXPECT_EQ(popup->closeFlg, 1);
  EXPECT_FALSE(popup->closeButton()->mouseEnabled);
  EXPECT_FALSE(popup->closeButton()->mouseChildren);
  frames(10);
  popup->_open();
  EXPECT_TRUE(popup->closeButton()->mouseEnabled);
  EXPECT_TRUE(popup->closeButton()->mouseChildren);
}

// The button is still in the art, but it was never passed to addCloseButton(), so the closing runs
// without touching closeFlg.
TEST_F(PopTest, APopupWithoutACloseButtonNeverSetsCloseFlg) {
  makePopup(false);
  popup->_open();
  frames(8);
  popup->closeCommon();
  EXPECT_EQ(popup->closeFlg, 0);
  EXPECT_EQ(popup->currentFrame(), 11);
}

TEST_F(PopTest, TheCloseCallbackIsCalledAtEveryCloseUntilReplacedOrCleared) {
  makePopup();
  std::vector<std::string> called;
  // The 8 and 10 frames finish each stretch, so every round starts from a closed popup and closes
  // a settled one.
  auto openAndClose = [&] {
    popup->_open();
    frames(8);
    popup->closeCommon();
    frames(10);
  };
  popup->setCallBackFunction([&] { called.push_back("first"); });
  openAndClose();
  openAndClose();
  popup->setCallBackFunction([&] { called.push_back("second"); });
  openAndClose();
  popup->delateCallBackFunction();
  openAndClose();
  EXPECT_EQ(called, (std::vector<std::string>{"first", "first", "second"}));
  // A callback that replaces itself while it runs.
  popup->setCallBackFunction([&] {
    called.push_back("once");
    popup->delateCallBackFunction();
  });
  openAndClose();
  openAndClose();
  EXPECT_EQ(called.back(), "once");
  EXPECT_EQ(called.size(), 4u);
}

TEST_F(PopTest, RemoveLeavesNoTouchRegistrationOfThePopupOrItsContents) {
  makePopup();
  // These copies keep both buttons alive after the popup has let go of its contents, so the
  // manager can still be asked about them.
  auto ok = popup->okBtn;
  auto close = popup->closeBtnMC;
  // A registration on the popup itself, unlike those of its buttons, may leave a record behind,
  // but only one without a handler.
  main->myClickManager->addEventListener(popup.get(), [](platform::MouseEvent&) {});
  popup->_remove();
  for (auto& record : main->myClickManager->myClickArr) {
    auto obj = record->obj();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj.get(), popup.get()) << "a record of something inside the popup stays";
    EXPECT_FALSE(record->func2Flg) << "the popup's own record keeps no handler";
  }
  EXPECT_FALSE(main->buttonManager->isButton(ok.get()));
  EXPECT_FALSE(main->buttonManager->isButton(close.get()));
  EXPECT_EQ(popup->numChildren(), 0);
  // Teardown calls _remove() a second time, and the placeholder's override checks main before it
  // uses the button manager.
  EXPECT_EQ(popup->main, nullptr);
  EXPECT_EQ(popup->closeButton(), nullptr);
}

TEST_F(PopTest, ATappedButtonShowsItsEffectInTheFrameAfterTheTouch) {
  makePopup();
  popup->_open();
  frames(10);
  ASSERT_EQ(popup->getIsStat(), 1);
  postTap(*popup->okBtn);
  frames(1);  // the touch reaches the button; its handler waits 1 ms
  EXPECT_EQ(popup->okPresses, 0);
  frames(1);  // the handler latches before this frame, whose _loop acts on it
  EXPECT_EQ(popup->okPresses, 1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE_BUTTON"}));

  postTap(*popup->closeBtnMC);
  // One frame brings the touch to the button and the next lets _loop see the latched 2 and call
  // closeCommon(), which jumps to frame 11.
  frames(2);
  EXPECT_EQ(popup->currentFrame(), 11);
  EXPECT_EQ(popup->closeFlg, 1);
  frames(10);
  EXPECT_FALSE(popup->visible);
  EXPECT_EQ(popup->x, 2000);
  // _loop answers false whenever stat is 0, which is how its owner learns that the popup has
  // closed.
  EXPECT_EQ(loopAnswers.back(), false);
}

// The press is latched by frame 6, but _loop returns early while stat is 0 and leaves btnFlg
// alone. Frame 9 still shows no press, and on frame 10 stat becomes 1 and _loop counts it once.
TEST_F(PopTest, APressDuringTheOpeningActsOnceTheOpeningHasEnded) {
  makePopup();
  frames(3);  // past the buttons' guard after their registration
  popup->_open();
  frames(2);
  postTap(*popup->okBtn);
  frames(2);
  EXPECT_EQ(popup->btnFlg, 1) << "latched, waiting";
  EXPECT_EQ(popup->okPresses, 0);
  frames(3);
  EXPECT_EQ(popup->currentFrame(), 9);
  EXPECT_EQ(popup->okPresses, 0);
  frames(1);
  EXPECT_EQ(popup->okPresses, 1);
}

// A bare BasePop on art of 12 frames, too short for a timeline whose closing ends on 21. The sink
// is attached only around the constructor, so the warning must come from building the popup.
TEST(PopTimeline, ArtWithTooFewFramesIsReportedAndGetsNoScripts) {
  platform::setTraceEcho(false);
  platform::Library::global().clearSymbols();
  platform::Library::global().loadText(R"({"symbols": [{"class": "ShortPop", "frames": 12}]})", "short.json");
  platform::Runtime runtime;
  std::vector<std::string> lines;
  int sink = platform::addTraceSink([&](const std::string& line) { lines.push_back(line); });
  auto pop = std::make_shared<tessel::BasePop>("ShortPop");
  platform::removeTraceSink(sink);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("[BasePop] <WARNING> ShortPop @ 12 frames"), std::string::npos) << lines.back();
  platform::Library::global().clearSymbols();
}

}  // namespace
