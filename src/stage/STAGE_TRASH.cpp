#include "stage/STAGE_TRASH.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_TRASH::_start() {
  PuzzleStage::_start();
  fetchClips();

  animate({badboy, truck});
  prepare({badboyHasami1, gomi1, pipoClear1, kirakiraClear, pipoBad1_1, truckBad2, pipoBad3, badboyBad3, jihankiBad3});
  picturesTapsOff(this);
  // Drop targets only; the bad boy's area is left live so that it swallows the taps on him.
  tessel::McUtil::disableTap(pipoAtari.get());
  tessel::McUtil::disableTap(pipoAtari_R.get());
  hold({pipoHasamiNasi, pipoGoRight, pipoHasamiNasi_back, pipoHasamiAri_back, badboyHasami2});
  hide({pipoHasamiNasi_back, pipoHasamiAri_back, badboyHasami2});
  pipoGoRight_->gotoAndStop(1);

  tapArea(hasamiAtari2, BTN_TONGS_BACK, Live::Later);
  tapArea(jihankiAtari, BTN_JIHANKI, Live::FromPlay);
  tapArea(truckAtari, BTN_TRUCK, Live::FromPlay);

  onDrop(ITEM_TONGS, badboyAtari, [this] { giveBadboy(); }, [this] { return badboyHasamiFlg == 0; });
  onDrop(ITEM_TONGS, pipoAtari, [this] { giveOnTile1(); });
  onDrop(ITEM_TONGS, pipoAtari_R, [this] { giveOnTile2(); });

  setSoundCues({
      {"gomi1", "take1", "SE_FUKURO"},
      {"gomi1", "take2", "SE_FUKURO"},
      {"gomi1", "take3", "SE_FUKURO"},
      {"pipoBad1_1", "take4", "SE_FUKURO"},
      {"pipoBad1_1", "tukamu", "SE_TUKAMU"},
      {"pipoBad1_1", "karan", "SE_AKIKAN"},
      {"pipoBad1_1", "bisi", "SE_BISI_2"},
      {"truckBad2", 36, "SE_TRUCKDOOR"},
      {"jihankiBad3", 67, "SE_JIHANKI2"},
      {"badboyBad3", 39, "SE_BISI_2"},
      {"badboyHasami1", 44, "SE_CHARATAP"},
      {"kirakiraClear", 55, "SE_KIRARIN"},
  });

  leftBtnOffFlg = 1;  // the view starts on tile 1
  startItem(ITEM_TONGS);
  hasaminasiFlg = 1;
  _step = STEP_OP;
}

void STAGE_TRASH::fetchClips() {
  pipoHasamiNasi = clip("pipoHasamiNasi");
  pipoGoRight = clip("pipoGoRight");
  pipoGoRight_ = clip("pipoGoRight.pipoGoRight_");
  pipoHasamiNasi_back = clip("pipoHasamiNasi_back");
  pipoHasamiAri_back = clip("pipoHasamiAri_back");
  badboy = clip("badboy");
  badboyHasami1 = clip("badboyHasami1");
  badboyHasami2 = clip("badboyHasami2");
  truck = clip("truck");
  jihanki = clip("jihanki");
  gomi = clip("gomi");
  gomi1 = clip("gomi1");
  pipoClear1 = clip("pipoClear1");
  kirakiraClear = clip("kirakiraClear");
  pipoBad1_1 = clip("pipoBad1_1");
  truckBad2 = clip("truckBad2");
  pipoBad3 = clip("pipoBad3");
  badboyBad3 = clip("badboyBad3");
  jihankiBad3 = clip("jihankiBad3");
  hasamiAtari2 = clip("hasamiAtari2");
  jihankiAtari = clip("jihankiAtari");
  truckAtari = clip("truckAtari");
  badboyAtari = clip("badboyAtari");
  pipoAtari = clip("pipoAtari");
  pipoAtari_R = clip("pipoAtari_R");
}

void STAGE_TRASH::onTap(int button) {
  switch (button) {
    case BTN_TONGS_BACK:
      setLive(hasamiAtari2, false);
      hide({badboyHasami1});
      show({badboyHasami2});
      grant(ITEM_TONGS);
      break;
    case BTN_JIHANKI:
      if (badboyHasamiFlg != 0 || posState != 1) break;
      playSE("SE_JIHANKI");
      hide({badboy, badboyHasami1, badboyHasami2, pipoGoRight, jihanki});
      showAndPlay(pipoBad3);
      showAndPlay(badboyBad3);
      showAndPlay(jihankiBad3);
      beginEnding(ending("BAD3", 3, 6));
      break;
    case BTN_TRUCK:
      if (posState != 1) break;
      playSE("SE_KIDUKU");
      hide({truck, pipoGoRight});
      MovieClipStert(truckBad2.get());
      beginEnding(ending("BAD2", 2, 4));
      break;
    default: break;
  }
}

// The protagonist follows the view in every step; a handover runs inside the ending.
void STAGE_TRASH::beforeSteps() {
  const bool ending = _step == STEP_CLEAR || _step == STEP_BAD;
  const int tile = tileShown();
  if (tile == 1 && (_step == STEP_GAME || ending)) walkBack();
  if (tile == 2) walkOver();
  if (ending) handover();
}

// Done with the tongs, he holds them out: from his last frame but one they can be
// taken back (also when a pause held him on that frame).
void STAGE_TRASH::onGame() {
  if (badboyHasami1->visible && atOrPast(badboyHasami1, badboyHasami1->totalFrames() - 1))
    setLive(hasamiAtari2, true);
}

void STAGE_TRASH::reportResult() {
  if (badFlg == 2) stopSE("SE_TRUCKDOOR");
  PuzzleStage::reportResult();
}

void STAGE_TRASH::walkOver() {
  if (posState != 0) return;
  hide({pipoHasamiNasi, pipoHasamiNasi_back, pipoHasamiAri_back});
  pipoGoRight->gotoAndPlay(1);
  if (hasaminasiFlg == 0) pipoGoRight_->gotoAndStop(2);
  posState = 1;
}

void STAGE_TRASH::walkBack() {
  if (posState != 1) return;
  hide({pipoHasamiNasi, pipoGoRight});
  pipoGoRight_->gotoAndStop(1);
  (hasaminasiFlg == 1 ? pipoHasamiNasi_back : pipoHasamiAri_back)->gotoAndPlay(1);
  posState = 0;
}

// Handed the tongs on tile 2, he waits 25 frames, the view goes back to tile 1, he
// walks back with them, and only then does the ending's picking start.
void STAGE_TRASH::handover() {
  if (dly > 0) {
    if (++dly >= HANDOVER_BACK_AT) {
      dly = DLY_WALKING_BACK;
      leftMoveFlg = 1;
    }
    return;
  }
  if (dly == DLY_WALKING_BACK && MovieClipRunCheck(pipoHasamiAri_back.get())) {
    hide({pipoHasamiAri_back});
    tile1EndingClips();
    dly = DLY_ENDING_RUNS;
  }
}

void STAGE_TRASH::giveBadboy() {
  playSE("SE_PAKA");
  hide({badboy});
  showAndPlay(badboyHasami1);
  badboyHasamiFlg = 1;
}

void STAGE_TRASH::giveOnTile1() {
  playSE("SE_PAKA");
  hasaminasiFlg = 0;
  tile1EndingClips();
  beginEnding(pickingEnding());
}

void STAGE_TRASH::giveOnTile2() {
  playSE("SE_PAKA");
  pipoGoRight_->gotoAndStop(2);  // he holds the tongs
  hasaminasiFlg = 0;
  dly = 1;
  beginEnding(pickingEnding());
}

void STAGE_TRASH::tile1EndingClips() {
  rightBtnOffFlg = 1;
  hide({pipoHasamiNasi, pipoGoRight, pipoHasamiNasi_back, pipoHasamiAri_back, gomi});
  showAndPlay(gomi1);
  if (badboyHasamiFlg == 1) {
    showAndPlay(pipoClear1);
    kirakiraClear->gotoAndPlay(1);  // it shows itself when it sparkles
  } else {
    showAndPlay(pipoBad1_1);
  }
}

// The picking ends well only if the bad boy joined in before.
StageEnding STAGE_TRASH::pickingEnding() const {
  return badboyHasamiFlg == 1 ? ending("CLEAR1", 4, 8) : ending("BAD1", 1, 11);
}

// The wait counts only while no handover is under way: after one it starts with the
// ending's clips.
StageEnding STAGE_TRASH::ending(const char* tag, int sticker, int seconds) const {
  StageEnding e = plainEnding(tag, sticker, seconds);
  e.countWhen = [this] { return dly == 0 || dly == DLY_ENDING_RUNS; };
  return e;
}

void STAGE_TRASH::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoHasamiNasi, &pipoGoRight, &pipoGoRight_, &pipoHasamiNasi_back, &pipoHasamiAri_back, &badboy,
                  &badboyHasami1, &badboyHasami2, &truck, &jihanki, &gomi, &gomi1, &pipoClear1, &kirakiraClear,
                  &pipoBad1_1, &truckBad2, &pipoBad3, &badboyBad3, &jihankiBad3, &hasamiAtari2, &jihankiAtari,
                  &truckAtari, &badboyAtari, &pipoAtari, &pipoAtari_R})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_TRASH)
