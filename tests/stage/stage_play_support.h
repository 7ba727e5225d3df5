// Playing one puzzle stage in the running game from a test: entering it, reaching its
// clips by path, tapping its areas and the arrows, closing the item-get popups, waiting
// for steps and frames, and dropping items straight onto its drop targets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_scene/game_scene_fixture.h"
#include "lib/SoundMaster.h"
#include "mc/ItemMC.h"
#include "pop/ItemGetPop.h"

template <class Stage>
class StagePlayTest : public gstest::GameSceneTest {
 protected:
  // field: the container the stage's clips lie in ("mainMC."), or "" for the stage clip.
  StagePlayTest(int stageNo, std::string tag, std::string field)
      : stageNo_(stageNo), tag_(std::move(tag)), field_(std::move(field)) {}

  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(stageNo_);
  }

  // Into the stage, until it is in play (its opening over, or skipped on a retry).
  void play(int limit = 400) {
    enter(stageNo_);
    untilPlay();
    untilStep(STAGE_BASE::STEP_GAME, limit);
  }

  // A bonus game at a level, into its description and past it with a tap on its start
  // area once that shows (`limit` frames at the most).
  void throughDescription(int level, const std::string& startArea, int limit = 600) {
    pro().setStageSelectNo(stageNo_);
    pro().SetBonasLevel(level);
    enter(stageNo_);
    untilPlay();
    for (int n = 0; n < limit && !in(startArea).visible; ++n) frames(1);
    ASSERT_TRUE(in(startArea).visible) << "the description waits for the start tap";
    tapArea(startArea);
  }

  Stage& stage() { return dynamic_cast<Stage&>(*scene().stage()); }
  // A clip of the play field by its dotted path.
  platform::MovieClip& in(const std::string& path) { return clipAt(field_ + path); }
  // Any clip below the stage by its dotted path.
  platform::MovieClip& clipAt(const std::string& path) {
    auto found = std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
    if (!found) throw std::runtime_error("no clip " + path);
    return *found;
  }

  void untilStep(int step, int limit) {
    for (int n = 0; n < limit && stage()._step != step; ++n) frames(1);
    ASSERT_EQ(stage()._step, step);
  }
  void untilFrame(const std::string& path, int frame, int limit = 300) {
    for (int n = 0; n < limit && in(path).currentFrame() != frame; ++n) frames(1);
    ASSERT_EQ(in(path).currentFrame(), frame) << path;
  }
  void untilEnd(int limit) {
    for (int n = 0; n < limit && stage().endTag.empty(); ++n) frames(1);
  }

  void tapArea(const std::string& path) { tapObject(in(path)); }
  // Press and release on an area; the tap reaches the stage on the frame after this.
  using GameSceneTest::pressAndRelease;
  void pressAndRelease(const std::string& path) { pressAndRelease(in(path)); }
  // An arrow of the game scene, once it shows; returns when the scroll has landed.
  void tapArrow(const char* name) {
    auto arrow = scene().findByPath(name);
    for (int n = 0; n < 30 && !arrow->visible; ++n) frames(1);
    ASSERT_TRUE(arrow->visible) << name;
    tapObject(*arrow);
    frames(16);
  }

  bool popupOnScreen() {
    auto answer = hooks.check("popup", {"ItemGetPop"});
    return answer && answer->holds;
  }
  // The grant's popup, closed again: the stage resumes, and the popup plays its closing
  // (unless the next grant's popup follows at once).
  void closeItemPopup() {
    for (int n = 0; n < 80 && !scene().firstChildOf<ItemGetPop>(); ++n) frames(1);
    ItemGetPop* popup = scene().firstChildOf<ItemGetPop>();
    ASSERT_NE(popup, nullptr) << "the grant is announced";
    frames(12);
    tapObject(*popup->findDescendant("_closeBtn"));
    for (int n = 0; n < 30 && stage().isPaused(); ++n) frames(1);
    ASSERT_FALSE(stage().isPaused());
    for (int n = 0; n < 30 && popupOnScreen() && !stage().isPaused(); ++n) frames(1);
  }

  // The item dropped at a screen point, as the game scene hands it to the stage.
  bool dropAt(int item, double x, double y) {
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_" + tag_ + "_" + std::to_string(item);
    copy.x = x;
    copy.y = y;
    return stage().hitCheck(copy);
  }
  // The item dropped on the centre of an area.
  bool drop(int item, const std::string& path) {
    platform::Rect r = in(path).getBounds(nullptr);
    return dropAt(item, r.x + r.width / 2, r.y + r.height / 2);
  }

  std::string music() { return main->soundMaster->sm->getCurrentBGM(); }
  static bool heard(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

 private:
  int stageNo_;
  std::string tag_;
  std::string field_;
};
