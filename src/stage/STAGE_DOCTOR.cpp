/*
 * Runs a clinic scene in which a tap on the computer or an item handed over leads to one of four
 * endings. _start fetches the clips, ties the tap areas to numbers and the items to their two
 * targets, and lists the sounds by clip and frame. After that onTap answers the areas, while
 * onGame watches the television clip and brings the patient's area to life. Drops and the computer
 * alike swap the standing figures for ending clips and hand a plainEnding to beginEnding.
 */
#include "stage/STAGE_DOCTOR.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_DOCTOR::_start() {
  PuzzleStage::_start();
  fetchClips();

  prepare({tvON, pipoClear, tomoClear, pipoBad1, tomoBad1, pipoBad2, tomoBad2, pipoBad3, tomoBad3, pcBad3});
  // onGame reads this clip's visibility as the sign that the patient has already turned, so it has
  // to start hidden.
  hide({patientWatchTV});
  picturesTapsOff(this);
  tessel::McUtil::disableTap(pipoAtari.get());
  tessel::McUtil::disableTap(tomoAtari.get());

  tapArea(pcAtari, BTN_PC);
  tapArea(shelfAtari, BTN_SHELF);
  tapArea(curtainAtari, BTN_CURTAIN);
  tapArea(wasabiAtari, BTN_WASABI);
  tapArea(plugAtari, BTN_PLUG);
  // Takes no taps until onGame has turned the patient, so tapPatient works on a patientWatchTV
  // that is already showing.
  tapArea(patientAtari, BTN_PATIENT, Live::Later);

  // The protagonist's target first, then the friend's.
  onDrop(ITEM_BANDAGE, pipoAtari, [this] { treat(true, pipoBad1, tomoBad1, 16, plainEnding("BAD1", 1, 6)); });
  onDrop(ITEM_BANDAGE, tomoAtari, [this] { treat(false, pipoBad1, tomoBad1, 16, plainEnding("BAD1", 1, 6)); });
  onDrop(ITEM_COMPRESS, pipoAtari, [this] { treat(true, pipoClear, tomoClear, 17, plainEnding("CLEAR1", 4, 6)); });
  onDrop(ITEM_COMPRESS, tomoAtari, [this] { treat(false, pipoClear, tomoClear, 17, plainEnding("CLEAR1", 4, 6)); });
  onDrop(ITEM_WASABI, pipoAtari, [this] { treat(true, pipoBad2, tomoBad2, 17, plainEnding("BAD2", 2, 7)); });
  onDrop(ITEM_WASABI, tomoAtari, [this] { treat(false, pipoBad2, tomoBad2, 17, plainEnding("BAD2", 2, 7)); });

  // The typing loop of pipoBad3 starts at frame 82 and needs its own Stop entry at 255, one frame
  // before the next sound at 256. If the clip's timing changes, move the pair together.
  setSoundCues({
      {"pipoClear", 17, "SE_PETA"},
      {"pipoClear", 59, "SE_KIRARIN"},
      {"pipoClear", 109, "SE_CHARATAP"},
      {"pipoBad1", 18, "SE_HOUTAI"},
      {"pipoBad1", 122, "SE_DOWN"},
      {"pipoBad2", 30, "SE_PICHU"},
      {"tomoBad2", 41, "SE_BISI_2"},
      {"pipoBad3", 45, "SE_CHARATAP"},
      {"pipoBad3", 82, "SE_TYPING_LOOP"},
      {"pcBad3", 128, "SE_NOKOGIRI"},
      {"pcBad3", 223, "SE_KIRARIN"},
      {"pipoBad3", 255, "SE_TYPING_LOOP", CueIf::Always, nullptr, CueDo::Stop},
      {"pipoBad3", 256, "SE_CHARATAP"},
      {"tvON", 12, "SE_MONITOR_ON"},
  });

  startMusic(Music::MainOnNext);
  leftBtnOffFlg = 1;  // the view starts on tile 1
  _step = STEP_OP;
}

void STAGE_DOCTOR::fetchClips() {
  pipoNor = clip("pipoNor");
  tomoNor = clip("tomoNor");
  patientNor = clip("patientNor");
  pcNor = clip("pcNor");
  tvNor = clip("tvNor");
  tvON = clip("tvON");
  patientWatchTV = clip("patientWatchTV");
  shelf = clip("shelf");
  table = clip("table");
  curtain = clip("curtain");
  pipoClear = clip("pipoClear");
  tomoClear = clip("tomoClear");
  pipoBad1 = clip("pipoBad1");
  tomoBad1 = clip("tomoBad1");
  pipoBad2 = clip("pipoBad2");
  tomoBad2 = clip("tomoBad2");
  pipoBad3 = clip("pipoBad3");
  tomoBad3 = clip("tomoBad3");
  pcBad3 = clip("pcBad3");
  pcAtari = clip("pcAtari");
  shelfAtari = clip("shelfAtari");
  curtainAtari = clip("curtainAtari");
  wasabiAtari = clip("wasabiAtari");
  plugAtari = clip("plugAtari");
  patientAtari = clip("patientAtari");
  pipoAtari = clip("pipoAtari");
  tomoAtari = clip("tomoAtari");
}

void STAGE_DOCTOR::onTap(int button) {
  switch (button) {
    case BTN_PC:
      playSE("SE_TYPING");
      hide({pipoNor, tomoNor, pcNor});
      showAndPlay(pipoBad3);
      showAndPlay(tomoBad3);
      showAndPlay(pcBad3);
      beginEnding(plainEnding("BAD3", 3, 13));
      break;
    case BTN_SHELF: tapShelf(); break;
    case BTN_CURTAIN:
      playSE("SE_CURTAIN");
      setLive(curtainAtari, false);
      curtain->gotoAndPlay(1);
      break;
    case BTN_WASABI:
      setLive(wasabiAtari, false);
      grant(ITEM_WASABI);
      table->gotoAndStop(2);
      break;
    case BTN_PLUG:
      playSE("SE_KATI");
      setLive(plugAtari, false);
      // Once tvON is visible, onGame stops returning early and begins to check its frame.
      hide({tvNor});
      showAndPlay(tvON);
      break;
    case BTN_PATIENT: tapPatient(); break;
    default: break;
  }
}

// The running television turns the patient to it, once. "At or past" its frame, so
// that a pause landing on the frame does not leave him unturned for good.
void STAGE_DOCTOR::onGame() {
  // Returns while the television is off, once the patient has turned, or while the clip is short
  // of its frame: 35 returns, 36 or 40 goes on.
  if (!tvON->visible || patientWatchTV->visible || !atOrPast(tvON, TV_WATCHED_FRAME)) return;
  playSE("SE_NUNOZURE2");
  setLive(patientAtari, true);
  hide({patientNor});
  // Showing this clip also closes the guard above, so the sound and the swap happen a single time.
  show({patientWatchTV});
}

// The first tap opens the shelf, the second takes the bandage, later ones do nothing.
void STAGE_DOCTOR::tapShelf() {
  if (shelfState == 0) {
    playSE("SE_PAKA");
    shelf->gotoAndStop(2);
    shelfState = 1;
  } else if (shelfState == 1) {
    grant(ITEM_BANDAGE);
    shelf->gotoAndStop(3);
    // 100 matches neither branch, so further taps cannot grant a second bandage.
    shelfState = STATE_DONE;
  }
}

// The first tap only rubs his back; the second takes the compress off it.
void STAGE_DOCTOR::tapPatient() {
  if (patientState == 0) {
    playSE("SE_NUNOSURE");
    patientWatchTV->gotoAndStop(2);
    patientState = 1;
  } else if (patientState == 1) {
    grant(ITEM_COMPRESS);
    patientWatchTV->gotoAndStop(3);
    patientState = STATE_DONE;
  }
}

void STAGE_DOCTOR::treat(bool onPipo, const Clip& pipoEnd, const Clip& tomoEnd, int friendFrame, StageEnding ending) {
  if (onPipo) playSE("SE_PAKA");
  // The compress on the protagonist gives 1, on the friend 17. Both clips start from the same
  // frame, which keeps the two figures in step with each other.
  const int from = onPipo ? 1 : friendFrame;
  hide({pipoNor, tomoNor});
  showAndPlay(pipoEnd, from);
  showAndPlay(tomoEnd, from);
  beginEnding(ending);
}

void STAGE_DOCTOR::_remove() {
  PuzzleStage::_remove();
  // Lets go of the clip handles after the base class has done its own removal. A Clip member added
  // to the class belongs in this list too.
  for (Clip* c : {&pipoNor, &tomoNor, &patientNor, &pcNor, &tvNor, &tvON, &patientWatchTV, &shelf, &table, &curtain,
                  &pipoClear, &tomoClear, &pipoBad1, &tomoBad1, &pipoBad2, &tomoBad2, &pipoBad3, &tomoBad3, &pcBad3,
                  &pcAtari, &shelfAtari, &curtainAtari, &wasabiAtari, &plugAtari, &patientAtari, &pipoAtari,
                  &tomoAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_DOCTOR)
