// The whole game as the program starts it, with all of its art: a fresh storage
// folder, a headless runtime, the application object on the stage. Touches go in as
// a player's would (press, a frame, release at the centre of an object), sounds are
// read back from the runtime's record of started sounds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/sound.h"
#include "support/whole_game_test.h"
#include "system/BaseSharedObject.h"

namespace gametest {

class GameTest : public testsupport::WholeGameTest {
 protected:
  GameTest() : WholeGameTest("game") {}

  // A save in which the sticker's hint is still hidden (a new save shows every hint):
  // written into the save map and read back by a new run.
  void hideStickerHints(const std::vector<int>& serials) {
    for (int serial : serials) {
      int stage = main->tables->getStickerStageNo(serial);
      int local = pro().getStickerLocalNo(serial);
      main->so->data["stickerKaihoArr"][static_cast<size_t>(stage)][static_cast<size_t>(local)] =
          platform::Value(Tables::STICKER_STEP_MIKAIHO);
    }
    restartGame();
  }

  // Changes to a scene, lets the curtain open and the buttons' first-press guard pass.
  void goTo(const SceneClass& cls) {
    controller().toScene(cls);
    ASSERT_GT(framesUntilStarted(), 0);
    frames(8);
  }
  // The first title of the run, started and settled.
  void startTitle() {
    ASSERT_GT(framesUntilStarted(), 0);
    frames(8);
  }
  template <class T>
  std::shared_ptr<T> scene() {
    return std::dynamic_pointer_cast<T>(controller().getStartScene());
  }

  // The progress of a player who has finished the first-run tutorial.
  void finishTutorial() {
    pro().setStageSelectNo(1);
    pro().tutorialEnd();
  }
  // Moves a stage along its states up to `state`.
  void raiseStage(int stage, int state) {
    static const int path[] = {0, 1, 3, 4, 5};
    for (int s : path)
      if (s > pro().getStageState(stage) && s <= state) pro().changeStageStat(stage, s);
  }

  platform::Point centreOf(const platform::DisplayObject& obj) const {
    platform::Rect r = obj.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Press, a frame, release: the tap of a script. The handler runs 1 ms after the
  // release, in the frame after it; settle runs that frame and the one that acts.
  void tap(const platform::DisplayObject& obj, int settle = 2) {
    platform::Point p = centreOf(obj);
    tapAt(p.x, p.y, settle);
  }
  void tapAt(double x, double y, int settle = 2) {
    runtime->postInput(platform::Runtime::InputKind::Press, x, y);
    frames(1);
    runtime->postInput(platform::Runtime::InputKind::Release, x, y);
    frames(settle);
  }

  // Sounds started since the start of the test, by name.
  std::vector<std::string> soundsStarted() const {
    const auto& started = platform::NullSoundDevice::startedOn(runtime->sound());
    EXPECT_EQ(started.firstIndex(), 0u) << "starts were dropped from the kept window";
    std::vector<std::string> names;
    for (auto& s : started) names.push_back(s.name);
    return names;
  }
  size_t soundMark() const { return platform::NullSoundDevice::startedOn(runtime->sound()).endIndex(); }
  std::vector<std::string> soundsSince(size_t mark) const {
    auto all = soundsStarted();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
  }
  bool started(const std::string& name, size_t since = 0) const {
    for (auto& n : soundsSince(since))
      if (n == name) return true;
    return false;
  }
  // What the null sound device was asked, in order (starts, stops, volume changes): a
  // copy, good until the next call.
  const std::vector<platform::NullSoundDevice::Record>& deviceRecords() {
    auto* device = dynamic_cast<platform::NullSoundDevice*>(&runtime->sound().device());
    recordsSeen_.clear();
    if (!device) return recordsSeen_;
    EXPECT_EQ(device->records().firstIndex(), 0u) << "records were dropped from the kept window";
    recordsSeen_ = device->records().list();
    return recordsSeen_;
  }
  bool stoppedSince(size_t recordMark, const std::string& name) {
    const auto& records = deviceRecords();
    for (size_t i = recordMark; i < records.size(); ++i)
      if (records[i].kind == platform::NullSoundDevice::Record::Kind::Stop && records[i].name == name) return true;
    return false;
  }

 private:
  std::vector<platform::NullSoundDevice::Record> recordsSeen_;
};

}  // namespace gametest
