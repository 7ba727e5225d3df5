// Tap effects: one effect a frame at the latest tap, the pool of 30, and the layers
// that hold effects back.
#include "lib/TapEffect/TapEffectManager.h"
#include "asset_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/mouse_event.h"
#include "platform/runtime_fixture.h"
#include "platform/sprite.h"
#include "script/trace_recorder.h"

namespace {

// Returns the art description as one string. A file that cannot be opened gives an empty string
// here, so the trouble would show later, when the effects are built.
std::string effectArt() {
  std::ifstream in(std::string(PIPO_ASSET_DIR "/art/tap_effect.json"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rectangle is drawn from the sprite's own origin and then placed through x and y, so x and y
// are relative to whatever parent the sprite is added to.
std::shared_ptr<platform::Sprite> filledSprite(double x, double y, double w, double h) {
  auto s = std::make_shared<platform::Sprite>();
  s->graphics.beginFill(0x336699);
  s->graphics.drawRect(0, 0, w, h);
  s->graphics.endFill();
  s->x = x;
  s->y = y;
  return s;
}

// Sets up a 640 by 1120 main layer with two buttons and a manager on top of it. Tests queue input,
// run frames and then read the pool entries; the two flags stand for the full-screen layers the
// manager asks about.
class TapEffectTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The art has to be in the library before the manager is constructed, because the constructor
    // builds the pool from it.
    loadArt(effectArt());
    main = filledSprite(0, 0, 640, 1120);
    stage().addChild(main);
    buttonA = filledSprite(100, 100, 100, 100);
    buttonB = filledSprite(300, 100, 100, 100);
    main->addChild(buttonA);
    main->addChild(buttonB);
    manager = std::make_unique<TapEffectManager>(*main);
    // The queries read the fixture's flags when they are called, so a test switches a layer by
    // setting a bool.
    manager->setCurtainShownQuery([this] { return curtain; });
    manager->setAdLayerShownQuery([this] { return ad; });
    frames(1);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the manager refers to main and goes before the base class clears up
    // its own state.
    manager.reset();
    RuntimeTest::TearDown();
  }

  // Queues a press and a release at one point. Nothing happens until the test runs a frame, so
  // several calls before frames(1) land in the same frame.
  void tap(double x, double y) {
    runtime->postInput(platform::Runtime::InputKind::Press, x, y);
    runtime->postInput(platform::Runtime::InputKind::Release, x, y);
  }
  int showing() const {
    int n = 0;
    // Pool entries are numbered from 1, and each bool adds 0 or 1 to the count.
    for (int i = 1; i <= TapEffectManager::TAP_EFFECT_MAX; ++i) n += manager->effect(i)->isDisp();
    return n;
  }
  // The one effect showing, or 0 when none or several are.
  int theShowingEntry() const {
    int found = 0;
    for (int i = 1; i <= TapEffectManager::TAP_EFFECT_MAX; ++i)
      if (manager->effect(i)->isDisp()) {
        if (found) return 0;
        found = i;
      }
    return found;
  }

  std::shared_ptr<platform::Sprite> main, buttonA, buttonB;
  std::unique_ptr<TapEffectManager> manager;
  bool curtain = false;
  bool ad = false;
};

}  // namespace

TEST_F(TapEffectTest, PoolIsBuiltOncePutAway) {
  // The two buttons plus the whole pool: entries are children of main from the start and are
  // reused, not added per tap.
  EXPECT_EQ(main->numChildren(), 2 + 30);
  EXPECT_EQ(manager->effect(0), nullptr);
  EXPECT_EQ(manager->effect(31), nullptr);
  for (int i = 1; i <= 30; ++i) {
    auto e = manager->effect(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent(), main.get());
    EXPECT_FALSE(e->isDisp());
    EXPECT_FALSE(e->visible);
    // Put away means parked to the right of the 640 wide layer, hidden and stopped on the last
    // frame.
    EXPECT_EQ(e->x, 2000);
    EXPECT_EQ(e->currentFrame(), e->totalFrames());
    EXPECT_FALSE(e->isPlaying());
  }
  EXPECT_TRUE(manager->isEffectEnabled());
}

TEST_F(TapEffectTest, ATapShowsAnEffectThereOnTopForItsAnimation) {
  auto popup = filledSprite(0, 400, 640, 300);  // opened after the pool was built
  main->addChild(popup);
  tap(320, 500);
  frames(1);
  auto e = manager->effect(1);
  ASSERT_TRUE(e->isDisp());
  EXPECT_TRUE(e->visible);
  EXPECT_EQ(e->x, 320);
  EXPECT_EQ(e->y, 500);
  EXPECT_EQ(e->currentFrame(), 1);
  // The popup was added after the pool and so lay above it; starting an effect has to move it to
  // the top of main.
  EXPECT_EQ(main->getChildIndex(e.get()), main->numChildren() - 1) << "above the popup";
  // The effect is on frame 1 now, so 22 more frames bring it to 23, the last one it is seen on.
  frames(22);
  EXPECT_TRUE(e->isDisp());
  EXPECT_EQ(e->currentFrame(), 23);
  frames(1);
  EXPECT_FALSE(e->isDisp()) << "put away on reaching its last frame";
  EXPECT_FALSE(e->visible);
  EXPECT_EQ(e->x, 2000);
}

TEST_F(TapEffectTest, TwoTapsInOneFrameShowOneEffectAtTheLater) {
  tap(150, 150);
  tap(350, 150);
  frames(1);
  ASSERT_EQ(theShowingEntry(), 1);
  // The later tap replaces the stored position, so the effect stands at 350 and not at 150.
  EXPECT_EQ(manager->effect(1)->x, 350);
  frames(1);
  EXPECT_EQ(showing(), 1) << "no tap left over for the next frame";
}

TEST_F(TapEffectTest, FullScreenLayersHoldEffectsBackAndTheTapIsForgotten) {
  // Runs the same steps for either flag through a pointer, so each layer is shown to hold effects
  // back by itself.
  for (bool* layer : {&curtain, &ad}) {
    *layer = true;
    tap(150, 150);
    frames(1);
    EXPECT_EQ(showing(), 0);
    *layer = false;
    frames(1);
    EXPECT_EQ(showing(), 0) << "not shown after the layer is gone";
  }
  // With both layers down a new tap works, so the zeros above came from the layers and not from a
  // dead manager.
  tap(150, 150);
  frames(1);
  EXPECT_EQ(showing(), 1);
}

TEST_F(TapEffectTest, WithoutQueriesNoLayerIsUp) {
  // A null query is allowed and counts as a layer that is not shown.
  manager->setCurtainShownQuery(nullptr);
  manager->setAdLayerShownQuery(nullptr);
  tap(150, 150);
  frames(1);
  EXPECT_EQ(showing(), 1);
}

TEST_F(TapEffectTest, APressReleasedElsewhereIsNoTap) {
  // The press lies on buttonA and the release on buttonB, so no common target receives a tap.
  runtime->postInput(platform::Runtime::InputKind::Press, 150, 150);
  runtime->postInput(platform::Runtime::InputKind::Move, 350, 150);
  runtime->postInput(platform::Runtime::InputKind::Release, 350, 150);
  frames(1);
  EXPECT_EQ(showing(), 0);
}

TEST_F(TapEffectTest, EffectsNeverTakeTheTapsOfWhatLiesBelow) {
  int clicks = 0;
  buttonA->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event&) { ++clicks; });
  tap(150, 150);
  frames(1);
  ASSERT_EQ(manager->effect(1)->x, 150);
  tap(150, 150);  // right on the showing effect
  frames(1);
  // The second tap lands where an effect already stands and still reaches the button, so effects
  // must stay out of hit testing.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(showing(), 2);
}

TEST_F(TapEffectTest, DisableHidesEverythingAndStopsListening) {
  tap(150, 150);
  frames(1);
  manager->effectDisable();
  EXPECT_FALSE(manager->isEffectEnabled());
  // No frame has run since effectDisable, so hiding happens within the call itself.
  EXPECT_EQ(showing(), 0);
  EXPECT_FALSE(manager->effect(1)->visible);
  tap(150, 150);
  frames(2);
  EXPECT_EQ(showing(), 0);
  manager->effectEnable();
  manager->effectEnable();  // twice: still one listener
  tap(150, 150);
  frames(1);
  EXPECT_EQ(showing(), 1);
}

TEST_F(TapEffectTest, TappingEveryFrameReusesTheLowestFreeEffect) {
  int most = 0;
  for (int f = 1; f <= 80; ++f) {
    // The tap moves one pixel per frame, which proves that the effect started now took this
    // frame's tap and not an older one.
    tap(100 + f, 200);
    frames(1);
    most = std::max(most, showing());
    // The effect started this frame stands at the tap, on frame 1.
    int started = 0;
    // Ends at 0 when no effect is on frame 1 and at -1 when more than one is, so the check below
    // rejects both.
    for (int i = 1; i <= 30; ++i)
      if (manager->effect(i)->isDisp() && manager->effect(i)->currentFrame() == 1) started = started ? -1 : i;
    ASSERT_GT(started, 0) << "one effect a frame";
    EXPECT_EQ(manager->effect(started)->x, 100 + f);
    // Effect 1 finishes in frame 24 and takes that frame's tap again.
    EXPECT_EQ(started, (f - 1) % 23 + 1) << "frame " << f;
  }
  EXPECT_LE(most, 25);
  EXPECT_FALSE(manager->effect(30)->isDisp());
}

TEST_F(TapEffectTest, WithEveryEffectShowingATapShowsNothing) {
  // Started directly, past the manager, since tapping once a frame never fills the pool.
  for (int i = 1; i <= 30; ++i) manager->effect(i)->startAnim(10, 10);
  frames(1);
  tap(150, 150);
  frames(1);
  for (int i = 1; i <= 30; ++i) {
    // Two frames have run since frame 1, so each entry stands on 3. A restart by the tap would
    // have put one back on 1 and moved it to 150.
    EXPECT_EQ(manager->effect(i)->currentFrame(), 3) << "entry " << i << " not restarted";
    EXPECT_EQ(manager->effect(i)->x, 10);
  }
}

// Builds its own runtime instead of using the fixture, which would load the art.
TEST(TapEffectWithoutArt, LogsAndDrawsNothing) {
  platform::setTraceEcho(false);
  platform::Library::global().clearSymbols();
  platform::Runtime runtime;
  auto main = filledSprite(0, 0, 640, 1120);
  runtime.stage().addChild(main);
  // Has to exist before the manager, whose constructor writes the error.
  script::TraceRecorder trace;
  TapEffectManager manager(*main);
  ASSERT_FALSE(trace.lines().empty());
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(trace.lines().front().rfind("[TapEffectManager] <ERROR> ", 0), 0u) << trace.lines().front();
  EXPECT_EQ(manager.effect(1), nullptr);
  runtime.postInput(platform::Runtime::InputKind::Press, 10, 10);
  runtime.postInput(platform::Runtime::InputKind::Release, 10, 10);
  runtime.runFrames(2);
  // The manager put nothing on the layer and the tap added nothing, so missing art costs the
  // effects but does not stop the game layer.
  EXPECT_EQ(main->numChildren(), 0);
}
