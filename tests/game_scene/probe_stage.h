// A stage for the scene's tests: drawn in code over as many tiles as the stage table
// gives, with one registered clip that plays, a tap area on each tile and a drop area
// that uses any item. It counts the scene's calls and lets each test decide what
// happens at a drop or a start press, so the tests can write the request fields the
// way a stage does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Main.h"
#include "lib/Pro.h"
#include "mc/ItemMC.h"
#include "platform/movie_clip.h"
#include "stage/STAGE_BASE.h"

class ProbeStage : public STAGE_BASE {
 public:
  static constexpr std::uint32_t TILE1_RGB = 0xd8e8d8;
  static constexpr std::uint32_t TILE2_RGB = 0x303060;
  static constexpr std::uint32_t TILE3_RGB = 0x806020;

  ProbeStage() {
    name = "ProbeStage";
    // A colour per tile, so that a snapshot shows which tile it framed.
    const std::uint32_t colours[] = {TILE1_RGB, TILE2_RGB, TILE3_RGB};
    for (int t = 0; t < 3; ++t) {
      graphics.beginFill(colours[t]);
      graphics.drawRect(640.0 * t, 0, 640, 1120);
      graphics.endFill();
    }
    spinner = std::make_shared<platform::MovieClip>();
    spinner->name = "spinner";
    addChild(spinner);
    dropArea = std::make_shared<platform::Sprite>();
    dropArea->name = "dropAtari";
    dropArea->graphics.beginFill(0xff0000, 0.3);
    dropArea->graphics.drawRect(0, 0, 200, 200);
    dropArea->graphics.endFill();
    dropArea->x = 220;
    dropArea->y = 300;
    addChild(dropArea);
  }

  void _start() override {
    STAGE_BASE::_start();
    ++starts;
    pushAnimMC(spinner);
    spinner->play();
    if (startItem > 0) grant(startItem);
    _step = STEP_OP;
    if (onStart) onStart(*this);
  }

  void play_loop() override {
    ++loops;
    stepsSeen.push_back(_step);
    if (_step == STEP_OP) _step = STEP_GAME;
    if (onLoop) onLoop(*this);
  }

  bool hitCheck(ItemMC& item) override {
    drops.push_back({item.itemTag, item.x, item.y, _step});
    if (onDrop) return onDrop(*this, item);
    return _step == STEP_GAME && dropArea->hitTestPoint(item.x, item.y);
  }

  bool goToStartGame() override {
    ++startPresses;
    return takesStart;
  }

  void callBackItemGet(int itemNo) override {
    itemGetCallbacks.push_back(itemNo);
    STAGE_BASE::callBackItemGet(itemNo);
  }

  void callBackClosePop(int itemNo) override {
    closePopCallbacks.push_back(itemNo);
    STAGE_BASE::callBackClosePop(itemNo);
  }

  void _remove() override {
    ++removes;
    STAGE_BASE::_remove();
  }

  using STAGE_BASE::gotoResult;
  void setStickerStatGameScenePublic(int local) {
    if (main && main->pro) main->pro->setStickerStatGameScene(local);
  }
  using STAGE_BASE::getItem;

  struct Drop {
    std::string tag;
    double x, y;
    int step;
  };

  std::shared_ptr<platform::MovieClip> spinner;
  std::shared_ptr<platform::Sprite> dropArea;
  int startItem = 0;
  bool takesStart = false;
  int starts = 0, loops = 0, removes = 0, startPresses = 0;
  std::vector<int> stepsSeen;
  std::vector<Drop> drops;
  std::vector<int> itemGetCallbacks, closePopCallbacks;
  std::function<void(ProbeStage&)> onStart, onLoop;
  std::function<bool(ProbeStage&, ItemMC&)> onDrop;
};
