#include "stage/STAGE_CURRY.h"

#include "stage/StageRegistry.h"

namespace {

// The snips of the scissors endings: every 5 to 10 frames after a first one and a
// pause, then every second frame.
std::vector<int> snipFrames() {
  std::vector<int> frames = {16, 65, 75, 85, 95, 105, 110, 115, 120, 126, 131, 141};
  for (int f = 147; f <= 249; f += 2) frames.push_back(f);
  return frames;
}

const int kSpoonfuls[] = {10, 81, 153, 225, 297};

}  // namespace

void STAGE_CURRY::_start() {
  PuzzleStage::_start();
  pipoNormal = clip("pipoNormal");
  tablewarePip = clip("tablewarePip");
  pipoNapkin = clip("pipoNapkin");
  pipoClear = clip("pipoClear");
  pipoBad1 = clip("pipoBad1");
  pipoBad2 = clip("pipoBad2");
  pipoBad2Kuchiyogore = clip("pipoBad2Kuchiyogore");
  tomoNormal = clip("tomoNormal");
  tomoUdeNormal = clip("tomoUdeNormal");
  tomoClear = clip("tomoClear");
  tomoUdeClear = clip("tomoUdeClear");
  tomoBad1 = clip("tomoBad1");
  tomoUdeBad1 = clip("tomoUdeBad1");
  tomoBad2 = clip("tomoBad2");
  tomoUdeBad2 = clip("tomoUdeBad2");
  tomoChair = clip("tomoChair");
  milkBad1 = clip("milkBad1");
  mobNormal = clip("mobNormal");
  mobBad2 = clip("mobBad2");
  curtain = clip("curtain");
  curtainCls_cut = clip("curtainCls_cut");
  curtain_cut = clip("curtain_cut");
  curtain_cutAft = clip("curtain_cutAft");
  chair = clip("chair");
  spoon = clip("spoon");
  scissors = clip("scissors");
  pipoAtari = clip("pipoAtari");
  curtainAtari = clip("curtainAtari");
  chairAtari = clip("chairAtari");
  scissorsAtari = clip("scissorsAtari");
  kirehasiAtari = clip("kirehasiAtari");

  // Everything that moves is paused together, so a popup stops the eating, the plate
  // and the clock alike. The eating runs from the first frame.
  animate({pipoNormal, tablewarePip, pipoNapkin, pipoClear, pipoBad1, pipoBad2, pipoBad2Kuchiyogore, tomoNormal,
           tomoUdeNormal, tomoClear, tomoUdeClear, tomoBad1, tomoUdeBad1, tomoBad2, tomoUdeBad2, tomoChair, milkBad1,
           mobNormal, mobBad2, curtain, curtainCls_cut, curtain_cut, curtain_cutAft, chair});
  picturesTapsOff(this);
  hide({pipoNapkin, pipoClear, pipoBad1, pipoBad2, pipoBad2Kuchiyogore, tomoClear, tomoUdeClear, tomoBad1, tomoUdeBad1,
        tomoBad2, tomoUdeBad2, mobBad2, curtainCls_cut, curtain_cut, curtain_cutAft, milkBad1, spoon});
  hold({pipoNapkin, pipoClear, pipoBad1, pipoBad2, pipoBad2Kuchiyogore, tomoClear, tomoUdeClear, tomoBad1, tomoUdeBad1,
        tomoBad2, tomoUdeBad2, mobBad2, curtain, curtainCls_cut, curtain_cut, curtain_cutAft, chair, milkBad1,
        tomoChair});
  tapArea(curtainAtari, BTN_CURTAIN);
  tapArea(scissorsAtari, BTN_SCISSORS, Live::Later);
  tapArea(chairAtari, BTN_CHAIR);
  tapArea(kirehasiAtari, BTN_SCRAP, Live::Later);

  // A scissors drop over both the curtain and him cuts the curtain.
  onDrop(ITEM_SCISSORS, curtainAtari, [this] { cutCurtain(); });
  onDrop(ITEM_SCISSORS, pipoAtari, [this] { giveScissors(); });
  onDrop(ITEM_SCRAP, pipoAtari, [this] { giveScrap(); });

  std::vector<SoundCue> cues = {
      {"tomoClear", 48, "SE_KIDUKU"},
      {"tomoBad1", 29, "SE_KIDUKU"},
      {"tomoBad1", 70, "SE_BISI_2"},
      {"tomoBad2", 40, "SE_KIDUKU"},
      {"pipoClear", 1, "SE_KUCHIFUKU", CueIf::Shown},
      {"pipoClear", 97, "SE_KUCHIFUKU"},
      {"pipoBad1", 1, "SE_KUCHIFUKU", CueIf::Shown},
  };
  renzokuSE(cues);
  setSoundCues(cues);
  setWatches({{"tomoBad1", 70, [this] { milkBad1->visible = true; }, CueIf::Always,
               [this] { return _step == STEP_BAD; }}});
  _step = STEP_OP;
}

// The spoonfuls (the eating clip or the napkin clip running in step with it: one
// sound for the two) and the snips.
void STAGE_CURRY::renzokuSE(std::vector<SoundCue>& cues) {
  // A spoonful sounds only while he eats: the scissors stop the eating clip on the
  // frame it has reached, which may be a spoonful's frame.
  for (int f : kSpoonfuls) {
    cues.push_back({"pipoNormal", f, "SE_PAKU", CueIf::Always, [this] { return pipoNormal->isPlaying(); }});
    cues.push_back({"pipoNapkin", f, "SE_PAKU", CueIf::Always, [this, f] {
                      return pipoNapkin->isPlaying() && !(pipoNormal->isPlaying() && isAt(pipoNormal, f));
                    }});
  }
  for (const char* snipping : {"pipoBad2", "pipoBad2Kuchiyogore"})
    for (int f : snipFrames()) cues.push_back({snipping, f, "SE_CHOKI"});
}

void STAGE_CURRY::onTap(int button) {
  switch (button) {
    case BTN_CURTAIN:
      // Uncut it opens and closes; cut, only once its scrap is off (a cut made open
      // leaves nothing to draw).
      if (curtainFlgCut == 0) toggleCurtain(curtain);
      else if (getKirehasiFlg == 1) toggleCurtain(curtain_cutAft);
      break;
    case BTN_SCISSORS:
      getItem(ITEM_SCISSORS);
      setLive(scissorsAtari, false);
      scissors->visible = false;
      break;
    case BTN_CHAIR:
      playSE("SE_STAND_DESK");
      chair->gotoAndPlay(1);
      setLive(chairAtari, false);
      break;
    case BTN_SCRAP: takeScrap(); break;
    default: break;
  }
}

void STAGE_CURRY::toggleCurtain(const Clip& curtainClip) {
  if (curtainFlgOP == 0 && isAt(curtainClip, 1)) {
    curtainClip->gotoAndPlay(1);
    curtainFlgOP = 1;
    playSE("SE_CURTAIN");
  } else if (curtainFlgOP == 1 && isAt(curtainClip, CURTAIN_OPEN_FRAME)) {
    curtainClip->gotoAndPlay(CURTAIN_OPEN_FRAME + 1);
    curtainFlgOP = 0;
    playSE("SE_CURTAIN");
  }
}

// The scrap comes off only once the cut has come to rest.
void STAGE_CURRY::takeScrap() {
  if (isAt(curtainCls_cut, CUT_CLOSED_REST)) {
    curtainCls_cut->visible = false;
    curtain_cutAft->visible = true;
  } else if (isAt(curtain_cut, CUT_OPEN_REST)) {
    curtain_cut->gotoAndStop(CUT_OPEN_REST + 1);
  } else {
    return;
  }
  setLive(kirehasiAtari, false);
  getItem(ITEM_SCRAP);
  getKirehasiFlg = 1;
}

// Both watches also hold one frame late, when a popup opened on the very frame.
void STAGE_CURRY::onGame() {
  // Doing nothing: one second before the plate is empty the meal is over for good.
  if (atOrPast(pipoNormal, tablewarePip->totalFrames() - DEADLINE_BEFORE_END)) {
    badFlg1 = 1;
    beginEnding(afterThePlate("BAD1", 1, [this] { bad1Scene(); }));
  }
  if (chairPulled == 0 && atOrPast(chair, chair->totalFrames() - 1)) {
    chairPulled = 1;
    setLive(scissorsAtari, true);
  }
}

void STAGE_CURRY::afterGuard() {
  // His area has no tap of its own; it only keeps taps off what lies beneath.
  if (_step != STEP_GAME) setLive(pipoAtari, false);
}

void STAGE_CURRY::cutCurtain() {
  if (curtainFlgOP == 0) {
    playSE("SE_CHOKICHOKI_CLS");
    showAndPlay(curtainCls_cut);
  } else {
    playSE("SE_CHOKICHOKI_OP");
    showAndPlay(curtain_cut);
  }
  setLive(kirehasiAtari, true);
  curtain->visible = false;
  curtainFlgCut = 1;
}

void STAGE_CURRY::giveScissors() {
  playSE("SE_PAKA");
  hide({pipoNormal, tomoNormal, tomoUdeNormal, mobNormal});
  if (pipoNormal->currentFrame() <= CLEAN_MOUTH_LAST_FRAME) {
    showAndPlay(pipoBad2);
    badFlg2 = 1;
  } else {
    showAndPlay(pipoBad2Kuchiyogore);
    badFlg3 = 1;
  }
  show({tomoBad2, tomoUdeBad2, mobBad2, spoon});
  pipoNormal->stop();
  for (auto& c : {tomoBad2, tomoChair, tomoUdeBad2, mobBad2}) c->gotoAndPlay(1);
  tablewarePip->stop();
  beginEnding({badFlg2 ? "BAD2" : "BAD3", {2}, 10});
}

// He eats on with the napkin from the very spoonful he had reached.
void STAGE_CURRY::giveScrap() {
  pipoNormal->visible = false;
  showAndPlay(pipoNapkin, pipoNormal->currentFrame());
  beginEnding(afterThePlate("CLEAR1", 3, [this] { clearScene(); }));
}

StageEnding STAGE_CURRY::afterThePlate(const std::string& endTag, int sticker, std::function<void()> scene) {
  StageEnding e{endTag, {sticker}, 5};
  e.countWhen = [this] { return dlyFlg == 1; };
  e.eachFrame = [this, scene] {
    if (dlyFlg == 1 || !isAtLast(tablewarePip)) return;
    scene();
    dlyFlg = 1;
  };
  return e;
}

void STAGE_CURRY::clearScene() {
  hide({tomoNormal, tomoUdeNormal, pipoNapkin});
  show({spoon});
  for (auto& c : {pipoClear, tomoClear, tomoUdeClear}) showAndPlay(c);
}

void STAGE_CURRY::bad1Scene() {
  hide({pipoNormal, tomoNormal, tomoUdeNormal});
  show({spoon});
  for (auto& c : {pipoBad1, tomoBad1, tomoUdeBad1}) showAndPlay(c);
  // The milk shows itself when the friend splutters.
  milkBad1->gotoAndPlay(1);
}

void STAGE_CURRY::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoNormal, &tablewarePip, &pipoNapkin, &pipoClear, &pipoBad1, &pipoBad2, &pipoBad2Kuchiyogore,
                  &tomoNormal, &tomoUdeNormal, &tomoClear, &tomoUdeClear, &tomoBad1, &tomoUdeBad1, &tomoBad2,
                  &tomoUdeBad2, &tomoChair, &milkBad1, &mobNormal, &mobBad2, &curtain, &curtainCls_cut, &curtain_cut,
                  &curtain_cutAft, &chair, &spoon, &scissors, &pipoAtari, &curtainAtari, &chairAtari, &scissorsAtari,
                  &kirehasiAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_CURRY)
