// The application object started as the program starts it, with the whole art
// loaded, and a way to arrive on the stage-select screen with a chosen progress.
#pragma once

#include <memory>

#include "GameScene.h"
#include "Main.h"
#include "SelectScene.h"
#include "StickerScene.h"
#include "Tables.h"
#include "TitleScene.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "mc/FooterMC.h"
#include "mc/PageBaseMC.h"
#include "mc/SelectWakuBaseMC.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/system_services.h"
#include "support/whole_game_test.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "system/Utils/SysUtil.h"

namespace selecttest {

class SelectTest : public testsupport::WholeGameTest {
 protected:
  SelectTest() : WholeGameTest("select") {}

  void SetUp() override {
    WholeGameTest::SetUp();
    ASSERT_GT(framesUntilStarted(), 0) << "the title starts";
  }

  // Moves a stage's state forward along the allowed steps (0, 1, 3, 4, 5; 1 to 2 for "new").
  void setState(int stage, int state) {
    auto step = [&](int to) { pro().changeStageStat(stage, to); };
    if (pro().checkStageStat(stage) == Tables::STEP_MIKAIHO && state >= Tables::STEP_KAIHO_TAIKI)
      step(Tables::STEP_KAIHO_TAIKI);
    if (state == Tables::STEP_NEW) {
      step(Tables::STEP_NEW);
      return;
    }
    if (state >= Tables::STEP_TAIKI) step(Tables::STEP_TAIKI);
    if (state >= Tables::STEP_CLEAR_TAIKI) step(Tables::STEP_CLEAR_TAIKI);
    if (state >= Tables::STEP_CLEAR) step(Tables::STEP_CLEAR);
    ASSERT_EQ(pro().checkStageStat(stage), state) << "stage " << stage;
  }
  void setStates(int first, int last, int state) {
    for (int s = first; s <= last; ++s) setState(s, state);
  }
  // The last stage played decides the start page.
  void setLastStage(int stage) {
    if (pro().checkStageStat(stage) == Tables::STEP_MIKAIHO) setState(stage, Tables::STEP_TAIKI);
    pro().setStageSelectNo(stage);
  }
  // No review request and no ad notice will open (both cover the screen).
  void noPrompts() {
    pro().setReviewFlg(100);
    pro().isAdpop = 100;
  }
  void collectAllStickers() {
    for (int s = 1; s <= pro().getStickerMAX(); ++s) pro().setStickerStat(s);
  }

  // Changes to the select screen and returns it at the frame its _start ran.
  SelectScene& arrive() {
    controller().toScene(SelectScene::sceneClass());
    for (int n = 0; n < 400; ++n) {
      frames(1);
      scene = std::dynamic_pointer_cast<SelectScene>(controller().getStartScene());
      if (scene && scene->isLooping()) break;
    }
    EXPECT_TRUE(scene && scene->isBuilt()) << "the select scene was built";
    return *scene;
  }
  // Arrives and runs until the arrival checks have ended.
  SelectScene& arriveSettled() {
    SelectScene& s = arrive();
    settle();
    return s;
  }
  void settle(int limit = 400) {
    for (int n = 0; n < limit && !(scene->arrivalStep() == SelectScene::STEP_ALL_CLEAR && !scene->isPageMoving()); ++n)
      frames(1);
    ASSERT_EQ(scene->arrivalStep(), SelectScene::STEP_ALL_CLEAR);
    frames(1);  // the first frame of step 4: the selection of the start page settles
  }

  PageBaseMC& page(int n) { return *scene->page(n); }
  SelectWakuBaseMC& frame(int pageNo, int slot) { return *scene->page(pageNo)->waku(slot); }

  // A touch as a finger gives it: the press, then the release one frame later; the
  // handlers run 1 ms after each, so each reaches its own frame.
  void press(double x, double y) {
    runtime->postInput(platform::Runtime::InputKind::Press, x, y);
    frames(1);
  }
  void release(double x, double y) {
    runtime->postInput(platform::Runtime::InputKind::Release, x, y);
    frames(1);
  }
  void tap(double x, double y) {
    press(x, y);
    release(x, y);
    frames(2);
  }
  platform::Point centreOf(const platform::DisplayObject& obj) {
    platform::Rect b = obj.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tapObject(const platform::DisplayObject& obj) {
    platform::Point c = centreOf(obj);
    tap(c.x, c.y);
  }
  // A button of the button manager: pressed past its 100 ms guard.
  void tapButton(const platform::DisplayObject& button) {
    frames(4);
    tapObject(button);
  }
  // The hit area of a frame, in stage coordinates (the pages stand at the origin).
  platform::Point frameCentre(int pageNo, int slot) {
    auto* atari = scene->page(pageNo)->wakuAtari(slot);
    return {atari->x + scene->page(pageNo)->x, atari->y + scene->page(pageNo)->y};
  }
  void tapFrame(int pageNo, int slot) {
    platform::Point c = frameCentre(pageNo, slot);
    tap(c.x, c.y);
  }

  // How many times a sound has been started since the run began.
  int soundCount(const std::string& name) {
    int n = 0;
    for (auto& s : platform::NullSoundDevice::startedOn(runtime->sound())) n += s.name == name;
    return n;
  }

  bool eventSent(const std::string& name) const {
    for (auto& e : platform::headlessServices().analyticsEvents())
      if (e.name == name) return true;
    return false;
  }

  std::shared_ptr<SelectScene> scene;
};

}  // namespace selecttest
