// A scripted play-through of the sample stage, played under stage 9's tag with the
// same script runner and hooks as `pipo --script`: the start item, a tap that gives an
// item, the combination when its popup closes, a scroll, the key dragged onto the door,
// the end tag, the progress and the result popup 24 frames later.
#include "game_scene_fixture.h"
#include "sample_stage.h"

using namespace gstest;

namespace {

class SamplePlayTest : public GameSceneTest {
 protected:
  void loadTestArt() override { platform::Library::global().loadText(kSampleStageArt, "sample_stage.json"); }
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(TRASH);
    playAs(TRASH, [] { return std::make_shared<STAGE_SAMPLE>(); });
  }
};

const char* const kPlayThrough = R"(
stage TRASH
until scene GameScene 400
until frame itemBoxPop 18 300       # after the cut-in the stick goes in silently and the box is up
expect not popup ItemGetPop
frames 12                           # past the buttons' 100 ms guard
tap boxAtari
until popup ItemGetPop 4
expect sound SE_ITEM_GET
frames 12                           # the opening ends at frame 10
tap ItemGetPop._dialogMC._closeBtn
until not popup ItemGetPop 14       # the closing resumes the stage, which asks for the key
until popup ItemGetPop 4            # the key, announced in turn
frames 12
tap ItemGetPop._dialogMC._closeBtn
until not popup ItemGetPop 14
frames 2
tap rightBtn
frames 16
expect hidden rightBtn
expect visible leftBtn
drag-item 1 doorAtari
until end CLEAR1 80                 # written in the stage's frame logic
expect stage-state 9 3
frames 1                            # the scene finds it: the progress records the clear
expect stage-state 9 4
expect sticker 26
frames 23
expect not popup ResultPop
frames 1
expect popup ResultPop
)";

}  // namespace

TEST_F(SamplePlayTest, ThePlayThroughReachesTheResult) {
  std::string output;
  int status = runScript(kPlayThrough, &output);
  EXPECT_EQ(status, 0) << output;
  GameScene& s = scene();
  EXPECT_EQ(s.itemBox().itemNum, 0);
  EXPECT_EQ(s.itemBox().isItemBoxUp, 0) << "the ending lowered the box";
  for (int item = 1; item <= 3; ++item)
    EXPECT_LE(linesWith("<ERROR> the art has no item picture ITEM_BMP_TRASH_" + std::to_string(item)), 1)
        << "one error line for a picture the art lacks, however often it is shown";
}

TEST_F(SamplePlayTest, TheStickAloneDoesNotOpenTheDoor) {
  std::string output;
  int status = runScript(R"(
stage TRASH
until scene GameScene 400
until frame itemBoxPop 18 300
tap rightBtn
frames 16
drag-item 1 doorAtari
frames 3
expect not end CLEAR1
)", &output);
  EXPECT_EQ(status, 0) << output;
  ItemMC* first = scene().itemBox().slot(1);
  EXPECT_EQ(first->itemTag, "ITEM_BMP_TRASH_1") << "back in its slot";
  ASSERT_TRUE(first->itemBmp->bitmapData) << "an item without a picture shows the sample";
  EXPECT_EQ(first->itemBmp->bitmapData->width(), 200);
}
