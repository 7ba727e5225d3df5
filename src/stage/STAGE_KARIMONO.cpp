#include "stage/STAGE_KARIMONO.h"

#include <algorithm>
#include <array>
#include <string>

#include "Main.h"
#include "lib/Pro.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// The view's position at rest on the middle and the right tile, and the span a move
// between them passes.
constexpr double MIDDLE = -640, RIGHT = -1280;

// The beats of the cheering: a whistle and a drum every 7 frames.
constexpr std::array<int, 8> SE_FLAME = {0, 7, 14, 21, 28, 35, 42, 49};

// Frames the endings watch.
constexpr int CARD_TAKEN = 10;        // the card leaves the desk
constexpr int BAD_FADE_FRAME = 117;    // yellow and blue: the black comes down from here
constexpr int CLEAR_FADE_FRAME = 165;  // the clear's second half
constexpr int POINTED_OUT = 23;       // the woman points at the bald head
constexpr int WIG_OFF = 23;           // the wig is a pompom
constexpr int CHEER_DONE = 35;
constexpr int HAZURE = 73;
constexpr double KARIMONO_FADE_STEP = 0.05;
constexpr double FADE_FULL = 1.5;  // held above 1 for a while: the screen stays black

}  // namespace

STAGE_KARIMONO::STAGE_KARIMONO()
    : PuzzleStage("KARIMONO", Style::A().with(Style::Latch::InGame).with(Style::Guard::None)) {}

void STAGE_KARIMONO::_start() {
  PuzzleStage::_start();
  _step = STEP_OP;
  setUpStage();
  arrowsOff();
  if (isRetry()) skipOpening();
}

void STAGE_KARIMONO::findClips() {
  // The parts lie on the stage clip itself, a few of them one level deeper.
  mobhukei = clip("mobhukei");
  hukei = clip("hukei");
  mobkankyaku = clip("mobkankyaku");
  chia = clip("chia");
  kibasenIdle = clip("kibasenIdle");
  odai_y = clip("odai_y");
  odai_b = clip("odai_b");
  odai_p = clip("odai_p");
  desk = clip("desk");
  duoCameo_op = clip("duoCameo_op");
  pipo_op = clip("pipo_op");
  hakkusi = clip("hakkusi");
  rightMove = clip("rightMove");
  leftMove = clip("leftMove");
  oneesan = clip("oneesan");
  ponpon = clip("ponpon");
  ouenmannaka = clip("ouenmannaka");
  ouenmigi = clip("ouenmigi");
  ouenTomodati = clip("ouenTomodati");
  tomodatiWon = clip("tomodatiWon");
  tomodatiKami = clip("tomodatiKami");
  tomodatiWin = clip("tomodatiWin");
  bad1 = clip("bad1");
  bad2 = clip("bad2");
  bad3 = clip("bad3");
  reclear = clip("reclear");
  rebad1 = clip("rebad1");
  rebad2 = clip("rebad2");
  resultBack = clip("resultBack");
  fadeMC = clip("fadeMC");
  atari_blue = clip("atari_blue");
  atari_yellow = clip("atari_yellow");
  atari_pink = clip("atari_pink");
  atari_oneesan = clip("atari_oneesan");
  hage_head = clip("hage_head");
  atari_pipoCenter = clip("atari_pipoCenter");
  atari_pipoRight = clip("atari_pipoRight");
  reclearPipo = clip("reclear.pipo");
  kirakira = clip("reclear._clearFreand.kirakira");
  rebad1Sensei = clip("rebad1.sensei");
  rebad2Sensei = clip("rebad2.sensei");
}

void STAGE_KARIMONO::setUpClips() {
  // Everything that moves is paused with the stage: the scenery plays on from the start.
  animate({mobhukei, hukei, mobkankyaku, chia, kibasenIdle, odai_y, odai_b, odai_p, desk, duoCameo_op, pipo_op,
           hakkusi, rightMove, leftMove, oneesan, ponpon, ouenmannaka, ouenmigi, ouenTomodati, tomodatiWon,
           tomodatiKami, tomodatiWin, bad1, bad2, bad3, reclear, rebad1, rebad2});
  // The black cover keeps its input: once shown it holds every tap off the scene.
  picturesTapsOff(this, {hage_head.get(), fadeMC.get()});

  hold({desk, duoCameo_op, pipo_op, hakkusi, rightMove, leftMove, oneesan, ponpon, ouenmannaka, ouenmigi,
        ouenTomodati, tomodatiWon, tomodatiKami, bad1, bad2, bad3});
  hide({duoCameo_op, pipo_op, rightMove, leftMove, ouenmannaka, ouenmigi, ouenTomodati, tomodatiWon, tomodatiKami,
        tomodatiWin, bad1, bad2, bad3, reclear, rebad1, rebad2, resultBack, fadeMC});
  tessel::McUtil::stopAllMovieClipsWithChildren(tomodatiWin.get());
  tessel::McUtil::stopAllMovieClipsWithChildren(rebad2.get());
  tessel::McUtil::stopAllMovieClipsWithChildren(reclear.get());
  kirakira->play();  // the sparkle runs on behind the closed scene
  rebad1Sensei->stop();
}

void STAGE_KARIMONO::setUpAreas() {
  tapArea(atari_blue, TAP_BLUE);
  tapArea(atari_yellow, TAP_YELLOW);
  tapArea(atari_pink, TAP_PINK);
  tapArea(atari_oneesan, TAP_ONEESAN);
  tapArea(hage_head, TAP_HAGE_HEAD);
  hide({hage_head});  // until the woman points at it

  // Not over a decided ending: the pompom would start a cheering, grant itself back
  // and bring the arrows up while the ending plays.
  auto open = [this] { return !endingMarked(); };
  onDrop(ITEM_PONPON, atari_pipoCenter, [this] { cheerInTheMiddle(); }, open);
  onDrop(ITEM_PONPON, atari_pipoRight, [this] { cheerOnTheRight(); }, open);
}

void STAGE_KARIMONO::setUpSounds() {
  auto walking = [this](const Clip& who, int from, int to) {
    return [who, from, to] { return who->visible && atOrPast(who, from) && who->currentFrame() <= to; };
  };
  setSoundCues({
      {"duoCameo_op", 10, "SE_RUN"},
      {"duoCameo_op", 30, "SE_RUN"},
      {"pipo_op.walk", 3, "SE_TATAMI_WALK", CueIf::Always, walking(pipo_op, 64, 121)},
      {"rightMove.walk", 3, "SE_TATAMI_WALK", CueIf::Always, walking(rightMove, 1, 13)},
      {"leftMove.walk", 3, "SE_TATAMI_WALK", CueIf::Always, walking(leftMove, 1, 13)},
      {"tomodatiKami", 40, "SE_KIDUKU"},
      {"tomodatiWin", 48, "SE_KAMI"},
      {"tomodatiWin", 81, "SE_CHARATAP"},
      {"tomodatiWin", 95, "SE_RUN"},
      {"tomodatiWin", 161, "SE_RUN"},
      {"tomodatiWin", 158, "SE_PAKA"},
      {"reclear._clearFreand", 2, "SE_KIRARIN"},
      {"reclear.pipo", 51, "SE_CHARATAP"},
  });
}

void STAGE_KARIMONO::skipOpening() {
  arrowsOn();
  _step = STEP_GAME;
  show({pipo_op});
  hide({hakkusi});
  playAll({pipo_op});
  pipo_op->gotoAndStop("end");
}

// ---- the opening ----

void STAGE_KARIMONO::onOpening() {
  if (!duoCameo_op->visible) {
    show({duoCameo_op});
    playAll({duoCameo_op, pipo_op, hakkusi});
  } else if (!pipo_op->isPlaying()) {
    arrowsOn();
    _step = STEP_GAME;
    hide({duoCameo_op});
  }
}

// ---- taps ----

void STAGE_KARIMONO::onTap(int button) {
  // The card picked decides the race: no other card, nor anything else, after it.
  if (endingMarked()) return;
  switch (button) {
    case TAP_BLUE:
      if (!ouenmannaka->visible) pickCard(bad2, atari_blue, 2);
      break;
    case TAP_YELLOW:
      if (!ouenmannaka->visible) pickCard(bad1, atari_yellow, 1);
      break;
    case TAP_PINK:
      if (!ouenmannaka->visible) pickPink();
      break;
    case TAP_ONEESAN:
      oneesan->play();
      hide({atari_oneesan});
      setLive(atari_oneesan, false);
      arrowsOff();
      playSE("SE_CHARATAP");
      break;
    case TAP_HAGE_HEAD:
      hide({hage_head});
      playAll({ponpon});
      arrowsOff();
      playSE("SE_KATURAOCHI");
      break;
    default: break;
  }
}

void STAGE_KARIMONO::pickCard(const Clip& cardClip, const Clip& area, int bad) {
  hide({pipo_op, leftMove});
  show({cardClip});
  cardClip->play();
  show({fadeMC});
  fadeMC->alpha = 0;
  badFlg = bad;
  hide({area});
  setLive(area, false);
  arrowsOff();
}

void STAGE_KARIMONO::pickPink() {
  hide({pipo_op, leftMove});
  show({tomodatiKami});
  tomodatiKami->play();
  hide({kibasenIdle});
  if (tomodatiWinFlg == 0) {
    show({bad3});
    bad3->play();
    badFlg = 3;
  } else {
    show({tomodatiWin});  // waits stopped for the walk to the friend
    hide({tomodatiWon});
    show({fadeMC});
    fadeMC->alpha = 0;
    clearFlg = 1;
  }
  hide({atari_pink});
  setLive(atari_pink, false);
  arrowsOff();
}

// ---- drops ----

void STAGE_KARIMONO::cheerInTheMiddle() {
  hide({leftMove, pipo_op});
  show({ouenmannaka});
  playAll({ouenmannaka});
  sealGetFlg = true;
  arrowsOff();
  playSE("SE_FUE");
  playSE("SE_TAN");
}

void STAGE_KARIMONO::cheerOnTheRight() {
  hide({rightMove});
  show({ouenmigi, ouenTomodati});
  playAll({ouenmigi, ouenTomodati});
  hide({kibasenIdle});
  arrowsOff();
  playSE("SE_FUE");
  playSE("SE_TAN");
}

// ---- the game step ----

void STAGE_KARIMONO::onGame() {
  if (endingMarked()) arrowsOff();

  // The yellow, the blue card and the clear's second half end under the black.
  if (atOrPast(bad1, BAD_FADE_FRAME) || atOrPast(bad2, BAD_FADE_FRAME) || atOrPast(tomodatiWin, CLEAR_FADE_FRAME)) {
    fadeMC->alpha += KARIMONO_FADE_STEP;
    if (fadeMC->alpha >= FADE_FULL) {
      if (badFlg != 0) {
        _step = STEP_BAD;
      } else {
        _step = STEP_CLEAR;
        x = MIDDLE;  // back to the middle tile under the black
      }
    }
  }

  if (isAt(oneesan, POINTED_OUT)) {
    show({hage_head});
    rightBtnOnFlg = 1;
  }
  if (ponpon->visible && isAt(ponpon, WIG_OFF)) {
    grant(ITEM_PONPON);
    hide({ponpon});
    rightBtnOnFlg = 1;
  }
  if (ouenmannaka->visible && isAt(ouenmannaka, CHEER_DONE)) cheeringEnds();
  if (ouenTomodati->visible) tomodatiWinFlg = 1;

  const std::pair<Clip, Clip> cards[] = {{bad1, odai_y}, {bad2, odai_b}, {tomodatiKami, odai_p}};
  for (auto& [who, card] : cards) {
    if (who->visible && isAt(who, CARD_TAKEN)) {
      hide({card});
      playSE("SE_KAMI");
    }
  }

  if (tomodatiKami->visible && atLabel(tomodatiKami, "move")) {
    rightMoveFlg = 1;
    hide({tomodatiKami});
    if (badFlg != 0) {
      _step = STEP_BAD;
      playSE("SE_GYUGYU");
    } else {
      playAll({tomodatiWin});
    }
  }

  if (atLabel(ouenTomodati, "end")) leftBtnOnFlg = 1;
  if (atLabel(ouenTomodati, "se")) playSE("SE_KIDUKU");
  beats();

  // Under a decided ending the arrows stay down, whatever else asked for them.
  if (endingMarked()) {
    leftBtnOnFlg = rightBtnOnFlg = 0;
    arrowsOff();
  }
}

// Between tiles 2 and 3 the protagonist walks with the view (not once a card is picked).
void STAGE_KARIMONO::onViewLeftTile(int fromTile, int toTile) {
  if (endingMarked()) return;
  if (fromTile == 3 && toTile == 2) {
    hide({rightMove, ouenmigi});
    leftMove->gotoAndPlay(1);
    if (tomodatiWinFlg == 1) {
      hide({kibasenIdle, ouenTomodati});
      show({tomodatiWon});
      playAll({tomodatiWon});
    }
  } else if (fromTile == 2 && toTile == 3) {
    hide({leftMove, pipo_op});
    rightMove->gotoAndPlay(1);
  }
}

void STAGE_KARIMONO::cheeringEnds() {
  hide({ouenmannaka});
  show({leftMove});
  tessel::McUtil::stopAllMovieClipsWithChildren(leftMove.get());
  leftMove->gotoAndStop("end");
  ouenmannaka->gotoAndStop("start");
  grant(ITEM_PONPON);  // the pompom back for another go
  arrowsOn();
}

void STAGE_KARIMONO::beats() {
  for (int f : SE_FLAME) {
    if (f == 0) continue;
    const bool middle = f <= 21 && ouenmannaka->visible && isAt(ouenmannaka, f);
    const bool right = ouenmigi->visible && isAt(ouenmigi, f);
    if (middle || right) {
      playSE("SE_FUE");
      playSE("SE_TAN");
    }
  }
}

// ---- the endings ----

bool STAGE_KARIMONO::showResultScene(const Clip& scene) {
  if (!resultShown) {
    show({scene, resultBack});
    resultShown = true;
  }
  if (fadeMC->alpha > 0) {
    fadeMC->alpha = std::max(0.0, fadeMC->alpha - KARIMONO_FADE_STEP);
    return false;
  }
  if (!fadeGone) {
    hide({fadeMC});
    playAll({scene});
    fadeGone = true;
  }
  return true;
}

void STAGE_KARIMONO::onOwnStep(int step) {
  if (step == STEP_CLEAR) {
    // No seconds here: the scene's protagonist ends it.
    if (showResultScene(reclear) && atLabel(reclearPipo, "end")) _step = STEP_CLEAR_RESULT;
    return;
  }
  if (step != STEP_BAD) return;
  if (isAt(rebad1Sensei, HAZURE) || isAt(rebad2Sensei, HAZURE)) playSE("SE_HAZURE");
  if (badFlg == 1 || badFlg == 2) {
    const Clip& scene = badFlg == 1 ? rebad1 : rebad2;
    const Clip& sensei = badFlg == 1 ? rebad1Sensei : rebad2Sensei;
    // The count runs through the fade-out, then waits for the teacher's last word.
    if (showResultScene(scene) && !atLabel(sensei, "end")) {
      endFrameNow();
      return;
    }
  }
  if (badFlg == 3) arrowsOff();
  if (waitSeconds(3)) _step = STEP_BAD_RESULT;
}

void STAGE_KARIMONO::reportResult() {
  Pro* pro = main ? main->pro.get() : nullptr;
  auto sticker = [pro](int k) {
    if (pro) pro->setStickerStatGameScene(k);
  };
  if (sealGetFlg) sticker(STICKER_SEAL);
  if (_step == STEP_CLEAR_RESULT) {
    gotoResult("CLEAR1");
    sticker(STICKER_CLEAR);
  } else {
    sticker(badFlg);
    gotoResult("BAD" + std::to_string(badFlg));
  }
  _step = STEP_END;
}

void STAGE_KARIMONO::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&mobhukei, &hukei, &mobkankyaku, &chia, &kibasenIdle, &odai_y, &odai_b, &odai_p, &desk,
                  &duoCameo_op, &pipo_op, &hakkusi, &rightMove, &leftMove, &oneesan, &ponpon, &ouenmannaka,
                  &ouenmigi, &ouenTomodati, &tomodatiWon, &tomodatiKami, &tomodatiWin, &bad1, &bad2, &bad3,
                  &reclear, &reclearPipo, &kirakira, &rebad1, &rebad1Sensei, &rebad2, &rebad2Sensei,
                  &resultBack, &fadeMC, &atari_blue, &atari_yellow, &atari_pink, &atari_oneesan, &hage_head,
                  &atari_pipoCenter, &atari_pipoRight})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_KARIMONO)
