// Stage 22 in the running game: the shelf behind the door in either order of taking,
// and the diners who wait for the dog until its clip's last frame but one.
#include "stage/STAGE_WANKO.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

constexpr int kWanko = 22;

class WankoTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kWanko);
    enter(kWanko);
    untilPlay();
    frames(2);
  }
  // The cast to a reference throws std::bad_cast if another stage is running, so a wrong stage
  // ends the test at once instead of misreading its fields.
  STAGE_WANKO& stage() { return dynamic_cast<STAGE_WANKO&>(*scene().stage()); }
  // Names are relative to mainMC, and dots reach deeper. The result is dereferenced unchecked, so
  // the name must exist in the stage and be a movie clip.
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("mainMC." + name));
  }
  // Skips the drag: a copy tagged with the item number is centred on the area and handed straight
  // to hitCheck, whose answer says whether the stage took it.
  bool dropOn(int item, const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_WANKO_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  // A tap and the item it grants, taken into the box.
  void take(const std::string& area) {
    tapObject(clip(area));
    takeGrant();
  }
};

}  // namespace

TEST_F(WankoTest, EitherOrderOfTakingEmptiesTheShelf) {
  tapObject(clip("doorAtari"));
  ASSERT_TRUE(clip("restaurant_op").visible);
  take("tabascoAtari");
  EXPECT_EQ(stage().restaurantState, STAGE_WANKO::TAKEN_TABASCO);
  EXPECT_EQ(clip("restaurant_op").currentFrame(), STAGE_WANKO::SHELF_DISH_ONLY);
  take("dishAtari");
  EXPECT_EQ(stage().restaurantState, STAGE_WANKO::TAKEN_BOTH);
  EXPECT_EQ(clip("restaurant_op").currentFrame(), STAGE_WANKO::SHELF_EMPTY);
  EXPECT_FALSE(clip("dishAtari").mouseEnabled);
  EXPECT_FALSE(clip("tabascoAtari").mouseEnabled);
}

TEST_F(WankoTest, TheDinersWaitUntilTheDogsClipStandsOnItsLastFrameButOne) {
  EXPECT_FALSE(dropOn(STAGE_WANKO::ITEM_DISH, "dishPutAtari")) << "the cloth is still on";
  tapObject(clip("tableAtari"));
  ASSERT_EQ(stage().clsOPFlg, 1);
  ASSERT_TRUE(dropOn(STAGE_WANKO::ITEM_DISH, "dishPutAtari"));
  platform::MovieClip& dog = clip("dog_dishPut");
  // Stops six frames short of the end, which leaves a margin of five before the release for the
  // tap below to be acted on during the sniffing. The limit of 200 keeps a stuck clip from hanging
  // the test.
  for (int n = 0; n < 200 && dog.currentFrame() < dog.totalFrames() - 6; ++n) frames(1);
  EXPECT_EQ(stage().kunkuning, 1);
  tapObject(clip("piptomoAtari"));  // acted on while it still sniffs
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_FALSE(clip("pipoClear").visible);
  EXPECT_FALSE(clip("pipoBad1").visible);
  int n = 0;
  // The loop ends in the very frame kunkuning drops to 0, so the clip's frame read next is the
  // frame of the release itself.
  for (; n < 10 && stage().kunkuning == 1; ++n) frames(1);
  EXPECT_EQ(stage().kunkuning, 0);
  EXPECT_EQ(dog.currentFrame(), dog.totalFrames() - 1) << "released on its last frame but one";
  tapObject(clip("piptomoAtari"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_TRUE(clip("pipoClear").visible);
  EXPECT_FALSE(clip("dog_dishPut").visible);
  EXPECT_TRUE(clip("dish").visible) << "the dish stays down";
}
