// Stage 23 in the running game: the web holds the zombie only on the grave's frames 24
// to 122, the branch waits while the zombie walks, the lid stays put during a wash,
// and the bite brings the view back from tile 3.
#include "stage/STAGE_HALLOWEEN.h"

#include "stage_play_support.h"

namespace {

constexpr int BRANCH = 1, WEB = 2, COSTUME = 3;

class HalloweenTest : public StagePlayTest<STAGE_HALLOWEEN> {
 protected:
  HalloweenTest() : StagePlayTest(23, "HALLOWEEN", "") {}
};

struct WebCase {
  int graveFrame;
  bool held;
};

class HalloweenWebTest : public HalloweenTest, public ::testing::WithParamInterface<WebCase> {};

}  // namespace

TEST_P(HalloweenWebTest, TheWebHoldsTheZombieOnlyWhileItWalks) {
  play();
  tapArrow("rightBtn");
  tapArea("graveAtari");
  frames(3);
  in("grave").gotoAndStop(GetParam().graveFrame);
  EXPECT_EQ(drop(WEB, "grave.tomozonbiAtari"), GetParam().held);
  EXPECT_EQ(in("grave.tomozonbi_kumonosu").visible, GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(GraveFrames, HalloweenWebTest,
                         ::testing::Values(WebCase{23, false}, WebCase{24, true}, WebCase{122, true},
                                           WebCase{123, false}));

TEST_F(HalloweenTest, HeldByTheWebTheZombieNeitherBitesNorGroans) {
  play();
  tapArrow("rightBtn");
  tapArea("graveAtari");
  untilFrame("grave", 40);
  ASSERT_TRUE(drop(WEB, "grave.tomozonbiAtari"));
  const int held = in("grave").currentFrame();
  soundsSince();
  frames(150);
  EXPECT_EQ(in("grave").currentFrame(), held) << "the grave clip stands still for good";
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_FALSE(heard(soundsSince(), "SE_ZONBI2"));
}

TEST_F(HalloweenTest, TheBranchIsRefusedWhileTheZombieWalks) {
  play();
  tapArrow("rightBtn");
  tapArea("graveAtari");
  frames(3);
  EXPECT_FALSE(drop(BRANCH, "windowAtari"));
  EXPECT_TRUE(in("window").visible);
}

TEST_F(HalloweenTest, TheLidStaysPutWhileAWashRuns) {
  play();
  tapArrow("rightBtn");
  // The window opened (the web taken) leaves the washing machine's area free.
  in("window").visible = false;
  in("window_op").visible = true;
  in("window_op").gotoAndStop(in("window_op").totalFrames());
  in("windowAtari").mouseEnabled = false;
  tapArea("sentakukiAtari");
  frames(2);
  ASSERT_EQ(in("window_op.sentakuki").currentFrame(), 2) << "the lid opens";
  ASSERT_TRUE(drop(COSTUME, "sentakukiAtari"));
  frames(10);
  soundsSince();
  tapArea("sentakukiAtari");
  frames(2);
  EXPECT_GT(in("window_op.sentakuki").currentFrame(), 10) << "the wash goes on";
  EXPECT_FALSE(heard(soundsSince(), "SE_SIMERU"));
  untilFrame("window_op.sentakuki", 100);
  closeItemPopup();  // the costume again at the wash's frame 100
  untilFrame("window_op.sentakuki", in("window_op.sentakuki").totalFrames());
  tapArea("sentakukiAtari");
  frames(2);
  EXPECT_EQ(in("window_op.sentakuki").currentFrame(), 1) << "after the wash the lid shuts again";
}

TEST_F(HalloweenTest, TheBiteBringsTheViewBackFromTheGrave) {
  play();
  tapArrow("rightBtn");
  tapArea("graveAtari");
  untilFrame("grave", 160, 200);
  frames(16);
  EXPECT_EQ(stage().x, -640) << "brought back to the door once, from the grave's frame 145";
  EXPECT_FALSE(in("pipoNor").visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
}
