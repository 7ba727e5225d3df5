// Stage 37 in the running game: the bag that opens only once the left classmate has
// stirred and then only shuts and opens; the book that cannot be taken while it is put
// back, and a returned book that must be taken again before it joins the comic; drops
// refused off the hero or once an ending runs; the endings with and without the book;
// the devil playing on in the first bad ending and fading in the others; and the
// clear's wait counted around its black.
#include "stage/STAGE_SLEEP.h"

#include "stage_play_support.h"

namespace {

class SleepTest : public StagePlayTest<STAGE_SLEEP> {
 protected:
  SleepTest() : StagePlayTest(37, "SLEEP", "") {}

  void SetUp() override {
    StagePlayTest::SetUp();
    play();
  }
  void tapAndSettle(const std::string& area) {
    tapArea(area);
    frames(1);
  }
  void stirClassmate() {
    tapAndSettle("atari_kesi");
    untilFrame("mob_hidari_kesigomu", STAGE_SLEEP::CLASSMATE_STIRRED_FRAME, 60);
  }
  void takeBook() {
    tapArea("atari_book");
    closeItemPopup();
  }
  // Frames from a drop until the end tag is written.
  int framesToEnd(int limit = 400) {
    int n = 0;
    while (stage().endTag.empty() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace

TEST_F(SleepTest, TheBagOpensOnlyOnceTheLeftClassmateHasStirredAndThenOnlyShutsAndOpens) {
  tapAndSettle("atari_rand");
  EXPECT_EQ(in("rand").currentFrame(), 1) << "the classmate sits still";
  tapAndSettle("atari_kesi");
  EXPECT_FALSE(in("atari_kesi").visible) << "the eraser is used once";
  ASSERT_LT(in("mob_hidari_kesigomu").currentFrame(), STAGE_SLEEP::CLASSMATE_STIRRED_FRAME);
  tapAndSettle("atari_rand");
  EXPECT_EQ(stage().randFlg, 0) << "not before he has stirred";
  untilFrame("mob_hidari_kesigomu", STAGE_SLEEP::CLASSMATE_STIRRED_FRAME, 60);

  tapAndSettle("atari_rand");
  EXPECT_EQ(in("rand").currentFrame(), 2);
  tapArea("atari_rand");
  closeItemPopup();
  EXPECT_EQ(stage().itemCounts()[STAGE_SLEEP::ITEM_BREAD], 1);
  tapArea("atari_rand");
  closeItemPopup();
  EXPECT_EQ(stage().itemCounts()[STAGE_SLEEP::ITEM_COMIC], 1);
  EXPECT_EQ(in("rand").currentFrame(), 4);

  // Emptied: each tap shuts or opens it with a clack, and nothing more comes out.
  soundsSince();
  for (int expected : {1, 4, 1, 4}) {
    tapAndSettle("atari_rand");
    EXPECT_EQ(in("rand").currentFrame(), expected);
    EXPECT_TRUE(heard(soundsSince(), "SE_PAKA"));
    EXPECT_EQ(stage().getItemNo.next(), 0);
  }
  EXPECT_EQ(stage().itemCounts()[STAGE_SLEEP::ITEM_BREAD], 1);
  EXPECT_EQ(stage().itemCounts()[STAGE_SLEEP::ITEM_COMIC], 1);
}

TEST_F(SleepTest, AReturnedBookMustBeTakenAgainBeforeItJoinsTheComic) {
  takeBook();
  EXPECT_FALSE(stage().bookflg);
  EXPECT_FALSE(in("pipo_normal.book").visible);
  tapAndSettle("atari_book");
  EXPECT_EQ(stage().getItemNo.next(), 0) << "he holds no book to give";

  ASSERT_TRUE(drop(STAGE_SLEEP::ITEM_BOOK, "atari_pipo"));
  frames(1);
  EXPECT_TRUE(in("pipo_normal.book").visible);
  ASSERT_TRUE(in("pipo_normal.book").isPlaying()) << "he puts it back";
  tapAndSettle("atari_book");
  EXPECT_EQ(stage().getItemNo.next(), 0) << "not while it is being put back";
  untilFrame("pipo_normal.book", STAGE_SLEEP::BOOK_REST_FRAME, 80);
  frames(1);
  EXPECT_FALSE(in("pipo_normal.book").isPlaying());

  stirClassmate();
  tapAndSettle("atari_rand");
  tapArea("atari_rand");
  closeItemPopup();
  tapArea("atari_rand");
  closeItemPopup();  // the comic, with the book back on the desk
  frames(2);
  EXPECT_EQ(stage().itemCounts()[STAGE_SLEEP::ITEM_HIDDEN_COMIC], 0) << "no combination with a returned book";

  takeBook();
  EXPECT_EQ(stage().itemCounts()[STAGE_SLEEP::ITEM_HIDDEN_COMIC], 1) << "taken again, it joins the comic";
  closeItemPopup();  // the hidden comic's own popup
  stage().callBackItemGet(STAGE_SLEEP::ITEM_HIDDEN_COMIC);
  EXPECT_FALSE(stage().GOSEI_ARR.has_value()) << "once only";
}

TEST_F(SleepTest, DropsOffTheHeroOrOnceAnEndingRunsAreRefused) {
  EXPECT_FALSE(drop(STAGE_SLEEP::ITEM_CHALK, "atari_rand"));
  EXPECT_FALSE(drop(STAGE_SLEEP::ITEM_HIDDEN_COMIC, "atari_chalk"));
  ASSERT_TRUE(drop(STAGE_SLEEP::ITEM_CHALK, "atari_pipo"));
  frames(1);
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_FALSE(in("pipo_normal").visible);
  for (int item : {1, 2, 3, 4, 5}) EXPECT_FALSE(drop(item, "atari_pipo")) << "item " << item;
  EXPECT_EQ(stage().badFlg, 3);
  tapAndSettle("atari_book");
  EXPECT_EQ(stage().getItemNo.next(), 0) << "taps are dropped in an ending";
}

// The bread and the chalk end differently when the hero has given up his book.
TEST_F(SleepTest, TheBreadAndTheChalkEndingsDependOnTheBook) {
  struct Case {
    bool bookGiven;
    int item;
    const char* shown;
    const char* notShown;
    int seconds;
  };
  const Case cases[] = {
      {false, STAGE_SLEEP::ITEM_BREAD, "pipo_bad2_2", "pipo_bad2_1", 4},
      {true, STAGE_SLEEP::ITEM_BREAD, "pipo_bad2_1", "pipo_bad2_2", 4},
      {false, STAGE_SLEEP::ITEM_CHALK, "pipo_bad3", "pipo_bad2_1", 7},
      {true, STAGE_SLEEP::ITEM_CHALK, "pipo_bad3", "pipo_bad2_1", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + (c.bookGiven ? " without the book" : " with the book"));
    if (c.bookGiven) takeBook();
    ASSERT_TRUE(drop(c.item, "atari_pipo"));
    EXPECT_TRUE(in(c.shown).visible);
    EXPECT_FALSE(in(c.notShown).visible);
    if (c.item == STAGE_SLEEP::ITEM_CHALK) { EXPECT_EQ(in("pipo_bad3.book").visible, !c.bookGiven); }
    // The step moves on in the stage's next frame; the wait counts from the one after.
    EXPECT_EQ(framesToEnd(), c.seconds * 24 + 2);
    EXPECT_EQ(stage().endTag, "BAD" + std::to_string(stage().badFlg));
    enter(37);
    untilPlay();
    untilStep(STAGE_BASE::STEP_GAME, 10);
  }
}

TEST_F(SleepTest, TheDevilPlaysOnInTheSleepAndStopsAndFadesInTheOtherEndings) {
  ASSERT_TRUE(drop(STAGE_SLEEP::ITEM_COMIC, "atari_pipo"));
  frames(1);
  const int stoppedAt = in("devil").currentFrame();
  frames(4);
  EXPECT_GT(in("devil").alpha, 0);
  frames(1);
  EXPECT_NEAR(in("devil").alpha, 0, 1e-9) << "gone in five frames";
  EXPECT_EQ(in("devil").currentFrame(), stoppedAt);

  enter(37);
  untilPlay();
  untilStep(STAGE_BASE::STEP_GAME, 10);
  untilStep(STAGE_BASE::STEP_BAD, 500);
  EXPECT_EQ(stage().badFlg, 1);
  EXPECT_EQ(in("devil").currentFrame(), STAGE_SLEEP::DEVIL_SLEEP_FRAME);
  EXPECT_TRUE(in("pipo_normal").visible) << "awake still, until the devil is upon him";
  untilFrame("devil", STAGE_SLEEP::DEVIL_DOZE_FRAME - 1, 60);
  EXPECT_FALSE(in("pipo_bad1").visible);
  soundsSince();
  frames(1);
  EXPECT_TRUE(in("pipo_bad1").visible);
  EXPECT_FALSE(in("pipo_normal").visible);
  EXPECT_FALSE(in("mob_back").visible);
  EXPECT_TRUE(heard(soundsSince(), "SE_DOWN_2"));
  frames(20);
  EXPECT_EQ(in("devil").alpha, 1);
  EXPECT_GT(in("devil").currentFrame(), STAGE_SLEEP::DEVIL_DOZE_FRAME);
  untilEnd(9 * 24);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{141});
}

TEST_F(SleepTest, TheClearWaitsFiveCountedSecondsAroundItsBlack) {
  ASSERT_TRUE(drop(STAGE_SLEEP::ITEM_HIDDEN_COMIC, "atari_pipo"));
  frames(1);
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  int clearFrames = 0, blackFrames = 0;
  bool afterSceneAtFullBlack = false;
  while (stage()._step == STAGE_BASE::STEP_CLEAR && clearFrames < 600) {
    frames(1);
    ++clearFrames;
    if (in("fade").visible) ++blackFrames;
    if (in("fade").visible && in("fade").alpha == 1 && in("afterScene").visible) afterSceneAtFullBlack = true;
  }
  EXPECT_TRUE(afterSceneAtFullBlack);
  EXPECT_FALSE(in("fade").visible);
  EXPECT_EQ(in("fade").alpha, 1) << "ready at full strength for the next time";
  // 50 frames down, 50 up, and the frame the hero's look starts it: none counted.
  EXPECT_EQ(blackFrames, 100);
  EXPECT_EQ(clearFrames, 5 * 24 + 101);
  EXPECT_NEAR(in("devil").alpha, 0, 1e-9);
  frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{145});
}

TEST_F(SleepTest, TheTimerStandsStillWhileAnItemPopupIsOpen) {
  tapArea("atari_chalk");
  for (int n = 0; n < 40 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  const int at = in("devil").currentFrame();
  frames(STAGE_SLEEP::DEVIL_SLEEP_FRAME + 24);
  EXPECT_EQ(in("devil").currentFrame(), at);
  EXPECT_EQ(stage().badFlg, 0);
  EXPECT_FALSE(in("chalk").visible);
  EXPECT_FALSE(in("atari_chalk").visible);
}
