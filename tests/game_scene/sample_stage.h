// A small stage written the way the stage classes are: two tiles drawn in the art, a
// box to tap on tile 1 that gives an item, a start item, a combination of the two into
// a key when the item-get popup closes, and a door on tile 2 that the key opens for
// the clear ending. Its art is kSampleStageArt.
#pragma once

#include "Main.h"
#include "lib/Pro.h"
#include "mc/ItemMC.h"
#include "stage/STAGE_BASE.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

inline const char* const kSampleStageArt = R"({"symbols": [
  {"class": "STAGE_SAMPLE",
   "boxes": [{"x": 0, "y": 0, "w": 640, "h": 1120, "color": "#cfe8ff", "caption": "SAMPLE 1"},
             {"x": 640, "y": 0, "w": 640, "h": 1120, "color": "#ffe0c0", "caption": "SAMPLE 2"}],
   "children": [
     {"symbol": "SamplePipo", "name": "pipoNor", "x": 320, "y": 640},
     {"symbol": "SamplePipoClear", "name": "pipoClear", "x": 960, "y": 640},
     {"name": "boxAtari", "x": 120, "y": 300, "box": {"w": 200, "h": 200, "color": "#00ff0000"}},
     {"name": "doorAtari", "x": 840, "y": 260, "box": {"w": 240, "h": 300, "color": "#00ff0000"}}
   ]},
  {"class": "SamplePipo", "frames": 12, "box": {"x": -60, "y": -90, "w": 120, "h": 180, "color": "#ffcc00", "caption": "ピポ"}},
  {"class": "SamplePipoClear", "frames": 30, "box": {"x": -60, "y": -90, "w": 120, "h": 180, "color": "#66dd66", "caption": "やった"},
   "scripts": {"30": ["stop"]}}
]})";

class STAGE_SAMPLE : public STAGE_BASE {
 public:
  static constexpr int ITEM_STICK = 1;  // the start item
  static constexpr int ITEM_STRING = 2;  // in the box
  static constexpr int ITEM_KEY = 3;     // the two combined
  static constexpr int BTN_BOX = 1;

  STAGE_SAMPLE() : STAGE_BASE("STAGE_SAMPLE") {}

  void _start() override {
    STAGE_BASE::_start();
    pipoNor = findClip("pipoNor");
    pipoClear = findClip("pipoClear");
    boxAtari = findClip("boxAtari");
    doorAtari = findClip("doorAtari");
    pushAnimMC(pipoNor);
    SetMovieClip(pipoClear);
    tessel::McUtil::disableTap(pipoNor.get());
    addTapArea(boxAtari.get(), BTN_BOX);
    getItem(ITEM_STICK);
    leftBtnOffFlg = 1;
    _step = STEP_OP;
  }

  void play_loop() override {
    int tapped = btnFlg;
    btnFlg = 0;
    if (tapped == BTN_BOX && !boxOpened) {
      boxOpened = true;
      getItem(ITEM_STRING);
    }
    switch (_step) {
      case STEP_OP: _step = STEP_GAME; break;
      case STEP_CLEAR:
        if (++dlyFrame >= main->fps) {
          dlyFrame = 0;
          ++dlyTime;
        }
        if (dlyTime >= 1 && MovieClipRunCheck(pipoClear.get())) {
          dlyFrame = dlyTime = 0;
          _step = STEP_CLEAR_RESULT;
        }
        break;
      case STEP_CLEAR_RESULT:
        main->pro->setStickerStatGameScene(1);
        gotoResult("CLEAR1");
        _step = STEP_END;
        break;
      default: break;
    }
    if (_step == STEP_STOP) return;
    if (_step != STEP_GAME) tessel::McUtil::disableTap(boxAtari.get());
  }

  // The stick and the string make the key, once both have been given.
  void callBackItemGet(int itemNo) override {
    STAGE_BASE::callBackItemGet(itemNo);
    if (ITEM_GET_ARR[ITEM_STICK] > 0 && ITEM_GET_ARR[ITEM_STRING] > 0 && ITEM_GET_ARR[ITEM_KEY] == 0) {
      ITEM_GET_ARR[ITEM_KEY] = 1;
      GOSEI_ARR = std::vector<int>{ITEM_KEY, ITEM_STICK, ITEM_STRING};
    }
  }

  bool hitCheck(ItemMC& item) override {
    if (_step != STEP_GAME) return false;
    if (item.itemTag.size() < 2 || item.itemTag.back() - '0' != ITEM_KEY) return false;
    if (!doorAtari->hitTestPoint(item.x, item.y)) return false;
    useItem(ITEM_KEY);
    pipoNor->visible = false;
    MovieClipStert(pipoClear.get());
    _step = STEP_CLEAR;
    return true;
  }

  void _remove() override {
    STAGE_BASE::_remove();
    pipoNor.reset();
    pipoClear.reset();
    boxAtari.reset();
    doorAtari.reset();
  }

 private:
  std::shared_ptr<platform::MovieClip> pipoNor, pipoClear, boxAtari, doorAtari;
  bool boxOpened = false;
};
