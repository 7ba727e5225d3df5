// Stage 17 in the running game: the ladder's guard against a double tap, the door and
// the silhouette behind it, the remote before and after the repair with the music it
// changes, the hairpin refused after the channel change, the two lengths of BAD2 and
// the music of BAD3.
#include "stage/STAGE_GHOST.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "lib/SoundMaster.h"
#include "mc/ItemMC.h"
#include "menu_support.h"

namespace {

// The stage with its tap mailbox reachable: a test latches a tap for a given frame.
class GhostWithMailbox : public STAGE_GHOST {
 public:
  void latch(int button) { btnFlg = button; }
};

class GhostTest : public WithMenu<gstest::GameSceneTest> {
 protected:
  static constexpr int ROOM_Y = -1420, ROOF_Y = 0;

  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(gstest::GHOST);
    playAs(gstest::GHOST, [] { return std::make_shared<GhostWithMailbox>(); });
    enter(gstest::GHOST);
    untilPlay();
    frames(2);
  }
  GhostWithMailbox& stage() { return dynamic_cast<GhostWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
  }
  void tapArea(const std::string& name) { tapObject(clip(name)); }
  bool drop(const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_GHOST_1";
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  void untilLanded(double y) {
    for (int n = 0; n < 40 && stage().y != y; ++n) frames(1);
    ASSERT_EQ(stage().y, y);
  }
  void untilStill(const std::string& path, int limit = 200) {
    for (int n = 0; n < limit && clip(path).isPlaying(); ++n) frames(1);
  }
  void lightAndDoor() {
    tapArea("lightswitchAtari");
    tapArea("fusumaAtari2");
    untilStill("fusuma");
  }
  void repairTheAntenna() {
    lightAndDoor();
    tapArea("ladderAtari1_2");
    untilStill("fusumaON.ladderTap");
    tapArea("ladderAtari1");
    untilLanded(ROOF_Y);
    tapArea("antennaAtari");
    tapArea("ladderAtari2");
    untilLanded(ROOM_Y);
  }
  std::string music() { return main->soundMaster->sm->getCurrentBGM(); }
  int untilEnd() {
    int n = 0;
    for (; n < 800 && stage().endTag.empty(); ++n) frames(1);
    return n;
  }
};

}  // namespace

TEST_F(GhostTest, ALadderTapInTheFiveFramesAfterAMoveIsIgnored) {
  constexpr int UP = 4, DOWN = 6;
  lightAndDoor();
  EXPECT_FALSE(clip("ladderAtari1").mouseEnabled) << "the climb area is dead until the ladder is down";
  tapArea("ladderAtari1_2");
  untilStill("fusumaON.ladderTap");
  ASSERT_TRUE(clip("ladderAtari1").mouseEnabled);

  stage().latch(UP);
  frames(1);  // the up request; the scene takes it on the next frame
  for (int late = 1; late <= 5; ++late) {
    stage().latch(DOWN);
    frames(1);
    EXPECT_EQ(stage().downMoveFlg, 0) << "frame " << late << " after the up request";
  }
  stage().latch(DOWN);
  frames(1);
  EXPECT_EQ(stage().downMoveFlg, 1) << "the sixth frame is free again";
  untilLanded(ROOM_Y);
}

TEST_F(GhostTest, TheSilhouetteShowsOnTheClosedDoorWithTheLightOnly) {
  platform::MovieClip& shadow = clip("fusuma.shadow");
  tapArea("lightswitchAtari");
  EXPECT_TRUE(shadow.visible) << "the door is closed when the light goes on";
  tapArea("fusumaAtari2");
  frames(1);
  ASSERT_TRUE(clip("fusuma").isPlaying());
  tapArea("fusumaAtari1");
  untilStill("fusuma");
  EXPECT_EQ(clip("fusuma").currentFrame(), 12) << "a tap while the door moves is lost";
  EXPECT_FALSE(shadow.visible) << "hidden by the opening door";
  tapArea("lightswitchAtari");
  tapArea("lightswitchAtari");
  EXPECT_FALSE(shadow.visible) << "not on an open door";
  tapArea("fusumaAtari1");
  untilStill("fusuma");
  EXPECT_EQ(clip("fusuma").currentFrame(), 1);
  EXPECT_TRUE(shadow.visible) << "back as the door passes its frame 21";
  EXPECT_TRUE(clip("fusumaAtari2").mouseEnabled);
  tapArea("lightswitchAtari");
  EXPECT_FALSE(shadow.visible);
}

// The door plays on under a popup: a menu opened while it shuts carries it past its
// frame 21 to its rest, and her silhouette must be back on it all the same.
TEST_F(GhostTest, TheSilhouetteIsBackOnADoorThatShutUnderTheMenu) {
  lightAndDoor();
  tapArea("fusumaAtari1");
  platform::MovieClip& door = clip("fusuma");
  for (int n = 0; n < 20 && door.currentFrame() < 14; ++n) frames(1);
  ASSERT_LT(door.currentFrame(), 21) << "the door is shutting, short of its frame 21";
  openMenu();
  frames(12);
  ASSERT_EQ(door.currentFrame(), 1) << "it has shut under the menu";
  closeMenu();
  frames(1);
  EXPECT_TRUE(clip("fusuma.shadow").visible);
}

TEST_F(GhostTest, TheRemoteOnlyReplaysTheStaticUntilTheAntennaIsFixed) {
  untilStill("tvTap");
  tapArea("remoconAtari");
  frames(1);
  EXPECT_TRUE(clip("tvTap").isPlaying());
  EXPECT_EQ(music(), "BGM_GHOST_1");
  repairTheAntenna();
  EXPECT_TRUE(clip("tvRepairTap1").visible);
  EXPECT_FALSE(clip("tvTap").visible);
  tapArea("remoconAtari");
  EXPECT_EQ(music(), "BGM_GHOST_3");
  EXPECT_EQ(pro().getChangeBGMFlg(), 1);
  EXPECT_TRUE(clip("sadakoSummer").visible);
  tapArea("remoconAtari");
  EXPECT_EQ(stage()._step, 2) << "a press while the programme changes is lost";
  EXPECT_FALSE(drop("pipoAtari")) << "after the channel change the hairpin is no use";
  EXPECT_FALSE(drop("sadakoAtari"));
  untilStill("tvRepairTap1");
  tapArea("remoconAtari");
  EXPECT_EQ(music(), "BGM_GHOST_2");
  EXPECT_TRUE(clip("sadakoClear").visible);
  untilEnd();
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{66});
}

TEST_F(GhostTest, TheHairpinOnTheGhostSkipsTheStartAndEndsASecondSooner) {
  struct Case {
    const char* area;
    int firstFrame;
    int seconds;
  };
  for (const Case& k : {Case{"pipoAtari", 1, 7}, Case{"sadakoAtari", 23, 6}}) {
    SCOPED_TRACE(k.area);
    if (k.firstFrame != 1) {
      pro().setRetryFlg(1);
      enter(gstest::GHOST);
      untilPlay();
      frames(2);
    }
    ASSERT_TRUE(drop(k.area));
    EXPECT_EQ(clip("pipoBad2").currentFrame(), k.firstFrame);
    EXPECT_EQ(clip("tvBad2").currentFrame(), k.firstFrame) << "the antenna is still broken";
    EXPECT_TRUE(clip("tvBad2").visible);
    EXPECT_EQ(untilEnd(), k.seconds * 24 + 1) << "the wait, then the result step";
    EXPECT_EQ(stage().endTag, "BAD2");
  }
}

TEST_F(GhostTest, TheDollAfterTheChannelChangeGivesItsOwnTrackAndTheStageTrackBack) {
  repairTheAntenna();
  tapArea("remoconAtari");
  ASSERT_EQ(music(), "BGM_GHOST_3");
  tapArea("dollAtari");
  EXPECT_EQ(music(), "BGM_GHOST_1");
  EXPECT_EQ(pro().getChangeBGMFlg(), 0);
  platform::MovieClip& cursed = clip("pipoBad3");
  for (int n = 0; n < 200 && cursed.currentFrame() < 41; ++n) frames(1);
  EXPECT_TRUE(cursed.visible) << "after the doll has turned";
  EXPECT_EQ(music(), "BGM_GHOST_4");
  EXPECT_EQ(pro().getChangeBGMFlg(), 1);
  for (int n = 0; n < 300 && cursed.currentFrame() < 215; ++n) frames(1);
  EXPECT_EQ(music(), "BGM_GHOST_1");
  EXPECT_EQ(pro().getChangeBGMFlg(), 0) << "a retry keeps the track that plays";
  untilEnd();
  EXPECT_EQ(stage().endTag, "BAD3");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{65});
}

// The climb down asks the scene for a scroll; the menu pressed as the scene carries the
// request out does not take its place: the view still goes down to the room.
TEST_F(GhostTest, TheMenuPressedAsTheClimbDownIsCarriedOutLosesNoScroll) {
  lightAndDoor();
  tapArea("ladderAtari1_2");
  untilStill("fusumaON.ladderTap");
  tapArea("ladderAtari1");
  untilLanded(ROOF_Y);
  frames(8);
  std::string out;
  ASSERT_EQ(runScript("tap ladderAtari2\nframes 1\ntap headerPop.header._menuBtn\nuntil popup MenuPop 10\n", &out), 0)
      << out;
  ASSERT_TRUE(stage().isPaused());
  untilLanded(ROOM_Y);
}
