// Stage 25 in the running game: the chef's topping cycle and plates in turn, an order
// holding until the fourth piece, orders refused while the chef is busy, the five-item
// cap on the board and the plates, the bowl made once from the counted ingredients,
// drops refused in the close-up and on the eating protagonist, and the tea's wait.
#include "stage/STAGE_SUSHI.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

constexpr int kSushi = 25;

// The stage with its held-items count and grant counters in reach of the checks.
class CountedSushi : public STAGE_SUSHI {
 public:
  using STAGE_BASE::ITEM_GET_ARR;
  using STAGE_BASE::ownedItemNum;
};

class SushiTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kSushi);
    playAs(kSushi, [] { return std::make_shared<CountedSushi>(); });
    enter(kSushi);
    untilPlay();
    frames(2);
  }
  CountedSushi& stage() { return dynamic_cast<CountedSushi&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(name));
  }
  bool dropOn(int item, const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_SUSHI_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  // Runs until the chef has put his next piece on a plate; returns the plate (1 to 4).
  int nextPiece() {
    for (int n = 0; n < 400; ++n) {
      frames(1);
      if (clip("taishoNor").currentFrame() != STAGE_SUSHI::CHEF_PLACES_FRAME) continue;
      for (int p = 1; p <= 4; ++p) {
        auto& plate = clip("sushi_sita" + std::to_string(p));
        if (plate.currentFrame() == 1 && plate.isPlaying()) return p;
      }
    }
    return 0;
  }
  int topping(int plate) {
    const std::string n = std::to_string(plate);
    return clip("sushi_sita" + n + ".neta_sita" + n).currentFrame();
  }
  // Runs until the plate's run has brought it well onto the screen.
  void untilOnScreen(int plate) {
    auto& p = clip("sushi_sita" + std::to_string(plate));
    for (int n = 0; n < 200 && p.currentFrame() < 40; ++n) frames(1);
  }
};

}  // namespace

TEST_F(SushiTest, WithoutOrdersThePiecesRunShrimpSalmonEggShrimpOnPlatesTwoToOne) {
  std::vector<std::pair<int, int>> pieces;
  for (int i = 0; i < 8; ++i) {
    int plate = nextPiece();
    ASSERT_NE(plate, 0);
    pieces.push_back({plate, topping(plate)});
  }
  EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{2, 3}, {3, 4}, {4, 1}, {1, 3}, {2, 3}, {3, 4}, {4, 1}, {1, 3}}));
}

TEST_F(SushiTest, AnOrderHoldsItsToppingUntilTheFourthPieceAfterTheTap) {
  tapObject(clip("ikuraAtari"));
  EXPECT_EQ(stage().kakuninchuFlg, 1);
  EXPECT_EQ(clip("order").currentFrame(), 3);
  tapObject(clip("maguroAtari"));  // the chef is busy with the first
  tapObject(clip("ochaAtari"));
  EXPECT_EQ(stage().netaOrderFlg, 1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "the tea waits as well";
  for (int n = 0; n < 200 && stage().kakuninchuFlg == 1; ++n) frames(1);
  ASSERT_EQ(stage().kakuninchuFlg, 0);
  std::vector<int> toppings;
  for (int pieces = stage().nigiriCnt; pieces < 4; ++pieces) toppings.push_back(topping(nextPiece()));
  EXPECT_FALSE(toppings.empty());
  for (int t : toppings) EXPECT_EQ(t, 2) << "salmon roe until the reset";
  EXPECT_EQ(stage().netaFlg, 1) << "the fourth piece resets the cycle";
  EXPECT_EQ(topping(nextPiece()), 3);
}

TEST_F(SushiTest, WithFiveHeldTheBoardAndThePlatesShowTheNoticeAndGiveNothing) {
  stage().ownedItemNum = STAGE_SUSHI::HOLD_MAX;
  tapObject(clip("itaAtari"));
  for (int n = 0; n < 3 && !clip("itemMax").visible; ++n) frames(1);
  EXPECT_TRUE(clip("itemMax").visible) << "the notice plays";
  EXPECT_EQ(clip("ita").currentFrame(), 1) << "the board stays on the wall";
  EXPECT_TRUE(clip("itaAtari").mouseEnabled);
  int plate = nextPiece();
  const int shown = topping(plate);
  untilOnScreen(plate);
  tapObject(clip("sushi_sita" + std::to_string(plate)));
  EXPECT_EQ(topping(plate), shown) << "the plate keeps its sushi";
  EXPECT_EQ(stage().getItemNo.next(), 0);
  EXPECT_EQ(stage().ownedItemNum, STAGE_SUSHI::HOLD_MAX);
}

TEST_F(SushiTest, TheBowlIsMadeOnceFromTheIngredientsStillCounted) {
  auto& counts = stage().ITEM_GET_ARR;
  counts[3] = counts[7] = counts[8] = 1;
  stage().callBackItemGet(8);
  EXPECT_FALSE(stage().GOSEI_ARR.has_value()) << "no shrimp counted";
  counts[4] = 1;
  stage().callBackItemGet(4);
  ASSERT_TRUE(stage().GOSEI_ARR.has_value());
  EXPECT_EQ(*stage().GOSEI_ARR, (std::vector<int>{6, 0, 0, 3, 4, 0, 0, 7, 8, 9}));
  EXPECT_EQ(counts[STAGE_SUSHI::ITEM_BOWL], 1);
  EXPECT_EQ(stage().ownedItemNum, 1) << "the box then counts the bowl alone";
  stage().GOSEI_ARR.reset();
  stage().callBackItemGet(6);
  EXPECT_FALSE(stage().GOSEI_ARR.has_value()) << "made once";
}

TEST_F(SushiTest, DropsAreRefusedInTheCloseUpAndOnTheProtagonistWhileHeEats) {
  tapObject(clip("hintAtari"));
  frames(1);  // off its closed frame
  EXPECT_FALSE(dropOn(2, "pipoAtari")) << "the close-up is open";
  for (int n = 0; n < 30 && clip("hint").currentFrame() != STAGE_SUSHI::HINT_OPEN_FRAME; ++n) frames(1);
  tapObject(clip("wakuAtari"));  // inside the frame: swallowed
  frames(3);
  EXPECT_EQ(clip("hint").currentFrame(), STAGE_SUSHI::HINT_OPEN_FRAME);
  tap(60, 900);  // outside it: closes
  for (int n = 0; n < 30 && clip("hint").currentFrame() != STAGE_SUSHI::HINT_CLOSED_FRAME; ++n) frames(1);
  EXPECT_FALSE(clip("hint").visible);
  EXPECT_TRUE(dropOn(2, "pipoAtari"));
  EXPECT_EQ(stage().sticker3GetFlg, 1);
  frames(1);
  EXPECT_TRUE(clip("pipoSushi").visible);
  EXPECT_EQ(clip("pipoSushi.neta_pipoChoku1").currentFrame(), 1);
  EXPECT_FALSE(dropOn(6, "pipoAtari")) << "he is eating";
  EXPECT_FALSE(dropOn(9, "tomoAtari")) << "the friend takes no sea urchin";
  EXPECT_TRUE(dropOn(8, "tomoAtari"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD) << "seen by the scene in this frame";
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_SUSHI::STEP_BAD_WAIT);
  EXPECT_EQ(clip("tomoBad2.neta_tomoChoku1").currentFrame(), 9) << "squid on the friend's own frames";
  EXPECT_EQ(clip("tomoBad2.neta_tomoChoku2").currentFrame(), 7);
}

TEST_F(SushiTest, TheTeaWaitsSixSecondsInTheStagesOwnStep) {
  platform::Rect r = clip("ochaAtari").getBounds(nullptr);
  press(r.x + 10, r.y + 10);
  frames(1);
  release(r.x + 10, r.y + 10);
  for (int n = 0; n < 5 && stage()._step == STAGE_BASE::STEP_GAME; ++n) frames(1);
  ASSERT_EQ(stage()._step, STAGE_SUSHI::STEP_BAD_WAIT) << "STEP_BAD lasts within the frame only";
  frames(6 * 24 - 1);
  EXPECT_EQ(stage()._step, STAGE_SUSHI::STEP_BAD_WAIT);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD_RESULT);
  frames(1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{100});
  const int pieces = stage().nigiriCnt;
  nextPiece();
  EXPECT_NE(stage().nigiriCnt, pieces) << "the chef goes on during the ending";
}

// A plate taken in the frame the board comes off the wall: both reach the box, one
// popup after the other.
TEST_F(SushiTest, APlateTakenAsTheBoardComesOffGivesBothItems) {
  const int plate = nextPiece();
  ASSERT_NE(plate, 0);
  untilOnScreen(plate);
  tapObject(clip("itaAtari"));
  auto& board = clip("ita");
  for (int n = 0; n < 40 && board.currentFrame() != STAGE_SUSHI::BOARD_GIVEN_FRAME - 3; ++n) frames(1);
  ASSERT_EQ(board.currentFrame(), STAGE_SUSHI::BOARD_GIVEN_FRAME - 3);
  pressAndRelease(clip("sushi_sita" + std::to_string(plate)));
  frames(2);  // the plate's tap is acted on as the board reaches its frame
  ASSERT_EQ(board.currentFrame(), STAGE_SUSHI::BOARD_GIVEN_FRAME);
  ASSERT_EQ(stage().getItemNo.size(), 2u) << "two grants in one frame";
  const int fromPlate = takeGrant();
  EXPECT_NE(fromPlate, 0);
  EXPECT_EQ(takeGrant(), STAGE_SUSHI::ITEM_BOARD);
  EXPECT_EQ(boxItems(), (std::vector<int>{fromPlate, STAGE_SUSHI::ITEM_BOARD}));
}
