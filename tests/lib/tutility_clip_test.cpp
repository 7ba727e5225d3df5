// Clip tools: touch on and off for a clip and its children, playing and stopping
// whole trees (through plain containers too), the spared touch lock-out, stepping a
// clip by one frame and the colour tint.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <gtest/gtest.h>

#include <ostream>

#include "lib/Tutility.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/text/text_field.h"
#include "platform/trace.h"

namespace {

// Builds small display trees from a five-frame clip, runs Tutility calls on them and reads back
// the flags, frames and colours those calls leave. SetUp clears the global symbol library and
// loads the single symbol that clip() creates instances of, so clip() works only after SetUp. The
// library outlives a test, which is why TearDown clears it again. Each test attaches its own
// children, so no tree is shared between tests.
class TutilityClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
    platform::Library::global().clearSymbols();
    platform::Library::global().loadText(R"({"symbols": [{"class": "FiveFrames", "frames": 5}]})", "tutility.json");
  }
  void TearDown() override {
    platform::Library::global().clearSymbols();
    runtime.reset();
  }
  platform::MovieClipPtr clip() { return platform::Library::global().createClip("FiveFrames"); }
  std::unique_ptr<platform::Runtime> runtime;
};

struct TouchState {
  bool mouseEnabled, mouseChildren;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TouchState. A failing case then prints as "1/0" rather than as raw bytes.
void PrintTo(const TouchState& s, std::ostream* os) { *os << s.mouseEnabled << "/" << s.mouseChildren; }

class TutilityTouchTest : public TutilityClipTest, public ::testing::WithParamInterface<TouchState> {};

// The starting flags differ per case, but the end state must not: switching off and on again does
// not restore what was there before. A clip that began as false/false ends as true/true.
TEST_P(TutilityTouchTest, OffThenOnLeavesTheClipAndItsChildrenTakingTouches) {
  auto c = clip();
  c->mouseEnabled = GetParam().mouseEnabled;
  c->mouseChildren = GetParam().mouseChildren;
  Tutility::toEnabled(c.get(), false);
  EXPECT_FALSE(c->mouseEnabled);
  EXPECT_FALSE(c->mouseChildren);
  Tutility::toEnabled(c.get(), true);
  EXPECT_TRUE(c->mouseEnabled);
  EXPECT_TRUE(c->mouseChildren);
}

// These are all four combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(Before, TutilityTouchTest,
                         ::testing::Values(TouchState{true, true}, TouchState{false, true}, TouchState{true, false},
                                           TouchState{false, false}));

TEST_F(TutilityClipTest, PlayAllReachesClipsInsidePlainContainers) {
  auto root = std::make_shared<platform::Sprite>();
  auto plain = std::make_shared<platform::Sprite>();
  auto outer = clip();
  auto deep = clip();
  auto inner = clip();
  root->addChild(outer);
  root->addChild(plain);
  plain->addChild(deep);
  outer->addChild(inner);
  // Frame 3 is neither the first nor the last, so a call that rewound the clips would show in the
  // frame checks below.
  for (auto* c : {outer.get(), deep.get(), inner.get()}) c->gotoAndStop(3);
  Tutility::_playAllMovieClips(root.get());
  EXPECT_TRUE(outer->isPlaying());
  EXPECT_TRUE(deep->isPlaying());
  EXPECT_TRUE(inner->isPlaying());
  EXPECT_EQ(deep->currentFrame(), 3) << "playing goes on from the current frame";
  Tutility::_stopAllMovieClips(root.get());
  EXPECT_FALSE(outer->isPlaying());
  EXPECT_FALSE(deep->isPlaying());
  EXPECT_FALSE(inner->isPlaying());
  EXPECT_EQ(inner->currentFrame(), 3);
  // A null root is accepted; the test passes if the call simply returns.
  Tutility::_playAllMovieClips(nullptr);
}

TEST_F(TutilityClipTest, NextFrameStopsOnTheNextAndWrapsFromTheLast) {
  auto c = clip();
  c->gotoAndPlay(2);
  Tutility::mcNextFrame(c.get());
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_FALSE(c->isPlaying());
  // Frame 5 is the last of the symbol's five, so the step has to wrap to 1 instead of reaching 6.
  c->gotoAndPlay(5);
  Tutility::mcNextFrame(c.get());
  EXPECT_EQ(c->currentFrame(), 1);
  EXPECT_FALSE(c->isPlaying());
}

// The root's direct children are locked according to their kind: clips lose both flags, the text
// field loses its own touch, and the plain sprite keeps both. A spared clip keeps mouseEnabled but
// still loses mouseChildren.
TEST_F(TutilityClipTest, TheLockOutSparesTheChosenClipsOwnTouchOnly) {
  auto root = clip();
  auto spared = clip();
  auto other = clip();
  auto text = std::make_shared<platform::TextField>();
  auto plain = std::make_shared<platform::Sprite>();
  auto deeper = clip();
  for (auto& child : std::vector<platform::DisplayObjectPtr>{spared, other, text, plain}) root->addChild(child);
  other->addChild(deeper);
  Tutility::mcExceptAllMouseEnaChildFalse(root.get(), {spared.get()});
  EXPECT_TRUE(spared->mouseEnabled);
  EXPECT_FALSE(spared->mouseChildren);
  EXPECT_FALSE(other->mouseEnabled);
  EXPECT_FALSE(other->mouseChildren);
  EXPECT_FALSE(text->mouseEnabled);
  EXPECT_TRUE(plain->mouseEnabled);
  EXPECT_TRUE(plain->mouseChildren);
  EXPECT_TRUE(deeper->mouseEnabled) << "deeper levels are left alone";
  EXPECT_TRUE(root->mouseEnabled);
  EXPECT_TRUE(root->mouseChildren);
}

TEST_F(TutilityClipTest, ChangeColorReplacesTheWholeColourTransform) {
  auto c = clip();
  // Both values differ from what the tint should leave, so a call that merely adjusted the
  // existing transform would fail the alpha and red checks.
  c->colorTransform.alphaMultiplier = 0.5;
  c->colorTransform.redOffset = 40;
  // Each offset is the colour channel times the strength: red 0xff gives 255 * 0.5 = 127.5, green
  // 0x88 gives 136 * 0.5 = 68, and blue 0 stays 0.
  Tutility::changeColor(c.get(), "0xff8800", 0.5);
  const auto& ct = c->colorTransform;
  EXPECT_DOUBLE_EQ(ct.redMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(ct.blueMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(ct.redOffset, 127.5);
  EXPECT_DOUBLE_EQ(ct.greenOffset, 68);
  EXPECT_DOUBLE_EQ(ct.blueOffset, 0);
  EXPECT_EQ(ct.alphaMultiplier, 1);
  // Without the 0x prefix the text is read as decimal, so 255 is 0x0000ff: pure blue with no red.
  Tutility::changeColor(c.get(), "255", 1);  // decimal
  EXPECT_DOUBLE_EQ(c->colorTransform.blueOffset, 255);
  EXPECT_DOUBLE_EQ(c->colorTransform.redOffset, 0);
}

}  // namespace
