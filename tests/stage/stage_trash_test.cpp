// Stage 9 in the running game: the protagonist walking after the view, the handover on
// tile 2 with its 25 frames, the scroll back and the ending's wait that starts only
// after the walk back (and stands still while paused), the vending machine closed for
// good once the bad boy had the tongs, the tongs taken back also after a pause on his
// last frame but one, and the truck door stopped at the result.
#include "stage/STAGE_TRASH.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "platform/sound.h"

namespace {

// The stage with its tap mailbox reachable: a test latches a tap for a given frame.
class TrashWithMailbox : public STAGE_TRASH {
 public:
  void latch(int button) { btnFlg = button; }
};

class TrashTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(gstest::TRASH);
    playAs(gstest::TRASH, [] { return std::make_shared<TrashWithMailbox>(); });
    enter(gstest::TRASH);
    untilPlay();
    frames(2);
  }
  TrashWithMailbox& stage() { return dynamic_cast<TrashWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
  }
  bool dropOn(const std::string& target) {
    platform::Rect r = clip(target).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_TRASH_1";
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  void tapArea(const std::string& name) { tapObject(clip(name)); }
  void run(const std::string& script) {
    std::string out;
    ASSERT_EQ(runScript(script, &out), 0) << out;
  }
  // The view on tile 2 and the protagonist walked over.
  void goRight() {
    run("until frame itemBoxPop 18 60\nframes 12\ntap rightBtn\nframes 16\n");
    ASSERT_EQ(stage().x, -640);
    ASSERT_EQ(stage().posState, 1);
    for (int n = 0; n < 30 && clip("pipoGoRight").isPlaying(); ++n) frames(1);
  }
  // The bad boy given the tongs and relieved of them again, the tongs back in the box.
  void badBoyJoinsIn() {
    ASSERT_TRUE(dropOn("badboyAtari"));
    for (int n = 0; n < 90 && !clip("hasamiAtari2").mouseEnabled; ++n) frames(1);
    ASSERT_TRUE(clip("hasamiAtari2").mouseEnabled);
    tapArea("hasamiAtari2");
    run("until popup ItemGetPop 60\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\nuntil not popup ItemGetPop 14\n"
        "until frame itemBoxPop 18 40\n");
  }
  int untilEnd(int limit = 800) {
    int n = 0;
    for (; n < limit && stage().endTag.empty(); ++n) frames(1);
    return n;
  }
};

}  // namespace

TEST_F(TrashTest, HeWalksOverOnEachArrivalOnTileTwoAndBackOnTileOne) {
  EXPECT_TRUE(clip("pipoHasamiNasi").visible);
  goRight();
  EXPECT_FALSE(clip("pipoHasamiNasi").visible);
  EXPECT_TRUE(clip("pipoGoRight").visible);
  EXPECT_TRUE(clip("pipoGoRight.pipoGoRight_").visible);
  EXPECT_EQ(clip("pipoGoRight.pipoGoRight_").currentFrame(), 1) << "without the tongs";
  run("frames 12\ntap leftBtn\nframes 16\n");
  EXPECT_EQ(stage().posState, 0);
  EXPECT_FALSE(clip("pipoGoRight").visible);
  EXPECT_TRUE(clip("pipoHasamiNasi_back").visible);
  run("frames 12\ntap rightBtn\nframes 16\n");
  EXPECT_EQ(stage().posState, 1);
  EXPECT_FALSE(clip("pipoHasamiNasi_back").visible);
  EXPECT_TRUE(clip("pipoGoRight").visible);
}

TEST_F(TrashTest, AHandoverOnTileTwoSendsTheViewBackAndTheClearWaitsForTheWalk) {
  goRight();
  badBoyJoinsIn();
  ASSERT_TRUE(dropOn("pipoAtari_R"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_EQ(clip("pipoGoRight.pipoGoRight_").currentFrame(), 2) << "he holds the tongs";
  frames(24);
  EXPECT_EQ(stage().dly, 25);
  EXPECT_EQ(stage().leftMoveFlg, 0);
  frames(1);  // the 25th frame of the ending
  EXPECT_EQ(stage().dly, STAGE_TRASH::DLY_WALKING_BACK);
  EXPECT_EQ(stage().leftMoveFlg, 1);
  for (int n = 0; n < 40 && stage().x != 0; ++n) frames(1);
  ASSERT_EQ(stage().x, 0);
  EXPECT_TRUE(clip("pipoHasamiAri_back").isPlaying()) << "he walks back with them";
  EXPECT_FALSE(clip("pipoClear1").visible);
  int walk = 0;
  for (; walk < 40 && !clip("pipoClear1").visible; ++walk) frames(1);
  ASSERT_TRUE(clip("pipoClear1").visible);
  EXPECT_FALSE(clip("pipoHasamiAri_back").visible);
  EXPECT_EQ(stage().dly, STAGE_TRASH::DLY_ENDING_RUNS);
  EXPECT_EQ(stage().dlyTime, 0);
  EXPECT_EQ(stage().dlyFrame, 1) << "the wait counts from the frame the picking starts";
  // That frame was the first of the 8 x 24; the result step comes the frame after.
  EXPECT_EQ(untilEnd(), 8 * 24);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{29});
}

TEST_F(TrashTest, APauseHoldsTheHandoverCount) {
  goRight();
  ASSERT_TRUE(dropOn("pipoAtari_R"));
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD) << "the bad boy never had the tongs";
  EXPECT_EQ(stage().badFlg, 1);
  frames(10);
  const int counted = stage().dly;
  stage().mcAllStop();
  frames(30);
  EXPECT_EQ(stage().dly, counted);
  stage().mcMove();
  frames(1);
  EXPECT_EQ(stage().dly, counted + 1);
}

TEST_F(TrashTest, TheVendingMachineIsClosedForGoodOnceTheBadBoyHadTheTongs) {
  goRight();
  badBoyJoinsIn();
  EXPECT_EQ(stage().badboyHasamiFlg, 1);
  EXPECT_TRUE(clip("badboyHasami2").visible);
  EXPECT_FALSE(dropOn("badboyAtari")) << "he has had them once";
  tapArea("jihankiAtari");
  frames(2);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_TRUE(clip("jihanki").visible);
  tapArea("truckAtari");
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD) << "the truck is still there";
  EXPECT_EQ(stage().badFlg, 2);
}

TEST_F(TrashTest, APauseOnHisLastFrameButOneStillLetsTheTongsBeTakenBack) {
  goRight();
  platform::MovieClip& joins = clip("badboyHasami1");
  // Paused by a popup in the very frame he holds them out, before the stage's turn.
  joins.addFrameScript(joins.totalFrames() - 1, [this] { stage().mcAllStop(); });
  ASSERT_TRUE(dropOn("badboyAtari"));
  for (int n = 0; n < 90 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  EXPECT_FALSE(clip("hasamiAtari2").mouseEnabled);
  stage().mcMove();
  frames(2);
  EXPECT_EQ(joins.currentFrame(), joins.totalFrames());
  EXPECT_TRUE(clip("hasamiAtari2").mouseEnabled) << "his frame was passed, not lost";
}

TEST_F(TrashTest, ATruckTapInTheFrameTheViewArrivesDoesNothing) {
  run("until frame itemBoxPop 18 60\nframes 12\ntap rightBtn\nframes 2\n");
  ASSERT_EQ(stage().posState, 0);
  // A truck tap latched for every frame of the scroll, the arrival's frame included.
  for (int n = 0; n < 30 && stage().x != -640; ++n) {
    stage().latch(STAGE_TRASH::BTN_TRUCK);
    frames(1);
  }
  ASSERT_EQ(stage().x, -640);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "he was not there yet";
  EXPECT_EQ(stage().posState, 1) << "he starts walking in that frame";
  stage().latch(STAGE_TRASH::BTN_TRUCK);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
}

TEST_F(TrashTest, TheTruckDoorIsStoppedAtTheResult) {
  goRight();
  tapArea("truckAtari");
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  auto& device = dynamic_cast<platform::NullSoundDevice&>(runtime->sound().device());
  device.clearRecords();
  // The tap's own frame was the first of the 4 x 24; the result step comes the frame after.
  EXPECT_EQ(untilEnd(), 4 * 24);
  EXPECT_EQ(stage().endTag, "BAD2");
  bool started = false, stoppedAfter = false;
  for (auto& r : device.records()) {
    if (r.name != "SE_TRUCKDOOR") continue;
    if (r.kind == platform::NullSoundDevice::Record::Kind::Start) started = true;
    if (started && r.kind == platform::NullSoundDevice::Record::Kind::Stop) stoppedAfter = true;
  }
  EXPECT_TRUE(started);
  EXPECT_TRUE(stoppedAfter);
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{27});
}
