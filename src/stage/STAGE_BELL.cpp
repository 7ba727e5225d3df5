/*
 * Runs a puzzle in which the player drives an air conditioner to its hottest or coldest step and
 * then rings a bell. onTap turns taps into door, window and panel moves and leaves a temperature
 * request in tempCnt, which afterGuard shows one call later. Reaching an extreme sets clearFlg or
 * coldBadFlg, locks the controls and starts a timed sequence that closes the panel and changes the
 * door. pressBell picks the ending from those two flags, so ringing with neither set ends the play
 * as well.
 */
#include "stage/STAGE_BELL.h"

#include "Main.h"
#include "lib/Pro.h"
#include "stage/StageRegistry.h"
#include "tessel/core/Log.h"

namespace {

// The panel's text for each step, coldest first.
const char* const kTempText[] = {"0", "5", "15", "25", "35", "40", "50"};

}  // namespace

void STAGE_BELL::_start() {
  PuzzleStage::_start();
  mainMC = clip("mainMC");
  pipoNormal = clip("mainMC.pipoNormal");
  pipoClear = clip("mainMC.pipoClear");
  pipoBad = clip("mainMC.pipoBad");
  youmuin = clip("mainMC.youmuin");
  doorNormal = clip("mainMC.doorNormal");
  doorBad = clip("mainMC.doorBad");
  door0degree = clip("mainMC.door0degree");
  door50degree = clip("mainMC.door50degree");
  knife = clip("mainMC.knife");
  bellNormal = clip("mainMC.bellNormal");
  bellPush = clip("mainMC.bellPush");
  window = clip("mainMC.window");
  hotWind = clip("mainMC.window.hotWind");
  hotAircon = clip("mainMC.window.hotAircon");
  coolWind = clip("mainMC.window.coolWind");
  coolAircon = clip("mainMC.window.coolAircon");
  degree0 = clip("mainMC.window.degree0");
  degree5 = clip("mainMC.window.degree5");
  degree15 = clip("mainMC.window.degree15");
  degree25 = clip("mainMC.window.degree25");
  degree35 = clip("mainMC.window.degree35");
  degree40 = clip("mainMC.window.degree40");
  degree50 = clip("mainMC.window.degree50");
  airconSwitch = clip("mainMC.airconSwitch");
  airconSwitch_ = clip("mainMC.airconSwitch.airconSwitch_");
  airconDispNor = clip("mainMC.airconSwitch.airconSwitch_.airconDispNor");
  airconDispHot = clip("mainMC.airconSwitch.airconSwitch_.airconDispHot");
  airconDispCool = clip("mainMC.airconSwitch.airconSwitch_.airconDispCool");
  temp = airconSwitch_->getChild<platform::TextField>("temp");
  if (!temp) tessel::Log::logError("STAGE_BELL", "the panel has no text field temp; the temperature goes unseen");
  bellAtari = clip("mainMC.bellAtari");
  doorAtari = clip("mainMC.doorAtari");
  windowAtari = clip("mainMC.windowAtari");
  airconSwitchAtari = clip("mainMC.airconSwitchAtari");
  airconUpBtnAtari = clip("mainMC.airconUpBtnAtari");
  airconDownBtnAtari = clip("mainMC.airconDownBtnAtari");
  wakuAtari = clip("mainMC.wakuAtari");
  wakugaiAtari = clip("mainMC.wakugaiAtari");
  fusinsyaAtari = clip("mainMC.fusinsyaAtari");
  fadeMC = clip("fadeMC");
  awardsMC = clip("awardsMC");
  sensei1 = clip("awardsMC.sensei1");
  sensei2 = clip("awardsMC.sensei2");

  registerForPause({pipoClear, pipoBad, youmuin, doorNormal, doorBad, door0degree, door50degree, knife, bellPush, window,
                    sensei1, sensei2});
  picturesTapsOff(this, {awardsMC.get()});
  // What is left out of this list is the opening picture: degree25 and airconDispNor stay visible,
  // along with the normal bell, door and pipoNormal.
  hide({fadeMC, pipoClear, pipoBad, doorBad, door0degree, door50degree, bellPush, hotWind, hotAircon, coolWind,
        coolAircon, airconDispHot, airconDispCool, awardsMC, degree0, degree5, degree15, degree35, degree40, degree50});
  fadeMC->alpha = 0;
  hold({pipoClear, pipoBad, youmuin, doorNormal, doorBad, door0degree, door50degree, knife, bellPush, window, sensei1,
        sensei2, airconSwitch});
  tapArea(bellAtari, BTN_BELL, Live::FromPlay);
  tapArea(doorAtari, BTN_DOOR, Live::FromPlay);
  tapArea(windowAtari, BTN_WINDOW, Live::FromPlay);
  // The Later areas are switched on by onTap as the player gets further: this one when the window
  // is opened, the panel's own when the switch is pressed.
  tapArea(airconSwitchAtari, BTN_SWITCH, Live::Later);
  tapArea(airconUpBtnAtari, BTN_UP, Live::Later);
  tapArea(airconDownBtnAtari, BTN_DOWN, Live::Later);
  // The area outside the open panel closes it, also after play has ended (the panel
  // is never open then); the panel itself only swallows the taps that miss its buttons.
  tapArea(wakugaiAtari, BTN_OUTSIDE, Live::Later, false);
  setLive(wakuAtari, false);
  setLive(fusinsyaAtari, false);

  // Each cue ties a sound to a frame of a clip, so the numbers must follow the art if its timing
  // changes. The two Stop cues end the SE_BELL that pressBell starts; both clips need one, because
  // each ending plays only one of them.
  setSoundCues({
      {"mainMC.door0degree", 26, "SE_HIKIDO"},
      {"mainMC.door0degree", 39, "SE_KATAKATA"},
      {"mainMC.doorBad", 151, "SE_HIKIDO"},
      {"mainMC.doorBad", 194, "SE_WALK_ASPHALT"},
      {"mainMC.door50degree", 29, "SE_DOOR_CLS_STRONG"},
      {"mainMC.door50degree", 42, "SE_NUNOZURE"},
      {"mainMC.door50degree", 70, "SE_DOWN"},
      {"mainMC.doorNormal", 82, "SE_PISYA"},
      {"mainMC.pipoBad", 29, "SE_RUN"},
      {"mainMC.pipoClear", 29, "SE_RUN"},
      {"mainMC.pipoClear", 65, "SE_KIDUKU"},
      {"mainMC.pipoBad", 47, "SE_BELL", CueIf::Always, nullptr, CueDo::Stop},
      {"mainMC.pipoClear", 47, "SE_BELL", CueIf::Always, nullptr, CueDo::Stop},
  });
  _step = STEP_OP;
}

void STAGE_BELL::onTap(int button) {
  // False once either extreme has been shown. From then on the temperature can't change and an
  // outside tap can't close the panel, which is left to runSequence.
  const bool unlocked = clearFlg == 0 && coldBadFlg == 0;
  switch (button) {
    case BTN_BELL:
      // Neither the bell nor the door answers while doorNormal is still playing from an earlier
      // door tap.
      if (!doorNormal->isPlaying()) pressBell();
      break;
    case BTN_DOOR:
      if (doorNormal->isPlaying()) break;
      doorNormal->gotoAndPlay(1);
      youmuin->gotoAndPlay(1);
      playSE("SE_HIKIDO");
      break;
    case BTN_WINDOW:
      // Only a window still on frame 1 opens. Its area then goes dead and the switch's comes
      // alive, so the panel can't be reached before the window is open.
      if (!isAt(window, 1)) break;
      window->gotoAndPlay(1);
      setLive(windowAtari, false);
      setLive(airconSwitchAtari, true);
      playSE("SE_KOMADO_CLS");
      break;
    case BTN_SWITCH:
      // Frame 1 is the closed panel and PANEL_OPEN_FRAME the open one. Opening plays from frame 2,
      // and closing plays from the frame after the open one.
      if (!isAt(airconSwitch, 1)) break;
      playSE("SE_BUTTON");
      airconSwitch->gotoAndPlay(2);
      setPanelAreas(true);
      break;
    case BTN_UP:
    case BTN_DOWN: {
      const bool up = button == BTN_UP;
      // tempCntStorage is the running setting and stays between TEMP_COLDEST and TEMP_HOTTEST; a
      // press at the limit is dropped without a sound. tempCnt is only the request, which
      // afterGuard clears.
      if (!unlocked || (up ? tempCntStorage >= TEMP_HOTTEST : tempCntStorage <= TEMP_COLDEST)) break;
      tempCntStorage += up ? 1 : -1;
      tempCnt = tempCntStorage;
      playSE("SE_PI");
      break;
    }
    case BTN_OUTSIDE:
      if (!isAt(airconSwitch, PANEL_OPEN_FRAME) || !unlocked) break;
      airconSwitch->gotoAndPlay(PANEL_OPEN_FRAME + 1);
      setPanelAreas(false);
      break;
    default: break;
  }
}

void STAGE_BELL::pressBell() {
  // The flags are tested for 2, not 1, because 1 lasts only within one afterGuard call:
  // showTemperature sets it and lockOnExtreme raises it to 2.
  if (clearFlg == 2) {
    // The intruder is uncovered: the alarm makes him a hero.
    pipoNormal->visible = false;
    showAndPlay(pipoClear);
    StageEnding e{"CLEAR1", {3}, 5};
    StageFade fade;
    fade.picture = fadeMC;
    fade.holdSeconds = 1;
    fade.afterSeconds = 3;
    // The fade is handed the change from the main picture to the awards picture as its swap step.
    fade.swap = [this] { toAwards(); };
    e.fade = fade;
    beginEnding(e);
  } else if (coldBadFlg == 2) {
    pipoNormal->visible = false;
    showAndPlay(pipoBad);
    StageEnding e{"BAD1", {}, 6};
    // The sticker's time equals the ending's third value, 6 here and 9 in the branch below, so the
    // two must be changed together. Both branches end in BAD1 and differ in the sticker, 2 for the
    // cold and 1 for the prank.
    e.at = {{6, [this] { reportSticker(2); }}};
    beginEnding(e);
  } else {
    // A prank: the caretaker comes running to the bell.
    hide({youmuin, doorNormal, door0degree, door50degree, pipoNormal});
    showAndPlay(pipoBad);
    showAndPlay(doorBad);
    StageEnding e{"BAD1", {}, 9};
    e.at = {{9, [this] { reportSticker(1); }}};
    beginEnding(e);
  }
  bellNormal->visible = false;
  showAndPlay(bellPush);
  playSE("SE_BELL");
}

void STAGE_BELL::toAwards() {
  mainMC->visible = false;
  awardsMC->visible = true;
  sensei1->gotoAndPlay(1);
  sensei2->gotoAndPlay(1);
  playSE("SE_CLAP");
}

// A bad ending's sticker goes in on the last frame of its wait.
void STAGE_BELL::reportSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_BELL::setPanelAreas(bool live) {
  // The four areas switch together: live with a closed panel, they would take taps meant for what
  // lies behind them.
  for (auto& area : {airconUpBtnAtari, airconDownBtnAtari, wakuAtari, wakugaiAtari}) setLive(area, live);
}

void STAGE_BELL::onGame() {
  // door50degree is started by the hot sequence, so this takes effect only after the hottest step
  // was reached. afterGuard switches the area off again when the step leaves STEP_GAME.
  if (atOrPast(door50degree, INTRUDER_FRAME)) setLive(fusinsyaAtari, true);
}

// Every frame but the paused ones: the temperature asked for by the frame before (so
// a press shows on the frame after it), then the hot and the cold sequence.
void STAGE_BELL::afterGuard() {
  // The intruder's area has no tap of its own; it only keeps taps off him.
  if (_step != STEP_GAME) setLive(fusinsyaAtari, false);
  // Two slots make the delay. A press puts 1 step into tempCnt; this call moves it to
  // shownRequest_ and still reads the older value, and the next call shows it. Clearing tempCnt
  // keeps a request from being shown twice.
  const int request = shownRequest_;
  shownRequest_ = tempCnt;
  tempCnt = NO_REQUEST;
  if (request != NO_REQUEST) showTemperature(request);
  // Has to follow showTemperature, so that a flag set just now locks the controls in the same call
  // and the wait starts at once.
  lockOnExtreme(clearFlg, _clearStep);
  runSequence(_clearStep, door50degree, door0degree);
  lockOnExtreme(coldBadFlg, _coldBadStep);
  runSequence(_coldBadStep, door0degree, door50degree);
}

void STAGE_BELL::showTemperature(int step) {
  if (step < TEMP_COLDEST || step > TEMP_HOTTEST) return;
  // The row picks both the text and the picture, so kTempText and degrees must keep the same
  // order. Three steps above the coldest is row 3: "25" and degree25.
  const int row = step - TEMP_COLDEST;
  if (temp) temp->setText(kTempText[row]);
  const Clip degrees[] = {degree0, degree5, degree15, degree25, degree35, degree40, degree50};
  for (int n = 0; n < 7; ++n) degrees[n]->visible = n == row;
  if (step == TEMP_COLDEST) {
    airconDispNor->visible = false;
    airconDispCool->visible = true;
    hide({hotWind, hotAircon});
    show({coolWind, coolAircon});
    playSE("SE_FUBUKI");
    coldBadFlg = 1;
  } else if (step == TEMP_HOTTEST) {
    airconDispHot->visible = true;
    airconDispNor->visible = false;
    show({hotWind, hotAircon});
    hide({coolWind, coolAircon});
    playSE("SE_BURN");
    clearFlg = 1;
  }
}

void STAGE_BELL::lockOnExtreme(int& flag, int& sequence) {
  // Acts once per extreme, since the flag leaves here as 2. The bell's area is left alone, because
  // ringing is how the play goes on to its ending.
  if (flag != 1) return;
  setPanelAreas(false);
  setLive(airconSwitchAtari, false);
  setLive(doorAtari, false);
  flag = 2;
  sequence = 1;
}

// The panel closes after two seconds on the shared wait counters; then the door.
void STAGE_BELL::runSequence(int& sequence, const Clip& shownDoor, const Clip& hiddenDoor) {
  // The sequence goes from 1 (waiting) to 2 (panel closing) to 100 (done), one change per call, so
  // the door appears at the earliest one call after the panel starts to close. 0 and 100 match no
  // branch and do nothing.
  if (sequence == 1) {
    // The hot and the cold sequence share these counters, so they must not wait at the same time;
    // onTap keeps them apart by refusing changes once either flag is set.
    if (!waitSeconds(LOCK_CLOSE_SECONDS)) return;
    airconSwitch->gotoAndPlay(PANEL_OPEN_FRAME + 1);
    sequence = 2;
  } else if (sequence == 2) {
    hide({youmuin, doorNormal, doorBad, hiddenDoor});
    showAndPlay(shownDoor);
    sequence = 100;
  }
}

void STAGE_BELL::_remove() {
  PuzzleStage::_remove();
  // These fields share ownership of the clips, so a clip added in _start belongs in this list too,
  // or the stage would keep it alive after its removal.
  for (Clip* c : {&mainMC, &pipoNormal, &pipoClear, &pipoBad, &youmuin, &doorNormal, &doorBad, &door0degree,
                  &door50degree, &knife, &bellNormal, &bellPush, &window, &hotWind, &hotAircon, &coolWind,
                  &coolAircon, &degree0, &degree5, &degree15, &degree25, &degree35, &degree40, &degree50,
                  &airconSwitch, &airconSwitch_, &airconDispNor, &airconDispHot, &airconDispCool, &bellAtari,
                  &doorAtari, &windowAtari, &airconSwitchAtari, &airconUpBtnAtari, &airconDownBtnAtari, &wakuAtari,
                  &wakugaiAtari, &fusinsyaAtari, &fadeMC, &awardsMC, &sensei1, &sensei2})
    c->reset();
  temp.reset();
}

PIPO_STAGE_CLASS(STAGE_BELL)
