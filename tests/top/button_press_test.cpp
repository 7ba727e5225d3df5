// A button's press and release: the press scale, the handler, then the button sound;
// the 100 ms guard between presses of one button (and after its registration);
// presses that leave the button; the press-fired kind; keys and sounds.
#include <ostream>

#include "button_fixture.h"

namespace {

// The button() helper draws a 100 unit square centred on its position, so a touch at this point
// hits the middle and X + 300 lies well outside.
constexpr double X = 320, Y = 400;

TEST_F(ButtonTest, APressAndReleaseShrinksTheButtonThenCallsTheHandlerThenPlaysTheSound) {
  auto b = button(X, Y);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  // The art is drawn on the clip's own graphics, so the single child can only be the hit area that
  // the registration added. The assertion keeps the getChildAt(0) below valid.
  ASSERT_EQ(b->numChildren(), 1);
  auto hitArea = b->getChildAt(0);
  at(500);
  runtime->pointer().press(X, Y);
  EXPECT_EQ(b->scaleX, 1) << "the press reaches the button 1 ms later";
  settle();
  EXPECT_DOUBLE_EQ(b->scaleX, 0.9);
  EXPECT_DOUBLE_EQ(b->scaleY, 0.9);
  // The hit area is a child of the clip and would shrink with it. A scale of 1 / 0.9 cancels the
  // clip's 0.9, so the touchable area stays the same while the button is held.
  EXPECT_DOUBLE_EQ(hitArea->scaleX, 1 / 0.9);
  EXPECT_TRUE(log.empty());
  releaseAt(600, X, Y);
  EXPECT_EQ(b->scaleX, 1);
  EXPECT_EQ(hitArea->scaleX, 1);
  EXPECT_EQ(joined(), "handler mouseUp, sound SE_BUTTON");
  // The held time runs between deliveries: press at 501, release at 601, so 100.
  EXPECT_EQ(buttons().getTimeSa(b.get()), 100);
}

// Times are those of the touches; the guard compares the moments the click manager
// delivers them, each 1 ms after its touch, so the gaps are the same.
struct GuardCase {
  const char* what;
  // The registration itself has no delivery delay, so a first press touched at 98 arrives 99 ms
  // after it and one touched at 99 arrives after exactly 100 ms.
  double firstPress, secondPress;  // ms after the registration at 0
  bool firstAccepted, secondAccepted;
};

// GoogleTest finds this overload by argument lookup and prints the case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.what; }

class ButtonGuardTest : public ButtonTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ButtonGuardTest, ASecondPressWithin100MsIsRefusedWithItsRelease) {
  const auto& c = GetParam();
  // The clock is set before registering because the registration starts the guard too, and the
  // firstPress values count from 0.
  at(0);
  auto b = button(X, Y);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  pressAt(c.firstPress, X, Y);
  releaseAt(c.firstPress + 20, X, Y);
  // The first tap's log is put aside and cleared so that the second tap is judged on its own
  // entries.
  std::string first = joined();
  log.clear();
  pressAt(c.secondPress, X, Y);
  // The scale is read while the second press is still held. A refused press must not shrink the
  // button, since its release is refused as well.
  EXPECT_DOUBLE_EQ(b->scaleX, c.secondAccepted ? 0.9 : 1) << c.what;
  releaseAt(c.secondPress + 20, X, Y);
  EXPECT_EQ(first, c.firstAccepted ? "handler mouseUp, sound SE_BUTTON" : "") << c.what;
  EXPECT_EQ(joined(), c.secondAccepted ? "handler mouseUp, sound SE_BUTTON" : "") << c.what;
  EXPECT_EQ(b->scaleX, 1) << c.what;
}

// The limit is inclusive: deliveries at 201 and 300 are 99 ms apart and refused, 201 and 301 are
// 100 ms apart and accepted. In the rows about the registration, the press at 400 shows that a
// button accepts presses again once the guard has run out.
INSTANTIATE_TEST_SUITE_P(
    Gaps, ButtonGuardTest,
    ::testing::Values(GuardCase{"80 ms apart", 200, 280, true, false},
                      GuardCase{"99 ms apart", 200, 299, true, false},
                      GuardCase{"exactly 100 ms apart", 200, 300, true, true},
                      GuardCase{"101 ms apart", 200, 301, true, true},
                      GuardCase{"99 ms after the registration", 98, 400, false, true},
                      GuardCase{"100 ms after the registration", 99, 400, true, true}));

// If the refused press, delivered at 281, moved the guard time, the third one at 301 would come
// only 20 ms later and be refused too. Quick repeated tapping would then block a button for as
// long as it went on.
TEST_F(ButtonTest, ARefusedPressDoesNotMoveTheGuardTime) {
  at(0);
  auto b = button(X, Y);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  tapAt(200, X, Y);   // accepted: guard time 201
  tapAt(280, X, Y);   // refused
  tapAt(300, X, Y);   // 100 ms after the first: accepted
  EXPECT_EQ(joined(), "handler mouseUp, sound SE_BUTTON, handler mouseUp, sound SE_BUTTON");
}

// The two presses are touched 10 ms apart, far inside the guard, so both handlers run only if the
// guard time is kept per button.
TEST_F(ButtonTest, PressesOfDifferentButtonsDoNotGuardEachOther) {
  at(0);
  auto a = button(100, Y);
  auto b = button(400, Y);
  buttons().addEventListenerDownUp(a.get(), logs("a"), 0.9);
  buttons().addEventListenerDownUp(b.get(), logs("b"), 0.9);
  tapAt(200, 100, Y);
  tapAt(210, 400, Y);
  EXPECT_EQ(joined(), "a mouseUp, sound SE_BUTTON, b mouseUp, sound SE_BUTTON");
}

TEST_F(ButtonTest, SeveralTapsBetweenTwoFramesCountOnce) {
  auto b = button(X, Y);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  runtime->runFrames(5);  // past the registration guard
  // The touches are queued without running a frame in between, so the guard has no time to run out
  // from one tap to the next.
  for (int i = 0; i < 3; ++i) {
    runtime->postInput(platform::Runtime::InputKind::Press, X, Y);
    runtime->postInput(platform::Runtime::InputKind::Release, X, Y);
  }
  runtime->runFrames(2);
  EXPECT_EQ(joined(), "handler mouseUp, sound SE_BUTTON");
}

// Leaving cancels an accepted press, so the later release outside finds nothing to call. The press
// at 250 arrives 50 ms after the accepted one and is refused, although that one was cancelled:
// leaving does not reset the guard.
TEST_F(ButtonTest, APressThatLeavesTheButtonRestoresItWithoutHandlerOrSound) {
  at(0);
  auto b = button(X, Y);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  pressAt(200, X, Y);
  EXPECT_DOUBLE_EQ(b->scaleX, 0.9);
  at(220);
  runtime->pointer().move(X + 300, Y);
  settle();
  EXPECT_EQ(b->scaleX, 1);
  releaseAt(240, X + 300, Y);
  pressAt(250, X, Y);  // a refused press that leaves: its leave only clears the refusal
  at(260);
  runtime->pointer().move(X + 300, Y);
  settle();
  releaseAt(270, X + 300, Y);
  EXPECT_EQ(joined(), "");
  // Delivered at 401, 200 ms after the guard time of 201. A refusal still remembered from the
  // press at 250 would swallow this tap.
  tapAt(400, X, Y);
  EXPECT_EQ(joined(), "handler mouseUp, sound SE_BUTTON");
}

TEST_F(ButtonTest, APressFiredButtonCallsAtThePressAndTheReleaseOnlyRestores) {
  at(0);
  auto b = button(X, Y);
  buttons().addEventListenerDown(b.get(), logs("handler"), 0.9);
  pressAt(200, X, Y);
  EXPECT_EQ(joined(), "handler mouseDown, sound SE_BUTTON");
  EXPECT_DOUBLE_EQ(b->scaleX, 0.9);
  releaseAt(240, X, Y);
  EXPECT_EQ(joined(), "handler mouseDown, sound SE_BUTTON");
  EXPECT_EQ(b->scaleX, 1);
  // Even for the press-fired kind the release records the held time: 241 - 201 = 40. The refused
  // press below would give 30 if its release were counted.
  EXPECT_EQ(buttons().getTimeSa(b.get()), 40);
  // A refused press calls nothing and leaves the held time of the accepted one alone.
  pressAt(260, X, Y);
  releaseAt(290, X, Y);
  EXPECT_EQ(buttons().getTimeSa(b.get()), 40);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ButtonTest, ASilencedButtonCallsItsHandlerWithoutSoundUntilRegisteredAgain) {
  at(0);
  auto b = button(X, Y);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  buttons().changeSoundEfect(b.get(), "");
  tapAt(200, X, Y);
  EXPECT_EQ(joined(), "handler mouseUp");
  buttons().changeSoundEfect(b.get(), "SE_PAGE");
  tapAt(400, X, Y);
  EXPECT_EQ(joined(), "handler mouseUp, handler mouseUp, sound SE_PAGE");
  log.clear();
  buttons().removeEventListenerSingle(b.get());
  buttons().addEventListenerDownUp(b.get(), logs("again"), 0.9);
  // A new registration starts from the default sound; the SE_PAGE set on the earlier one is not
  // carried over.
  EXPECT_EQ(buttons().soundOf(b.get()), "SE_BUTTON");
  // The clock stood at 441 when the button was registered again, so this press at 601 is 160 ms
  // past the new guard.
  tapAt(600, X, Y);
  EXPECT_EQ(joined(), "again mouseUp, sound SE_BUTTON");
}

// Both handlers change their own button while the manager is still handling its release. The sound
// has to be looked up after the handler returns, and a registration that has vanished by then must
// simply give no sound.
TEST_F(ButtonTest, TheSoundIsTheOneHeldAfterTheHandlerRan) {
  at(0);
  auto b = button(X, Y);
  auto quiet = button(100, 100);
  buttons().addEventListenerDownUp(b.get(), [&](platform::MouseEvent&) { buttons().changeSoundEfect(b.get(), ""); }, 0.9);
  buttons().addEventListenerDownUp(quiet.get(), [&](platform::MouseEvent&) { buttons().removeEventListenerSingle(quiet.get()); }, 0.9);
  tapAt(200, X, Y);
  tapAt(300, 100, 100);
  EXPECT_EQ(joined(), "") << "silenced by its handler; stopped by its handler";
  EXPECT_FALSE(buttons().isButton(quiet.get()));
}

// The key is the optional last argument of the registration and reads as 0 when left out. The
// handler gets it by passing its event to the click manager.
TEST_F(ButtonTest, KeysAreReadFromTheHitArea) {
  at(0);
  auto keyed = button(100, Y);
  auto plain = button(400, Y);
  std::vector<int> keys;
  auto readKey = [&](platform::MouseEvent& e) { keys.push_back(clicks().getKey(e)); };
  buttons().addEventListenerDownUp(keyed.get(), readKey, 0.9, 2);
  buttons().addEventListenerDownUp(plain.get(), readKey, 0.9);
  tapAt(200, 100, Y);
  tapAt(400, 400, Y);
  EXPECT_EQ(keys, (std::vector<int>{2, 0}));
}

// The press scale multiplies the scale the clip had at rest, 0.5 * 0.9 = 0.45, and the release
// returns to 0.5 rather than to 1.
TEST_F(ButtonTest, AHalfSizeButtonPressedShowsAt045AndItsHitAreaKeepsItsSizeOnScreen) {
  at(0);
  auto b = button(X, Y, 200);
  b->scaleX = b->scaleY = 0.5;
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  auto hitArea = b->getChildAt(b->numChildren() - 1);
  // Bounds against a null target are taken in stage coordinates, so this width includes the clip's
  // own scale and can be compared before and during the press.
  double restWidth = hitArea->getBounds(nullptr).width;
  pressAt(200, X, Y);
  EXPECT_DOUBLE_EQ(b->scaleX, 0.45);
  EXPECT_DOUBLE_EQ(b->scaleY, 0.45);
  EXPECT_NEAR(hitArea->getBounds(nullptr).width, restWidth, 1e-9);
  releaseAt(300, X, Y);
  EXPECT_DOUBLE_EQ(b->scaleX, 0.5);
}

TEST_F(ButtonTest, TheHitAreaIsTheTopmostChildCentredOnTheButton) {
  at(0);
  auto b = button(X, Y, 100);
  auto art = std::make_shared<platform::Sprite>();
  art->graphics.beginFill(0xffffff);
  art->graphics.drawRect(-50, -50, 100, 100);
  art->graphics.endFill();
  b->addChild(art);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  auto hitArea = b->getChildAt(b->numChildren() - 1);
  EXPECT_NE(hitArea, art);
  platform::Rect r = hitArea->getBounds(b.get());
  EXPECT_DOUBLE_EQ(r.x, -50);
  EXPECT_DOUBLE_EQ(r.y, -50);
  EXPECT_DOUBLE_EQ(r.width, 100);
  // The point lies about 69 units from the centre, so a round hit area of radius 50 would miss it;
  // the square one reaches the corners.
  EXPECT_EQ(runtime->pointer().targetAt(X - 49, Y + 49), hitArea) << "its corners take the touch";
  tapAt(200, X - 49, Y + 49);
  EXPECT_EQ(joined(), "handler mouseUp, sound SE_BUTTON");
}

TEST_F(ButtonTest, WithoutASoundMasterTheSoundPlaysOnTheRuntime) {
  // This takes away the player installed by SetUp, so the sound no longer reaches the log and has
  // to be looked for on the runtime's sound device.
  ButtonManager::setSoundPlayer(nullptr);
  at(0);
  auto b = button(X, Y);
  buttons().addEventListenerDownUp(b.get(), logs("handler"), 0.9);
  tapAt(200, X, Y);
  // An assertion rather than an expectation, because back() on an empty list is undefined.
  ASSERT_FALSE(platform::NullSoundDevice::startedOn(runtime->sound()).empty());
  EXPECT_EQ(platform::NullSoundDevice::startedOn(runtime->sound()).back().name, "SE_BUTTON");
}

}  // namespace
