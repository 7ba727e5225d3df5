// Whole-tree touch switches and play/stop of every clip inside a container.
#include "tessel/utility/McUtil.h"

#include <gtest/gtest.h>

#include "platform/runtime_fixture.h"
#include "platform/sprite.h"

using platform::MovieClip;
using tessel::McUtil;

namespace {

// Builds a small tree of nested clips, Top over mid over deep, and checks how far each helper
// reaches into it. The fixture loads this art and places Top before every test, then looks the
// inner clips up by instance name. Tests change the tree through the helpers and read the result
// from the clips themselves.
const char* kArt = R"({"symbols": [
  {"class": "Deep", "frames": 5},
  {"class": "Mid", "frames": 5, "children": [{"symbol": "Deep", "name": "deep"}]},
  {"class": "Top", "frames": 5, "children": [{"symbol": "Mid", "name": "mid"}]}
]})";

class McUtilTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    loadArt(kArt);
    top = placeClip("Top");
    runtime->runPendingFrameScripts();
    mid = top->getChild<MovieClip>("mid");
    deep = mid->getChild<MovieClip>("deep");
  }
  platform::MovieClipPtr top, mid, deep;
};

}  // namespace

TEST_F(McUtilTest, RewindsOnlyTheDirectChildClips) {
  frames(2);
  // Two frames on from frame 1 is 3, so a rewind to 1 can be told from a plain stop.
  ASSERT_EQ(mid->currentFrame(), 3);
  McUtil::stopAllMovieClipsWithChildren(top.get(), true);
  EXPECT_EQ(mid->currentFrame(), 1);
  EXPECT_EQ(deep->currentFrame(), 3) << "deeper clips are only stopped";
  EXPECT_FALSE(top->isPlaying());
  EXPECT_FALSE(mid->isPlaying());
  EXPECT_FALSE(deep->isPlaying());
}

TEST_F(McUtilTest, StopWithChildrenDoesNotEnterPlainContainers) {
  auto box = std::make_shared<platform::Sprite>();
  auto inner = std::make_shared<MovieClip>();
  box->addChild(inner);
  top->addChild(box);
  // box is a Sprite and not a MovieClip, so this walk ends there and the clip inside plays on.
  McUtil::stopAllMovieClipsWithChildren(top.get());
  EXPECT_TRUE(inner->isPlaying());
  McUtil::stopAllMovieClips(top.get());
  EXPECT_FALSE(inner->isPlaying()) << "the plain stop goes through every container";
  McUtil::playAllMovieClips(top.get());
  EXPECT_TRUE(inner->isPlaying());
  EXPECT_TRUE(deep->isPlaying());
  EXPECT_TRUE(top->isPlaying());
}

TEST_F(McUtilTest, TapSwitchesWithAndWithoutChildren) {
  McUtil::disableTap(top.get());
  EXPECT_FALSE(top->mouseEnabled);
  EXPECT_FALSE(top->mouseChildren);
  McUtil::enableTap(top.get(), false);
  EXPECT_TRUE(top->mouseEnabled);
  EXPECT_FALSE(top->mouseChildren) << "the children's setting is left alone";
  McUtil::enableTapAll({top.get(), nullptr, mid.get()});
  EXPECT_TRUE(top->mouseChildren);
  McUtil::disableTap(nullptr);
}

TEST_F(McUtilTest, RemoveDontReviveEmptiesAndHidesButKeepsThePlace) {
  // The fixture's own pointer keeps deep alive after mid has dropped it, so its stopped state can
  // still be read.
  McUtil::removeChildDontRevive(mid.get());
  EXPECT_FALSE(mid->visible);
  EXPECT_EQ(mid->numChildren(), 0);
  EXPECT_EQ(mid->parent(), top.get());
  EXPECT_FALSE(deep->isPlaying());
  McUtil::removeChildDontRevive(nullptr);
}

TEST_F(McUtilTest, GlobalPointOfTheOrigin) {
  top->x = 100;
  top->y = 50;
  mid->x = 10;
  mid->scaleX = 2;
  deep->x = 5;
  auto p = McUtil::globalPoint(*deep);
  // mid's scale doubles deep's 5: 100 + 10 + 2 * 5 = 120, while y gets only top's 50.
  EXPECT_DOUBLE_EQ(p.x, 120);
  EXPECT_DOUBLE_EQ(p.y, 50);
}
