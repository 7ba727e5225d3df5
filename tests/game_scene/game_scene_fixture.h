// The whole application started as the program starts it (a fresh storage folder,
// all the art, a headless runtime), with the test's own stages played under the
// tags of the stage table, and the game scene reached as the select scene reaches it.
#pragma once

#include <gtest/gtest.h>
#include "asset_dir.h"
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/library.h"
#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/script/script_runner.h"
#include "platform/trace.h"
#include "pop/DataIkouPop.h"
#include "probe_stage.h"
#include "stage/StageRegistry.h"
#include "system/AppStorage.h"
#include "system/GameScriptHooks.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"
#include "system/Utils/SysUtil.h"
#include "tessel/utility/Random.h"

namespace gstest {

// Stage numbers of the stage table used by the tests.
constexpr int OUDAN = 2;    // one tile
constexpr int TRASH = 9;    // two tiles, left and right arrows, home 1
constexpr int CUT = 15;     // two tiles, home 2, retry 1
constexpr int GHOST = 17;   // two tiles, vertical
constexpr int INSECT = 19;
constexpr int ONI = 27;     // three tiles, home 2
constexpr int PIPO = 31;
constexpr int BONAS1 = 32;
constexpr int KENKA = 34;   // two tiles, home 1
constexpr int SANPAI = 43;  // three tiles, picture start button

inline std::string makeTempFolder() {
  const char* base = std::getenv("PIPO_TEST_TMP");
  std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(root);
  std::string pattern = root + "/game-scene-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  return made ? made : root;
}

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    root = makeTempFolder();
    AppStorage::setFolder(root + "/data");
    AppStorage::setInstallFolder(root + "/install");
    AppStorage::setMasterCreatedWhenMissing(true);
    platform::Library::global().clearSymbols();
    platform::Library::global().loadFolder(std::string(PIPO_ASSET_DIR) + "/art");
    loadTestArt();
    tessel::Random::seed(1);
    DataIkouPop::close();
    SysUtil::clearRecords();
    GameScene::tutorialObiDisplayFlg = 0;
    GameScene::tutorialObiUpFlg = 0;
    runtime = std::make_unique<platform::Runtime>();
    main = std::make_shared<Main>();
    runtime->stage().addChild(main);
    sounds = runtime->sound().started().size();
  }

  void TearDown() override {
    substitutes.clear();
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

  virtual void loadTestArt() {}

  SceneController& controller() { return *main->sceneController; }
  Pro& pro() { return *main->pro; }
  void frames(int n) { runtime->runFrames(n); }

  // The tutorial done, as after the first run.
  void finishTutorial() {
    pro().setStageSelectNo(1);
    pro().tutorialEnd();
  }
  // A stage that the test may play: open and playable.
  void openStage(int stageNo) {
    pro().changeStageStat(stageNo, Tables::STEP_KAIHO_TAIKI);
    pro().changeStageStat(stageNo, Tables::STEP_TAIKI);
  }
  // Plays the probe (or another class) under the stage's tag.
  void playAs(int stageNo, StageRegistry::Factory factory = nullptr) {
    if (!factory) factory = [] { return std::make_shared<ProbeStage>(); };
    substitutes.push_back(
        std::make_unique<StageRegistry::Substitute>("STAGE_" + main->tables->getStageTag(stageNo), std::move(factory)));
  }
  // Changes to the game scene for the stage; returns once the scene has started.
  void enter(int stageNo) {
    for (int n = 0; n < 400 && !controller().getStartClass(); ++n) frames(1);
    pro().setStageSelectNo(stageNo);
    controller().toScene(GameScene::sceneClass());
    for (int n = 0; n < 400; ++n) {
      frames(1);
      if (controller().getStartClass() == &GameScene::sceneClass()) return;
    }
    FAIL() << "the game scene did not start";
  }
  GameScene& scene() {
    auto s = std::dynamic_pointer_cast<GameScene>(controller().getStartScene());
    if (!s) throw std::runtime_error("not in the game scene");
    return *s;
  }
  ProbeStage& probe() {
    auto* p = dynamic_cast<ProbeStage*>(scene().stage());
    if (!p) throw std::runtime_error("the stage is not the probe");
    return *p;
  }
  // Runs frames until the cut-in has ended and the stage's frame logic runs.
  void untilPlay(int limit = 200) {
    for (int n = 0; n < limit; ++n) {
      if (!scene().cutIn().running() && scene()._step == GameScene::STEP_GAME) return;
      frames(1);
    }
    FAIL() << "the cut-in did not end";
  }
  // A touch at a screen point, its release a frame later.
  void press(double x, double y) { runtime->postInput(platform::Runtime::InputKind::Press, x, y); }
  void move(double x, double y) { runtime->postInput(platform::Runtime::InputKind::Move, x, y); }
  void release(double x, double y) { runtime->postInput(platform::Runtime::InputKind::Release, x, y); }
  void tap(double x, double y) {
    press(x, y);
    frames(1);
    release(x, y);
    frames(2);
  }
  void tapObject(const platform::DisplayObject& object) {
    platform::Rect b = object.getBounds(nullptr);
    tap(b.x + b.width / 2, b.y + b.height / 2);
  }
  // Sound effects and music started since the last call.
  std::vector<std::string> soundsSince() {
    std::vector<std::string> names;
    const auto& started = runtime->sound().started();
    for (size_t i = sounds; i < started.size(); ++i) names.push_back(started[i].name);
    sounds = started.size();
    return names;
  }
  int linesWith(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  // A script run with the game's own hooks on this runtime.
  int runScript(const std::string& text, std::string* output = nullptr) {
    std::vector<platform::ScriptLine> parsed;
    std::string error;
    if (!platform::ScriptRunner::parse(text, parsed, error)) {
      if (output) *output = error;
      return 2;
    }
    std::ostringstream out;
    platform::ScriptRunner runner(*runtime, hooks, log, nullptr, out);
    int status = runner.run(parsed);
    if (output) *output = out.str();
    return status;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<Main> main;
  std::vector<std::string> lines;
  std::vector<std::unique_ptr<StageRegistry::Substitute>> substitutes;
  GameScriptHooks hooks;
  platform::TraceRecorder log;
  std::string root;
  int sink = 0;
  size_t sounds = 0;
};

}  // namespace gstest
