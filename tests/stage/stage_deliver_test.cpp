// Stage 21 in the running game: the note joined once from the four scraps with the zoom
// kept open through the join, the third ring turned into BAD2 by the scrap taken
// between the rings with the door's own delay, the zoom closed by the move to the lift,
// a bell waiting while a ring runs, no second figure of him while he rings, and the
// retry that starts in play with him resting where the opening ends.
#include "stage/STAGE_DELIVER.h"

#include "stage_play_support.h"

namespace {

class DeliverTest : public StagePlayTest<STAGE_DELIVER> {
 protected:
  DeliverTest() : StagePlayTest(21, "DELIVER", "mainMC.") {}

  void takeScrap5() {
    tapArea("fukuroAtari");
    untilFrame("zoom", 9);
    tapArea("kami5Atari");
    closeItemPopup();
  }
  void ringAndWait(const std::string& flat, int answer) {
    tapArea("bell" + flat + "Atari");
    const std::string door = "doorBad1_" + flat + "_" + std::to_string(answer);
    untilFrame(door, in(door).totalFrames());
  }
};

}  // namespace

TEST_F(DeliverTest, TheZoomStaysOpenThroughTheJoinWhenItsScrapIsTheLastAndTheNoteIsMadeOnce) {
  play();
  tapArea("bagAtari");
  closeItemPopup();  // scrap 3
  tapArrow("leftBtn");
  tapArea("kami0Atari");
  closeItemPopup();  // scrap 4
  tapArea("elevatorBtnAtari");
  untilFrame("elevator", 20);
  tapArea("kami2Atari");
  closeItemPopup();  // scrap 2
  tapArrow("rightBtn");
  takeScrap5();
  EXPECT_EQ(in("zoom").currentFrame(), 9) << "the join comes first; the zoom stays open";
  EXPECT_TRUE(in("kami5Atari").mouseEnabled);
  closeItemPopup();  // the whole note
  frames(2);
  EXPECT_NE(in("zoom").currentFrame(), 9) << "closing the note's popup closes the zoom";
  EXPECT_FALSE(in("zoomsotoAtari").mouseEnabled);
  EXPECT_EQ(stage().itemCounts()[1], 1);
  EXPECT_EQ(scene().itemBox().itemNum, 1) << "the four scraps went into the note";
  frames(60);
  EXPECT_FALSE(popupOnScreen()) << "the note is made once";
}

TEST_F(DeliverTest, TheScrapTakenBetweenTheRingsMakesTheThirdRingBad2AfterTheDoorsNineSeconds) {
  play();
  ringAndWait("104", 1);
  ringAndWait("104", 2);
  takeScrap5();
  // The frame on which the tap reaches the stage counts as the first of the wait.
  pressAndRelease("bell104Atari");
  for (int n = 0; n < 5 && stage()._step != STAGE_BASE::STEP_BAD; ++n) frames(1);
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  frames(9 * 24 - 2);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD_RESULT);
  frames(1);
  EXPECT_EQ(stage().endTag, "BAD2");
  EXPECT_TRUE(in("pipoBad1_104_3_kamiNasi").visible) << "the twin without the carrier bag's scrap";
}

TEST_F(DeliverTest, TheZoomClosesWhenTheViewMovesToTheLift) {
  play();
  tapArea("fukuroAtari");
  untilFrame("zoom", 9);
  tapArrow("leftBtn");
  EXPECT_FALSE(in("kami5Atari").mouseEnabled);
  untilFrame("zoom", 1, 20);
  EXPECT_FALSE(in("zoom").visible);
  EXPECT_FALSE(in("zoom").isPlaying());
}

TEST_F(DeliverTest, ABellTappedWhileARingRunsIsLostNotKept) {
  play();
  tapArea("bell104Atari");
  frames(10);
  tapArea("bell105Atari");
  frames(2);
  EXPECT_FALSE(in("doorBad1_105_1").visible);
  untilFrame("doorBad1_104_1", in("doorBad1_104_1").totalFrames());
  frames(2);
  EXPECT_FALSE(in("doorBad1_105_1").visible) << "the ignored tap is not acted on later";
  tapArea("bell105Atari");
  frames(2);
  EXPECT_TRUE(in("doorBad1_105_1").visible);
}

// While he rings at a door the ringing clip is the one figure of him: neither the bag
// nor the whole note starts another beside it. Both are his again after the ring.
TEST_F(DeliverTest, WhileHeRingsNeitherTheBagNorTheNoteStartsASecondFigure) {
  play();
  tapArea("bell104Atari");
  frames(2);
  tapArea("bagAtari");
  frames(2);
  EXPECT_FALSE(in("pipoBagOP").visible) << "the bag waits";
  EXPECT_FALSE(drop(1, "pipoAtari")) << "the note goes back to the box";
  EXPECT_FALSE(in("pipoClear1").visible);
  untilFrame("doorBad1_104_1", in("doorBad1_104_1").totalFrames());
  frames(2);
  tapArea("bagAtari");
  frames(2);
  EXPECT_TRUE(in("pipoBagOP").visible) << "after the ring the bag opens";
  EXPECT_FALSE(in("pipoBad1_104_12").visible);
}

TEST_F(DeliverTest, TheNoteIsRefusedOnTheLiftsTile) {
  play();
  tapArrow("leftBtn");
  EXPECT_FALSE(drop(1, "pipoAtari")) << "the protagonist's tile is not in view";
}

TEST_F(DeliverTest, ARetryStartsInPlayWithTheAreasOfAFullOpening) {
  pro().setRetryFlg(1);
  play(5);
  for (const char* version : {"pipoNor", "pipoNor_kamiNasi"}) {
    EXPECT_EQ(in(version).currentFrame(), in(version).totalFrames()) << version;
    EXPECT_FALSE(in(version).isPlaying()) << version;
  }
  for (const char* live : {"bagAtari", "fukuroAtari", "elevatorBtnAtari", "bell104Atari", "bell105Atari",
                           "knob104Atari", "knob105Atari", "kami0Atari"})
    EXPECT_TRUE(in(live).mouseEnabled) << live;
  for (const char* off : {"kami2Atari", "kami5Atari", "zoomsotoAtari", "zoomAtari"})
    EXPECT_FALSE(in(off).mouseEnabled) << off;
}

TEST_F(DeliverTest, TheCarrierBagsCloseUpHoldsItsScrapThroughTheCutIn) {
  play();
  EXPECT_EQ(in("zoom.zoom_").currentFrame(), 1) << "the close-up still shows scrap 5";
  EXPECT_FALSE(in("zoom.zoom_").isPlaying());
  EXPECT_EQ(in("bike").currentFrame(), 1);
}
