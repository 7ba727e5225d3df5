// The whole application object started as the program starts it: a fresh storage
// folder, the curtain's art, a headless runtime, Main on the stage.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "asset_dir.h"
#include "platform/library.h"
#include "platform/mouse_event.h"
#include "SelectScene.h"
#include "support/whole_game_test.h"

namespace maintest {

inline std::string readArt(const std::string& file) {
  std::ifstream in(std::string(PIPO_ASSET_DIR "/art/") + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MainTest : public testsupport::WholeGameTest {
 protected:
  MainTest() : WholeGameTest("main") {}
  // Only the curtain: the application object on its own.
  void loadArt() override { platform::Library::global().loadText(readArt("loading.json"), "loading.json"); }

  // Changes to a scene and lets the curtain open fully.
  void goTo(const SceneClass& cls) {
    controller().toScene(cls);
    ASSERT_GT(framesUntilStarted(), 0);
    frames(8);
  }
  std::string userDb() const { return root + "/data/pipoDB.db"; }
  std::string backupDb() const { return root + "/data/pipoDB_BACKUP.db"; }
  // A run that clears stage 3 with one of its stickers, switches the sound off and goes
  // to the stage select, whose scene change backs the save up.
  void earnAClear() {
    ASSERT_GT(framesUntilStarted(), 0);
    pro().setStageSelectNo(3);
    pro().setStickerStatGameScene(3);
    pro().setEndFlg("CLEAR1");
    pro()._loop();
    main->setSoundNg(1);
    goTo(SelectScene::sceneClass());
  }
  void backKey() {
    runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
    frames(1);
  }
};

}  // namespace maintest
