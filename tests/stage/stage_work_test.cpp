// Stage 20 in the running game: the open zoom that holds back the pencil and the beetle
// and answers only on its resting frames, the pencil without the beetle on the desk,
// wrong items refused, the beetle on the desk standing still, the door after the
// drawing with the two box areas dead until their clips arrive and the box's two taps
// apart from the bag, and the writing loop that does not start again behind the clear,
// and a cue held by the menu that sounds once.
#include "stage/STAGE_WORK.h"

#include <algorithm>

#include "stage_play_support.h"

namespace {

constexpr int PENCIL = STAGE_WORK::ITEM_PENCIL, BEETLE = STAGE_WORK::ITEM_BEETLE, PHONE = STAGE_WORK::ITEM_PHONE;

class WorkTest : public StagePlayTest<STAGE_WORK> {
 protected:
  WorkTest() : StagePlayTest(20, "WORK", "mainMC.") {}

  // The beetle on the desk and the pencil to him: he draws.
  void startDrawing() {
    ASSERT_TRUE(drop(BEETLE, "kabuPutAtari"));
    ASSERT_TRUE(drop(PENCIL, "pipoAtari"));
    ASSERT_EQ(stage().clearFlg, 1);
  }
  static int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

}  // namespace

TEST_F(WorkTest, TheOpenZoomHoldsBackPencilAndBeetleAndAnswersOnlyAtRest) {
  play();
  tapArea("workAtari");
  EXPECT_EQ(stage().zoomingFlg, 1);
  ASSERT_LT(in("workZoom").currentFrame(), STAGE_WORK::ZOOM_OPEN);
  tapArea("workZoomClsAtari");  // still opening: lost
  EXPECT_EQ(stage().zoomingFlg, 1);
  untilFrame("workZoom", STAGE_WORK::ZOOM_OPEN, 20);
  EXPECT_FALSE(drop(PENCIL, "pipoAtari"));
  EXPECT_FALSE(drop(BEETLE, "kabuPutAtari"));
  tapArea("bagAtari");  // the rest of the room stays live
  EXPECT_EQ(stage().bagState, 1);

  tapArea("workZoomClsAtari");
  EXPECT_EQ(stage().zoomingFlg, 0);
  EXPECT_FALSE(in("workZoomClsAtari").mouseEnabled);
  tapArea("workAtari");  // closing: lost
  untilFrame("workZoom", STAGE_WORK::ZOOM_CLOSED, 20);
  frames(2);
  EXPECT_FALSE(in("workZoom").visible);
  EXPECT_FALSE(in("workZoom").isPlaying());
  EXPECT_EQ(stage().zoomingFlg, 0);

  // Once he draws, the homework no longer opens.
  startDrawing();
  soundsSince();
  tapArea("workAtari");
  EXPECT_FALSE(heard(soundsSince(), "SE_PAPER_OP"));
  EXPECT_EQ(stage().zoomingFlg, 0);
  EXPECT_FALSE(in("workZoom").visible);
}

TEST_F(WorkTest, ThePencilWithoutTheBeetleOnTheDeskScribbles) {
  for (bool beetleInBox : {false, true}) {
    SCOPED_TRACE(beetleInBox ? "the beetle in the box" : "the beetle in the room");
    play();
    if (beetleInBox) {
      tapArea("kabuAtari");
      closeItemPopup();
    }
    EXPECT_FALSE(drop(BEETLE, "pipoAtari")) << "the beetle is for the desk";
    EXPECT_FALSE(drop(PHONE, "kabuPutAtari"));
    ASSERT_TRUE(drop(PENCIL, "pipoAtari"));
    EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
    EXPECT_EQ(stage().badFlg, 2);
    EXPECT_EQ(stage().clearFlg, 0);
    EXPECT_TRUE(in("workBad2").visible) << "shown at once, although its first frame hides it";
    EXPECT_FALSE(in("workNor").visible);
    untilEnd(400);
    EXPECT_EQ(stage().endTag, "BAD2");
    TearDown();
    SetUp();
  }
}

TEST_F(WorkTest, TheBeetleOnTheDeskStandsStillWithHim) {
  play();
  frames(5);
  ASSERT_TRUE(drop(BEETLE, "kabuPutAtari"));
  frames(15);
  for (const char* still : {"kabu_pipo", "kabu_desk"}) {
    SCOPED_TRACE(still);
    EXPECT_TRUE(in(still).visible);
    EXPECT_EQ(in(still).currentFrame(), 1);
    EXPECT_FALSE(in(still).isPlaying());
  }
}

TEST_F(WorkTest, AfterTheDrawingTheDoorLeadsToTheTwoBoxes) {
  play();
  startDrawing();
  tapArea("doorAtari");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_TRUE(in("door_enikki").visible);
  EXPECT_FALSE(in("pipoBad1").visible);
  EXPECT_FALSE(in("doorAtari").mouseEnabled) << "one tap only";

  tapArea("boxAtari1");  // the box is not there yet
  EXPECT_FALSE(in("door_mama").visible);
  untilFrame("door_enikki", in("door_enikki").totalFrames() - 1, 60);
  frames(1);
  EXPECT_TRUE(in("boxAtari1").mouseEnabled);
  tapArea("boxAtari1");
  EXPECT_TRUE(in("door_mama").visible);
  EXPECT_FALSE(in("boxAtari1").mouseEnabled);

  tapArea("boxAtari2");  // his mother is still on her way
  EXPECT_EQ(stage().boxState, 0);
  untilFrame("door_mama", in("door_mama").totalFrames() - 1, 60);
  frames(1);
  soundsSince();
  tapArea("boxAtari2");
  EXPECT_TRUE(heard(soundsSince(), "SE_CARDBOARD_OP"));
  EXPECT_EQ(stage().boxState, 1);
  EXPECT_EQ(in("door_mama.door_mama_").currentFrame(), 2);
  tapArea("bagAtari");  // the bag never touches the box
  EXPECT_EQ(in("door_mama.door_mama_").currentFrame(), 2);
  EXPECT_EQ(stage().bagState, 1);
  tapArea("boxAtari2");
  EXPECT_FALSE(heard(soundsSince(), "SE_CARDBOARD_OP"));
  EXPECT_EQ(in("door_mama.door_mama_").currentFrame(), 3);
  closeItemPopup();
  EXPECT_FALSE(in("boxAtari2").mouseEnabled);
  frames(3);
  EXPECT_FALSE(in("boxAtari2").mouseEnabled) << "nothing left in the box";
  ASSERT_TRUE(drop(PHONE, "pipoAtari"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
}

TEST_F(WorkTest, TheWritingLoopDoesNotStartAgainBehindTheClear) {
  play();
  startDrawing();
  // The drop comes sooner than play can bring the smartphone: the hand shows, but has
  // not reached its loop's cue frame yet.
  untilFrame("pipoHand_kabuPencil", 30, 40);
  ASSERT_TRUE(drop(PHONE, "pipoAtari"));
  soundsSince();
  untilFrame("pipoHand_kabuPencil", 60, 40);
  EXPECT_FALSE(in("pipoHand_kabuPencil").visible);
  EXPECT_FALSE(heard(soundsSince(), "SE_WRITING_LOOP"));
}

TEST_F(WorkTest, TheMenuOpenedOnACueFrameSoundsItOnce) {
  play();
  startDrawing();
  untilFrame("pipoHand_kabuPencil", 8, 20);
  soundsSince();
  tapObject(*scene().header().menuButton());
  ASSERT_TRUE(stage().isPaused());
  ASSERT_EQ(in("pipoHand_kabuPencil").currentFrame(), 11) << "held on the pencil's cue frame";
  frames(24);
  EXPECT_EQ(count(soundsSince(), "SE_WRITING2"), 1);
}
