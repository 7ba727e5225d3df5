// The whole application started as the program starts it: a fresh storage folder, the
// art, a headless runtime and Main on its stage, with the log lines kept for the test.
// The fixtures of the scene tests stand on it and add their own ways of touching and
// arriving.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameScene.h"
#include "Main.h"
#include "art_pack_path.h"
#include "asset_dir.h"
#include "lib/Pro.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/trace.h"
#include "pop/DataIkouPop.h"
#include "system/AppStorage.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"
#include "system/Utils/SysUtil.h"
#include "tessel/utility/Random.h"

namespace testsupport {

// A new folder under the tests' temporary root (PIPO_TEST_TMP, else the system's).
inline std::string makeTempFolder(const std::string& prefix) {
  const char* base = std::getenv("PIPO_TEST_TMP");
  std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(root);
  std::string pattern = root + "/" + prefix + "-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  return made ? made : root;
}

class WholeGameTest : public ::testing::Test {
 protected:
  explicit WholeGameTest(std::string folderPrefix) : prefix_(std::move(folderPrefix)) {}

  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    root = makeTempFolder(prefix_);
    AppStorage::setFolder(root + "/data");
    AppStorage::setInstallFolder(root + "/install");
    AppStorage::setMasterCreatedWhenMissing(true);
    platform::Library::global().clearSymbols();
    loadArt();
    // What an earlier test may have left in the game's static state.
    tessel::Random::seed(1);
    DataIkouPop::close();
    platform::headlessServices().clearAnalyticsEvents();
    platform::headlessServices().clearOpenedUrls();
    GameScene::tutorialObiDisplayFlg = 0;
    GameScene::tutorialObiUpFlg = 0;
    startGame();
  }

  void TearDown() override {
    stopGame();
    platform::Library::global().clearSymbols();
    AppStorage::setFolder("");
    AppStorage::setInstallFolder("");
    platform::removeTraceSink(sink);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Every art file, unless the fixture needs less.
  virtual void loadArt() { platform::Library::global().loadPack(PIPO_ART_PACK, std::string(PIPO_ASSET_DIR "/art")); }

  void startGame() {
    runtime = std::make_unique<platform::Runtime>();
    main = std::make_shared<Main>();
    runtime->stage().addChild(main);
  }
  void stopGame() {
    if (!runtime) return;  // a test that ends between runs
    // The popup is one for the run, made from this run's art.
    if (auto* pop = DataIkouPop::getInstance()) pop->dispose();
    runtime->stage().removeChildren();
    main.reset();
    MySqlLite::shutdown();
    runtime.reset();
  }
  // Writes the save, ends the run and starts the game again on the same storage folder.
  void restartGame() {
    main->so->flush();
    stopGame();
    startGame();
  }

  SceneController& controller() { return *main->sceneController; }
  Pro& pro() { return *main->pro; }
  void frames(int n) { runtime->runFrames(n); }

  // Runs frames until a scene has started; the number of frames, or -1.
  int framesUntilStarted(int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (controller().getStartClass()) return n;
    }
    return -1;
  }
  int linesWith(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<Main> main;
  std::vector<std::string> lines;
  std::string root;
  int sink = 0;

 private:
  std::string prefix_;
};

}  // namespace testsupport
