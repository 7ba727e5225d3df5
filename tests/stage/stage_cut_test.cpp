// Stage 15 in the running game: the scissors' ending for each order in which the
// catalog, the glue and the wig can reach the customer (glue on the bare head refuses
// the scissors), the retry that starts on tile 1 with the scissors in the box, and an
// ending inside the first second of play that keeps the right arrow hidden and ends
// early by the frames already counted.
#include "stage/STAGE_CUT.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

class CutWithMailbox : public STAGE_CUT {
 public:
  void latch(int button) { btnFlg = button; }
};

class CutTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(gstest::CUT);
  }
  // A retry: no cut-in and no opening, so play begins in the first frame.
  void playRetry() {
    pro().setRetryFlg(1);
    playAs(gstest::CUT, [] { return std::make_shared<CutWithMailbox>(); });
    enter(gstest::CUT);
    for (int n = 0; n < 40 && stage()._step != STAGE_BASE::STEP_GAME; ++n) frames(1);
    ASSERT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  }
  CutWithMailbox& stage() { return dynamic_cast<CutWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("all." + path));
  }
  bool dropOnCustomer(int item) {
    platform::Rect r = clip("ojisanAtari").getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_CUT_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
};

struct ScissorsCase {
  const char* name;
  std::vector<int> before;  // items given to the customer before the scissors
  const char* ending;       // "" when the scissors are refused
};

class CutScissorsTest : public CutTest, public ::testing::WithParamInterface<ScissorsCase> {};

constexpr int WIG = STAGE_CUT::ITEM_WIG;
constexpr int CATALOG = STAGE_CUT::ITEM_CATALOG;
constexpr int GLUE = STAGE_CUT::ITEM_GLUE;

}  // namespace

TEST_P(CutScissorsTest, TheOrderOfTheThingsGivenPicksTheScissorsEnding) {
  playRetry();
  for (int item : GetParam().before) ASSERT_TRUE(dropOnCustomer(item)) << "item " << item;
  const std::string expected = GetParam().ending;
  frames(1);
  soundsSince();
  const bool used = dropOnCustomer(STAGE_CUT::ITEM_SCISSORS);
  EXPECT_EQ(used, !expected.empty());
  if (expected.empty()) {
    EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
    EXPECT_TRUE(soundsSince().empty());
    return;
  }
  ASSERT_TRUE(stage().ending().has_value());
  EXPECT_EQ(stage().ending()->endTag, expected);
  EXPECT_EQ(stage()._step, expected == "CLEAR1" ? STAGE_BASE::STEP_CLEAR : STAGE_BASE::STEP_BAD);
  for (auto* normal : {"pipoNor", "pipoCatalog", "pipoGlue", "ojisanNor", "ojisanWig", "ojisanWigGlue", "ojisanGlue"})
    EXPECT_FALSE(clip(normal).visible) << normal;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CutScissorsTest,
    ::testing::Values(ScissorsCase{"bareHead", {}, "BAD1"}, ScissorsCase{"catalogOnly", {CATALOG}, "BAD1"},
                      ScissorsCase{"wig", {WIG}, "BAD2"}, ScissorsCase{"glueOnTheWig", {WIG, GLUE}, "BAD2"},
                      ScissorsCase{"wigOnTheGlue", {GLUE, WIG}, "BAD2"},
                      ScissorsCase{"catalogAndWig", {CATALOG, WIG}, "BAD3"},
                      ScissorsCase{"catalogAndGlueOnTheWig", {WIG, GLUE, CATALOG}, "BAD4"},
                      ScissorsCase{"glueOnTheBareHead", {GLUE}, ""},
                      ScissorsCase{"catalogAndGlueOnTheBareHead", {CATALOG, GLUE}, ""},
                      ScissorsCase{"catalogGlueWig", {CATALOG, GLUE, WIG}, "CLEAR1"},
                      ScissorsCase{"glueWigCatalog", {GLUE, WIG, CATALOG}, "CLEAR1"}),
    [](const ::testing::TestParamInfo<ScissorsCase>& info) { return std::string(info.param.name); });

TEST_F(CutTest, ARetryStartsOnTileOneWithTheScissorsAndTheRightArrowASecondLater) {
  playRetry();
  EXPECT_EQ(stage().x, 0);
  ItemMC* first = scene().itemBox().slot(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->itemTag, "ITEM_BMP_CUT_3");
  EXPECT_FALSE(clip("barberOP").visible);
  EXPECT_FALSE(clip("chairOP").visible);
  EXPECT_TRUE(clip("chairClothCls").visible);
  EXPECT_EQ(clip("pipoNor").currentFrame(), clip("pipoNor").totalFrames());
  for (auto* live : {"wigAtari", "catalogAtari", "chairAtari"}) EXPECT_TRUE(clip(live).mouseEnabled) << live;
  for (auto* later : {"bagAtari", "penAtari", "glueAtari"}) EXPECT_FALSE(clip(later).mouseEnabled) << later;

  auto* right = dynamic_cast<platform::DisplayObject*>(scene().findByPath("rightBtn").get());
  ASSERT_NE(right, nullptr);
  frames(23);
  EXPECT_EQ(stage().once, 0);
  frames(1);  // the 24th frame of play asks for the arrow
  EXPECT_EQ(stage().once, 1);
  EXPECT_FALSE(right->visible);
  frames(1);  // and the scene shows it
  EXPECT_TRUE(right->visible);
}

TEST_F(CutTest, AnEndingInsideTheFirstSecondKeepsTheArrowHiddenAndEndsEarly) {
  playRetry();
  frames(12);  // twelve frames of play counted towards the arrow
  ASSERT_EQ(stage().dlyFrame, 12);
  ASSERT_TRUE(dropOnCustomer(STAGE_CUT::ITEM_PEN));
  EXPECT_EQ(stage()._badFlg, 5);
  int waited = 0;
  for (; waited < 200 && stage()._step == STAGE_BASE::STEP_BAD; ++waited) frames(1);
  EXPECT_EQ(waited, 4 * 24 - 12);
  auto* right = dynamic_cast<platform::DisplayObject*>(scene().findByPath("rightBtn").get());
  ASSERT_NE(right, nullptr);
  EXPECT_FALSE(right->visible);
}

TEST_F(CutTest, TheGlueCanBeTakenOnlyOnceItLiesOnTheFloor) {
  playRetry();
  stage().latch(STAGE_CUT::BTN_CHAIR);
  frames(1);
  EXPECT_TRUE(clip("bagAtari").mouseEnabled);
  stage().latch(STAGE_CUT::BTN_BAG);
  frames(1);
  EXPECT_EQ(stage().bagStat, STAGE_CUT::BAG_OPEN_PEN);
  stage().latch(STAGE_CUT::BTN_BAG);  // the pen still in it: nothing
  frames(1);
  EXPECT_EQ(stage().bagStat, STAGE_CUT::BAG_OPEN_PEN);
  EXPECT_FALSE(clip("bagGlue").visible);
  stage().latch(STAGE_CUT::BTN_PEN);
  frames(1);
  EXPECT_EQ(stage().bagStat, STAGE_CUT::BAG_OPEN_EMPTY);
  std::string out;
  ASSERT_EQ(runScript("until popup ItemGetPop 40\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\n"
                      "until not popup ItemGetPop 14\n",
                      &out),
            0)
      << out;
  stage().latch(STAGE_CUT::BTN_BAG);
  frames(1);
  EXPECT_EQ(stage().bagStat, STAGE_CUT::BAG_DROPPED);
  stage().latch(STAGE_CUT::BTN_GLUE);  // still falling
  frames(1);
  EXPECT_EQ(stage().getItemNo.next(), 0);
  EXPECT_TRUE(clip("glueAtari").mouseEnabled);
  for (int n = 0; n < 40 && clip("bagGlue").currentFrame() != STAGE_CUT::GLUE_LYING_FRAME; ++n) frames(1);
  stage().latch(STAGE_CUT::BTN_GLUE);
  frames(1);
  EXPECT_EQ(stage().getItemNo.next(), STAGE_CUT::ITEM_GLUE);
  EXPECT_EQ(clip("bagGlue").currentFrame(), STAGE_CUT::GLUE_TAKEN_FRAME);
  EXPECT_FALSE(clip("bagGlue").isPlaying());
  EXPECT_FALSE(clip("glueAtari").mouseEnabled);
}
