/*
 * Runs a homework puzzle as a chain of drops and taps with two ways to go wrong. putBeetle sets
 * kabuFlg, which makes handPencil set clearFlg and play on; clearFlg lets openDoor lead to the
 * boxes, whose taps hand out the smartphone, and handPhone starts the good ending. The pencil
 * before the beetle, or the door before the drawing, starts a bad ending instead. onGame turns the
 * box areas on as the door clips reach their ends, and showAfterScene changes the scene during a
 * fade.
 */
#include "stage/STAGE_WORK.h"

#include <string>

#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

STAGE_WORK::STAGE_WORK() : PuzzleStage("WORK", Style::A()) {}

void STAGE_WORK::_start() {
  PuzzleStage::_start();
  setUpStage();
  startItem(ITEM_PENCIL);
  _step = STEP_OP;
}

void STAGE_WORK::findClips() {
  mainMC = clip("mainMC");
  clearAfterMC = clip("clearAfterMC");
  badAfterMC = clip("badAfterMC");
  fadeMC = clip("fadeMC");
  auto m = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoNor = m("pipoNor");
  // pipoNor_, door_mama_ and phoneClear_ lie one level inside the clip of nearly the same name.
  // They have their own timelines, so they are moved separately, but they go out of view with
  // their parent.
  pipoNor_ = m("pipoNor.pipoNor_");
  kabu_pipo = m("kabu_pipo");
  pipo_kabuPencil = m("pipo_kabuPencil");
  pipoHand_kabuPencil = m("pipoHand_kabuPencil");
  pipoBad2 = m("pipoBad2");
  pipoHandBad2 = m("pipoHandBad2");
  pipoBad1 = m("pipoBad1");
  pipoClear = m("pipoClear");
  workNor = m("workNor");
  work_kabuPencil = m("work_kabuPencil");
  workBad2 = m("workBad2");
  workZoom = m("workZoom");
  doorNor = m("doorNor");
  doorBad1 = m("doorBad1");
  mamaBad1 = m("mamaBad1");
  door_enikki = m("door_enikki");
  door_mama = m("door_mama");
  door_mama_ = m("door_mama.door_mama_");
  kabu = m("kabu");
  kabu_desk = m("kabu_desk");
  bag = m("bag");
  phoneClear = m("phoneClear");
  phoneClear_ = m("phoneClear.phoneClear_");
  workAtari = m("workAtari");
  doorAtari = m("doorAtari");
  kabuAtari = m("kabuAtari");
  bagAtari = m("bagAtari");
  boxAtari1 = m("boxAtari1");
  boxAtari2 = m("boxAtari2");
  workZoomClsAtari = m("workZoomClsAtari");
  pipoAtari = m("pipoAtari");
  kabuPutAtari = m("kabuPutAtari");
  auto c = [this](const std::string& name) { return clip("clearAfterMC." + name); };
  pipoClearAfter = c("pipoClearAfter");
  pipoClearAfter_hand = c("pipoClearAfter_hand");
  tomoClearAfter = c("tomoClearAfter");
  tomo2ClearAfter = c("tomo2ClearAfter");
  tomo2ClearAfter_hand = c("tomo2ClearAfter_hand");
  mamaClearAfter = c("mamaClearAfter");
  auto b = [this](const std::string& name) { return clip("badAfterMC." + name); };
  pipoBadAfter = b("pipoBadAfter");
  workBadAfter = b("workBadAfter");
  teacherBadAfter = b("teacherBadAfter");
}

// Works on the members that findClips fills, so it has to come after it. The figures of the two
// after-scenes are held but not hidden one by one: their hidden containers keep them out of view,
// and showing the container is enough later.
void STAGE_WORK::setUpClips() {
  // Everything that moves is paused with the stage; the room's still pictures are not.
  animate({pipoNor_, pipoClear, phoneClear, pipoBad1, mamaBad1, doorBad1, pipoBad2, pipoHandBad2, workBad2,
           pipo_kabuPencil, pipoHand_kabuPencil, work_kabuPencil, door_mama, door_mama_, door_enikki, pipoClearAfter,
           pipoClearAfter_hand, tomoClearAfter, tomo2ClearAfter, tomo2ClearAfter_hand, mamaClearAfter, pipoBadAfter,
           workBadAfter, teacherBadAfter});
  // The zoom's first frame closes it again at once.
  tessel::McUtil::playAllMovieClips(workZoom.get());

  hide({clearAfterMC, badAfterMC, fadeMC, pipoClear, pipoBad1, doorBad1, pipoBad2, workBad2, pipo_kabuPencil,
        work_kabuPencil, kabu_desk, kabu_pipo, door_mama, door_enikki});
  // Each waits on its frame 1 for its moment; the self-hiding ones stay unseen there.
  hold({pipoClear, pipoBad1, doorBad1, pipoBad2, workBad2, pipo_kabuPencil, work_kabuPencil, kabu_desk, kabu_pipo,
        door_mama, door_enikki, phoneClear, phoneClear_, mamaBad1, pipoHandBad2, pipoHand_kabuPencil, pipoClearAfter,
        pipoClearAfter_hand, tomoClearAfter, tomo2ClearAfter, tomo2ClearAfter_hand, mamaClearAfter, pipoBadAfter,
        workBadAfter, teacherBadAfter});
  fadeMC->alpha = 0;

  // Pictures let taps through to the areas; the drop targets take none.
  picturesTapsOff(this);
  for (const Clip& deaf : {clearAfterMC, badAfterMC, fadeMC, pipoAtari, kabuPutAtari})
    tessel::McUtil::disableTap(deaf.get());
}

void STAGE_WORK::setUpAreas() {
  tapArea(workAtari, TAP_HOMEWORK);
  tapArea(doorAtari, TAP_DOOR);
  tapArea(kabuAtari, TAP_BEETLE);
  tapArea(bagAtari, TAP_BAG);
  // The last three areas start dead: onGame wakes the two boxes, and opening the zoom wakes its
  // closing area.
  tapArea(boxAtari1, TAP_FIRST_BOX, Live::Later);
  tapArea(boxAtari2, TAP_MAMA_BOX, Live::Later);
  tapArea(workZoomClsAtari, TAP_ZOOM_CLOSE, Live::Later);
}

void STAGE_WORK::setUpDrops() {
  auto zoomShut = [this] { return zoomingFlg == 0; };
  onDrop(ITEM_PENCIL, pipoAtari, [this] { handPencil(); }, zoomShut);
  onDrop(ITEM_BEETLE, kabuPutAtari, [this] { putBeetle(); }, zoomShut);
  // Needs no zoom test: the smartphone can be had only after clearFlg is 1, the pencil that sets
  // clearFlg is refused while zoomingFlg is 1, and from then on the zoom no longer opens.
  onDrop(ITEM_PHONE, pipoAtari, [this] { handPhone(); });
}

void STAGE_WORK::setUpSounds() {
  setSoundCues({
      {"mainMC.phoneClear", 48, "SE_SYUPO"},
      {"mainMC.phoneClear", 78, "SE_SYUPO"},
      {"mainMC.phoneClear", 110, "SE_SYUPO"},
      {"clearAfterMC.pipoClearAfter", 124, "SE_KIDUKU"},
      {"mainMC.mamaBad1", 15, "SE_KIDUKU"},
      {"mainMC.mamaBad1", 34, "SE_BISI"},
      {"mainMC.workBad2", 21, "SE_WRITING_LOOP"},
      {"mainMC.door_mama", 11, "SE_DOSA"},
      {"mainMC.pipoHand_kabuPencil", 11, "SE_WRITING2"},
      // The hand runs on hidden after the clear: its loop must not start again there.
      {"mainMC.pipoHand_kabuPencil", 51, "SE_WRITING_LOOP", CueIf::Shown},
  });
}

// ---- taps ----

void STAGE_WORK::onTap(int button) {
  switch (button) {
    case TAP_HOMEWORK:
      // Asking for the resting frame makes taps during the opening or closing run do nothing, so
      // the clip is not restarted halfway.
      if (isAt(workZoom, ZOOM_CLOSED) && clearFlg == 0) {
        playSE("SE_PAPER_OP");
        workZoom->gotoAndPlay(1);  // it shows itself and rests open
        setLive(workZoomClsAtari, true);
        // Set as the zoom starts to open, not when it is fully open, so pencil and beetle are
        // refused during the opening run as well.
        zoomingFlg = 1;
      }
      break;
    case TAP_DOOR: openDoor(); break;
    case TAP_BEETLE:
      setLive(kabuAtari, false);
      hide({kabu});
      grant(ITEM_BEETLE);
      break;
    case TAP_BAG:
      playSE("SE_BAG_OP");
      // Flips between 0 and 1: from 0 it becomes 1 and the bag shows frame 2, from 1 it becomes 0
      // and shows frame 1. No ending depends on it.
      bagState = 1 - bagState;
      bag->gotoAndStop(bagState == 1 ? 2 : 1);
      break;
    case TAP_FIRST_BOX:
      setLive(boxAtari1, false);
      hide({door_enikki});
      showAndPlay(door_mama);
      break;
    case TAP_MAMA_BOX: tapMamaBox(); break;
    case TAP_ZOOM_CLOSE:
      if (isAt(workZoom, ZOOM_OPEN)) {
        playSE("SE_PAPER_OP");
        // Frame 9 is the open rest, so play resumes at frame 10 to get past it into the closing
        // part.
        workZoom->gotoAndPlay(ZOOM_OPEN + 1);  // it closes and comes to rest on frame 1
        setLive(workZoomClsAtari, false);
        zoomingFlg = 0;
      }
      break;
    default: break;
  }
}

void STAGE_WORK::openDoor() {
  setLive(doorAtari, false);
  playSE("SE_DOOR_OP");
  // Only clearFlg counts here. A beetle already on the desk does not help, which is why both
  // pipoNor and kabu_pipo are hidden below: either may be in view.
  if (clearFlg == 1) {
    hide({doorNor});
    showAndPlay(door_enikki);
    return;
  }
  // Still no drawing: his mother finds him idle.
  hide({pipoNor, doorNor, kabu_pipo});
  show({pipoBad1, doorBad1});
  pipoBad1->gotoAndPlay(1);
  mamaBad1->gotoAndPlay(1);
  doorBad1->gotoAndPlay(1);
  beginEnding(bad1Ending());
}

// Takes two taps: the first opens the box and sets boxState to 1, the second hands out the
// smartphone.
void STAGE_WORK::tapMamaBox() {
  if (boxState == 0) {
    playSE("SE_CARDBOARD_OP");
    door_mama_->gotoAndStop(2);
    boxState = 1;
    return;
  }
  // onGame also tests for frame 3 before it wakes boxAtari2, so the area stays off and the
  // smartphone is granted once.
  door_mama_->gotoAndStop(3);
  grant(ITEM_PHONE);
  setLive(boxAtari2, false);
}

// ---- drops ----

void STAGE_WORK::handPencil() {
  playSE("SE_PAKA");
  if (kabuFlg == 0) {
    hide({pipoNor, workNor});
    show({pipoBad2, workBad2});
    pipoBad2->gotoAndPlay(1);
    pipoHandBad2->gotoAndPlay(1);
    workBad2->gotoAndPlay(1);
    beginEnding(bad2Ending());
    return;
  }
  // putBeetle has already replaced pipoNor with kabu_pipo, so that is the picture to take away
  // here. No ending begins on this path; the door comes next.
  hide({kabu_pipo, workNor});
  show({pipo_kabuPencil, work_kabuPencil});
  pipo_kabuPencil->gotoAndPlay(1);
  pipoHand_kabuPencil->gotoAndPlay(1);
  work_kabuPencil->gotoAndPlay(1);
  clearFlg = 1;
}

void STAGE_WORK::putBeetle() {
  playSE("SE_OKU");
  hide({pipoNor});
  show({kabu_pipo, kabu_desk});
  kabuFlg = 1;
}

void STAGE_WORK::handPhone() {
  // The loop was started by the drawing hand at its frame 51. Hiding that hand below also shuts
  // its cue, which asks for a shown clip, so a hand that gets there later stays silent.
  stopSE("SE_WRITING_LOOP");
  playSE("SE_PAKA");
  hide({pipo_kabuPencil, pipoHand_kabuPencil});
  show({pipoClear});
  pipoClear->gotoAndPlay(1);
  phoneClear->gotoAndPlay(1);
  phoneClear_->gotoAndPlay(1);
  beginEnding(clearEnding());
}

// ---- the room ----

void STAGE_WORK::onGame() {
  // The visible test matters: once the first box is tapped, door_enikki is hidden but may still
  // stand at its end, and this line would wake boxAtari1 again.
  if (door_enikki->visible && isAtLast(door_enikki, 1)) setLive(boxAtari1, true);
  // Live until the smartphone has been taken out.
  if (door_mama->visible && isAtLast(door_mama, 1) && !isAt(door_mama_, 3)) setLive(boxAtari2, true);
}

// ---- endings ----

void STAGE_WORK::showAfterScene() {
  hide({mainMC});
  // Of the bad endings only BAD2 has a fade, so this branch is its after-scene. The writing loop
  // begun by workBad2 has to be stopped by hand, as hiding mainMC does not end a sound.
  if (badFlg > 0) {
    stopSE("SE_WRITING_LOOP");
    show({badAfterMC});
    for (const Clip& c : {pipoBadAfter, workBadAfter, teacherBadAfter}) c->gotoAndPlay(1);
    return;
  }
  show({clearAfterMC});
  for (const Clip& c : {pipoClearAfter, pipoClearAfter_hand, tomoClearAfter, tomo2ClearAfter, tomo2ClearAfter_hand,
                        mamaClearAfter})
    c->gotoAndPlay(1);
}

StageEnding STAGE_WORK::clearEnding() {
  StageEnding e;
  e.endTag = "CLEAR1";
  e.stickers = {3, 4};
  e.seconds = 6;
  StageFade f;
  f.picture = fadeMC;
  // The fade steps keep their default of 0.05, so the black takes 20 frames each way. With the
  // waits of 6, 1 and 6 seconds, the result comes 13 seconds and about 40 frames after the drop.
  f.holdSeconds = 1;
  f.afterSeconds = 6;
  f.swap = [this] { showAfterScene(); };
  e.fade = f;
  return e;
}

// Has no fade: the scene stays in the room and the result follows after the 5 seconds.
StageEnding STAGE_WORK::bad1Ending() {
  StageEnding e;
  e.endTag = "BAD1";
  e.stickers = {1};
  e.seconds = 5;
  return e;
}

StageEnding STAGE_WORK::bad2Ending() {
  StageEnding e;
  e.endTag = "BAD2";
  e.stickers = {2};
  e.seconds = 3;
  StageFade f;
  f.picture = fadeMC;
  f.holdSeconds = 1;
  f.afterSeconds = 4;
  f.swap = [this] { showAfterScene(); };
  e.fade = f;
  return e;
}

void STAGE_WORK::_remove() {
  PuzzleStage::_remove();
  // Addresses are listed so that the members themselves are reset, not copies of them.
  for (Clip* c : {&mainMC, &clearAfterMC, &badAfterMC, &fadeMC, &pipoNor, &pipoNor_, &kabu_pipo, &pipo_kabuPencil,
                  &pipoHand_kabuPencil, &pipoBad2, &pipoHandBad2, &pipoBad1, &pipoClear, &workNor, &work_kabuPencil,
                  &workBad2, &workZoom, &doorNor, &doorBad1, &mamaBad1, &door_enikki, &door_mama, &door_mama_, &kabu,
                  &kabu_desk, &bag, &phoneClear, &phoneClear_, &pipoClearAfter, &pipoClearAfter_hand,
                  &tomoClearAfter, &tomo2ClearAfter, &tomo2ClearAfter_hand, &mamaClearAfter, &pipoBadAfter,
                  &workBadAfter, &teacherBadAfter, &workAtari, &doorAtari, &kabuAtari, &bagAtari, &boxAtari1,
                  &boxAtari2, &workZoomClsAtari, &pipoAtari, &kabuPutAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_WORK)
