/*
 * Drives a stage whose progress is read from the frames of its clips. The opening slides the view
 * to the window, a tap there starts pipoMado and senseiKyoutaku, and their frames bring the view
 * back and open the way to the chalk, which starts the ending when dropped on the protagonist. The
 * tutorial runs on the same path and adds bands, finger hints and a start screen, reached because
 * reportResult sends _step to the steps in onOwnStep. Areas turned on and off by setLive decide
 * which tap can come next.
 */
#include "stage/STAGE_TENKOUSEI.h"

#include "GameScene.h"
#include "Main.h"
#include "SelectScene.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "stage/StageRegistry.h"
#include "system/SceneController.h"
#include "tessel/utility/Device.h"
#include "tessel/utility/McUtil.h"

void STAGE_TENKOUSEI::_start() {
  PuzzleStage::_start();
  // The classroom lies in zenbu, so that fading it leaves the tutorial pieces shown.
  zenbu = clip("zenbu");
  senseiOP = clip("zenbu.senseiOP");
  aisatuOP = clip("zenbu.aisatuOP");
  chalkOP = clip("zenbu.chalkOP");
  mobOP = clip("zenbu.mobOP");
  mobBackOP = clip("zenbu.mobBackOP");
  door = clip("zenbu.door");
  pipoMado = clip("zenbu.pipoMado");
  senseiKyoutaku = clip("zenbu.senseiKyoutaku");
  chalk = clip("zenbu.chalk");
  pipoChalk = clip("zenbu.pipoChalk");
  senseiChalk = clip("zenbu.senseiChalk");
  mobChalk = clip("zenbu.mobChalk");
  mobBackChalk = clip("zenbu.mobBackChalk");
  madoAtari = clip("zenbu.madoAtari");
  doorAtari = clip("zenbu.doorAtari");
  chalkAtari = clip("zenbu.chalkAtari");
  pipoAtari = clip("zenbu.pipoAtari");
  tutoroal1MC = clip("tutoroal1MC");
  tutoroal2MC = clip("tutoroal2MC");
  tutorialFinger1MC = clip("tutorialFinger1MC");
  tutorialFinger2MC = clip("tutorialFinger2MC");
  tutorialFinger3MC = clip("tutorialFinger3MC");
  haikei = clip("haikei");
  titleNormal = clip("titleNormal");
  pipoTutoAto = clip("pipoTutoAto");
  startBtnTutoAto = clip("startBtnTutoAto");
  startObiTutoAto = clip("startObiTutoAto");

  registerForPause({senseiOP, aisatuOP, chalkOP, mobOP, mobBackOP, door, pipoMado, senseiKyoutaku, pipoChalk,
                    senseiChalk, mobChalk, mobBackChalk});
  picturesTapsOff(this, {chalk.get(), haikei.get()});
  // Everything in the classroom is started first, and the clips that must wait are stopped by hold
  // below. The other way round, this call would set the waiting ones going again.
  tessel::McUtil::playAllMovieClips(zenbu.get());
  hide({pipoChalk, senseiChalk, mobChalk, mobBackChalk, senseiKyoutaku, chalk, tutoroal1MC, tutoroal2MC,
        tutorialFinger1MC, tutorialFinger2MC, tutorialFinger3MC, haikei, titleNormal, pipoTutoAto, startBtnTutoAto,
        startObiTutoAto});
  // Hiding alone is not enough for these three: afterTutorialFadeIn raises their alpha step by
  // step, so it has to start from 0.
  for (auto& c : {haikei, pipoTutoAto, titleNormal}) c->alpha = 0;
  // pipoMado is the one clip here that is held but not hidden. It rests until the window is
  // tapped, and fingerHints takes its frame 1 as the sign that this has not happened yet.
  hold({pipoMado, senseiKyoutaku, pipoChalk, senseiChalk, mobChalk, mobBackChalk, chalk, tutoroal1MC, tutoroal2MC,
        tutorialFinger1MC, tutorialFinger2MC, tutorialFinger3MC, haikei, titleNormal, pipoTutoAto, startBtnTutoAto,
        startObiTutoAto});
  mobOP->gotoAndPlay(2);
  mobBackOP->gotoAndPlay(2);

  // Every area is off until its moment. Only the protagonist's goes off outside play:
  // a door never opened can still be opened during the ending.
  tapArea(chalkAtari, BTN_CHALK, Live::Later, false);
  tapArea(madoAtari, BTN_WINDOW, Live::Later, false);
  tapArea(doorAtari, BTN_DOOR, Live::Later, false);
  tapArea(tutoroal1MC, BTN_BAND1, Live::Later, false);
  tapArea(tutoroal2MC, BTN_BAND2, Live::Later, false);
  tapArea(startBtnTutoAto, BTN_START, Live::Later, false);
  tapArea(pipoAtari, BTN_PIPO, Live::Later);

  // asobichu is 1 from the tap that starts the gag at frame 241 until frame 270. The chalk is
  // refused during that time, so the ending cannot cut into the gag.
  onDrop(ITEM_CHALK, pipoAtari, [this] { dropChalk(); }, [this] { return asobichu == 0; });

  setSoundCues({
      {"zenbu.mobOP", 277, "SE_ZAWAZAWA"},
      {"zenbu.senseiOP", 238, "SE_CHALK_DRAW"},
      {"zenbu.pipoMado", 34, "SE_GASAGOSO"},
      {"zenbu.pipoMado", 90, "SE_CHAKUCHI"},
      {"zenbu.pipoMado", MADO_GAG_END_FRAME, "SE_PAKA"},
      {"zenbu.pipoChalk", 26, "SE_CHALK_DRAW3"},
      {"zenbu.pipoChalk", 109, "SE_PAKA"},
      {"zenbu.pipoChalk", 178, "SE_CHALK_DRAW"},
      {"zenbu.senseiChalk", 302, "SE_CLAP"},
  });
  // The teacher at the lectern steps away while the protagonist fools about.
  setWatches({
      {"zenbu.pipoMado", MADO_IN_CLASS_FRAME, [this] { senseiKyoutaku->visible = true; }, CueIf::Always,
       [this] { return _step == STEP_GAME; }},
      {"zenbu.pipoMado", MADO_GAG_END_FRAME, [this] {
         senseiKyoutaku->visible = false;
         asobichu = 0;
       }},
  });

  playSE("SE_HIKIDO");
  _step = STEP_OP;
}

// The teacher's opening on tile 1, then the stage slides itself to the window.
void STAGE_TENKOUSEI::onOpening() {
  if (isAt(senseiOP, OP_HANDOVER_FRAME)) rightSlowMoveFlg = 1;
  // The clip waits on frame 382, so this runs in each frame and x falls by 9. The last step may go
  // too far, and the assignment below puts it right: with a tile 640 wide, 71 steps from 0 reach
  // -639, the next gives -648, and x becomes -640.
  if (isAt(senseiOP, OP_HOLD_FRAME) && x >= -TILE_WIDTH) x -= SLIDE_STEP;
  if (x > -TILE_WIDTH) return;
  x = -TILE_WIDTH;
  senseiOP->visible = false;
  setLive(madoAtari, true);
  setLive(doorAtari, true);
  if (!isTutorial()) {
    _step = STEP_GAME;
    return;
  }
  // The first band comes one second after the arrival.
  if (++tutorialObiDisplayFrame >= fps()) {
    tutorialObiDisplayFrame = 0;
    ++tutorialObiDisplayTime;
  }
  if (tutorialObiDisplayTime != 1) return;
  tutorialObiDisplayTime = PARKED;
  tutoroal1MC->visible = true;
  setLive(tutoroal1MC, true);
  tutoroal1MC->gotoAndPlay(2);
  _step = STEP_GAME;
}

void STAGE_TENKOUSEI::onTap(int button) {
  const bool tutorial = isTutorial();
  switch (button) {
    case BTN_CHALK:
      grant(ITEM_CHALK);
      setLive(chalkAtari, false);
      chalk->visible = false;
      tutorialFinger1MC->visible = false;
      resetIdle();
      break;
    case BTN_WINDOW:
      // In the tutorial the window waits until the first band has closed.
      if (!tutorial || band1Closed()) {
        pipoMado->gotoAndPlay(1);
        // Inside the test, so that a tap refused because of the band leaves the window live for
        // another try.
        setLive(madoAtari, false);
        playSE("SE_MADO_OP");
        // onGame watches this clip to turn on the areas of the chalk and the protagonist, so the
        // game cannot go on unless it is started here.
        showAndPlay(senseiKyoutaku);
        if (tutorial) tutoroal1MC->visible = false;
      }
      tutorialFinger2MC->visible = false;
      resetIdle();
      break;
    case BTN_DOOR:
      if (!tutorial || band1Closed()) {
        door->gotoAndPlay(1);
        setLive(doorAtari, false);
        playSE("SE_HIKIDO");
      }
      break;
    case BTN_BAND1:
      // Its first page goes at the first tap; nothing else happens in that frame.
      if (auto t = tutoroal1MC->getChildByName("t"); t && t->visible) {
        t->visible = false;
        endFrameNow();
      } else if (isAt(tutoroal1MC, BAND_OPEN_FRAME)) {
        // The band rests on frame 10, and playing on from 11 closes it. A tap while it is still
        // opening finds another frame and is ignored. Once the last frame is reached, band1Closed
        // lets the window and the door respond.
        tutoroal1MC->gotoAndPlay(BAND_OPEN_FRAME + 1);
        setLive(tutoroal1MC, false);
      }
      break;
    case BTN_BAND2:
      if (isAt(tutoroal2MC, BAND_OPEN_FRAME)) {
        tutoroal2MC->gotoAndPlay(BAND_OPEN_FRAME + 1);
        setLive(tutoroal2MC, false);
      }
      break;
    case BTN_START:
      if (main && main->sceneController) main->sceneController->toScene(SelectScene::sceneClass());
      playSE("SE_BUTTON");
      if (tessel::Device::isAndroid() && main && main->soundMaster) main->soundMaster->stopFadeBGM(1500);
      break;
    case BTN_PIPO:
      if (isAt(pipoMado, MADO_IN_CLASS_FRAME)) {
        pipoMado->gotoAndPlay(MADO_IN_CLASS_FRAME + 1);
        asobichu = 1;
      }
      break;
    default: break;
  }
}

void STAGE_TENKOUSEI::onGame() {
  // In he comes: the chalk is put out and the view goes back to the classroom.
  if (isAt(pipoMado, MADO_CHALK_FRAME)) {
    chalk->visible = true;
    leftMoveFlg = 1;
  }
  if (isAtLast(senseiKyoutaku, 1)) {
    setLive(chalkAtari, true);
    setLive(pipoAtari, true);
  }
  if (isTutorial()) fingerHints();
}

// One idle count for the three fingers; the first condition that holds counts.
void STAGE_TENKOUSEI::fingerHints() {
  struct Hint {
    bool holds;
    Clip finger;
  };
  auto background = tutoroal1MC->getChildByName("_haikeiMC");
  // The order matters where two conditions hold at once, since only the first is served. When none
  // holds, the count stands still but is not cleared.
  const Hint hints[] = {
      {isAt(pipoMado, MADO_IN_CLASS_FRAME) && chalk->visible, tutorialFinger1MC},
      {isAt(pipoMado, 1) && background && !background->visible, tutorialFinger2MC},
      {isAt(tutoroal2MC, BAND_CLOSED_FRAME) && x == 0, tutorialFinger3MC},
  };
  for (const Hint& h : hints) {
    if (!h.holds) continue;
    if (++tutorialNoTouchFrame >= fps()) {
      tutorialNoTouchFrame = 0;
      ++tutorialNoTouchTime;
    }
    // At 30 frames a second the finger appears on the ninetieth counted frame. The time then jumps
    // to 100 and only grows, so it cannot equal 3 again until resetIdle clears it.
    if (tutorialNoTouchTime == FINGER_IDLE_SECONDS) {
      showAndPlay(h.finger);
      tutorialNoTouchTime = PARKED;
    }
    return;
  }
}

// Besides restarting the wait, this takes the time out of PARKED, without which no further finger
// could appear.
void STAGE_TENKOUSEI::resetIdle() {
  tutorialNoTouchFrame = 0;
  tutorialNoTouchTime = 0;
}

void STAGE_TENKOUSEI::dropChalk() {
  hide({senseiKyoutaku, pipoMado, mobOP, mobBackOP});
  for (auto& c : {senseiChalk, pipoChalk, mobChalk, mobBackChalk}) showAndPlay(c);
  playSE("SE_PAKA");
  hide({tutoroal2MC, tutorialFinger3MC});
  StageEnding clear{"CLEAR1", {1}, 15};
  // In the tutorial the title's music starts at 14, so that it is already playing when the start
  // screen fades in. The second function keeps it out of ordinary play.
  clear.at = {{14, [this] {
                 once = 1;
                 startTitleMusic();
               },
               [this] { return isTutorial(); }}};
  beginEnding(clear);
}

// The title's music, as the title plays it on this system.
void STAGE_TENKOUSEI::startTitleMusic() {
  if (!main || !main->soundMaster) return;
  if (tessel::Device::isAndroid()) {
    main->soundMaster->playBGM("BGM_MAIN");
  } else {
    main->soundMaster->playSE("BGM_MAIN_VOCAL");
    main->soundMaster->playBGM("BGM_MAIN_instrument");
  }
}

// The tutorial ends without an end tag: no result popup, no sticker.
void STAGE_TENKOUSEI::reportResult() {
  if (!isTutorial()) {
    PuzzleStage::reportResult();
    return;
  }
  if (main && main->pro) main->pro->tutorialEnd();
  // With _step on one of the stage's own steps, onOwnStep carries on from here in place of the
  // result.
  _step = STEP_END_TUTORIAL;
}

void STAGE_TENKOUSEI::onOwnStep(int step) {
  switch (step) {
    case STEP_END_TUTORIAL:
      if (!waitSeconds(2)) return;
      show({haikei, pipoTutoAto, titleNormal});
      _step = STEP_FADE_IN_TUTORIAL;
      break;
    case STEP_FADE_IN_TUTORIAL: afterTutorialFadeIn(); break;
    case STEP_TAIKI:
      if (isAtLast(startBtnTutoAto, 1)) setLive(startBtnTutoAto, true);
      break;
    default: break;
  }
}

// The classroom fades out under the after-tutorial start screen.
void STAGE_TENKOUSEI::afterTutorialFadeIn() {
  constexpr double kStep = 0.05;
  zenbu->alpha -= kStep;
  for (auto& c : {haikei, pipoTutoAto, titleNormal}) c->alpha += kStep;
  // Twenty steps of 0.05 may add up to a hair less than 1, and without the tolerance the fade
  // would then run one step more. The exact values are set below to remove the rounding.
  if (haikei->alpha < 1 - 1e-9) return;
  zenbu->alpha = 0;
  for (auto& c : {haikei, pipoTutoAto, titleNormal}) c->alpha = 1;
  show({startBtnTutoAto, startObiTutoAto});
  pipoTutoAto->gotoAndPlay(1);
  startBtnTutoAto->gotoAndPlay(2);
  startObiTutoAto->gotoAndPlay(2);
  _step = STEP_TAIKI;
}

void STAGE_TENKOUSEI::afterGuard() {
  if (isTutorial() && GameScene::tutorialObiDisplayFlg == 1) {
    // The box has come up after the chalk's popup: how to hand an item over.
    tutoroal2MC->visible = true;
    setLive(tutoroal2MC, true);
    tutoroal2MC->gotoAndPlay(2);
    // The flag is static and outlives this call. Left at 1, it would send the band back to frame 2
    // in every frame.
    GameScene::tutorialObiDisplayFlg = 0;
  }
  if (!chalk->visible) tutorialFinger1MC->visible = false;
  // The second band closes as soon as the player drags an item.
  if (GameScene::tutorialObiUpFlg == 1 && isAt(tutoroal2MC, BAND_OPEN_FRAME))
    tutoroal2MC->gotoAndPlay(BAND_OPEN_FRAME + 1);
}

// The base class goes first, then the stage lets go of its own clips. A Clip added to the class
// belongs in this list as well.
void STAGE_TENKOUSEI::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&zenbu, &senseiOP, &aisatuOP, &chalkOP, &mobOP, &mobBackOP, &door, &pipoMado, &senseiKyoutaku,
                  &chalk, &pipoChalk, &senseiChalk, &mobChalk, &mobBackChalk, &madoAtari, &doorAtari, &chalkAtari,
                  &pipoAtari, &tutoroal1MC, &tutoroal2MC, &tutorialFinger1MC, &tutorialFinger2MC,
                  &tutorialFinger3MC, &haikei, &titleNormal, &pipoTutoAto, &startBtnTutoAto, &startObiTutoAto})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_TENKOUSEI)
