// Stage 33 in the running game: nothing starts over a card already picked (no second
// card, no cheering), the arrows kept down under the clear though the friend stands
// at his "end", the cheering on the middle tile that gives the pompom back and holds
// the cards off, the bad ending's count that waits while the teacher speaks, the
// walks only between the middle and the right tile (with a scroll under the menu too),
// and the retry without opening.
#include "stage/STAGE_KARIMONO.h"

#include "menu_support.h"
#include "stage_play_support.h"

namespace {

// Opens the stage's button flag to the tests. Writing it directly skips the hit test, so a card
// can be chosen even where a finger could not reach it.
class KarimonoWithMailbox : public STAGE_KARIMONO {
 public:
  void latch(int button) { btnFlg = button; }
};

constexpr int PONPON = STAGE_KARIMONO::ITEM_PONPON;

class KarimonoTest : public WithMenu<StagePlayTest<KarimonoWithMailbox>> {
 protected:
  KarimonoTest() : WithMenu(33, "KARIMONO", "") {}

  // The factory makes the running stage the subclass above, which latch() needs. It has to be
  // registered before a test calls play().
  void SetUp() override {
    StagePlayTest::SetUp();
    playAs(33, [] { return std::make_shared<KarimonoWithMailbox>(); });
  }
  void tapButton(int button) {
    // The stage reads the flag in its next frame, so one frame is stepped and callers can check
    // the result at once.
    stage().latch(button);
    frames(1);
  }
  bool arrowShown(const char* name) { return scene().findByPath(name)->visible; }
};

// A card picked first, then a second card or the pompom.
struct OverCase {
  // Also becomes the suffix of the test's name, so it must be unique and hold just letters, digits
  // or underscores.
  const char* name;
  int card;
  int secondCard;          // 0: none
  const char* secondDrop;  // "": none
  // The flag the first card sets, and the number in the end tag: 3 must finish as "BAD3".
  int badFlg;
  const char* shown;  // the first card's clip
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class KarimonoOverTest : public KarimonoTest, public ::testing::WithParamInterface<OverCase> {};

}  // namespace

TEST_P(KarimonoOverTest, NothingStartsOverAPickedCard) {
  const OverCase& c = GetParam();
  play();
  tapButton(c.card);
  // Pins down the first card's ending before anything else is tried, so that the same check
  // further down means "unchanged".
  ASSERT_EQ(stage().badFlg, c.badFlg);
  if (c.secondCard != 0) tapButton(c.secondCard);  // the latch, as if under the cover
  if (*c.secondDrop) {
    EXPECT_FALSE(drop(PONPON, c.secondDrop));
  }
  frames(2);
  EXPECT_EQ(stage().badFlg, c.badFlg);
  EXPECT_EQ(stage().clearFlg, 0);
  EXPECT_FALSE(stage().sealGetFlg);
  EXPECT_TRUE(in(c.shown).visible);
  for (const char* other : {"bad1", "bad2", "bad3", "ouenmannaka", "ouenmigi", "ouenTomodati"})
    if (std::string(other) != c.shown) {
      EXPECT_FALSE(in(other).visible) << other;
    }
  // Runs on to the end, since a second choice that was merely put off would show up in the end
  // tag.
  untilEnd(600);
  EXPECT_EQ(stage().endTag, "BAD" + std::to_string(c.badFlg));
}

// A row holds either a second card or a drop area, with 0 or "" for the unused one. Without
// cheering beforehand, pink leads to ending 3, yellow to 1 and blue to 2.
INSTANTIATE_TEST_SUITE_P(
    Cards, KarimonoOverTest,
    ::testing::Values(OverCase{"pinkThenYellow", STAGE_KARIMONO::TAP_PINK, STAGE_KARIMONO::TAP_YELLOW, "", 3, "bad3"},
                      OverCase{"pinkThenBlue", STAGE_KARIMONO::TAP_PINK, STAGE_KARIMONO::TAP_BLUE, "", 3, "bad3"},
                      OverCase{"pinkThenCheerInTheMiddle", STAGE_KARIMONO::TAP_PINK, 0, "atari_pipoCenter", 3, "bad3"},
                      OverCase{"pinkThenCheerOnTheRight", STAGE_KARIMONO::TAP_PINK, 0, "atari_pipoRight", 3, "bad3"},
                      OverCase{"yellowThenPink", STAGE_KARIMONO::TAP_YELLOW, STAGE_KARIMONO::TAP_PINK, "", 1, "bad1"},
                      OverCase{"blueThenCheerInTheMiddle", STAGE_KARIMONO::TAP_BLUE, 0, "atari_pipoCenter", 2, "bad2"}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });

TEST_F(KarimonoTest, TheArrowsStayDownThroughTheClearThoughTheFriendStandsAtHisEnd) {
  play();
  ASSERT_TRUE(drop(PONPON, "atari_pipoRight"));
  // Pink clears the stage once the friend has finished cheering. Picked without that, it leads to
  // ending 3 as in the cases above.
  untilFrame("ouenTomodati", in("ouenTomodati").frameOfLabel("end"), 120);
  frames(2);
  EXPECT_EQ(stage().tomodatiWinFlg, 1);
  // Shown before the card is picked, so its absence later is the clear's doing.
  EXPECT_TRUE(arrowShown("leftBtn"));
  tapButton(STAGE_KARIMONO::TAP_PINK);
  ASSERT_EQ(stage().clearFlg, 1);
  untilFrame("tomodatiWin", 150, 300);
  // Tiles are 640 wide: -640 is the middle one and -1280 the one to its right.
  ASSERT_EQ(stage().x, -1280) << "the view went over to the friend";
  EXPECT_FALSE(arrowShown("leftBtn"));
  EXPECT_FALSE(arrowShown("rightBtn"));
  untilStep(STAGE_BASE::STEP_CLEAR, 80);
  frames(1);
  EXPECT_EQ(stage().x, -640) << "back to the middle under the black";
  EXPECT_TRUE(in("reclear").visible);
  untilEnd(300);
  EXPECT_EQ(stage().endTag, "CLEAR1");
}

TEST_F(KarimonoTest, TheCheeringInTheMiddleHoldsTheCardsOffAndGivesThePompomBack) {
  play();
  // The second round proves that the first left nothing behind. Had the yellow press been kept and
  // acted on after the cheering, a card would be picked and this drop refused.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(drop(PONPON, "atari_pipoCenter"));
    EXPECT_TRUE(stage().sealGetFlg);
    tapButton(STAGE_KARIMONO::TAP_YELLOW);
    EXPECT_EQ(stage().badFlg, 0) << "no card while he cheers";
    EXPECT_FALSE(in("bad1").visible);
    for (int n = 0; n < 60 && !stage().isPaused(); ++n) frames(1);
    ASSERT_TRUE(stage().isPaused()) << "granted when the cheering reaches its frame 35";
    closeItemPopup();
    EXPECT_FALSE(in("ouenmannaka").visible);
    // Rewound as well as hidden, so the next cheering starts from its beginning.
    EXPECT_EQ(in("ouenmannaka").currentFrame(), 1);
    EXPECT_TRUE(in("leftMove").visible);
    // The walk clip resting on "end" serves as his standing pose after the cheering.
    EXPECT_EQ(in("leftMove").currentFrame(), in("leftMove").frameOfLabel("end"));
    EXPECT_TRUE(arrowShown("leftBtn"));
    EXPECT_TRUE(arrowShown("rightBtn"));
  }
  // The same press that was lost during the cheering now counts.
  tapButton(STAGE_KARIMONO::TAP_YELLOW);
  EXPECT_EQ(stage().badFlg, 1);
  EXPECT_FALSE(in("leftMove").visible);
}

TEST_F(KarimonoTest, TheBadEndingsCountStandsStillWhileTheTeacherSpeaks) {
  play();
  tapButton(STAGE_KARIMONO::TAP_YELLOW);
  untilStep(STAGE_BASE::STEP_BAD, 300);
  int fadeFrames = 0;
  // The loop's count includes the frame in which the cover vanishes. If that is the 20th,
  // fadeFrames is 20 and the stage must have counted 19.
  for (; fadeFrames < 60 && in("fadeMC").visible; ++fadeFrames) frames(1);
  ASSERT_FALSE(in("fadeMC").visible);
  EXPECT_TRUE(in("rebad1").visible);
  // Seconds and left-over frames joined into frames: 1 and 5 give 29.
  const int counted = stage().dlyTime * 24 + stage().dlyFrame;
  EXPECT_EQ(counted, fadeFrames - 1) << "the fade-out's frames counted, not the one that lifts it";
  platform::MovieClip& sensei = in("rebad1.sensei");
  const int end = sensei.frameOfLabel("end");
  // Stops one frame before "end", the last moment at which the count must still stand where it
  // was.
  untilFrame("rebad1.sensei", end - 1, 200);
  EXPECT_EQ(stage().dlyTime * 24 + stage().dlyFrame, counted) << "nothing counted while he speaks";
  untilEnd(100);
  EXPECT_EQ(stage().endTag, "BAD1");
}

TEST_F(KarimonoTest, OnlyTheWayBetweenTheMiddleAndTheRightTileIsWalked) {
  play();
  // Left and back again crosses between the left and middle tiles, so neither walk clip may start
  // and he keeps his opening pose.
  tapArrow("leftBtn");
  tapArrow("rightBtn");
  EXPECT_FALSE(in("rightMove").visible);
  EXPECT_FALSE(in("leftMove").visible);
  EXPECT_TRUE(in("pipo_op").visible);
  tapArrow("rightBtn");
  EXPECT_TRUE(in("rightMove").visible);
  EXPECT_FALSE(in("pipo_op").visible);
  tapArrow("leftBtn");
  EXPECT_FALSE(in("rightMove").visible);
  EXPECT_TRUE(in("leftMove").visible);
  EXPECT_FALSE(in("tomodatiWon").visible) << "no win yet";
  EXPECT_TRUE(in("kibasenIdle").visible);
}

// The whole scroll under the menu: the first look finds the view on the other tile.
TEST_F(KarimonoTest, TheWalkFollowsAScrollThatRanUnderTheMenu) {
  play();
  // The arrow must be up before it can start the scroll, and it is waited for again before the way
  // back.
  for (int n = 0; n < 30 && !arrowShown("rightBtn"); ++n) frames(1);
  ASSERT_TRUE(arrowShown("rightBtn"));
  scrollUnderTheMenu("rightBtn");
  frames(1);
  EXPECT_TRUE(in("rightMove").visible);
  EXPECT_FALSE(in("pipo_op").visible);
  for (int n = 0; n < 30 && !arrowShown("leftBtn"); ++n) frames(1);
  scrollUnderTheMenu("leftBtn");
  frames(1);
  EXPECT_FALSE(in("rightMove").visible);
  EXPECT_TRUE(in("leftMove").visible);
}

TEST_F(KarimonoTest, ARetryStartsWithoutTheOpening) {
  // Set before the stage is entered again, because the choice to skip the opening is made on
  // entering.
  pro().setRetryFlg(1);
  enter(33);
  untilPlay();
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  frames(2);
  EXPECT_FALSE(in("duoCameo_op").visible);
  EXPECT_FALSE(in("hakkusi").visible);
  EXPECT_TRUE(in("pipo_op").visible);
  // The opening clip is put straight on its resting frame and stopped there, so he stands ready
  // without having played it.
  EXPECT_EQ(in("pipo_op").currentFrame(), in("pipo_op").frameOfLabel("end"));
  EXPECT_FALSE(in("pipo_op").isPlaying());
  EXPECT_TRUE(arrowShown("leftBtn"));
  EXPECT_TRUE(arrowShown("rightBtn"));
}
