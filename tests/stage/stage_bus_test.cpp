// Stage 41 in the running game: the opening and the quiet start item on every start,
// the start item in and out of the case's left part and into the right part for good,
// the ticket only once it has gone in, the protagonist asking on the key tap or when
// first seen with the ticket out (and the seal with every later ending), the clear's
// lead-in from either tile or from a scroll under way, and the endings' waits.
#include "stage/STAGE_BUS.h"

#include "stage_play_support.h"

namespace {

using B = STAGE_BUS;
constexpr int kFps = 24;

class BusTest : public StagePlayTest<STAGE_BUS> {
 protected:
  BusTest() : StagePlayTest(41, "BUS", "") {}

  // A tap and the item it grants, taken into the box.
  int take(const std::string& area) {
    tapArea(area);
    return takeGrant();
  }
  // The start item into the right part, played in, and the ticket out of the left.
  void ticketOut() {
    tapArrow("rightBtn");
    ASSERT_TRUE(drop(B::ITEM_START, "atari_bagCase_r"));
    tapArea("atari_futa_clouse");
    for (int n = 0; n < 60 && in("bagCase_carry").currentFrame() < B::CARRY_DONE_FRAME; ++n) frames(1);
    ASSERT_EQ(take("atari_bagCase_l"), B::ITEM_TICKET);
  }
  platform::DisplayObject& arrow(const char* name) { return *scene().findByPath(name); }
  // Frames until the stage reaches the step.
  int framesUntil(int step, int limit) {
    int n = 0;
    while (stage()._step != step && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

class BusStartTest : public BusTest, public ::testing::WithParamInterface<int> {};

TEST_P(BusStartTest, TheOpeningPlaysAndTheStartItemComesQuietlyOnEveryStart) {
  pro().setRetryFlg(GetParam());
  enter(41);
  untilPlay();
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_OP);
  EXPECT_EQ(stage().x, 0) << "on tile 1";
  EXPECT_TRUE(in("pipo_op").isPlaying());
  EXPECT_FALSE(arrow("rightBtn").visible);
  EXPECT_FALSE(in("atari_bagCase_l").visible);
  untilStep(STAGE_BASE::STEP_GAME, 200);
  EXPECT_EQ(in("pipo_op").currentFrame(), in("pipo_op").totalFrames());
  EXPECT_FALSE(in("atari_bagCase_l").visible);
  frames(1);
  EXPECT_TRUE(in("atari_bagCase_l").visible) << "the case's parts are live from the first frame of play";
  EXPECT_TRUE(in("atari_bagCase_r").visible);
  EXPECT_TRUE(arrow("rightBtn").visible);
  EXPECT_FALSE(arrow("leftBtn").visible);
  EXPECT_EQ(scene().itemBox().slot(1)->itemTag, "ITEM_BMP_BUS_3");
  EXPECT_FALSE(popupOnScreen());
}

INSTANTIATE_TEST_SUITE_P(FirstPlayAndRetry, BusStartTest, ::testing::Values(0, 1));

TEST_F(BusTest, TheStartItemGoesInAndOutOfTheLeftPartAndIntoTheRightForGood) {
  play();
  tapArrow("rightBtn");
  tapArea("atari_futa_clouse");
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(drop(B::ITEM_START, "atari_bagCase_l"));
    EXPECT_TRUE(in("bagCase_normal.p").visible);
    EXPECT_EQ(take("atari_bagCase_l"), B::ITEM_START) << "round " << round;
    EXPECT_FALSE(in("bagCase_normal.p").visible);
  }
  EXPECT_EQ(take("atari_bagCase_l"), 0) << "the left part is empty";
  ASSERT_TRUE(drop(B::ITEM_START, "atari_bagCase_r"));
  EXPECT_TRUE(in("bagCase_carry").visible);
  EXPECT_FALSE(in("bagCase_normal").visible);
  frames(20);
  ASSERT_LT(in("bagCase_carry").currentFrame(), B::CARRY_DONE_FRAME);
  EXPECT_EQ(take("atari_bagCase_l"), 0) << "still going in";
  for (int n = 0; n < 40 && in("bagCase_carry").currentFrame() < B::CARRY_DONE_FRAME; ++n) frames(1);
  EXPECT_EQ(take("atari_bagCase_l"), B::ITEM_TICKET);
  EXPECT_EQ(in("bagCase_carry.b").currentFrame(), B::CARRY_TAKEN_FRAME);
  EXPECT_FALSE(in("atari_bagCase_l").visible);
  EXPECT_TRUE(stage().givemeFlag);
}

TEST_F(BusTest, TheKeyTapHasHimAskAtOnceAndTheSealGoesWithTheEnding) {
  play();
  EXPECT_EQ(take("atari_key"), B::ITEM_KEY);
  EXPECT_TRUE(stage().sealFlg);
  EXPECT_TRUE(in("pipo_giveme").visible);
  EXPECT_FALSE(in("pipo_op").visible);
  EXPECT_FALSE(in("key").visible);
  EXPECT_FALSE(in("atari_key").visible);
  tapArea("atari_drive");  // whatever happened before
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_FALSE(in("pipo_giveme").visible);
  untilEnd(kFps * 6);
  EXPECT_EQ(stage().endTag, "BAD1");
  frames(2);
  EXPECT_EQ(pro().getStickerStat(157), Tables::STICKER_STEP_KAIHO) << "the seal";
  EXPECT_EQ(pro().getStickerStat(155), Tables::STICKER_STEP_KAIHO);
}

// With the ticket out he asks for it in the first frame the view rests on tile 1, not
// while it still moves there.
TEST_F(BusTest, WithTheTicketOutHeAsksOnceTheViewRestsOnTile1) {
  play();
  ticketOut();
  frames(5);
  EXPECT_FALSE(in("pipo_giveme").visible) << "not seen from tile 2";
  EXPECT_FALSE(stage().sealFlg);
  tapObject(arrow("leftBtn"));
  while (stage().x != 0) {
    EXPECT_FALSE(in("pipo_giveme").visible) << "at x " << stage().x;
    frames(1);
  }
  frames(1);
  EXPECT_TRUE(in("pipo_giveme").visible);
  EXPECT_FALSE(in("pipo_op").visible);
  EXPECT_TRUE(stage().sealFlg);
  ASSERT_TRUE(drop(B::ITEM_TICKET, "atari_pipo"));
  untilEnd(kFps * 8);
  EXPECT_EQ(stage().endTag, "BAD3");
  frames(2);
  EXPECT_EQ(pro().getStickerStat(157), Tables::STICKER_STEP_KAIHO);
  EXPECT_EQ(pro().getStickerStat(158), Tables::STICKER_STEP_KAIHO);
}

struct LeadIn {
  const char* name;
  bool fromTile2;
  bool scrolling;   // the drop comes while the view moves towards tile 1
  int moveAt;       // the frame of the clear that asks for the move (0: none)
  int leavesAt;     // the frame of the clear in which the bus leaves
};

class BusLeadInTest : public BusTest, public ::testing::WithParamInterface<LeadIn> {};

// The drop's own frame is the clear's first; the nine seconds start as the bus leaves.
TEST_P(BusLeadInTest, TheBusLeavesOnTile1NineSecondsBeforeTheResult) {
  const LeadIn& c = GetParam();
  play();
  if (c.fromTile2) tapArrow("rightBtn");
  if (c.scrolling) {
    tapObject(arrow("leftBtn"));
    ASSERT_TRUE(stage().isTileMoving());
  }
  ASSERT_TRUE(drop(B::ITEM_TICKET, "atari_friend"));
  EXPECT_TRUE(in("bus_clear").visible);
  EXPECT_FALSE(in("bus_nomal").visible);
  int asked = 0, left = 0;
  for (int n = 1; n <= 40 && left == 0; ++n) {
    frames(1);
    if (stage().leftMoveFlg == 1) asked = n;
    if (in("bus_clear").isPlaying()) left = n;
    // Asked for from the drop's frame on, so hidden from the next.
    if (n > 1) { EXPECT_FALSE(arrow("rightBtn").visible || arrow("leftBtn").visible) << "frame " << n; }
  }
  EXPECT_EQ(asked, c.moveAt);
  EXPECT_EQ(left, c.leavesAt);
  int rest = framesUntil(STAGE_BASE::STEP_CLEAR_RESULT, 400);
  EXPECT_EQ(left + rest, c.leavesAt + B::CLEAR_SECONDS * kFps - 1);
  EXPECT_FALSE(in("bagCase_futa").visible);
  EXPECT_EQ(stage().x, 0) << "the bus left on tile 1";
  EXPECT_FALSE(arrow("rightBtn").visible || arrow("leftBtn").visible);
}

INSTANTIATE_TEST_SUITE_P(Views, BusLeadInTest,
                         ::testing::Values(LeadIn{"OnTile2", true, false, 13, 25},
                                           LeadIn{"OnTile1", false, false, 0, 1},
                                           LeadIn{"WhileScrollingBack", true, true, 13, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadWait {
  int item;
  const char* area;
  const char* endTag;
  int seconds;
  bool caseGoes;
};

class BusBadWaitTest : public BusTest, public ::testing::WithParamInterface<BadWait> {};

// A drop's ending counts its own frame: N seconds are N x 24 frames to the result.
TEST_P(BusBadWaitTest, TheDropsEndingWaitsItsSeconds) {
  const BadWait& c = GetParam();
  play();
  ASSERT_TRUE(drop(c.item, c.area));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_FALSE(drop(c.item, c.area)) << "no drop once an ending runs";
  EXPECT_EQ(framesUntil(STAGE_BASE::STEP_BAD_RESULT, 400), c.seconds * kFps);
  EXPECT_EQ(in("bagCase_futa").visible, !c.caseGoes);
  frames(1);
  EXPECT_EQ(stage().endTag, c.endTag);
}

INSTANTIATE_TEST_SUITE_P(Endings, BusBadWaitTest,
                         ::testing::Values(BadWait{B::ITEM_KEY, "atari_pipo", "BAD2", B::BAD2_SECONDS, true},
                                           BadWait{B::ITEM_TICKET, "atari_pipo", "BAD3", B::BAD3_SECONDS, true}));

}  // namespace
