// Stage 29 in the running game: the ratio's steps with their texts, sounds and the four
// steps that change the chocolate's look, the close tap only on the open close-up, the
// mould refused on the tray while the close-up is not closed, and the music at start.
#include "stage/STAGE_COOK2.h"

#include "platform/text/text_field.h"
#include "stage_play_support.h"

namespace {

// Drives the stage by drops, taps and stepped frames, then reads the clips and text fields that
// result. The two constants are item numbers for drop(). Most tests go through the close-up first:
// the magnifier dropped on the chocolate button opens it, and a tap outside closes it again. The
// clip "zoom" serves as the state: frame 1 is closed, 19 stands open, and 20 onwards is closing.
constexpr int MAGNIFIER = 1, MOULD = 2;

class Cook2Test : public StagePlayTest<STAGE_COOK2> {
 protected:
  Cook2Test() : StagePlayTest(29, "COOK2", "gameMC.") {}

  void openZoom() {
    ASSERT_TRUE(drop(MAGNIFIER, "chocoBtnAtari"));
    untilFrame("zoom", 19, 30);
  }
  // Spells out the whole path from the stage. A name that is no text field gives "(none)", so the
  // comparison fails with a readable value.
  std::string text(const char* name) {
    auto field = std::dynamic_pointer_cast<platform::TextField>(stage().findByPath(std::string("gameMC.zoom.zoom_.") + name));
    return field ? field->text() : "(none)";
  }
  // The look shown by the close-up, the button and a piece inside an ending clip.
  void expectLook(int look, const std::string& when) {
    // The look is a frame number shared by these four clips, so one that lags behind the others
    // fails here.
    EXPECT_EQ(in("zoom.zoom_").currentFrame(), look) << when;
    EXPECT_EQ(in("chocoBtn_off").currentFrame(), look) << when;
    EXPECT_EQ(in("pipoBad2.choco5").currentFrame(), look) << when;
    EXPECT_EQ(in("heroineClear.choco9").currentFrame(), look) << when;
  }
  void outsideTheCloseUp() { tap(100, 260); }
};

struct Step {
  const char* button;  // "upBtnAtari" or "downBtnAtari"
  const char* cacao;
  const char* milk;
  int look;
  bool sounds;
};

}  // namespace

TEST_F(Cook2Test, TheRatioStepsAlongItsSharesAndTheLookChangesOnlyAtItsFourSteps) {
  play();
  openZoom();
  EXPECT_EQ(text("cacaoRate"), "20");
  EXPECT_EQ(text("milkRate"), "80");
  // The rows are one continuous walk from 20/80, so their order matters. Cacao moves along 0, 10,
  // 20, 40, 60, 80. A repeated row is a tap at either end, which changes nothing and stays silent.
  // The look changes at 10 to 0, 0 to 10, 60 to 80 and 80 to 60.
  const Step steps[] = {
      {"downBtnAtari", "10", "90", 1, true},  {"downBtnAtari", "0", "100", 3, true}, {"downBtnAtari", "0", "100", 3, false},
      {"upBtnAtari", "10", "90", 1, true},    {"upBtnAtari", "20", "80", 1, true},   {"upBtnAtari", "40", "60", 1, true},
      {"upBtnAtari", "60", "40", 1, true},    {"upBtnAtari", "80", "20", 2, true},   {"upBtnAtari", "80", "20", 2, false},
      {"downBtnAtari", "60", "40", 1, true},  {"downBtnAtari", "40", "60", 1, true},
  };
  int n = 0;
  for (const Step& s : steps) {
    const std::string when = "step " + std::to_string(++n) + " (" + s.button + ")";
    // Drops the sounds heard so far, so that the check below hears this tap alone.
    soundsSince();
    tapArea(s.button);
    EXPECT_EQ(text("cacaoRate"), s.cacao) << when;
    EXPECT_EQ(text("milkRate"), s.milk) << when;
    expectLook(s.look, when);
    EXPECT_EQ(heard(soundsSince(), "SE_BUTTON"), s.sounds) << when;
  }
}

TEST_F(Cook2Test, TheCloseUpClosesOnlyOnceItStandsOpenAndGivesTheMagnifierBackSilently) {
  play();
  ASSERT_TRUE(drop(MAGNIFIER, "chocoBtnAtari"));
  frames(3);
  ASSERT_LT(in("zoom").currentFrame(), 19);
  outsideTheCloseUp();
  EXPECT_NE(in("zoom").currentFrame(), 1) << "a tap while it opens does nothing";
  untilFrame("zoom", 19, 30);
  EXPECT_TRUE(in("upBtnAtari").mouseEnabled);
  outsideTheCloseUp();
  EXPECT_GE(in("zoom").currentFrame(), 20);
  EXPECT_FALSE(in("upBtnAtari").mouseEnabled);
  untilFrame("zoom", 1, 30);
  // Leaves time for a popup to appear before its absence is checked.
  frames(20);
  EXPECT_EQ(scene().itemBox().itemNum, 1) << "the magnifier is back in the box";
  EXPECT_FALSE(popupOnScreen()) << "without the item-get popup";
}

TEST_F(Cook2Test, TheMouldGoesOnTheTrayOnlyWhileTheCloseUpStandsClosed) {
  play();
  openZoom();
  EXPECT_FALSE(drop(MOULD, "trayAtari")) << "open";
  outsideTheCloseUp();
  frames(2);
  EXPECT_FALSE(drop(MOULD, "trayAtari")) << "closing";
  untilFrame("zoom", 1, 30);
  EXPECT_TRUE(drop(MOULD, "trayAtari"));
  EXPECT_EQ(in("trayNor").currentFrame(), 2);
}

TEST_F(Cook2Test, TheFirstPressOnlyLightsTheButtonAndTheSecondMakesTheChocolate) {
  play();
  tapArea("chocoBtnAtari");
  EXPECT_TRUE(in("chocoBtn_on").visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  openZoom();
  // Three steps up from 20: 40, 60, 80.
  for (int n = 0; n < 3; ++n) tapArea("upBtnAtari");
  outsideTheCloseUp();
  untilFrame("zoom", 1, 30);
  tapArea("chocoBtnAtari");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_TRUE(in("pipoBad2").visible) << "cacao 80 set after the first press, no second mould";
  EXPECT_FALSE(in("chocoBtnAtari").mouseEnabled);
}

struct MusicCase {
  int retry;
  int changeFlag;
  bool restarted;
};

class Cook2MusicTest : public Cook2Test, public ::testing::WithParamInterface<MusicCase> {};

// A retry after the first bad ending (flag 1) brings the stage's track back.
TEST_P(Cook2MusicTest, TheTrackRestartsOnAFirstPlayOrAfterAChange) {
  // Another track plays first, so BGM_COOK_1 can only be heard if the stage starts it.
  main->soundMaster->playBGM("BGM_COOK_2");
  pro().setRetryFlg(GetParam().retry);
  pro().setChangeBGMFlg(GetParam().changeFlag);
  frames(2);
  soundsSince();
  play(5);
  EXPECT_EQ(heard(soundsSince(), "BGM_COOK_1"), GetParam().restarted);
  if (GetParam().restarted) { EXPECT_EQ(music(), "BGM_COOK_1"); }
  // The flag ends at 0 in all three cases, also where it was set to 1.
  EXPECT_EQ(pro().getChangeBGMFlg(), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, Cook2MusicTest,
                         ::testing::Values(MusicCase{0, 0, true}, MusicCase{1, 1, true}, MusicCase{1, 0, false}));
