// Stopping buttons: everything inside a popup at once (a touch already on its way
// included), one button on its own, and a button registered again after it was
// stopped. Also a button on an art clip whose timeline keeps playing.
#include "button_fixture.h"
#include "platform/library.h"

namespace {

// Three things must hold after the removal: the release already under way calls nothing, an
// untouched button in the popup is dead as well, and the button outside the popup still works.
TEST_F(ButtonTest, RemovingAllInsideAPopupStopsEveryButtonAtOnce) {
  at(0);
  auto popup = std::make_shared<platform::MovieClip>();
  main->addChild(popup);
  auto ok = std::make_shared<platform::MovieClip>();
  ok->graphics.beginFill(0x00ff00);
  ok->graphics.drawRect(-40, -40, 80, 80);
  ok->graphics.endFill();
  ok->x = 200;
  ok->y = 200;
  popup->addChild(ok);
  auto close = button(400, 200);
  // The button() helper puts the clip on main, and this moves it into the popup. The popup stands
  // at the origin, so the touch coordinates stay the same.
  popup->addChild(close);
  auto outside = button(300, 600);
  buttons().addEventListenerDownUp(ok.get(), logs("ok"), 0.9);
  buttons().addEventListenerDownUp(close.get(), logs("close"), 0.9);
  buttons().addEventListenerDownUp(outside.get(), logs("outside"), 0.9);

  pressAt(200, 200, 200);
  at(240);
  runtime->pointer().release(200, 200);  // its release waits its 1 ms ...
  buttons().removeEventListenerAll(popup.get());  // ... and the popup is torn down
  settle();
  tapAt(400, 400, 200);
  tapAt(500, 300, 600);
  EXPECT_EQ(joined(), "outside mouseUp, sound SE_BUTTON");
  EXPECT_FALSE(buttons().isButton(ok.get()));
  EXPECT_FALSE(buttons().isButton(close.get()));
  EXPECT_TRUE(buttons().isButton(outside.get()));
}

// The removal covers the clip it is given as well as what lies inside it. The old hit area stays
// behind as a child, so registering again adds a second one, which must take the touch and call
// only the new handler.
TEST_F(ButtonTest, NamingAButtonStopsItAndAStoppedButtonCanBeRegisteredAgain) {
  at(0);
  auto b = button(320, 400);
  buttons().addEventListenerDownUp(b.get(), logs("first"), 0.9);
  buttons().removeEventListenerAll(b.get());
  tapAt(200, 320, 400);
  EXPECT_EQ(joined(), "");
  buttons().addEventListenerDownUp(b.get(), logs("second"), 0.9);
  EXPECT_EQ(b->numChildren(), 2) << "a further hit area over the old one";
  tapAt(400, 320, 400);
  EXPECT_EQ(joined(), "second mouseUp, sound SE_BUTTON");
}

TEST_F(ButtonTest, AButtonOnAPlayingArtClipKeepsItsHitArea) {
  // The library is global and outlives a test, so its symbols are cleared before loading and again
  // at the end.
  platform::Library::global().clearSymbols();
  platform::Library::global().loadText(
      R"({"symbols": [{"class": "BlinkBtn", "frames": 4,
          "box": {"x": -60, "y": -30, "w": 120, "h": 60, "color": "#ffcc00", "caption": "OK"}}]})",
      "button_test.json");
  auto clip = platform::Library::global().createClip("BlinkBtn");
  clip->x = 320;
  clip->y = 500;
  main->addChild(clip);
  buttons().addEventListenerDownUp(clip.get(), logs("blink"), 0.9);
  // Nine frames take the four-frame timeline round more than twice, so a hit area dropped on a
  // frame change or a loop would be missing below.
  runtime->runFrames(9);
  ASSERT_EQ(clip->numChildren(), 1);
  // This is (55, 25) inside the clip, near the corner of a box reaching to (60, 30).
  runtime->postInput(platform::Runtime::InputKind::Press, 375, 525);
  runtime->postInput(platform::Runtime::InputKind::Release, 375, 525);
  runtime->runFrames(2);
  EXPECT_EQ(joined(), "blink mouseUp, sound SE_BUTTON");
  platform::Library::global().clearSymbols();
}

TEST_F(ButtonTest, ButtonsOfAClipThatIsDestroyedAreForgotten) {
  at(0);
  auto b = button(320, 400);
  buttons().addEventListenerDownUp(b.get(), logs("gone"), 0.9);
  pressAt(200, 320, 400);
  at(240);
  runtime->pointer().release(320, 400);
  main->removeChild(b.get());
  // The test lets go of its last reference while the release is still waiting, so the delivery
  // must not reach the old handler.
  b.reset();
  settle();
  EXPECT_EQ(joined(), "");
  // The new clip may be allocated at the address of the old one. Buttons are named by raw pointer,
  // so an entry left behind could be mistaken for this clip.
  auto fresh = button(320, 400);
  buttons().addEventListenerDownUp(fresh.get(), logs("fresh"), 0.9);
  tapAt(400, 320, 400);
  EXPECT_EQ(joined(), "fresh mouseUp, sound SE_BUTTON");
}

}  // namespace
