// The volumes on the real save store: what one run sets, the next run plays with.
#include <memory>

#include "save_test_support.h"
#include "sound_test_support.h"
#include "system/MySoundManager.h"

namespace {

// Plays two runs of the game against one save folder. startRun builds a mixer on a freshly opened
// store, the tests read the database rows behind it, and a second startRun shows what was kept.
// The mixer must go before the runtime, and the runtime before the folder, so TearDown undoes
// SetUp in reverse.
class SavedVolumesAcrossARestart : public savetest::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    runtime = std::make_unique<platform::Runtime>();
  }
  void TearDown() override {
    sm.reset();
    runtime.reset();
    SaveFolderTest::TearDown();
  }

  // One start of the program: the store is opened, then the mixer reads it.
  MySoundManager& startRun(bool first = false) {
    // The old mixer goes before host.so changes under it, so a reference returned by an earlier
    // startRun is dead from here on.
    sm.reset();
    host.so = first ? open() : restart();
    sm = std::make_unique<MySoundManager>(host);
    sm->addSE("SE_A", "SE_A", 0, 1, 1.5);
    sm->changeMasterVol();
    return *sm;
  }

  std::unique_ptr<platform::Runtime> runtime;
  soundtest::FakeHost host;
  std::unique_ptr<MySoundManager> sm;
};

TEST_F(SavedVolumesAcrossARestart, AFirstRunStoresFullVolumes) {
  startRun(true);
  auto rows = savetest::rowsOf(userDb());
  EXPECT_EQ(rows["masterVolIni"].first, "1");
  EXPECT_EQ(rows["bgmVol"].first, "1");
  EXPECT_EQ(rows["seVol"].first, "1");
  MySoundManager& next = startRun();
  EXPECT_EQ(next.bgmVol(), 1);
  EXPECT_EQ(next.seVol(), 1);
}

TEST_F(SavedVolumesAcrossARestart, ChangedVolumesComeBackAsSetOnceTheDelayedSaveHasRun) {
  MySoundManager& first = startRun(true);
  first.setBgmVol(0.29);
  first.setSeVol(0.57);
  // The save is delayed, so the rows are read only after 24 frames, one second at this frame rate.
  runtime->runFrames(24);
  auto rows = savetest::rowsOf(userDb());
  EXPECT_EQ(rows["bgmVol"].first, "0.29");
  EXPECT_EQ(rows["seVol"].first, "0.57");

  MySoundManager& next = startRun();
  EXPECT_EQ(next.bgmVol(), 0.29);
  EXPECT_EQ(next.seVol(), 0.57);
  // SE_A was registered at 1.5, and 1.5 times 0.57 is 0.855.
  EXPECT_DOUBLE_EQ(next.getSeCurrentVolPer("SE_A"), 0.855);
}

}  // namespace
