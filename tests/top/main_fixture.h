// The whole application object started as the program starts it: a fresh storage
// folder, the curtain's art, a headless runtime, Main on the stage.
#pragma once

#include <gtest/gtest.h>
#include "asset_dir.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/library.h"
#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "pop/DataIkouPop.h"
#include "system/AppStorage.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"
#include "tessel/utility/Random.h"

namespace maintest {

inline std::string makeTempFolder() {
  const char* base = std::getenv("PIPO_TEST_TMP");
  std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(root);
  std::string pattern = root + "/main-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  return made ? made : root;
}

inline std::string readArt(const std::string& file) {
  std::ifstream in(std::string(PIPO_ASSET_DIR) + "/art/" + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    root = makeTempFolder();
    AppStorage::setFolder(root + "/data");
    AppStorage::setInstallFolder(root + "/install");
    AppStorage::setMasterCreatedWhenMissing(true);
    platform::Library::global().clearSymbols();
    platform::Library::global().loadText(readArt("loading.json"), "loading.json");
    tessel::Random::seed(1);
    DataIkouPop::close();
    runtime = std::make_unique<platform::Runtime>();
    main = std::make_shared<Main>();
    runtime->stage().addChild(main);
  }

  void TearDown() override {
    runtime->stage().removeChildren();
    main.reset();
    MySqlLite::shutdown();
    runtime.reset();
    platform::Library::global().clearSymbols();
    AppStorage::setFolder("");
    AppStorage::setInstallFolder("");
    platform::removeTraceSink(sink);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  SceneController& controller() { return *main->sceneController; }
  void frames(int n) { runtime->runFrames(n); }
  int framesUntilStarted(int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (controller().getStartClass()) return n;
    }
    return -1;
  }
  // Changes to a scene and lets the curtain open fully.
  void goTo(const SceneClass& cls) {
    controller().toScene(cls);
    ASSERT_GT(framesUntilStarted(), 0);
    frames(8);
  }
  void backKey() {
    runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
    frames(1);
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
};

}  // namespace maintest
