// Stage 18 in the running game: the view change with its sounds, music and dead areas,
// the weapon swaps that keep the box up, the raid that refuses the door, the goods and
// the swaps, the ruffian live again after a walk outside, and the retry that skips the
// opening in silence.
#include "stage/STAGE_BRAVE.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "lib/SoundMaster.h"
#include "mc/ItemMC.h"
#include "pop/ItemGetPop.h"

namespace {

// Each test starts inside the shop with the opening over and step 2 running. Taps go through the
// scene, while drops call the stage's hitCheck directly, so a test can offer an item that is not
// in the box.
class BraveTest : public gstest::GameSceneTest {
 protected:
  static constexpr int BRAVE = 18;
  static constexpr int POSTER = 1, SWORD = 2, WAND = 3;

  // The tutorial has to be finished and the stage opened before it is entered. The opening gets at
  // most 200 frames to reach step 2; if it doesn't, the fatal assertion keeps the test body from
  // running.
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(BRAVE);
    enter(BRAVE);
    untilPlay();
    for (int n = 0; n < 200 && stage()._step != 2; ++n) frames(1);  // the opening
    ASSERT_EQ(stage()._step, 2);
  }
  STAGE_BRAVE& stage() { return dynamic_cast<STAGE_BRAVE&>(*scene().stage()); }
  platform::MovieClip& in(const std::string& path) { return clip("insideMC." + path); }
  platform::MovieClip& out(const std::string& path) { return clip("outsideMC." + path); }
  // A wrong path throws with the path in the message, so a renamed clip shows up by name and not
  // as a null access.
  platform::MovieClip& clip(const std::string& path) {
    auto found = std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
    if (!found) throw std::runtime_error("no clip " + path);
    return *found;
  }
  // Drops a copy of the item on the centre of the protagonist's area and returns whether the stage
  // took it. Item 2 becomes the tag ITEM_BMP_BRAVE_2. The bounds are read on each call, so the
  // drop follows the area when the raid moves it.
  bool drop(int item) {
    platform::Rect r = in("pipoAtari").getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_BRAVE_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  // Waits for a view change to end, which shows as the return to step 2. A failed assertion here
  // leaves this helper alone; the calling test carries on with the failure recorded.
  void untilGame(int limit = 120) {
    for (int n = 0; n < limit && stage()._step != 2; ++n) frames(1);
    ASSERT_EQ(stage()._step, 2);
  }
  void goOut() {
    tapObject(in("doorAtari"));
    untilGame();
    ASSERT_TRUE(clip("outsideMC").visible);
  }
  void comeIn() {
    tapObject(out("doorOutAtari"));
    untilGame();
    ASSERT_TRUE(clip("insideMC").visible);
  }
  // The item-get popup that a grant opens, closed again.
  void closeItemPopup() {
    // The popup opens some frames after the grant and pauses the stage, so the pause is the sign
    // that it is up. Play must have resumed before the next tap or drop, hence the second wait
    // below.
    for (int n = 0; n < 40 && !stage().isPaused(); ++n) frames(1);
    ASSERT_TRUE(stage().isPaused()) << "the grant is announced";
    frames(12);
    ItemGetPop* popup = scene().firstChildOf<ItemGetPop>();
    ASSERT_NE(popup, nullptr);
    tapObject(*popup->findDescendant("_closeBtn"));
    for (int n = 0; n < 30 && stage().isPaused(); ++n) frames(1);
    ASSERT_FALSE(stage().isPaused());
  }
  std::string music() { return main->soundMaster->sm->getCurrentBGM(); }
  bool heard(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // The ruffian's area stays dead from before the poster until the raid is over, so its coming
  // alive marks the end. Call this after the poster has been given, with the inside view shown.
  void untilRaidOver() {
    for (int n = 0; n < 200 && !in("robberAtari").mouseEnabled; ++n) frames(1);
    ASSERT_TRUE(in("robberAtari").mouseEnabled);
  }
};

}  // namespace

TEST_F(BraveTest, TheDoorChangesTheViewBehindTheFadeWithItsSoundAndMusic) {
  // Throws away the sounds gathered during the setup, so that the next call returns just those of
  // the tap.
  soundsSince();
  tapObject(in("doorAtari"));
  EXPECT_TRUE(heard(soundsSince(), "SE_SUZU")) << "the shop bell, going out";
  // Step 10 is the view change. It ends by itself and goes back to step 2.
  ASSERT_EQ(stage()._step, 10);
  for (const char* area : {"insideMC.doorAtari", "insideMC.shieldAtari", "insideMC.podAtari",
                           "outsideMC.doorOutAtari", "outsideMC.flyerAtari"}) {
    EXPECT_FALSE(clip(area).mouseEnabled) << area << " is dead while the view changes";
  }
  EXPECT_FALSE(drop(POSTER));
  untilGame();
  EXPECT_FALSE(clip("insideMC").visible);
  EXPECT_EQ(music(), "BGM_BRAVE_2");
  // The flag follows the view: 1 with the street's music, 0 again with the shop's.
  EXPECT_EQ(pro().getChangeBGMFlg(), 1);
  EXPECT_FALSE(clip("blackFadeMC").visible);
  EXPECT_GE(out("tomo").currentFrame(), 163) << "the friend waits by the shop at once";
  EXPECT_TRUE(out("flyerAtari").mouseEnabled);
  // The drop aims at the protagonist's area in the hidden inside view, so a hit on the right spot
  // must still be refused.
  EXPECT_FALSE(drop(SWORD)) << "nothing is given to the protagonist from the street";

  soundsSince();
  tapObject(out("doorOutAtari"));
  EXPECT_TRUE(heard(soundsSince(), "SE_DOOR_OP")) << "the door, coming in";
  untilGame();
  EXPECT_EQ(music(), "BGM_BRAVE_1");
  EXPECT_EQ(pro().getChangeBGMFlg(), 0);
  EXPECT_TRUE(in("shieldAtari").mouseEnabled);
  EXPECT_FALSE(in("robberAtari").mouseEnabled) << "no ruffian before the poster";
}

TEST_F(BraveTest, ASwapKeepsTheBoxUpAndHandsTheOtherWeaponBack) {
  goOut();
  tapObject(out("tomo.tomo_.wandAtari"));
  closeItemPopup();
  EXPECT_FALSE(out("tomo.tomo_.wand").visible);
  comeIn();
  // One item in the box proves that the wand came along through the door before it is swapped.
  ASSERT_EQ(scene().itemBox().itemNum, 1);
  ASSERT_TRUE(drop(WAND));
  EXPECT_EQ(stage().itemBoxNoDownFlg, 1);
  // Giving the wand grants the sword in return. Reading the number must leave the grant pending,
  // because the popup closed below announces that same grant.
  EXPECT_EQ(stage().getItemNo.next(), SWORD);
  EXPECT_TRUE(in("pipoWand").visible);
  EXPECT_FALSE(in("pipoSword").visible);
  closeItemPopup();
  // The same swap in reverse: the sword goes in, the wand comes back, and the two poses change
  // places.
  ASSERT_TRUE(drop(SWORD));
  EXPECT_EQ(stage().getItemNo.next(), WAND);
  EXPECT_TRUE(in("pipoSword").visible);
  EXPECT_FALSE(in("pipoWand").visible);
}

TEST_F(BraveTest, DuringTheRaidTheDoorAndTheSwapsAreRefusedAndAfterItTheGoods) {
  goOut();
  tapObject(out("flyerAtari"));
  closeItemPopup();
  comeIn();
  // No swap was made, so he still holds the sword and the poster brings up the sword version of
  // the raid pose.
  ASSERT_TRUE(drop(POSTER));
  EXPECT_TRUE(in("pipoFlyerSword").visible);
  EXPECT_TRUE(in("heroineIN").visible);
  frames(2);
  EXPECT_FALSE(drop(WAND)) << "no swap during the raid";
  tapObject(in("doorAtari"));
  EXPECT_EQ(stage()._step, 2) << "the door does nothing during the raid";
  untilRaidOver();
  EXPECT_TRUE(in("pipoFlyerSwordNor").visible);
  // The raid leaves him in another place, and his drop area has to move there with him.
  EXPECT_EQ(in("pipoAtari").x, 540);
  EXPECT_EQ(in("pipoAtari").y, 545);
  tapObject(in("shieldAtari"));
  tapObject(in("podAtari"));
  // A tap that started an ending or a view change would have left step 2.
  EXPECT_EQ(stage()._step, 2) << "the goods do nothing once the poster is given";

  // A walk outside and back: the ruffian takes taps again.
  goOut();
  comeIn();
  // The view change switches the inside areas off, so coming in has to switch the ruffian's back
  // on for the state after the raid.
  EXPECT_TRUE(in("robberAtari").mouseEnabled);
  // With the sword in hand this tap leads to BAD7; the wand test below makes the same tap and gets
  // the clear.
  tapObject(in("robberAtari"));
  EXPECT_TRUE(in("pipoBad3").visible);
  EXPECT_FALSE(in("robberIN").visible);
  for (int n = 0; n < 200 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD7");
}

// Both items are fetched in one trip, and the wand is swapped in before the poster is given, since
// the raid refuses swaps.
TEST_F(BraveTest, ThePosterWithTheWandEndsTheRaidInTheWandPose) {
  goOut();
  tapObject(out("tomo.tomo_.wandAtari"));
  closeItemPopup();
  tapObject(out("flyerAtari"));
  closeItemPopup();
  comeIn();
  ASSERT_TRUE(drop(WAND));
  closeItemPopup();
  ASSERT_TRUE(drop(POSTER));
  EXPECT_TRUE(in("pipoFlyerWand").visible);
  untilRaidOver();
  EXPECT_TRUE(in("pipoFlyerWandNor").visible);
  tapObject(in("robberAtari"));
  EXPECT_TRUE(in("pipoClear").visible);
  for (int n = 0; n < 300 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  // The whole list is compared, so a second sticker or a repeated one fails too.
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{71});
}

TEST_F(BraveTest, ARetrySkipsTheOpeningAtOnceAndInSilence) {
  // The arrow leads to an ending, which gives the retry a finished play to follow.
  tapObject(in("arrowAtari"));
  for (int n = 0; n < 300 && stage().endTag.empty(); ++n) frames(1);
  ASSERT_EQ(stage().endTag, "BAD2");
  // The flag must be set before the stage is entered, because it decides how the stage starts.
  // There is no untilPlay afterwards, as the very first frame is under test.
  pro().setRetryFlg(1);
  enter(BRAVE);
  soundsSince();
  frames(1);
  EXPECT_EQ(stage()._step, 2) << "the first frame already plays";
  EXPECT_TRUE(in("pipoSword").visible);
  EXPECT_FALSE(in("pipoOP").visible);
  EXPECT_TRUE(in("doorNor").visible);
  EXPECT_TRUE(in("money").visible);
  EXPECT_TRUE(in("doorAtari").mouseEnabled);
  // Sixty more frames catch a sound of the opening that would come late, not just one in the first
  // frame.
  frames(60);
  const auto heardNow = soundsSince();
  for (const char* name : {"SE_SUZU", "SE_DOOR_CLS_STRONG", "SE_KIDUKU"}) EXPECT_FALSE(heard(heardNow, name)) << name;
  EXPECT_EQ(scene().itemBox().itemNum, 0);
}
