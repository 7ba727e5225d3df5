// The application over several runs on one folder: a save found gone or empty at a
// start comes back from the backup, and the scene changes that follow never put a
// new game's save over the backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SelectScene.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "main_fixture.h"

using namespace maintest;

namespace {

class MainSaveTest : public MainTest {
 protected:
  void expectEarned(const std::string& run) {
    EXPECT_TRUE(pro().isCleared(3)) << run;
    EXPECT_EQ(pro().checkStageStat(6), Tables::STEP_KAIHO_TAIKI) << run << ": the stage the clear opened";
    EXPECT_EQ(pro().getStickerStatLocal(3, 3), Tables::STICKER_STEP_KAIHO) << run;
    EXPECT_EQ(main->soundNg(), 1) << run;
  }
  // The program ends without a last flush, its save is damaged, and it starts again.
  void nextRun(const std::function<void()>& damage) {
    stopGame();
    damage();
    startGame();
    ASSERT_GT(framesUntilStarted(), 0);
  }
};

TEST_F(MainSaveTest, ASaveGoneOrEmptyAtAStartComesBackFromTheBackup) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> damages = {
      {"empty", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }},
      {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
  };
  ASSERT_NO_FATAL_FAILURE(earnAClear());
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(nextRun([&] { damage(userDb()); }));
    expectEarned("after the start");
    // A run's scene changes back the save up; the next start that finds it damaged
    // again still finds the progress in the backup.
    goTo(SelectScene::sceneClass());
    goTo(SelectScene::sceneClass());
  }
  ASSERT_NO_FATAL_FAILURE(nextRun([] {}));
  expectEarned("a start on the recovered save");
}

}  // namespace
