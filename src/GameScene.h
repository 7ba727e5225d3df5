// The scene in which one stage is played. It creates the stage by its tag, puts the
// header, the item box, the arrows, the start button and the cut-in around it, and
// runs the visit in its frame handler: it carries out the stage's requests and the
// player's presses and touches, calls the stage's own frame logic, hands an ending
// over to the result popup and polls the popups. A new instance is made for every
// visit.
#pragma once

#include <memory>
#include <string>

#include "mc/CutIn.h"
#include "mc/GameHeader.h"
#include "mc/GamePopupHost.h"
#include "mc/ItemBox.h"
#include "mc/TileScroller.h"
#include "platform/event_dispatcher.h"
#include "platform/geom.h"
#include "platform/movie_clip.h"
#include "system/IFScene.h"
#include "system/SceneClass.h"

class Main;
class STAGE_BASE;

class GameScene : public platform::MovieClip, public IFScene {
 public:
  static inline const std::string ART_CLASS = "GameScene";
  // The scene's own steps.
  static constexpr int STEP_IN = 1;
  static constexpr int STEP_GAME = 2;
  // The button mailbox.
  static constexpr int BTN_MENU = 1;
  static constexpr int BTN_RIGHT = 2;
  static constexpr int BTN_LEFT = 3;
  static constexpr int BTN_SOUND = 4;
  static constexpr int BTN_CAMERA = 5;
  static constexpr int BTN_START = 6;
  static constexpr int BTN_DOWN = 7;
  static constexpr int BTN_UP = 8;
  // The touch mailbox.
  static constexpr int TOUCH_DOWN = 1;
  static constexpr int TOUCH_UP = 2;
  static constexpr int TOUCH_MOVE = 3;
  // The dragged item hangs this far above the finger.
  static constexpr double DRAG_LIFT = 100;
  // The result popup opens once the end tag has stood for more frames than this.
  static constexpr int RESULT_DELAY = 24;

  GameScene();
  ~GameScene() override;

  static const SceneClass& sceneClass();

  void _start() override;
  void play_loop(platform::Event& event) override;
  void _remove() override;
  void _delete() override;
  void _taiki() override;
  void _fukki() override;
  void _chudan() override;
  void _active() override;

  // Read by stage 1's tutorial; kept from one visit to the next.
  static int tutorialObiDisplayFlg;
  static int tutorialObiUpFlg;

  // The last touch point, DRAG_LIFT above the finger.
  platform::Point mousePoint;

  int stgNo = 0;
  std::string stgTag;
  bool bonasflag = false;
  int _step = 0;
  int btnFlg = 0;
  int mouseFlg = 0;
  // 1 when btnFlg holds a tap on an arrow (dropped if the arrow went away meanwhile).
  int arrowTapFlg = 0;
  // The stage's move request taken this frame, as a press (2, 3, 7, 8) for the next
  // frame. It has a mailbox of its own, so that no press of the player (the menu, the
  // camera) in the same gap can take its place and lose it.
  int stageMoveFlg = 0;
  int resultDly = 0;
  bool headerDownFlg = false;
  // The first run: the tutorial is not finished yet.
  bool firstRun = false;
  bool isStartBtn = false;

  STAGE_BASE* stage() const { return stage_.get(); }
  bool isLooping() const { return loopId_ != 0; }
  TileScroller& tiles() { return tiles_; }
  ItemBox& itemBox() { return itemBox_; }
  GameHeader& header() { return header_; }
  CutIn& cutIn() { return cutIn_; }
  GamePopupHost& popups() { return popups_; }
  platform::MovieClip* cameraButton() const { return cameraBtn.get(); }
  platform::MovieClip* startButton() const { return startBtn.get(); }

 private:
  static const platform::ClipSymbol* artSymbol();
  std::shared_ptr<platform::MovieClip> placed(const std::string& name);

  void addLoop();
  void removeLoop();
  void createStage();
  void setupStartButton(int type);
  void bringLayersToTop();
  void registerTouches();
  void press(int value) { btnFlg = value; }
  void pressArrow(int value) {
    btnFlg = value;
    arrowTapFlg = 1;
  }

  void takeMoveRequests();
  void stepCutIn();
  void doButton(int value, bool arrowTap);
  void doTouch(int value);
  void pressStart();
  void changeSound();
  void resultHandOff();

  Main* main = nullptr;
  std::shared_ptr<STAGE_BASE> stage_;
  platform::ListenerId loopId_ = 0;

  std::shared_ptr<platform::MovieClip> tapArea, headerPop, itemBoxPop, cameraBtn, rightBtn, leftBtn, upBtn, downBtn,
      startBtn, cutInMC;

  TileScroller tiles_;
  ItemBox itemBox_;
  GameHeader header_;
  CutIn cutIn_;
  GamePopupHost popups_;
};
