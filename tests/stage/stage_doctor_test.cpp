// Stage 10 in the running game: the patient and the shelf with two taps each, the
// television turning the patient (also when a pause lands on its frame 36), a second
// pickup queued while the first still waits for the item box, a cue held by a pause
// heard once, and the typing loop inside the computer ending's wait.
#include "stage/STAGE_DOCTOR.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "platform/sound.h"

namespace {

constexpr int DOCTOR = 10;

// The stage with its tap mailbox reachable: a test latches a tap for a given frame.
class DoctorWithMailbox : public STAGE_DOCTOR {
 public:
  void latch(int button) { btnFlg = button; }
};

class DoctorTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(DOCTOR);
    playAs(DOCTOR, [] { return std::make_shared<DoctorWithMailbox>(); });
    enter(DOCTOR);
    untilPlay();
    frames(2);
  }
  DoctorWithMailbox& stage() { return dynamic_cast<DoctorWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
  }
  bool dropOn(int item, const std::string& target) {
    platform::Rect r = clip(target).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_DOCTOR_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  void tapArea(const std::string& name) { tapObject(clip(name)); }
  void run(const std::string& script) {
    std::string out;
    ASSERT_EQ(runScript(script, &out), 0) << out;
  }
  void goRight() {
    run("frames 12\ntap rightBtn\nframes 16\n");
    ASSERT_EQ(stage().x, -640);
  }
  void closeItemPopup() {
    run("until popup ItemGetPop 60\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\nuntil not popup ItemGetPop 14\n");
  }
  void untilPatientTurns() {
    for (int n = 0; n < 60 && !clip("patientWatchTV").visible; ++n) frames(1);
    ASSERT_TRUE(clip("patientWatchTV").visible);
  }
  int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

}  // namespace

TEST_F(DoctorTest, ThePatientGivesTheCompressAtTheSecondTapOnceTheTelevisionRuns) {
  goRight();
  EXPECT_FALSE(clip("patientAtari").mouseEnabled) << "he has not turned yet";
  tapArea("plugAtari");
  EXPECT_FALSE(clip("plugAtari").mouseEnabled);
  untilPatientTurns();
  EXPECT_EQ(clip("tvON").currentFrame(), STAGE_DOCTOR::TV_WATCHED_FRAME);
  EXPECT_FALSE(clip("patientNor").visible);
  EXPECT_TRUE(clip("patientAtari").mouseEnabled);
  soundsSince();
  tapArea("patientAtari");
  EXPECT_EQ(stage().patientState, 1);
  EXPECT_EQ(count(soundsSince(), "SE_NUNOSURE"), 1);
  EXPECT_EQ(stage().getItemNo.next(), 0) << "only his back rubbed";
  tapArea("patientAtari");
  EXPECT_EQ(stage().patientState, STAGE_DOCTOR::STATE_DONE);
  EXPECT_EQ(clip("patientWatchTV").currentFrame(), 3);
  closeItemPopup();
  tapArea("patientAtari");
  frames(3);
  EXPECT_EQ(scene().itemBox().itemNum, 1) << "a third tap gives nothing";
  soundsSince();
  frames(100);
  EXPECT_EQ(count(soundsSince(), "SE_NUNOZURE2"), 0) << "the television's loop does not turn him again";
  EXPECT_EQ(clip("patientWatchTV").currentFrame(), 3);
}

TEST_F(DoctorTest, APauseLandingOnTheTelevisionsFrameStillTurnsThePatient) {
  goRight();
  // Paused by a popup in the very frame the programme starts, before the stage's turn.
  clip("tvON").addFrameScript(STAGE_DOCTOR::TV_WATCHED_FRAME, [this] { stage().mcAllStop(); });
  tapArea("plugAtari");
  for (int n = 0; n < 60 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(5);
  EXPECT_FALSE(clip("patientWatchTV").visible) << "nothing while paused";
  stage().mcMove();
  frames(2);
  EXPECT_TRUE(clip("patientWatchTV").visible) << "the frame was passed, not lost";
  EXPECT_TRUE(clip("patientAtari").mouseEnabled);
}

TEST_F(DoctorTest, APickupWhileAGrantStillWaitsForTheBoxIsQueuedBehindIt) {
  goRight();
  tapArea("plugAtari");
  untilPatientTurns();
  tapArea("patientAtari");  // his back rubbed once
  tapArea("shelfAtari");    // the shelf opened
  tapArea("wasabiAtari");
  closeItemPopup();
  // The box rises with the wasabi now; a grant waits until it stands still.
  auto box = std::dynamic_pointer_cast<platform::MovieClip>(scene().findByPath("itemBoxPop"));
  ASSERT_TRUE(box->isPlaying());
  stage().latch(STAGE_DOCTOR::BTN_SHELF);
  frames(1);
  ASSERT_EQ(stage().getItemNo.next(), STAGE_DOCTOR::ITEM_BANDAGE) << "the bandage waits";
  stage().latch(STAGE_DOCTOR::BTN_PATIENT);
  frames(1);
  EXPECT_EQ(stage().patientState, STAGE_DOCTOR::STATE_DONE) << "the compress is taken and waits its turn";
  EXPECT_EQ(clip("patientWatchTV").currentFrame(), 3);
  EXPECT_EQ(closeItemGetPop(), STAGE_DOCTOR::ITEM_BANDAGE);
  EXPECT_EQ(closeItemGetPop(), STAGE_DOCTOR::ITEM_COMPRESS) << "each with its popup, in the order of the taps";
  EXPECT_EQ(scene().itemBox().slot(2)->itemTag, "ITEM_BMP_DOCTOR_1");
  EXPECT_EQ(scene().itemBox().slot(3)->itemTag, "ITEM_BMP_DOCTOR_2");
  tapArea("patientAtari");
  frames(3);
  EXPECT_EQ(scene().itemBox().itemNum, 3) << "nothing more from him";
}

TEST_F(DoctorTest, ACueHeldByAPauseSoundsOnce) {
  // Paused in the very frame of a cue: its sound starts once, not on every paused frame.
  clip("pipoBad3").addFrameScript(45, [this] { stage().mcAllStop(); });
  soundsSince();
  tapArea("pcAtari");
  for (int n = 0; n < 60 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(30);
  stage().mcMove();
  frames(10);
  EXPECT_EQ(count(soundsSince(), "SE_CHARATAP"), 1);
}

TEST_F(DoctorTest, TheTypingLoopRunsInsideTheComputerEndingsWait) {
  tapArea("pcAtari");
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  EXPECT_EQ(stage().badFlg, 3);
  auto& device = dynamic_cast<platform::NullSoundDevice&>(runtime->sound().device());
  device.clearRecords();
  // The loop restarts itself pass by pass; what counts is its first start and last stop.
  int firstStart = -1, lastStart = -1, lastStop = -1;
  for (int n = 0; n < 400 && stage().endTag.empty(); ++n) {
    frames(1);
    const int at = clip("pipoBad3").currentFrame();
    for (auto& r : device.records()) {
      if (r.name != "SE_TYPING_LOOP") continue;
      if (r.kind == platform::NullSoundDevice::Record::Kind::Start) {
        if (firstStart < 0) firstStart = at;
        lastStart = at;
      }
      if (r.kind == platform::NullSoundDevice::Record::Kind::Stop) lastStop = at;
    }
    device.clearRecords();
  }
  EXPECT_EQ(firstStart, 82);
  EXPECT_EQ(lastStop, 255);
  EXPECT_LT(lastStart, 255);
  EXPECT_EQ(stage().endTag, "BAD3");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{32});
}

TEST_F(DoctorTest, TheProtagonistIsTriedBeforeTheFriendAndTheFriendStartsLater) {
  EXPECT_FALSE(dropOn(STAGE_DOCTOR::ITEM_WASABI, "curtainAtari")) << "no use there";
  ASSERT_TRUE(dropOn(STAGE_DOCTOR::ITEM_WASABI, "tomoAtari"));
  EXPECT_EQ(clip("pipoBad2").currentFrame(), 17);
  EXPECT_EQ(clip("tomoBad2").currentFrame(), 17);
  EXPECT_FALSE(clip("pipoNor").visible);
  EXPECT_FALSE(clip("tomoNor").visible);
  EXPECT_EQ(stage().badFlg, 2);
  EXPECT_FALSE(dropOn(STAGE_DOCTOR::ITEM_COMPRESS, "pipoAtari")) << "the ending runs";
}
