// The whole application started as the program starts it (a fresh storage folder,
// all the art, a headless runtime), with the test's own stages played under the
// tags of the stage table, and the game scene reached as the select scene reaches it.
#pragma once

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
#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/trace.h"
#include "pop/ItemGetPop.h"
#include "probe_stage.h"
#include "script/GameScriptHooks.h"
#include "script/script_runner.h"
#include "script/trace_recorder.h"
#include "stage/StageRegistry.h"
#include "support/whole_game_test.h"
#include "system/SceneController.h"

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

class GameSceneTest : public testsupport::WholeGameTest {
 protected:
  GameSceneTest() : WholeGameTest("game-scene") {}

  void SetUp() override {
    WholeGameTest::SetUp();
    sounds = platform::NullSoundDevice::startedOn(runtime->sound()).endIndex();
  }
  void TearDown() override {
    substitutes.clear();
    WholeGameTest::TearDown();
  }
  void loadArt() override {
    WholeGameTest::loadArt();
    loadTestArt();
  }

  virtual void loadTestArt() {}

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
  // A retry of the stage with the probe in it (onStart runs in the probe's start), then
  // `settle` frames.
  void playProbe(int stageNo, std::function<void(ProbeStage&)> onStart, int settle) {
    finishTutorial();
    openStage(stageNo);
    playAs(stageNo, [onStart] {
      auto p = std::make_shared<ProbeStage>();
      p->onStart = onStart;
      return p;
    });
    pro().setRetryFlg(1);
    enter(stageNo);
    frames(settle);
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
  // Press and release on the object, no frame after: its tap reaches the stage in the
  // frame after the next.
  void pressAndRelease(const platform::DisplayObject& object) {
    platform::Rect b = object.getBounds(nullptr);
    press(b.x + b.width / 2, b.y + b.height / 2);
    frames(1);
    release(b.x + b.width / 2, b.y + b.height / 2);
  }
  // The numbers of the items in the box, slot by slot.
  std::vector<int> boxItems() {
    std::vector<int> items;
    ItemBox& box = scene().itemBox();
    for (int n = 1; n <= ItemBox::itemMax; ++n) {
      const std::string& tag = box.slot(n)->itemTag;
      if (box.slot(n)->getStat() != 0) items.push_back(std::atoi(tag.c_str() + tag.rfind('_') + 1));
    }
    return items;
  }
  // The next item the stage grants, taken into the box as in play: the item-get popup
  // that announces it awaited, closed with its button and the stage resumed (a quiet
  // grant goes straight in). 0 when the stage grants nothing within `within` frames.
  int takeGrant(int within = 3) {
    ItemBox& box = scene().itemBox();
    STAGE_BASE& stage = *scene().stage();
    const int before = box.itemNum;
    for (int n = 0; n < within && stage.getItemNo.next() == 0 && box.itemNum == before; ++n) frames(1);
    // Handed out once the box stands still and has room.
    for (int n = 0; n < 40 && stage.getItemNo.next() != 0 && box.itemNum == before; ++n) frames(1);
    if (box.itemNum == before) return 0;
    const int item = boxItems().back();
    ItemGetPop* popup = scene().firstChildOf<ItemGetPop>();
    if (popup && popup->itemNo == item) {
      for (int n = 0; n < 20 && popup->stat == 0; ++n) frames(1);
      tapObject(*popup->findDescendant("_closeBtn"));
      for (int n = 0; n < 30 && scene().stage()->isPaused(); ++n) frames(1);
    }
    return item;
  }
  // The item-get popup that stands or opens now, closed with its button until the stage
  // plays on; the item it announced, or 0 when none came within `within` frames.
  int closeItemGetPop(int within = 40) {
    ItemGetPop* popup = scene().firstChildOf<ItemGetPop>();
    for (int n = 0; n < within && !(popup && popup->stat == 1 && !popup->isPlaying()); ++n) {
      frames(1);
      popup = scene().firstChildOf<ItemGetPop>();
    }
    if (!popup || popup->stat != 1) return 0;
    const int item = popup->itemNo;
    tapObject(*popup->findDescendant("_closeBtn"));
    for (int n = 0; n < 30 && scene().stage()->isPaused(); ++n) frames(1);
    return item;
  }
  // Sound effects and music started since the last call.
  std::vector<std::string> soundsSince() {
    std::vector<std::string> names;
    const auto& started = platform::NullSoundDevice::startedOn(runtime->sound());
    EXPECT_LE(started.firstIndex(), sounds) << "starts were dropped from the kept window";
    for (size_t i = std::max(sounds, started.firstIndex()); i < started.endIndex(); ++i) names.push_back(started.at(i).name);
    sounds = started.endIndex();
    return names;
  }
  // A script run with the game's own hooks on this runtime.
  int runScript(const std::string& text, std::string* output = nullptr) {
    std::vector<script::ScriptLine> parsed;
    std::string error;
    if (!script::ScriptRunner::parse(text, parsed, error)) {
      if (output) *output = error;
      return 2;
    }
    std::ostringstream out;
    script::ScriptRunner runner(*runtime, hooks, log, nullptr, out);
    int status = runner.run(parsed);
    if (output) *output = out.str();
    return status;
  }

  std::vector<std::unique_ptr<StageRegistry::Substitute>> substitutes;
  GameScriptHooks hooks;
  script::TraceRecorder log;
  size_t sounds = 0;
};

}  // namespace gstest
