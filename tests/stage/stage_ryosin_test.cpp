// Stage 39 in the running game: the big ball's second tap while it still rolls, the
// yarn taps alone and together, the rattle's round trip for either father, the father
// never shown twice when the parents meet during the rattle, the replay's first frame,
// the arrows held off from the scissors to the result with the clear started only on
// the protagonist's tile, the after-scene's wait, and the watched frames kept when a
// pause lands on them.
#include "stage/STAGE_RYOSIN.h"

#include "stage_play_support.h"

namespace {

using R = STAGE_RYOSIN;

class RyosinTest : public StagePlayTest<STAGE_RYOSIN> {
 protected:
  RyosinTest() : StagePlayTest(39, "RYOSIN", "") {}

  // A tap and the item it grants, taken into the box.
  int take(const std::string& area) {
    tapArea(area);
    return takeGrant();
  }
  void untilReached(const std::string& path, int frame, int limit = 300) {
    for (int n = 0; n < limit && in(path).currentFrame() < frame; ++n) frames(1);
    ASSERT_GE(in(path).currentFrame(), frame) << path;
  }
  // The purple yarn and then the thread for the mother: the parents together.
  void bringTogether() {
    ASSERT_TRUE(drop(R::ITEM_PURPLE_YARN, "atari_mama"));
    untilReached("mama_ami1", R::AMI1_THREAD_FRAME);
    ASSERT_TRUE(drop(R::ITEM_THREAD, "atari_mama"));
    frames(1);
  }
  platform::DisplayObject& arrow(const char* name) { return *scene().findByPath(name); }
  bool anyArrow() { return arrow("rightBtn").visible || arrow("leftBtn").visible; }
  // A popup opens in the very frame the clip enters the frame, before the stage's turn.
  void pauseLandsOn(const std::string& path, int frame) {
    in(path).addFrameScript(frame, [this] { stage().mcAllStop(); });
    for (int n = 0; n < 300 && !stage().isPaused(); ++n) frames(1);
    ASSERT_TRUE(stage().isPaused());
    ASSERT_EQ(in(path).currentFrame(), frame);
    frames(5);
    stage().mcMove();
  }
};

}  // namespace

TEST_F(RyosinTest, TheBigBallsSecondTapWhileItStillRollsGivesThePurpleYarn) {
  play();
  EXPECT_EQ(take("atari_big_boll"), 0) << "the first tap sets it rolling";
  ASSERT_TRUE(in("boll_big").isPlaying());
  EXPECT_EQ(take("atari_big_boll"), R::ITEM_PURPLE_YARN);
  EXPECT_TRUE(in("boll_big").isPlaying()) << "still rolling";
  EXPECT_FALSE(in("kedama_purple").visible);
  EXPECT_FALSE(in("atari_big_boll").visible);
}

TEST_F(RyosinTest, AloneTheMotherOnlyMindsHerYarnAndNotWhileSheDoesOrTooEarlyInHerKnitting) {
  play();
  tapArrow("rightBtn");
  tapArea("atari_kedama");
  EXPECT_TRUE(in("mama_kedama").visible);
  EXPECT_FALSE(in("mama_nomal").visible);
  int reaction = in("mama_kedama").currentFrame();
  tapArea("atari_kedama");  // while she reacts: nothing new
  EXPECT_GT(in("mama_kedama").currentFrame(), reaction) << "the reaction was not restarted";
  for (int n = 0; n < 40 && in("mama_kedama").visible; ++n) frames(1);
  EXPECT_TRUE(in("mama_nomal").visible) << "her own clip is back";
  EXPECT_EQ(in("mama_kedama").currentFrame(), 1);

  ASSERT_TRUE(drop(R::ITEM_PURPLE_YARN, "atari_mama"));
  ASSERT_LT(in("mama_ami1").currentFrame(), R::AMI1_THREAD_FRAME);
  tapArea("atari_kedama");
  EXPECT_FALSE(in("mama_kedama").visible) << "too early in her knitting";
  EXPECT_FALSE(drop(R::ITEM_THREAD, "atari_mama")) << "nor does she take the thread yet";
  untilReached("mama_ami1", R::AMI1_THREAD_FRAME);
  tapArea("atari_kedama");
  EXPECT_TRUE(in("mama_kedama").visible);
  EXPECT_FALSE(in("mama_ami1").visible);
  for (int n = 0; n < 40 && in("mama_kedama").visible; ++n) frames(1);
  EXPECT_TRUE(in("mama_ami1").visible) << "back to the knitting she was at";
  EXPECT_EQ(stage().kedama_flg, 0) << "these taps never count towards the last ball";
}

TEST_F(RyosinTest, TogetherExactlyFiveYarnTapsPastFrame130GiveTheLastBall) {
  play();
  bringTogether();
  tapArrow("rightBtn");
  ASSERT_LT(in("mama_ami2").currentFrame(), R::AMI2_YARN_FRAME);
  tapArea("atari_kedama");
  EXPECT_EQ(stage().kedama_flg, 0) << "too early in her knitting";
  EXPECT_FALSE(in("boll_g").visible);
  untilReached("mama_ami2", R::AMI2_YARN_FRAME);

  struct Tap {
    const char* shown;
    const char* hidden;
    int granted;
  };
  const Tap taps[] = {{"boll_g", "kedama_mama", 0}, {"boll_o", "boll_g.kago", 0}, {"boll_y", "boll_o", 0},
                      {"boll_b", "boll_y", 0},      {"kedama5", "boll_b", R::ITEM_LAST_YARN}};
  int n = 0;
  for (const Tap& t : taps) {
    EXPECT_EQ(take("atari_kedama"), t.granted) << "tap " << n + 1;
    EXPECT_EQ(stage().kedama_flg, ++n);
    EXPECT_TRUE(in(t.shown).visible) << t.shown;
    EXPECT_FALSE(in(t.hidden).visible) << t.hidden;
    EXPECT_FALSE(in("mama_kedama").visible) << "no reaction once together";
  }
  EXPECT_EQ(take("atari_kedama"), 0) << "a sixth tap gives nothing";
  EXPECT_EQ(stage().kedama_flg, R::YARN_TAPS);
}

TEST_F(RyosinTest, TheFatherHiddenForTheRattleComesBackAloneOrWithTheMother) {
  play();
  tapArrow("leftBtn");
  EXPECT_EQ(take("atari_garagara"), R::ITEM_RATTLE);
  EXPECT_FALSE(in("garagara").visible);
  ASSERT_TRUE(drop(R::ITEM_RATTLE, "atari_papa"));
  EXPECT_TRUE(stage().sealflg);
  EXPECT_TRUE(in("papa_garagara").visible);
  EXPECT_FALSE(in("papa_nomal").visible);
  EXPECT_FALSE(drop(R::ITEM_RATTLE, "atari_papa")) << "not while he shakes it";
  for (int n = 0; n < 100 && in("papa_garagara").visible; ++n) frames(1);
  EXPECT_TRUE(in("papa_nomal").visible);
  EXPECT_FALSE(in("papa_mama_nomal").visible);
  for (int n = 0; n < 40 && !in("garagara").visible; ++n) frames(1);
  EXPECT_TRUE(in("garagara").visible) << "the rattle is back on the floor";
  EXPECT_FALSE(in("garagara_fall").visible);

  bringTogether();
  ASSERT_TRUE(drop(R::ITEM_RATTLE, "atari_papa"));
  EXPECT_FALSE(in("papa_mama_nomal").visible);
  EXPECT_TRUE(in("papa_mama_nomal").isPlaying()) << "still the sign that they are together";
  for (int n = 0; n < 100 && in("papa_garagara").visible; ++n) frames(1);
  EXPECT_TRUE(in("papa_mama_nomal").visible);
  EXPECT_FALSE(in("papa_nomal").visible);

  tapArea("atari_devil");
  untilEnd(24 * 8);
  EXPECT_EQ(stage().endTag, "BAD1");
  frames(2);
  EXPECT_EQ(pro().getStickerStat(153), Tables::STICKER_STEP_KAIHO) << "the seal";
  EXPECT_EQ(pro().getStickerStat(151), Tables::STICKER_STEP_KAIHO);
}

// The thread given while the father shakes the rattle: the pair waits hidden, so he is
// not seen twice, and the last ball waits until he has put the rattle down.
TEST_F(RyosinTest, ParentsMeetingDuringTheRattleShowTheFatherOnce) {
  play();
  ASSERT_TRUE(drop(R::ITEM_PURPLE_YARN, "atari_mama"));
  ASSERT_TRUE(drop(R::ITEM_RATTLE, "atari_papa"));
  untilReached("mama_ami1", R::AMI1_THREAD_FRAME);
  ASSERT_TRUE(in("papa_garagara").visible);
  ASSERT_TRUE(drop(R::ITEM_THREAD, "atari_mama"));
  EXPECT_TRUE(in("papa_mama_nomal").isPlaying());
  EXPECT_FALSE(in("papa_mama_nomal").visible);
  EXPECT_FALSE(in("papa_nomal").visible);
  EXPECT_FALSE(drop(R::ITEM_LAST_YARN, "atari_papa")) << "not while he shakes the rattle";
  for (int n = 0; n < 100 && in("papa_garagara").visible; ++n) frames(1);
  EXPECT_TRUE(in("papa_mama_nomal").visible);
  EXPECT_TRUE(drop(R::ITEM_LAST_YARN, "atari_papa"));
  for (int n = 0; n < 100 && !in("papa_hasami").isPlaying(); ++n) frames(1);
  for (int n = 0; n < 100; ++n) {
    frames(1);
    ASSERT_FALSE(in("papa_mama_nomal").visible) << "frame " << n << " of the scissors";
  }
}

TEST_F(RyosinTest, AReplayOpensAtRestWithBothArrowsAndNoPuff) {
  pro().setRetryFlg(1);
  soundsSince();
  play(5);
  EXPECT_EQ(in("pipo_op").currentFrame(), R::PIPO_REST_FRAME);
  EXPECT_FALSE(in("pipo_op").isPlaying());
  EXPECT_TRUE(in("devil_op").visible);
  EXPECT_EQ(in("devil_op").currentFrame(), R::DEVIL_REST_FRAME);
  EXPECT_EQ(in("devil_op.h").currentFrame(), R::DEVIL_REST_FRAME);
  EXPECT_FALSE(in("devil_op.h").isPlaying());
  EXPECT_TRUE(in("devil_op.s").isPlaying()) << "his tail swings on";
  EXPECT_TRUE(in("papa_nomal").visible);
  frames(1);
  EXPECT_TRUE(arrow("rightBtn").visible);
  EXPECT_TRUE(arrow("leftBtn").visible);
  frames(48);
  EXPECT_FALSE(heard(soundsSince(), "SE_MOKUMOKU"));
  EXPECT_EQ(in("devil_op").currentFrame(), R::DEVIL_REST_FRAME);
}

// From the scissors to the result no arrow shows but the one that leads back to the
// protagonist; his clear starts only once the view rests on his tile, and the devil
// no longer listens.
TEST_F(RyosinTest, FromTheScissorsNoArrowShowsAndTheClearWaitsForTheViewToRest) {
  play();
  bringTogether();
  for (int n = 0; n < 200 && !arrow("leftBtn").visible; ++n) frames(1);  // freed by the knitting
  tapArrow("leftBtn");
  ASSERT_TRUE(drop(R::ITEM_LAST_YARN, "atari_papa"));
  frames(2);
  EXPECT_FALSE(anyArrow());
  for (int n = 0; n < 300 && !arrow("rightBtn").visible; ++n) {
    frames(1);
    ASSERT_FALSE(arrow("leftBtn").visible);
  }
  ASSERT_TRUE(arrow("rightBtn").visible);
  EXPECT_GE(in("papa_hasami").currentFrame(), R::HASAMI_RIGHT_FREE_FRAME);
  tapObject(arrow("rightBtn"));
  int scrollFrames = 0;
  while (stage().isTileMoving() || stage().x == 0) {
    ASSERT_LT(++scrollFrames, 30);
    EXPECT_EQ(stage().Clearflg, R::CLEAR_NONE) << "not while the view moves";
    EXPECT_FALSE(anyArrow());
    frames(1);
  }
  EXPECT_EQ(stage().x, -640);
  EXPECT_EQ(stage().Clearflg, R::CLEAR_PLAYING);
  tapArea("atari_devil");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "the devil tapped once the scissors are out";
  EXPECT_FALSE(in("pipo_bad1").visible);
  for (int n = 0; n < 24 * 30 && stage().endTag.empty(); ++n) {
    frames(1);
    ASSERT_FALSE(anyArrow()) << "frame " << n << " step " << stage()._step;
  }
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(stage().x, 0) << "the after-scene went back to the father's room";
  EXPECT_EQ(music(), "BGM_MAIN_instrument");
}

// Twelve seconds from the first frame of the after-scene, the frame that asks for the
// scroll not counted.
TEST_F(RyosinTest, TheAfterScenesWaitLeavesOutTheScrollRequest) {
  play();
  bringTogether();
  ASSERT_TRUE(drop(R::ITEM_LAST_YARN, "atari_papa"));  // the view rests on his tile
  for (int n = 0; n < 400 && stage().Clearflg != R::CLEAR_AFTER_SCENE; ++n) frames(1);
  ASSERT_EQ(stage().Clearflg, R::CLEAR_AFTER_SCENE);
  EXPECT_FALSE(in("fade").visible);
  EXPECT_EQ(in("fade").alpha, 1);
  EXPECT_TRUE(in("pipo_after").isPlaying());
  int n = 0;
  while (stage()._step == STAGE_BASE::STEP_CLEAR && n < 400) {
    frames(1);
    ++n;
  }
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR_RESULT);
  EXPECT_EQ(n, R::CLEAR_SECONDS * 24 + 1);
  EXPECT_EQ(stage().Clearflg, R::CLEAR_SCROLLED);
}

TEST_F(RyosinTest, APauseOnTheKnittingsFrame143StillFreesTheLeftArrow) {
  play();
  bringTogether();
  frames(2);
  ASSERT_FALSE(arrow("leftBtn").visible);
  pauseLandsOn("mama_ami2", R::AMI2_LEFT_FREE_FRAME);
  frames(2);
  EXPECT_TRUE(arrow("leftBtn").visible);
}

TEST_F(RyosinTest, APauseOnTheScissorsFrame233StillFreesTheRightArrow) {
  play();
  bringTogether();
  for (int n = 0; n < 200 && !arrow("leftBtn").visible; ++n) frames(1);
  tapArrow("leftBtn");
  ASSERT_TRUE(drop(R::ITEM_LAST_YARN, "atari_papa"));
  pauseLandsOn("papa_hasami", R::HASAMI_RIGHT_FREE_FRAME);
  frames(2);
  EXPECT_TRUE(arrow("rightBtn").visible);
}

TEST_F(RyosinTest, APauseOnTheClearsFrame200StillStartsTheBlack) {
  play();
  bringTogether();
  ASSERT_TRUE(drop(R::ITEM_LAST_YARN, "atari_papa"));
  frames(2);
  ASSERT_EQ(stage().Clearflg, R::CLEAR_PLAYING);
  pauseLandsOn("pipo_clear", R::CLEAR_BLACK_FRAME);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_TRUE(in("fade").visible);
}
