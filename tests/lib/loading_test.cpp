// The loading curtain's frame protocol on its real art: closing 2 to 10, held on 11,
// opening to 18 where it leaves the screen and reports, and the animation picked on 9.
#include "lib/Loading.h"
#include "asset_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime_fixture.h"
#include "tessel/utility/Random.h"

namespace {

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string readArt(const std::string& file) {
  std::ifstream in(std::string(PIPO_ASSET_DIR "/art/") + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Puts a curtain built from the real art on the stage. Frame counts in the tests start from where
// the last call left the curtain: startFadeOut jumps to frame 2 at once, so frames(8) afterwards
// means frame 10.
class LoadingTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    platform::Library::global().loadText(readArt("loading.json"), "loading.json");
    // A fixed seed makes the random choice of animation repeat from run to run.
    tessel::Random::seed(5);
    curtain = std::make_shared<Loading>();
    stage().addChild(curtain);
    // Lets the first frame's scripts run without advancing, so tests start with the curtain on
    // frame 1.
    runtime->runPendingFrameScripts();
  }

  // Walks down the art's instance names, from the inner clip to the television to one of its five
  // animations. Renaming any of them in the art breaks this path.
  platform::MovieClipPtr pip(int n) const {
    auto tv = curtain->_in->getChild<platform::DisplayObjectContainer>("_tv");
    return tv->getChild<platform::MovieClip>("_pip" + std::to_string(n));
  }
  std::vector<int> visiblePips() const {
    std::vector<int> shown;
    for (int n = 1; n <= 5; ++n)
      if (pip(n)->visible) shown.push_back(n);
    return shown;
  }

  std::shared_ptr<Loading> curtain;
};

// One row of expected answers; at most one of the four is true on a frame, and on 11, 12 and 17
// none is.
struct FrameTests {
  int frame;
  bool fadingOut, finishedOut, fadingIn, finishedIn;
};

}  // namespace

TEST_F(LoadingTest, StartsHiddenAndParkedOnFrameOne) {
  EXPECT_EQ(curtain->currentFrame(), 1);
  EXPECT_FALSE(curtain->isPlaying());
  EXPECT_FALSE(curtain->visible);
  EXPECT_EQ(curtain->x, -3000);
  EXPECT_TRUE(curtain->isFadingOut()) << "frame 1 counts as closing before it was ever started";
}

TEST_F(LoadingTest, EveryFrameAnswersItsTests) {
  const std::vector<FrameTests> table = {
      {2, true, false, false, false},   {3, true, false, false, false},  {8, true, false, false, false},
      {9, true, false, false, false},   {10, false, true, false, false}, {11, false, false, false, false},
      {12, false, false, false, false}, {13, false, false, true, false}, {16, false, false, true, false},
      {17, false, false, false, false}, {18, false, false, false, true},
  };
  curtain->startFadeOut();
  int at = 2;
  for (const auto& row : table) {
    // Advances by the distance to the next row, so rows must be in rising order. The first row is
    // frame 2 and runs none. Nobody calls keepFadeOut here, so the curtain passes 11 without
    // stopping.
    frames(row.frame - at);
    at = row.frame;
    ASSERT_EQ(curtain->currentFrame(), row.frame);
    EXPECT_EQ(curtain->isFadingOut(), row.fadingOut) << row.frame;
    EXPECT_EQ(curtain->isFinishedFadeOut(), row.finishedOut) << row.frame;
    EXPECT_EQ(curtain->isFadingIn(), row.fadingIn) << row.frame;
    EXPECT_EQ(curtain->isFinishedFadeIn(), row.finishedIn) << row.frame;
  }
}

TEST_F(LoadingTest, ClosingShowsTheCurtainCentredAndOneAnimationFromFrameNine) {
  curtain->startFadeOut();
  EXPECT_TRUE(curtain->visible);
  // Half of 640 and half of 1120, the middle of the screen.
  EXPECT_EQ(curtain->x, 320);
  EXPECT_EQ(curtain->y, 560);
  EXPECT_TRUE(visiblePips().empty());
  frames(7);  // frame 9
  ASSERT_EQ(curtain->currentFrame(), 9);
  auto shown = visiblePips();
  ASSERT_EQ(shown.size(), 1u);
  // The field r holds the number of the chosen animation, and the visible clip must be that one.
  EXPECT_EQ(shown[0], curtain->r);
  EXPECT_TRUE(pip(curtain->r)->isPlaying());
}

TEST_F(LoadingTest, TheAnimationIsPickedAfreshAtEveryClosing) {
  std::set<int> picked;
  for (int round = 0; round < 40; ++round) {
    // Each round restarts from frame 9, so closing can begin again before the last one has
    // finished.
    curtain->startFadeOut();
    frames(1);
    EXPECT_TRUE(visiblePips().empty()) << "frame 2 hides the animations again";
    frames(6);
    ASSERT_EQ(visiblePips().size(), 1u);
    picked.insert(curtain->r);
  }
  // Forty rounds must reach all five animations and nothing outside 1 to 5.
  EXPECT_EQ(picked, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(LoadingTest, HeldOnElevenThenOpensAndLeavesWithOneCallback) {
  int calls = 0;
  curtain->startFadeOut();
  frames(8);
  ASSERT_TRUE(curtain->isFinishedFadeOut());
  // Called on frame 10, it lets the curtain go one frame further and stop on 11, where the next 30
  // frames leave it.
  curtain->keepFadeOut();
  frames(30);
  EXPECT_EQ(curtain->currentFrame(), 11);
  EXPECT_TRUE(curtain->isShown());
  curtain->startFadeIn([&] { ++calls; });
  // Opening continues from 11, so six frames reach 17, one short of the frame that reports.
  frames(6);
  EXPECT_EQ(curtain->currentFrame(), 17);
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_TRUE(curtain->isFinishedFadeIn());
  EXPECT_FALSE(curtain->isShown()) << "frame 18 takes the curtain off its parent";
  EXPECT_EQ(calls, 1);
  frames(10);
  // The curtain rests on 18, and staying there must not report again.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(curtain->currentFrame(), 18);
}

TEST_F(LoadingTest, ClosingAgainWhileOpeningKeepsTheStoredCallback) {
  int first = 0, second = 0;
  curtain->startFadeOut();
  frames(8);
  curtain->keepFadeOut();
  curtain->startFadeIn([&] { ++first; });
  frames(3);  // opening, frame 14
  curtain->startFadeOut();
  EXPECT_EQ(curtain->currentFrame(), 2);
  // From 2, sixteen frames reach 18, so the callback given to the interrupted opening runs at the
  // end of this pass.
  frames(16);  // through 10 to 18 without being held
  EXPECT_EQ(first, 1) << "the stored callback stays until a new opening replaces it";

  // Reaching 18 took the curtain off the stage, so it has to be added again before it can run.
  stage().addChild(curtain);
  curtain->startFadeOut();
  frames(8);
  curtain->keepFadeOut();
  curtain->startFadeIn([&] { ++second; });
  frames(7);
  // The second opening replaced the stored callback, so the first is not called again.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(LoadingTest, LooksShowTheTelevisionOnlyBeforeAnAd) {
  auto tv = curtain->_in->getChild<platform::DisplayObject>("_tv");
  curtain->changeToPreInter();
  // The looks are frames of the inner clip, apart from the curtain's own timeline: frame 1 for
  // plain loading, frame 2 with the television.
  EXPECT_EQ(curtain->_in->currentFrame(), 2);
  EXPECT_TRUE(tv->visible);
  curtain->changeToLoading();
  EXPECT_EQ(curtain->_in->currentFrame(), 1);
  EXPECT_FALSE(tv->visible);
  curtain->changeToShowInterNow();
  EXPECT_EQ(curtain->_in->currentFrame(), 2);
  EXPECT_FALSE(curtain->_in->isPlaying());
  frames(3);
  EXPECT_EQ(curtain->_in->currentFrame(), 2) << "a look stays until the next is chosen";
}

TEST_F(LoadingTest, TheFadeCheckDoesNotKeepADroppedCurtainAlive) {
  curtain->startFadeOut();
  std::weak_ptr<Loading> watch = curtain;
  // The stage and the fixture both own the curtain, so both have to let go before the weak pointer
  // can tell whether the fade check holds it too.
  stage().removeChild(curtain.get());
  curtain.reset();
  EXPECT_TRUE(watch.expired());
  // Runs on after the curtain is gone, so a check still waiting must cope with its target having
  // expired.
  frames(3);
}
