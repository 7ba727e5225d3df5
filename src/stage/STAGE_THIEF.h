// Stage 26, the burglar: he climbs in through the window of the protagonist's room.
// Touching either of them lets him rob the room and flee; phoning before he is caught
// brings the mother in. To win, the toy UFO must take off (the battery from the drawer
// and the stick set right in the close-up of the controller found under the cushion),
// so that both stare at it; then the burglar's own rope ties them up, and the phone
// call brings the police: through black, the patrol car.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_THIEF : public PuzzleStage {
 public:
  static constexpr int ITEM_ROPE = 1;
  static constexpr int ITEM_BATTERY = 2;
  enum Button {
    BTN_PIPO = 1,
    BTN_DORO,
    BTN_NAWA,
    BTN_CUSHION_CTRLER,
    BTN_CURTAIN,
    BTN_TELL,
    BTN_UFO,
    BTN_ZOOM_OUTSIDE,
    BTN_BATTERY_COVER,
    BTN_REVERSE,
    BTN_STICK,
    BTN_BATTERY,
    BTN_DRAWER2,
    BTN_DRAWER3,
    BTN_DRAWER1_OPEN,
    BTN_DRAWER2_OPEN,
    BTN_DRAWER3_OPEN,
    BTN_DRAWER,
  };
  // The opening asks for the second tile at this frame of pipoOP.
  static constexpr int OPENING_MOVE_FRAME = 58;
  static constexpr int ZOOM_CLOSED_FRAME = 1;
  static constexpr int ZOOM_OPEN_FRAME = 9;
  static constexpr int ZOOM_CLOSING_FRAME = 10;
  static constexpr int NOTICE_FRAME = 12;           // doroNotice: the rope can be taken
  static constexpr int MAMA_CALL_FRAME = 125;       // mamaClear: the fade begins
  static constexpr int UFO_TAKE_OFF_FRAMES = 24;    // from the trigger to the take-off
  static constexpr int STICK_UP = 2;                // the stick position that starts the UFO
  // cushionCtrlerState
  static constexpr int CUSHION_IN_PLACE = 0;
  static constexpr int CTRLER_UNCOVERED = 1;
  static constexpr int CUSHION_MOVING = 100;
  // ufoUpState
  static constexpr int UFO_IDLE = 0;
  static constexpr int UFO_COUNTING = 1;
  static constexpr int UFO_DUE = 2;
  static constexpr int UFO_FLOWN = 100;

  STAGE_THIEF() : PuzzleStage("THIEF", Style::A().with(Style::Result::TagThenStickers)) {}
  void _start() override;
  void _remove() override;

  int clearFlg = 0;
  int cushionCtrlerState = CUSHION_IN_PLACE;
  int hikidasiState = 0;  // the drawer: 0 closed, 1 open
  int batteryTakeFlg = 0;
  int reverseFlg = 0;     // the controller in the close-up: 0 face, 1 back
  int batteryOPFlg = 0;   // the battery cover: 0 closed, 1 open
  int batteryINFlg = 0;
  int stickState = 0;     // 0 middle, 1, 2 up
  int ufoUpState = UFO_IDLE;
  int dly = 0;
  int noticeFlg = 0;      // the UFO has been tapped
  int nawagetFlg = 0;     // the rope has been taken

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void beforeSteps() override;
  void onGame() override;
  void afterGuard() override;

 private:
  void tapController();
  void closeZoom();
  void tapBatteryCover();
  void turnOver();
  void moveStick();
  void tapDrawer();
  void phone();
  void robbed(const std::string& tag, int sticker, const Clip& pipo, const Clip& doro, const Clip& window,
              int endFrame);
  void tieUp();
  void putBattery();
  void zoomAreas(bool live);
  StageEnding clearEnding();

  // The close-up closes itself in the next frame that is not paused.
  bool zoomCloseDue_ = false;
  Clip mainMC, clearAfterMC, fadeMC;
  Clip pipoOP, doroOP, madoLeftOP, mado, tv, clock, tell, ctrler, shelf, cushion, curtainRight, ufoFly;
  Clip hikidasi1_op, hikidasi2_op, hikidasi3_op, battery;
  Clip pipoNotice, doroNotice, doroNawanasi;
  Clip zoom, ctrler_front, ctrler_back, ctrlerStick1, ctrlerStick2, ctrlerStick3, ctrlerON, ctrlerOFF;
  Clip batteryCLS, batteryOP, batteryIN;
  Clip pipdoroClear, mamaClear, tellClear, clearAfterMC_1, clearAfterMC_2;
  Clip pipoBad1, doroBad1, madoBad1, pipoBad2, doroBad2, madoBad2;
  Clip pipoBad3_1, pipoBad3_2, doroBad3_1, doroBad3_2, doroBad3_3, mamaBad3, tellBad3, madoBad3, fukidasiBad3;
  Clip pipoAtari, doroAtari, nawaAtari, cushionCtrlerAtari, curtainAtari, tellAtari, ufoAtari, zoomsotoAtari;
  Clip batteryAtari, reverseAtari, stickAtari, hikidasi1Atari, hikidasi2Atari, hikidasi3Atari;
  Clip hikidasi1_opAtari, hikidasi2_opAtari, hikidasi3_opAtari, hikidasiAtari, zoomAtari;
};
