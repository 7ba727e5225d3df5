// Stage 38 in the running game: the walk-in that drops taps and is skipped on a retry;
// the grass that gives its coin once; the vending machine's one sale a coin; the tree
// hole's coin, offered on every frame it can be taken on, and the close-up with the
// coin waiting; the items the protagonist refuses on the left tile; the feedings one
// at a time, food that finds no turtle leaving the pond free for the next; the seal
// reported with every ending; and the old man's area that outlives him, deaf.
#include "stage/STAGE_PET.h"

#include "stage_play_support.h"

namespace {

class PetTest : public StagePlayTest<STAGE_PET> {
 protected:
  PetTest() : StagePlayTest(38, "PET", "") {}

  void tapAndSettle(const std::string& area) {
    tapArea(area);
    frames(1);
  }
  void toLeftTile() {
    tapArrow("leftBtn");
    ASSERT_EQ(stage().x, 0);
  }
  // A coin into the idle machine, and the turtle food it sells taken.
  void buyFood() {
    ASSERT_TRUE(drop(STAGE_PET::ITEM_COIN, "atari_autoshop"));
    untilFrame("auto_shop", STAGE_PET::SHOP_READY_FRAME, 120);
    tapArea("atari_autoshop");
    closeItemPopup();
    for (int n = 0; n < 80 && in("zoom_autoShop").visible; ++n) frames(1);
  }
  void untilFed(const std::string& shownWhenOver) {
    for (int n = 0; n < 200 && !in(shownWhenOver).visible; ++n) frames(1);
    ASSERT_TRUE(in(shownWhenOver).visible) << shownWhenOver;
    ASSERT_FALSE(stage().kameMoveFlg);
  }
  // The seed planted in the open tree-hole close-up, played on to just before its coin.
  void plantUntil(int frame) {
    toLeftTile();
    tapAndSettle("atari_woodHoll");
    untilFrame("zoom_woodHoll", STAGE_PET::HOLE_ZOOM_OPEN_FRAME, 30);
    ASSERT_TRUE(drop(STAGE_PET::ITEM_SEED, "atari_zoom"));
    untilFrame("zoom_woodHoll", frame, 100);
  }
};

}  // namespace

TEST_F(PetTest, TapsDuringTheWalkInAreDroppedAndARetrySkipsIt) {
  enter(38);
  untilPlay();
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_OP);
  tapAndSettle("atari_pipu");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_OP);
  EXPECT_TRUE(in("pipo_OP").visible);
  EXPECT_FALSE(scene().findByPath("leftBtn")->visible);
  untilStep(STAGE_BASE::STEP_GAME, 120);
  EXPECT_EQ(in("pipo_OP").currentFrame(), STAGE_PET::OPENING_END_FRAME);
  frames(2);
  EXPECT_TRUE(scene().findByPath("leftBtn")->visible);
  EXPECT_FALSE(scene().findByPath("rightBtn")->visible);
  EXPECT_EQ(stage().x, -640) << "on the boys' tile";

  pro().setRetryFlg(1);
  enter(38);
  untilPlay();
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_EQ(in("pipo_OP").currentFrame(), STAGE_PET::OPENING_END_FRAME);
  EXPECT_FALSE(in("pipo_OP").isPlaying());
  EXPECT_EQ(stage().x, -640) << "a retry starts on the boys' tile too";
}

TEST_F(PetTest, TheGrassGivesItsCoinOnceAndThenOnlyRustles) {
  play();
  toLeftTile();
  struct Tap {
    int frame;
    bool coin;
  };
  // Parted with the coin, taken, then shut and open again without it.
  const Tap taps[] = {{2, false}, {3, true}, {1, false}, {3, false}, {1, false}};
  for (const Tap& t : taps) {
    soundsSince();
    tapArea("atari_glass");
    EXPECT_EQ(in("glass_100").currentFrame(), t.frame);
    EXPECT_EQ(heard(soundsSince(), "SE_GASA"), !t.coin);
    if (t.coin) closeItemPopup();
    else EXPECT_EQ(stage().getItemNo.next(), 0);
  }
  EXPECT_EQ(stage().itemCounts()[STAGE_PET::ITEM_COIN], 1);
}

TEST_F(PetTest, EachCoinMakesOneSaleAndNoneWhileTheMachineIsBusyOrTheTreeHoleIsOpen) {
  play();
  toLeftTile();
  ASSERT_TRUE(drop(STAGE_PET::ITEM_COIN, "atari_autoshop"));
  frames(1);
  EXPECT_FALSE(drop(STAGE_PET::ITEM_COIN, "atari_autoshop")) << "busy with the first";
  untilFrame("auto_shop", STAGE_PET::SHOP_READY_FRAME, 120);
  EXPECT_FALSE(drop(STAGE_PET::ITEM_COIN, "atari_autoshop")) << "its food not yet taken";
  tapArea("atari_autoshop");
  closeItemPopup();
  EXPECT_EQ(in("auto_shop").currentFrame(), STAGE_PET::SHOP_IDLE_FRAME);
  for (int n = 0; n < 80 && in("zoom_autoShop").visible; ++n) frames(1);

  tapAndSettle("atari_woodHoll");
  ASSERT_TRUE(in("zoom_woodHoll").visible);
  EXPECT_FALSE(drop(STAGE_PET::ITEM_COIN, "atari_autoshop")) << "the tree hole's close-up is open";
  tapAndSettle("atari_autoshop");
  EXPECT_EQ(stage().ZOOM_TYPE, STAGE_PET::ZOOM_TYPE_WOODHOLL) << "one close-up at a time";
  untilFrame("zoom_woodHoll", STAGE_PET::HOLE_ZOOM_OPEN_FRAME, 30);
  tapAndSettle("atari_zoom_back");
  for (int n = 0; n < 60 && in("zoom_woodHoll").visible; ++n) frames(1);

  // Through the close-up: the inside area stays once it has closed itself, and does nothing.
  tapAndSettle("atari_autoshop");
  ASSERT_EQ(stage().ZOOM_TYPE, STAGE_PET::ZOOM_TYPE_AUTOSOP);
  EXPECT_FALSE(drop(STAGE_PET::ITEM_SEED, "atari_woodHoll")) << "no seed while the machine's close-up shows";
  ASSERT_TRUE(drop(STAGE_PET::ITEM_COIN, "atari_zoom"));
  EXPECT_EQ(in("auto_shop").currentFrame(), STAGE_PET::SHOP_COIN_IN_FRAME);
  for (int n = 0; n < 80 && in("zoom_autoShop").visible; ++n) frames(1);
  EXPECT_TRUE(in("atari_zoom").visible);
  tapAndSettle("atari_zoom");
  EXPECT_EQ(stage().getItemNo.next(), 0);
  EXPECT_EQ(stage().ZOOM_TYPE, STAGE_PET::ZOOM_TYPE_NON);
}

// Wherever the close-up stands in the coin's window, the coin shows and its area takes
// the tap; one frame past the window it is no longer given.
TEST_F(PetTest, TheTreeHoleCoinIsOfferedOverTheWholeWindowItCanBeTakenIn) {
  play();
  toLeftTile();
  ASSERT_TRUE(drop(STAGE_PET::ITEM_SEED, "atari_woodHoll")) << "the closed hole opens by itself";
  EXPECT_EQ(stage().ZOOM_TYPE, STAGE_PET::ZOOM_TYPE_NON);
  untilFrame("zoom_woodHoll", STAGE_PET::HOLE_COIN_FIRST - 1, 120);
  EXPECT_FALSE(in("atari_zoom").visible);
  platform::MovieClip& zoom = in("zoom_woodHoll");
  // Landing inside the window without passing its first frame still offers the coin.
  zoom.gotoAndStop((STAGE_PET::HOLE_COIN_FIRST + STAGE_PET::HOLE_COIN_LAST) / 2);
  frames(1);
  EXPECT_TRUE(in("atari_zoom").visible);
  EXPECT_TRUE(in("atari_zoom_back").visible);
  EXPECT_EQ(stage().ZOOM_TYPE, STAGE_PET::ZOOM_TYPE_WOODHOLL);
  for (int f = STAGE_PET::HOLE_COIN_FIRST; f <= STAGE_PET::HOLE_COIN_LAST; ++f) {
    zoom.gotoAndStop(f);
    frames(1);
    EXPECT_TRUE(in("zoom_woodHoll.coin").visible) << "frame " << f;
    EXPECT_TRUE(in("atari_zoom").visible) << "frame " << f;
  }
  zoom.gotoAndStop(STAGE_PET::HOLE_COIN_LAST + 1);
  tapAndSettle("atari_zoom");
  EXPECT_EQ(stage().getItemNo.next(), 0);
  zoom.gotoAndStop(STAGE_PET::HOLE_COIN_LAST);
  tapArea("atari_zoom");
  closeItemPopup();
  EXPECT_EQ(stage().get100ItemRiss, STAGE_PET::HOLE_COIN_TAKEN);
  EXPECT_EQ(stage().itemCounts()[STAGE_PET::ITEM_COIN], 1);
  EXPECT_FALSE(in("atari_zoom").visible);
}

TEST_F(PetTest, AClosedPlantedHoleReopensWithItsCoinWaitingAndNeverAfterTheCoin) {
  play();
  plantUntil(STAGE_PET::HOLE_COIN_FIRST + 2);
  frames(1);
  tapAndSettle("atari_zoom_back");
  EXPECT_FALSE(in("zoom_woodHoll").visible);
  EXPECT_TRUE(in("zoom_woodHoll_100").visible) << "it closes as the close-up with the coin waiting";
  for (int n = 0; n < 30 && in("zoom_woodHoll_100").visible; ++n) frames(1);
  ASSERT_FALSE(in("zoom_woodHoll_100").visible);
  EXPECT_FALSE(in("atari_zoom").visible);

  tapAndSettle("atari_woodHoll");
  EXPECT_TRUE(in("zoom_woodHoll_100").visible);
  tapAndSettle("atari_zoom");
  EXPECT_EQ(stage().getItemNo.next(), 0) << "not while it opens";
  untilFrame("zoom_woodHoll_100", STAGE_PET::WAITING_ZOOM_OPEN_FRAME, 20);
  tapArea("atari_zoom");
  EXPECT_FALSE(in("zoom_woodHoll_100").visible);
  EXPECT_TRUE(in("zoom_woodHoll").visible) << "the plain close-up closes after the coin";
  closeItemPopup();
  EXPECT_EQ(stage().itemCounts()[STAGE_PET::ITEM_COIN], 1);
  for (int n = 0; n < 60 && in("zoom_woodHoll").visible; ++n) frames(1);
  tapAndSettle("atari_woodHoll");
  EXPECT_FALSE(in("zoom_woodHoll").visible);
  EXPECT_FALSE(in("zoom_woodHoll_100").visible);
  EXPECT_EQ(stage().ZOOM_TYPE, STAGE_PET::ZOOM_TYPE_NON);
}

TEST_F(PetTest, TheProtagonistRefusesItemsWhileTheLeftTileShows) {
  play();
  toLeftTile();
  for (int item : {STAGE_PET::ITEM_GIFT, STAGE_PET::ITEM_TURTLE, STAGE_PET::ITEM_CRAB})
    EXPECT_FALSE(drop(item, "atari_pipu")) << "item " << item;
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  tapArrow("rightBtn");
  EXPECT_TRUE(drop(STAGE_PET::ITEM_TURTLE, "atari_pipu"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
}

TEST_F(PetTest, FeedingsGoOneAtATimeAndFoodThatFindsNoTurtleBlocksNothing) {
  play();
  toLeftTile();
  buyFood();
  ASSERT_TRUE(drop(STAGE_PET::ITEM_TURTLE_FOOD, "atari_kame_ike"));
  EXPECT_TRUE(stage().kameMoveFlg);
  EXPECT_FALSE(drop(STAGE_PET::ITEM_TURTLE_FOOD, "atari_kame_ike")) << "the first feeding is under way";
  untilFed("kame2_shadow");
  EXPECT_TRUE(in("atari_kame").visible);

  // The second turtle up out of turn (as a surfacing leaves it): no turtle is ready.
  in("kame3").visible = true;
  in("kame2").visible = true;
  EXPECT_FALSE(drop(STAGE_PET::ITEM_TURTLE_FOOD, "atari_kame_ike"));
  EXPECT_FALSE(stage().kameMoveFlg) << "refused food leaves the pond free";
  in("kame2").visible = false;
  ASSERT_TRUE(drop(STAGE_PET::ITEM_TURTLE_FOOD, "atari_kame_ike")) << "the second feeding";
  untilFed("kame1");
  ASSERT_TRUE(drop(STAGE_PET::ITEM_TURTLE_FOOD, "atari_kame_ike")) << "the third feeding";
  EXPECT_TRUE(in("atari_kame_get").visible);
  untilFrame("kame1", STAGE_PET::TURTLE_OUT_FRAME, 120);
  frames(2);
  EXPECT_TRUE(stage().kameMoveFlg);
  EXPECT_FALSE(drop(STAGE_PET::ITEM_TURTLE_FOOD, "atari_kame_ike")) << "no fourth feeding";
}

// Tapped turtles win the seal, reported with any ending; both taps on the boys award
// the same sticker.
TEST_F(PetTest, TheSealGoesWithEveryEnding) {
  struct Case {
    const char* tapped;
    const char* endTag;
  };
  for (const Case& c : {Case{"atari_pipu", "BAD1"}, Case{"atari_friend", "BAD2"}}) {
    SCOPED_TRACE(c.endTag);
    play();
    toLeftTile();
    buyFood();
    ASSERT_TRUE(drop(STAGE_PET::ITEM_TURTLE_FOOD, "atari_kame_ike"));
    untilFed("kame2_shadow");
    tapAndSettle("atari_kame");
    EXPECT_TRUE(stage().sealflg);
    EXPECT_TRUE(in("kame3").visible);
    tapArrow("rightBtn");
    tapArea(c.tapped);
    untilEnd(6 * 24);
    EXPECT_EQ(stage().endTag, c.endTag);
    EXPECT_EQ(pro().RESULT_STICKER_ARR, (std::vector<int>{146, 149})) << "the seal and the ending's own";
  }
}

// The old man given away leaves his area shown over the scene whenever no close-up
// covers it, yet it never answers a tap again.
TEST_F(PetTest, TheOldMansAreaOutlivesHimButTakesNoSecondTap) {
  play();
  toLeftTile();
  tapArea("atari_ozisan");
  closeItemPopup();
  EXPECT_FALSE(in("ozisan").visible);
  EXPECT_EQ(stage().itemCounts()[STAGE_PET::ITEM_GIFT], 1);
  frames(1);
  EXPECT_TRUE(in("atari_ozisan").visible);

  tapAndSettle("atari_autoshop");
  frames(2);
  ASSERT_TRUE(in("zoom_autoShop").visible);
  EXPECT_FALSE(in("atari_ozisan").visible) << "under the machine's close-up";
  tapAndSettle("atari_zoom_back");
  for (int n = 0; n < 40 && in("zoom_autoShop").visible; ++n) frames(1);
  ASSERT_FALSE(in("zoom_autoShop").visible);
  EXPECT_TRUE(in("atari_ozisan").visible);

  tapAndSettle("atari_ozisan");
  frames(30);
  EXPECT_FALSE(popupOnScreen());
  EXPECT_EQ(stage().itemCounts()[STAGE_PET::ITEM_GIFT], 1) << "no second gift";
}
