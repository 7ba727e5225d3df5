// Stage 34 in the running game: the clear kept when a scroll cuts the hero's noticing
// short, the right arrow held back while the tall boy and the hero are busy, the helmet
// walk back and take-off, the crane game played again without the helmet, the tall
// boy's single tap, the drops and taps the stage refuses, and the walk with a scroll
// that ran while the menu stood open.
#include "stage/STAGE_KENKA.h"

#include <gtest/gtest.h>

#include "stage/menu_support.h"
#include "stage/stage_play_support.h"

namespace {

constexpr int kKenka = 34;

class KenkaTest : public WithMenu<StagePlayTest<STAGE_KENKA>> {
 protected:
  KenkaTest() : WithMenu(kKenka, "KENKA", "") {}
  void SetUp() override {
    StagePlayTest::SetUp();
    play();
    frames(2);
  }
  platform::DisplayObject& arrow(const char* name) { return *scene().findByPath(name); }
  // Frames until the stage stands on a tile (0 or -640) again.
  void untilAt(double x, int limit = 40) {
    for (int n = 0; n < limit && stage().x != x; ++n) frames(1);
    ASSERT_EQ(stage().x, x);
  }
  // The tall boy has had his turn and waits on "end".
  void longBoysTurn() {
    tapArea("long_atari");
    for (int n = 0; n < 100 && !stage().longFlg; ++n) frames(1);
    ASSERT_TRUE(stage().longFlg);
  }
  // The item put into the box quietly and dragged onto the area by the finger, so that
  // the scene hands it over inside its frame as in play.
  void dragOn(int item, const std::string& area) {
    stage().grant(item, true);
    frames(16);
    ASSERT_EQ(stage().getItemNo.next(), 0);
    std::string out;
    ASSERT_EQ(runScript("drag-item 1 " + area + "\nframes 2\n", &out), 0) << out;
  }
  // A tap and the item it grants, taken into the box.
  void take(const std::string& area) {
    tapArea(area);
    ASSERT_NE(takeGrant(), 0) << area;
  }
};

}  // namespace

TEST_F(KenkaTest, AScrollDuringTheNoticingKeepsTheClearWithinReach) {
  longBoysTurn();
  ASSERT_TRUE(drop(STAGE_KENKA::ITEM_HEAD, "long_atari"));
  frames(3);
  ASSERT_TRUE(in("pipo_kiduku").isPlaying());
  // The scene scrolls on request whether or not its arrow shows.
  stage().rightMoveFlg = 1;
  untilAt(-640);
  EXPECT_FALSE(in("pipo_kiduku").visible);
  EXPECT_TRUE(stage().clearFlg) << "he had noticed before he walked off";
  frames(3);
  EXPECT_FALSE(arrow("rightBtn").visible) << "the tall boy's waiting shows no arrow past the last tile";
  stage().leftMoveFlg = 1;
  untilAt(0);
  frames(2);
  ASSERT_TRUE(drop(STAGE_KENKA::ITEM_PAINT, "hidari_atari"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_TRUE(in("pipo_Clear").visible);
  EXPECT_FALSE(in("pipo_bad2").visible);
}

TEST_F(KenkaTest, TheRightArrowWaitsWhileTheTallBoyAndTheHeroAreBusy) {
  ASSERT_TRUE(arrow("rightBtn").visible);
  tapArea("long_atari");
  frames(2);
  int shown = 0;
  while (in("longBoy").isPlaying()) {
    shown += arrow("rightBtn").visible;
    frames(1);
  }
  EXPECT_EQ(shown, 0) << "hidden through the tall boy's turn";
  frames(2);
  EXPECT_TRUE(arrow("rightBtn").visible);

  dragOn(STAGE_KENKA::ITEM_HEAD, "long_atari");
  frames(1);  // the drop's request reaches the arrow
  ASSERT_TRUE(in("pipo_kiduku").isPlaying());
  shown = 0;
  while (in("pipo_kiduku").isPlaying()) {
    shown += arrow("rightBtn").visible;
    frames(1);
  }
  EXPECT_EQ(shown, 0) << "hidden while he notices";
  frames(2);
  EXPECT_TRUE(stage().clearFlg);
  EXPECT_TRUE(arrow("rightBtn").visible);
}

TEST_F(KenkaTest, WalkingBackWithTheHelmetOnEndsInTheTakeOffAndTheHelmetReturns) {
  tapArrow("rightBtn");
  untilFrame("pipo_right", 18);
  ASSERT_TRUE(drop(STAGE_KENKA::ITEM_HELMET, "migi_atari"));
  EXPECT_EQ(stage().helFlg, STAGE_KENKA::HELMET_ON);
  frames(2);
  tapArrow("leftBtn");
  untilAt(0);
  EXPECT_FALSE(in("pipo_left").visible) << "the helmet walk-back, not the plain one";
  for (int n = 0; n < 30 && !in("pipo_nugi").visible; ++n) frames(1);
  ASSERT_TRUE(in("pipo_nugi").visible);
  EXPECT_FALSE(in("left_hel").visible);
  EXPECT_EQ(in("left_hel").currentFrame(), 1);
  EXPECT_FALSE(arrow("rightBtn").visible) << "no walk away during the take-off";
  EXPECT_FALSE(drop(STAGE_KENKA::ITEM_PAINT, "hidari_atari")) << "busy taking it off";
  tapArea("kids_atari");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "the kids wait as well";
  closeItemPopup();
  EXPECT_EQ(stage().helFlg, STAGE_KENKA::HELMET_TAKEN);
  EXPECT_TRUE(in("pipo_left").visible);
  EXPECT_EQ(in("pipo_left").currentFrame(), STAGE_KENKA::WALK_BACK_LAST_FRAME);
  EXPECT_FALSE(in("pipo_nugi").visible);
}

TEST_F(KenkaTest, TheCraneGameWithoutTheHelmetGoesAgainAndTheHeadWaitsForTheOneWithIt) {
  tapArrow("rightBtn");
  untilFrame("pipo_right", 18);
  frames(2);
  for (int round = 0; round < 2; ++round) {
    tapArea("kikai_atari");
    frames(1);
    ASSERT_TRUE(in("pipo_machine_non").visible) << round;
    for (int n = 0; n < 100 && in("pipo_machine_non").visible; ++n) frames(1);
    ASSERT_TRUE(in("pipo_right").visible) << round;
    frames(2);
  }
  EXPECT_TRUE(stage().sealFlg);
  tapArea("dinoHead_atari");
  frames(2);
  EXPECT_EQ(stage().getItemNo.next(), 0) << "the head is still in the machine";
  EXPECT_TRUE(in("machine_crane").visible);

  ASSERT_TRUE(drop(STAGE_KENKA::ITEM_HELMET, "migi_atari"));
  tapArea("kikai_atari");
  frames(1);
  ASSERT_TRUE(in("pipo_machine_normal").visible);
  EXPECT_FALSE(in("kikai_atari").visible) << "played once only";
  for (int n = 0; n < 200 && !stage().dragonFlg; ++n) frames(1);
  ASSERT_TRUE(stage().dragonFlg);
  take("dinoHead_atari");
  EXPECT_FALSE(in("machine_crane").visible);
  EXPECT_TRUE(in("machine_crane_normal").visible);
  EXPECT_EQ(stage().helFlg, STAGE_KENKA::HELMET_ON) << "the helmet is not seen again";
}

// A scroll that runs from start to end under the menu: the stage first sees the view
// on the other tile, and the hero must walk there all the same, and back.
TEST_F(KenkaTest, TheHeroWalksWithAScrollThatRanUnderTheMenu) {
  ASSERT_TRUE(arrow("rightBtn").visible);
  scrollUnderTheMenu("rightBtn");
  frames(1);
  EXPECT_TRUE(in("pipo_right").isPlaying()) << "he walks onto tile 2";
  EXPECT_FALSE(in("pipo_op").visible);
  untilFrame("pipo_right", in("pipo_right").totalFrames(), 40);
  for (int n = 0; n < 30 && !arrow("leftBtn").visible; ++n) frames(1);
  scrollUnderTheMenu("leftBtn");
  frames(1);
  EXPECT_TRUE(in("pipo_left").isPlaying()) << "and back onto tile 1";
  EXPECT_FALSE(in("pipo_right").visible);
}

TEST_F(KenkaTest, TheTallBoyTakesOneTapOnly) {
  longBoysTurn();
  frames(2);
  soundsSince();
  tapArea("long_atari");
  frames(3);
  EXPECT_FALSE(in("longBoy").isPlaying()) << "his turn does not start over";
  EXPECT_EQ(in("longBoy").currentFrameLabel(), "end");
  EXPECT_FALSE(heard(soundsSince(), "SE_CHARATAP"));
  EXPECT_TRUE(arrow("rightBtn").visible);
}

TEST_F(KenkaTest, DropsThatDoNotFitComeBack) {
  struct Case {
    const char* what;
    int item;
    const char* area;
  };
  const Case early[] = {
      {"the head before the tall boy's turn", STAGE_KENKA::ITEM_HEAD, "long_atari"},
      {"the paint on the tall boy before the hero noticed", STAGE_KENKA::ITEM_PAINT, "long_atari"},
      {"the helmet on tile 2 while the hero stands on tile 1", STAGE_KENKA::ITEM_HELMET, "migi_atari"},
      {"the helmet on the kids", STAGE_KENKA::ITEM_HELMET, "kids_atari"},
  };
  for (const Case& c : early) {
    EXPECT_FALSE(drop(c.item, c.area)) << c.what;
    EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << c.what;
  }
  tapArea("kids_atari");
  frames(1);
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_FALSE(drop(STAGE_KENKA::ITEM_PAINT, "hidari_atari")) << "nothing once an ending runs";
  EXPECT_FALSE(in("kids_atari").visible);
}

// The paint taken in the frame the take-off ends and the helmet comes back: both reach
// the box, one popup after the other.
TEST_F(KenkaTest, ThePaintTakenAsTheHelmetComesBackGivesBothItems) {
  tapArrow("rightBtn");
  untilFrame("pipo_right", 18);
  ASSERT_TRUE(drop(STAGE_KENKA::ITEM_HELMET, "migi_atari"));
  frames(2);
  tapArrow("leftBtn");
  untilAt(0);
  for (int n = 0; n < 30 && !in("pipo_nugi").visible; ++n) frames(1);
  platform::MovieClip& takeOff = in("pipo_nugi");
  untilFrame("pipo_nugi", takeOff.totalFrames() - 3);
  pressAndRelease("penki_atari");  // acted on in the frame the take-off ends
  frames(2);
  ASSERT_FALSE(takeOff.isPlaying());
  ASSERT_EQ(stage().getItemNo.size(), 2u) << "two grants in one frame";
  EXPECT_EQ(takeGrant(), STAGE_KENKA::ITEM_PAINT);
  EXPECT_EQ(takeGrant(), STAGE_KENKA::ITEM_HELMET);
  EXPECT_EQ(boxItems(), (std::vector<int>{STAGE_KENKA::ITEM_PAINT, STAGE_KENKA::ITEM_HELMET}));
}
