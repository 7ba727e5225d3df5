/*
 * Plays a burglary in one room, where the player either sets off one of three bad endings or works
 * through a chain that leads to the clear. The chain goes from the cushion to the controller's
 * close-up, then the battery and the stick, the flying UFO, the rope, and finally the phone. Each
 * link leaves a flag or state that a later one tests: tap and drop handlers set most of them, and
 * onGame moves on those that wait for a clip or a count. The phone reads clearFlg, nawagetFlg and
 * noticeFlg to choose its scene, and the endings run until a clip reaches a given frame.
 */
#include "stage/STAGE_THIEF.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_THIEF::_start() {
  PuzzleStage::_start();
  // clearAfterMC and fadeMC lie beside mainMC, not inside it. clearEnding hides mainMC with the
  // whole room in it, and the other two must still be seen then.
  mainMC = clip("mainMC");
  clearAfterMC = clip("clearAfterMC");
  fadeMC = clip("fadeMC");
  auto part = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoOP = part("pipoOP");
  doroOP = part("doroOP");
  madoLeftOP = part("madoLeftOP");
  mado = part("mado");
  tv = part("tv");
  clock = part("clock");
  tell = part("tell");
  ctrler = part("ctrler");
  shelf = part("shelf");
  cushion = part("cushion");
  curtainRight = part("curtainRight");
  ufoFly = part("ufoFly");
  hikidasi1_op = part("shelf.hikidasi1_op");
  hikidasi2_op = part("shelf.hikidasi2_op");
  hikidasi3_op = part("shelf.hikidasi3_op");
  battery = part("shelf.battery");
  pipoNotice = part("pipoNotice");
  doroNotice = part("doroNotice");
  doroNawanasi = part("doroNawanasi");
  zoom = part("zoom");
  ctrler_front = part("zoom.zoom_.ctrler_front");
  ctrler_back = part("zoom.zoom_.ctrler_back");
  ctrlerStick1 = part("zoom.zoom_.ctrler_front.ctrlerStick1");
  ctrlerStick2 = part("zoom.zoom_.ctrler_front.ctrlerStick2");
  ctrlerStick3 = part("zoom.zoom_.ctrler_front.ctrlerStick3");
  ctrlerON = part("zoom.zoom_.ctrler_front.ctrlerON");
  ctrlerOFF = part("zoom.zoom_.ctrler_front.ctrlerOFF");
  batteryCLS = part("zoom.zoom_.ctrler_back.batteryCLS");
  batteryOP = part("zoom.zoom_.ctrler_back.batteryOP");
  batteryIN = part("zoom.zoom_.ctrler_back.batteryIN");
  pipdoroClear = part("pipdoroClear");
  mamaClear = part("mamaClear");
  tellClear = part("tellClear");
  clearAfterMC_1 = clip("clearAfterMC.clearAfterMC_1");
  clearAfterMC_2 = clip("clearAfterMC.clearAfterMC_2");
  pipoBad1 = part("pipoBad1");
  doroBad1 = part("doroBad1");
  madoBad1 = part("madoBad1");
  pipoBad2 = part("pipoBad2");
  doroBad2 = part("doroBad2");
  madoBad2 = part("madoBad2");
  pipoBad3_1 = part("pipoBad3_1");
  pipoBad3_2 = part("pipoBad3_2");
  doroBad3_1 = part("doroBad3_1");
  doroBad3_2 = part("doroBad3_2");
  doroBad3_3 = part("doroBad3_3");
  mamaBad3 = part("mamaBad3");
  tellBad3 = part("tellBad3");
  madoBad3 = part("madoBad3");
  fukidasiBad3 = part("fukidasiBad3");
  pipoAtari = part("pipoAtari");
  doroAtari = part("doroAtari");
  nawaAtari = part("nawaAtari");
  cushionCtrlerAtari = part("cushionCtrlerAtari");
  curtainAtari = part("curtainAtari");
  tellAtari = part("tellAtari");
  ufoAtari = part("ufoAtari");
  zoomsotoAtari = part("zoomsotoAtari");
  batteryAtari = part("batteryAtari");
  reverseAtari = part("reverseAtari");
  stickAtari = part("stickAtari");
  hikidasi1Atari = part("hikidasi1Atari");
  hikidasi2Atari = part("hikidasi2Atari");
  hikidasi3Atari = part("hikidasi3Atari");
  hikidasi1_opAtari = part("hikidasi1_opAtari");
  hikidasi2_opAtari = part("hikidasi2_opAtari");
  hikidasi3_opAtari = part("hikidasi3_opAtari");
  hikidasiAtari = part("hikidasiAtari");
  zoomAtari = part("zoomAtari");

  animate({pipoOP, doroOP, madoLeftOP, pipdoroClear, mamaClear, tellClear, pipoBad1, doroBad1, madoBad1, pipoBad2,
           doroBad2, madoBad2, pipoBad3_1, pipoBad3_2, doroBad3_1, doroBad3_2, doroBad3_3, mamaBad3, tellBad3,
           madoBad3, fukidasiBad3, cushion, curtainRight, pipoNotice, doroNotice, doroNawanasi, ufoFly,
           clearAfterMC_1, clearAfterMC_2});
  picturesTapsOff(this);
  tessel::McUtil::disableTap(zoomAtari.get());  // the close-up's panel: swallows taps while open
  // The speech balloon of the third ending shows and hides itself.
  hide({clearAfterMC, pipdoroClear, mamaClear, tellClear, pipoBad1, doroBad1, madoBad1, pipoBad2, doroBad2, madoBad2,
        pipoBad3_1, pipoBad3_2, doroBad3_1, doroBad3_2, doroBad3_3, mamaBad3, tellBad3, madoBad3, pipoNotice,
        doroNotice, doroNawanasi, hikidasi1_op, hikidasi2_op, hikidasi3_op, battery, ctrler_back, ctrlerStick1,
        ctrlerStick3, ctrlerON, batteryIN, batteryOP});
  fadeMC->alpha = 0;
  hold({clearAfterMC, pipdoroClear, mamaClear, tellClear, pipoBad1, doroBad1, madoBad1, pipoBad2, doroBad2, madoBad2,
        pipoBad3_1, pipoBad3_2, doroBad3_1, doroBad3_2, doroBad3_3, mamaBad3, tellBad3, madoBad3, fukidasiBad3,
        cushion, pipoNotice, doroNotice, doroNawanasi, clearAfterMC_1, clearAfterMC_2});
  curtainRight->gotoAndStop(curtainRight->totalFrames());
  // The UFO waits as a toy on the floor until it takes off: held here, so that the
  // pause for the cut-in right after this does not find it playing and start it.
  hold({ufoFly});

  tapArea(pipoAtari, BTN_PIPO);
  tapArea(doroAtari, BTN_DORO);
  tapArea(nawaAtari, BTN_NAWA, Live::Later);
  tapArea(cushionCtrlerAtari, BTN_CUSHION_CTRLER);
  tapArea(curtainAtari, BTN_CURTAIN, Live::FromPlay);
  tapArea(tellAtari, BTN_TELL);
  tapArea(ufoAtari, BTN_UFO, Live::Later);
  tapArea(zoomsotoAtari, BTN_ZOOM_OUTSIDE, Live::Later);
  tapArea(batteryAtari, BTN_BATTERY_COVER, Live::Later);
  tapArea(reverseAtari, BTN_REVERSE, Live::Later);
  tapArea(stickAtari, BTN_STICK, Live::Later);
  tapArea(hikidasi1Atari, BTN_BATTERY, Live::FromPlay);
  tapArea(hikidasi2Atari, BTN_DRAWER2, Live::FromPlay);
  tapArea(hikidasi3Atari, BTN_DRAWER3, Live::FromPlay);
  tapArea(hikidasi1_opAtari, BTN_DRAWER1_OPEN, Live::Later);
  tapArea(hikidasi2_opAtari, BTN_DRAWER2_OPEN, Live::Later);
  tapArea(hikidasi3_opAtari, BTN_DRAWER3_OPEN, Live::Later);
  tapArea(hikidasiAtari, BTN_DRAWER);

  // The burglar's area takes the rope even once it takes no taps.
  onDrop(ITEM_ROPE, pipoAtari, [this] { tieUp(); });
  onDrop(ITEM_ROPE, doroAtari, [this] { tieUp(); });
  // The battery goes in only with the cover off, the close-up resting open and the back shown. All
  // three are needed, because the cover stays off when the controller is turned over or the
  // close-up is closed.
  onDrop(ITEM_BATTERY, batteryAtari, [this] { putBattery(); },
         [this] { return batteryOPFlg == 1 && isAt(zoom, ZOOM_OPEN_FRAME) && reverseFlg == 1; });

  setSoundCues({
      {"mainMC.doroOP", 2, "SE_MADO_OP"},
      {"mainMC.doroOP", 159, "SE_KIDUKU"},
      {"mainMC.pipdoroClear", 47, "SE_DOWN"},
      {"mainMC.mamaClear", 99, "SE_KIDUKU"},
      {"mainMC.doroBad1", 3, "SE_GASI"},
      {"mainMC.madoBad1", 51, "SE_MADO_OP"},
      {"mainMC.madoBad1", 65, "SE_RUN"},
      {"mainMC.doroBad2", 42, "SE_GASI"},
      {"mainMC.madoBad2", 90, "SE_MADO_OP"},
      {"mainMC.madoBad2", 104, "SE_RUN"},
      {"mainMC.mamaBad3", 18, "SE_KIDUKU"},
      {"mainMC.mamaBad3", 146, "SE_KIDUKU"},
      {"mainMC.mamaBad3", 166, "SE_BISI"},
      {"mainMC.madoBad3", 81, "SE_CURTAIN"},
  });

  startMusic(Music::OwnKept, "BGM_THIEF");
  _step = STEP_OP;
}

// The protagonist comes home on the first tile; the view follows him to his room. A
// retry starts on the room with everyone in place.
void STAGE_THIEF::onOpening() {
  if (isRetry()) {
    pipoOP->gotoAndStop(pipoOP->totalFrames());
    doroOP->visible = true;  // jumped straight to its rest, it never runs its show frame
    // Being stopped at its end, doroOP also passes the isPlaying test in tapDrawer at once, so the
    // drawer does not stick on a retry.
    doroOP->gotoAndStop(doroOP->totalFrames());
    madoLeftOP->gotoAndStop(madoLeftOP->totalFrames());
    _step = STEP_GAME;
    return;
  }
  if (isAt(pipoOP, OPENING_MOVE_FRAME)) rightMoveFlg = 1;
  if (!isAtLast(pipoOP)) return;
  // These five are the areas that _start registered without a Live value; those marked Live::Later
  // wait for their own moment in the game.
  for (auto& a : {pipoAtari, doroAtari, cushionCtrlerAtari, tellAtari, hikidasiAtari}) setLive(a, true);
  beginPlay();
}

void STAGE_THIEF::onTap(int button) {
  switch (button) {
    case BTN_PIPO:
      // Once tieUp has set clearFlg, a tap on either figure no longer starts a robbery, and the
      // phone is the way on.
      if (clearFlg == 0) robbed("BAD2", 2, pipoBad2, doroBad2, madoBad2, 142);
      break;
    case BTN_DORO:
      if (clearFlg == 0) robbed("BAD1", 1, pipoBad1, doroBad1, madoBad1, 103);
      break;
    case BTN_NAWA:
      setLive(nawaAtari, false);
      hide({doroNotice});
      show({doroNawanasi});
      getItem(ITEM_ROPE);
      nawagetFlg = 1;
      break;
    case BTN_CUSHION_CTRLER: tapController(); break;
    case BTN_TELL: phone(); break;
    case BTN_UFO:
      if (noticeFlg != 0) break;
      playSE("SE_CHARATAP");
      hide({pipoOP, doroOP});
      showAndPlay(pipoNotice);
      showAndPlay(doroNotice);
      noticeFlg = 1;
      break;
    case BTN_ZOOM_OUTSIDE: closeZoom(); break;
    case BTN_BATTERY_COVER: tapBatteryCover(); break;
    case BTN_REVERSE: turnOver(); break;
    case BTN_STICK: moveStick(); break;
    case BTN_BATTERY:
      // The area is live from the start of play, whether or not the drawer is open, so the tap has
      // to check the drawer itself.
      if (_step != STEP_GAME || hikidasiState != 1) break;
      setLive(hikidasi1Atari, false);
      hide({battery});
      getItem(ITEM_BATTERY);
      // Remembered so that tapDrawer does not show the battery again at the next opening.
      batteryTakeFlg = 1;
      break;
    case BTN_DRAWER: tapDrawer(); break;
    default: break;  // the curtain and the other drawers do nothing
  }
}

// One area serves both the cushion and the controller under it. The first tap starts the cushion
// moving, further taps do nothing while it moves, and when onGame finds its clip at the end the
// state becomes CTRLER_UNCOVERED. From then on a tap opens the close-up, provided that it is fully
// closed.
void STAGE_THIEF::tapController() {
  if (cushionCtrlerState == CUSHION_IN_PLACE) {
    playSE("SE_BOFU");
    cushion->gotoAndPlay(1);
    cushionCtrlerState = CUSHION_MOVING;
  } else if (cushionCtrlerState == CTRLER_UNCOVERED && isAt(zoom, ZOOM_CLOSED_FRAME)) {
    playSE("SE_BUTTON");
    zoomAreas(true);
    zoom->gotoAndPlay(1);
  }
}

// Switches the close-up's areas together. reverseFlg, batteryOPFlg and stickState are left alone,
// so the controller is found again as it was when the close-up was last closed.
void STAGE_THIEF::zoomAreas(bool live) {
  setLive(zoomsotoAtari, live);
  if (live) tessel::McUtil::enableTap(zoomAtari.get());
  else tessel::McUtil::disableTap(zoomAtari.get());
  setLive(reverseAtari, live);
  setLive(stickAtari, live);
  // The cover can be tapped only with the back shown.
  setLive(batteryAtari, live && reverseFlg == 1);
}

void STAGE_THIEF::closeZoom() {
  // A tap outside while the close-up is still opening or already closing is ignored; otherwise the
  // closing part would start from the wrong picture.
  if (!isAt(zoom, ZOOM_OPEN_FRAME)) return;
  zoomAreas(false);
  zoom->gotoAndPlay(ZOOM_CLOSING_FRAME);
}

void STAGE_THIEF::tapBatteryCover() {
  playSE("SE_KATI");
  if (batteryOPFlg == 0) {
    hide({batteryCLS});
    show({batteryINFlg == 1 ? batteryIN : batteryOP});
    batteryOPFlg = 1;
  } else {
    show({batteryCLS});
    // Both are hidden because both can be showing: putBattery adds batteryIN without taking
    // batteryOP away.
    hide({batteryOP, batteryIN});
    batteryOPFlg = 0;
  }
}

void STAGE_THIEF::turnOver() {
  playSE("SE_BUTTON");
  if (reverseFlg == 0) {
    setLive(batteryAtari, true);
    hide({ctrler_front});
    show({ctrler_back});
    reverseFlg = 1;
  } else {
    setLive(batteryAtari, false);
    show({ctrler_front});
    hide({ctrler_back});
    reverseFlg = 0;
  }
}

// Three positions in turn: the middle (the start), down, up.
void STAGE_THIEF::moveStick() {
  playSE("SE_KATI");
  // The state runs 0, 1, 2 and back to 0, showing ctrlerStick2, ctrlerStick3 and ctrlerStick1.
  // State 0 matches _start, which hides the first and third pictures and leaves the second.
  stickState = (stickState + 1) % 3;
  const Clip& shown = stickState == 0 ? ctrlerStick2 : stickState == 1 ? ctrlerStick3 : ctrlerStick1;
  hide({ctrlerStick1, ctrlerStick2, ctrlerStick3});
  show({shown});
}

// The drawer sticks while the burglar is still climbing in.
void STAGE_THIEF::tapDrawer() {
  if (_step != STEP_GAME || doroOP->isPlaying()) return;
  playSE("SE_HIKIDASI");
  if (hikidasiState == 0) {
    // The names do not match up: the drawer that holds the battery is drawn by hikidasi2_op, while
    // the battery's area is hikidasi1Atari.
    show({hikidasi2_op});
    if (batteryTakeFlg == 0) {
      setLive(hikidasi1Atari, true);
      show({battery});
    }
    hikidasiState = 1;
  } else {
    hide({hikidasi2_op, battery});
    setLive(hikidasi1Atari, false);
    hikidasiState = 0;
  }
}

void STAGE_THIEF::robbed(const std::string& tag, int sticker, const Clip& pipo, const Clip& doro, const Clip& window,
                         int endFrame) {
  playSE("SE_CHARATAP");
  hide({pipoOP, doroOP, mado, pipoNotice, doroNotice, doroNawanasi});
  for (auto& c : {pipo, doro, window}) showAndPlay(c);
  // He takes the television, then the clock, and is gone through the window.
  const int tvFrame = tag == "BAD1" ? 21 : 60;
  const int clockFrame = tag == "BAD1" ? 36 : 75;
  StageEnding e = plainEnding(tag, sticker, 0);
  // The ending is not timed: its count never advances, and until ends it when the window's clip
  // reaches endFrame. If that clip is cut shorter, endFrame has to change with it.
  e.countWhen = [] { return false; };
  e.until = [window, endFrame] { return isAt(window, endFrame); };
  // The clips are captured by value because these functions are still called after robbed has
  // returned.
  e.eachFrame = [this, doro, tvFrame, clockFrame] {
    if (isAt(doro, tvFrame)) {
      playSE("SE_PAKA");
      hide({tv});
    }
    if (isAt(doro, clockFrame)) {
      playSE("SE_PAKA");
      hide({clock});
    }
  };
  beginEnding(e);
}

void STAGE_THIEF::phone() {
  playSE("SE_TELL");
  if (clearFlg == 1) {
    hide({tell});
    showAndPlay(mamaClear);
    showAndPlay(tellClear);
    beginEnding(clearEnding());
    return;
  }
  hide({pipoOP, doroOP, mado, tell, pipoNotice, doroNotice, doroNawanasi});
  for (auto& c : {madoBad3, mamaBad3, tellBad3}) showAndPlay(c);
  fukidasiBad3->gotoAndPlay(1);  // shows itself when the mother speaks
  // What the protagonist and the burglar are doing when the mother comes in.
  if (nawagetFlg == 1) {
    // This has to be tested before noticeFlg, which is already 1 by now: the rope's area goes live
    // only at a frame of doroNotice, and that clip is started by the tap that sets noticeFlg.
    showAndPlay(pipoBad3_2);
    showAndPlay(doroBad3_3);
  } else if (noticeFlg == 1) {
    showAndPlay(pipoBad3_2);
    showAndPlay(doroBad3_2);
  } else {
    showAndPlay(pipoBad3_1);
    showAndPlay(doroBad3_1);
  }
  StageEnding e = plainEnding("BAD3", 3, 0);
  e.countWhen = [] { return false; };
  // As in robbed, a frame ends the scene and not a count, here frame 303 of madoBad3.
  e.until = [this] { return isAt(madoBad3, 303); };
  beginEnding(e);
}

// The mother takes the phone; at her frame 125 the music fades and so does the room,
// and behind the black the patrol car comes.
StageEnding STAGE_THIEF::clearEnding() {
  StageEnding e = plainEnding("CLEAR1", 4, 0);
  e.countWhen = [] { return false; };  // the hold at black counts from zero
  e.until = [this] { return isAt(mamaClear, MAMA_CALL_FRAME); };
  e.eachFrame = [this] {
    if (isAt(mamaClear, MAMA_CALL_FRAME) && main && main->soundMaster) main->soundMaster->stopFadeBGM(1000);
  };
  StageFade fade;
  fade.picture = fadeMC;
  // At 0.02 a step, the black takes 50 steps to cover the picture and 50 to clear it again.
  fade.inStep = 0.02;
  fade.outStep = 0.02;
  fade.holdSeconds = 1;
  fade.afterSeconds = 3;
  // The change of scene belongs here, while the black covers everything, so that the player does
  // not see the room vanish.
  fade.swap = [this] {
    if (main && main->soundMaster) main->soundMaster->playFadeBGM("BGM_MAIN_instrument", 1000);
    playSE("SE_PATOCAR");
    hide({mainMC});
    showAndPlay(clearAfterMC);
    // _start held these two one by one, so starting clearAfterMC alone is not relied on to set
    // them going.
    clearAfterMC_1->gotoAndPlay(1);
    clearAfterMC_2->gotoAndPlay(1);
  };
  e.fade = fade;
  return e;
}

void STAGE_THIEF::beforeSteps() {
  // A pause keeps the request waiting instead of losing it. It is cleared before closeZoom is
  // called, so the closing is tried once, even if the close-up turns out not to be open.
  if (!zoomCloseDue_ || isPaused()) return;
  zoomCloseDue_ = false;
  closeZoom();
}

void STAGE_THIEF::onGame() {
  if (isAtLast(cushion, 1)) cushionCtrlerState = CTRLER_UNCOVERED;
  if (batteryINFlg == 1) {
    show({ctrlerON});
    hide({ctrlerOFF});
  }
  // Battery in and the stick up: the close-up closes itself (if it stands open next
  // frame) and the UFO takes off a second later.
  if (stickState == STICK_UP && ufoUpState == UFO_IDLE && batteryINFlg == 1) {
    // The test is made here and not in the handlers, so battery and stick may come in either
    // order. Leaving UFO_IDLE makes it happen once, and with the controller's area off the
    // close-up cannot be opened again.
    zoomCloseDue_ = true;
    setLive(cushionCtrlerAtari, false);
    ufoUpState = UFO_COUNTING;
  }
  // Counting begins in the same frame in which the state was set, and the take-off comes one frame
  // after the count is full. If UFO_TAKE_OFF_FRAMES were 3, the third frame would set UFO_DUE and
  // the fourth would start the flight.
  if (ufoUpState == UFO_COUNTING) {
    if (++dly >= UFO_TAKE_OFF_FRAMES) {
      dly = 0;
      ufoUpState = UFO_DUE;
    }
  } else if (ufoUpState == UFO_DUE) {
    playSE("SE_UFO");
    setLive(ufoAtari, true);
    ufoFly->gotoAndPlay(1);
    ufoUpState = UFO_FLOWN;
  }
  if (isAt(doroNotice, NOTICE_FRAME)) {
    playSE("SE_KIDUKU");
    // At this frame the rope can be taken and a tap on the burglar no longer leads to BAD1. A tap
    // on the protagonist still leads to BAD2.
    setLive(nawaAtari, true);
    setLive(doroAtari, false);
  }
}

// The close-up's panel has no handler of its own, so the guard does not know it.
void STAGE_THIEF::afterGuard() {
  if (_step != STEP_GAME) tessel::McUtil::disableTap(zoomAtari.get());
}

// Tying the burglar up does not end the stage. clearFlg changes what later taps do: the two
// figures stop reacting, and phone takes its clear branch. doroNotice needs no hiding here, since
// taking the rope has already replaced it with doroNawanasi.
void STAGE_THIEF::tieUp() {
  playSE("SE_HOUTAI");
  hide({pipoNotice, doroNawanasi});
  showAndPlay(pipdoroClear);
  clearFlg = 1;
}

void STAGE_THIEF::putBattery() {
  playSE("SE_PAKA");
  show({batteryIN});
  // onGame acts on this flag in its next run: it swaps ctrlerOFF for ctrlerON and, if the stick is
  // already up, starts the count for the UFO.
  batteryINFlg = 1;
}

// The list has to name each Clip of the class, so a new member must be added here as well as in
// _start.
void STAGE_THIEF::_remove() {
  PuzzleStage::_remove();
  for (Clip* c :
       {&mainMC, &clearAfterMC, &fadeMC, &pipoOP, &doroOP, &madoLeftOP, &mado, &tv, &clock, &tell, &ctrler, &shelf,
        &cushion, &curtainRight, &ufoFly, &hikidasi1_op, &hikidasi2_op, &hikidasi3_op, &battery, &pipoNotice,
        &doroNotice, &doroNawanasi, &zoom, &ctrler_front, &ctrler_back, &ctrlerStick1, &ctrlerStick2, &ctrlerStick3,
        &ctrlerON, &ctrlerOFF, &batteryCLS, &batteryOP, &batteryIN, &pipdoroClear, &mamaClear, &tellClear,
        &clearAfterMC_1, &clearAfterMC_2, &pipoBad1, &doroBad1, &madoBad1, &pipoBad2, &doroBad2, &madoBad2,
        &pipoBad3_1, &pipoBad3_2, &doroBad3_1, &doroBad3_2, &doroBad3_3, &mamaBad3, &tellBad3, &madoBad3,
        &fukidasiBad3, &pipoAtari, &doroAtari, &nawaAtari, &cushionCtrlerAtari, &curtainAtari, &tellAtari,
        &ufoAtari, &zoomsotoAtari, &batteryAtari, &reverseAtari, &stickAtari, &hikidasi1Atari, &hikidasi2Atari,
        &hikidasi3Atari, &hikidasi1_opAtari, &hikidasi2_opAtari, &hikidasi3_opAtari, &hikidasiAtari, &zoomAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_THIEF)
