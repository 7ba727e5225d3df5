#include "stage/STAGE_KENKA.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// The stage's horizontal offset: tile 1 and tile 2 at rest, and the span of a scroll.
constexpr double TILE1_X = 0;
constexpr double TILE2_X = -640;

}  // namespace

void STAGE_KENKA::_start() {
  PuzzleStage::_start();
  pipo_op = clip("pipo_op");
  pipo_right = clip("pipo_right");
  pipo_left = clip("pipo_left");
  right_met = clip("right_met");
  left_hel = clip("left_hel");
  pipo_nugi = clip("pipo_nugi");
  pipo_machine_non = clip("pipo_machine_non");
  pipo_machine_normal = clip("pipo_machine_normal");
  pipo_kiduku = clip("pipo_kiduku");
  pipo_bad1 = clip("pipo_bad1");
  pipo_bad2 = clip("pipo_bad2");
  pipo_bad3 = clip("pipo_bad3");
  pipo_Clear = clip("pipo_Clear");
  kidsIdle = clip("kidsIdle");
  kidsBad1 = clip("kidsBad1");
  kidsBad2 = clip("kidsBad2");
  kidsBad3 = clip("kidsBad3");
  kidsClear = clip("kidsClear");
  longBoy = clip("longBoy");
  penki = clip("penki");
  manholle_normal = clip("manholle_normal");
  manhole_non = clip("manhole_non");
  machine = clip("machine");
  machine_crane = clip("machine_crane");
  machine_normal = clip("machine_normal");
  machine_crane_normal = clip("machine_crane_normal");
  dina_ruri = clip("dina_ruri");
  dina_non = clip("dina_non");
  kikai_atari = clip("kikai_atari");
  manhole_atari = clip("manhole_atari");
  penki_atari = clip("penki_atari");
  kids_atari = clip("kids_atari");
  long_atari = clip("long_atari");
  dinoHead_atari = clip("dinoHead_atari");
  hidari_atari = clip("hidari_atari");
  migi_atari = clip("migi_atari");

  prepare({pipo_op, pipo_right, pipo_left, right_met, left_hel, pipo_nugi, pipo_machine_non, pipo_machine_normal,
           pipo_kiduku, pipo_bad1, pipo_bad2, pipo_bad3, pipo_Clear, kidsIdle, kidsBad1, kidsBad2, kidsBad3, kidsClear,
           longBoy, penki, manholle_normal, manhole_non, machine, machine_crane, machine_normal, machine_crane_normal,
           dina_ruri, dina_non});
  // The hero's two drop areas take no taps; only the six tap areas do.
  picturesTapsOff(this, {kikai_atari.get(), manhole_atari.get(), penki_atari.get(), kids_atari.get(),
                         long_atari.get(), dinoHead_atari.get()});

  tapArea(kikai_atari, BTN_MACHINE, Live::FromPlay);
  tapArea(manhole_atari, BTN_MANHOLE, Live::FromPlay);
  tapArea(penki_atari, BTN_PAINT, Live::FromPlay);
  tapArea(kids_atari, BTN_KIDS, Live::FromPlay);
  tapArea(long_atari, BTN_LONG, Live::FromPlay);
  tapArea(dinoHead_atari, BTN_HEAD, Live::FromPlay);

  MovieClipStert(pipo_op.get());
  MovieClipStert(kidsIdle.get());
  show({longBoy, penki, manholle_normal, machine, machine_crane});
  leftBtnOffFlg = 1;

  auto nugiHidden = [this] { return !pipo_nugi->visible; };
  onDrop(ITEM_HEAD, hidari_atari, [this] { headOnHero(); }, nugiHidden);
  onDrop(ITEM_HEAD, long_atari, [this] { headOnLongBoy(); }, [this, nugiHidden] { return nugiHidden() && longFlg; });
  onDrop(ITEM_HELMET, hidari_atari, [this] { helmetOnHeroTile1(); },
         [this] { return pipo_op->visible || pipo_left->visible; });
  onDrop(ITEM_HELMET, migi_atari, [this] { helmetOnHeroTile2(); }, [this] { return pipo_right->visible; });
  onDrop(ITEM_PAINT, hidari_atari, [this] { paintTooEarly(); }, [this, nugiHidden] { return nugiHidden() && !clearFlg; });
  onDrop(ITEM_PAINT, hidari_atari, [this] { clear(); }, [this, nugiHidden] { return nugiHidden() && clearFlg; });
  onDrop(ITEM_PAINT, long_atari, [this] { clear(); }, [this, nugiHidden] { return nugiHidden() && clearFlg; });

  // The manhole plays with or without the helmet; after the helmet is taken both run
  // in step, and a frame they share sounds once.
  auto notWithHelmet = [this](int frame) { return [this, frame] { return !isAt(manholle_normal, frame); }; };
  setSoundCues({
      {"pipo_kiduku", 12, "SE_KIDUKU"},
      {"pipo_bad1", 79, "SE_ROOP_GISI"},
      {"pipo_bad1", 105, "SE_PON"},
      {"pipo_bad1", 160, "SE_AS_WALK"},
      {"pipo_bad2", 20, "SE_ENOGU"},
      {"pipo_bad2", 34, "SE_ENOGU"},
      {"pipo_bad2", 47, "SE_ENOGU"},
      {"pipo_bad2", 61, "SE_ENOGU"},
      {"pipo_bad2", 75, "SE_ENOGU"},
      {"pipo_bad2", 68, "SE_RUN"},
      {"pipo_bad2", 68, "SE_PATOCAR"},
      {"pipo_Clear", 17, "SE_ENOGU"},
      {"pipo_Clear", 31, "SE_ENOGU"},
      {"pipo_bad3", 22, "SE_AS_WALK"},
      {"machine_crane", 32, "SE_MOTOR"},
      {"machine_crane", 77, "SE_MOTOR"},
      {"machine_crane", 69, "SE_MOTOR", CueIf::Always, nullptr, CueDo::Stop},
      {"machine_crane", 115, "SE_MOTOR", CueIf::Always, nullptr, CueDo::Stop},
      {"longBoy", 2, "SE_CHARATAP"},
      {"pipo_machine_non", 10, "SE_PAKA"},
      {"pipo_machine_non", 26, "SE_RUN"},
      {"pipo_machine_normal", 10, "SE_PAKA"},
      {"manholle_normal", 2, "SE_MAN_OPE"},
      {"manholle_normal", 25, "SE_KIDUKU"},
      {"manholle_normal", 58, "SE_MAN_CLO"},
      {"manhole_non", 2, "SE_MAN_OPE", CueIf::Always, notWithHelmet(2)},
      {"manhole_non", 25, "SE_KIDUKU", CueIf::Always, notWithHelmet(25)},
      {"manhole_non", 58, "SE_MAN_CLO", CueIf::Always, notWithHelmet(58)},
      {"pipo_nugi", 23, "SE_PAKA"},
      {"kidsBad1", 36, "SE_PAKA"},
      {"kidsBad1", 55, "SE_KIDUKU"},
      {"kidsBad3", 46, "SE_KIDUKU"},
      {"kidsClear", 78, "SE_KIDUKU"},
      {"kidsClear", 100, "SE_KIRARIN"},
  });

  _step = STEP_OP;
}

// No opening of its own: play begins on the first frame, with the hero's steps.
void STAGE_KENKA::onOpening() {
  playSE("SE_SHORT_WALK");
  beginPlay();
}

void STAGE_KENKA::onTap(int button) {
  switch (button) {
    case BTN_MACHINE: tapMachine(); break;
    case BTN_MANHOLE: tapManhole(); break;
    case BTN_PAINT:
      getItem(ITEM_PAINT);
      hide({penki});
      setLive(penki_atari, false);
      break;
    case BTN_KIDS: tapKids(); break;
    case BTN_LONG: tapLongBoy(); break;
    case BTN_HEAD: tapHead(); break;
    default: break;
  }
}

// Without the helmet the game can be played again each time it ends (and marks the
// seal); with it, once, and the head drops out.
void STAGE_KENKA::tapMachine() {
  if (helFlg != HELMET_ON) {
    if (pipo_machine_non->isPlaying()) return;
    markSeal();
    MovieClipStert(pipo_machine_non.get());
    leftBtnOffFlg = 1;
    hide({pipo_right});
    return;
  }
  if (pipo_machine_normal->isPlaying()) return;
  MovieClipStert(pipo_machine_normal.get());
  machine_crane->play();
  machine->play();
  leftBtnOffFlg = 1;
  hide({pipo_right, right_met});
  setLive(kikai_atari, false);
}

// The first tap opens the lid; a tap while the helmet is in reach takes it.
void STAGE_KENKA::tapManhole() {
  if (pipo_machine_non->isPlaying() || pipo_machine_normal->isPlaying()) return;
  if (helFlg != HELMET_IN_MANHOLE) {
    if (!manhole_non->isPlaying()) manhole_non->play();
    return;
  }
  if (!manholle_normal->isPlaying()) {
    manholle_normal->play();
    return;
  }
  if (!helGetFlg) return;
  getItem(ITEM_HELMET);
  helFlg = HELMET_TAKEN;
  hide({manholle_normal});
  show({manhole_non});
  manhole_non->gotoAndPlay(manholle_normal->currentFrame());
}

void STAGE_KENKA::tapKids() {
  if (pipo_nugi->visible) return;
  setLive(kids_atari, false);
  hide({kidsIdle});
  hideHeroOnTile1();
  MovieClipStert(pipo_bad1.get());
  MovieClipStert(kidsBad1.get());
  beginEnding(plainEnding("BAD1", 1, 10));
}

// The tall boy takes one tap: his turn, then he waits for the head.
void STAGE_KENKA::tapLongBoy() {
  if (pipo_nugi->visible) return;
  longBoy->play();
  rightBtnOffFlg = 1;
  removeTapArea(long_atari);
}

void STAGE_KENKA::tapHead() {
  if (!dragonFlg) return;
  getItem(ITEM_HEAD);
  setLive(dinoHead_atari, false);
  hide({machine_crane});
  show({machine_crane_normal});
}

void STAGE_KENKA::onGame() {
  if (x == TILE1_X && !clearFlg) requestRightArrow();
  if (isAt(left_hel, WALK_BACK_LAST_FRAME)) {
    // Back on tile 1 with the helmet on: he takes it off.
    left_hel->gotoAndStop(1);
    rightBtnOffFlg = 1;
    hide({pipo_left});
    showAndPlay(pipo_nugi);
  }
  if (longBoy->currentFrameLabel() == "end") {
    requestRightArrow();
    longFlg = true;
  }
  const int lid = manholle_normal->currentFrame();
  helGetFlg = lid >= HELMET_FIRST_FRAME && lid <= HELMET_LAST_FRAME;
  if (MovieClipRunCheck(pipo_machine_non.get())) {
    hide({pipo_machine_non});
    show({pipo_right});
    leftBtnOnFlg = 1;
  }
  if (MovieClipRunCheck(pipo_machine_normal.get())) {
    hide({pipo_machine_normal});
    show({pipo_right});
    dragonFlg = true;
    leftBtnOnFlg = 1;
  }
  if (MovieClipRunCheck(pipo_kiduku.get())) {
    clearFlg = true;
    requestRightArrow();
  }
  if (MovieClipRunCheck(pipo_nugi.get())) {
    // The helmet is off again and back in the box.
    pipo_left->gotoAndStop(WALK_BACK_LAST_FRAME);
    show({pipo_left});
    hide({pipo_nugi});
    getItem(ITEM_HELMET);
    helFlg = HELMET_TAKEN;
    requestRightArrow();
  }
}

// A scroll starts the hero's walk to the other tile.
void STAGE_KENKA::onViewLeftTile(int fromTile, int toTile) {
  if (fromTile == 1 && toTile == 2) {
    // Walking away cuts the noticing short, but he has noticed all the same: without
    // this the head would be spent and the clear out of reach.
    if (pipo_kiduku->visible && pipo_kiduku->isPlaying()) clearFlg = true;
    rightBtnOffFlg = 1;
    walkFromStart(pipo_right);
    hide({pipo_left, pipo_op, pipo_kiduku});
  } else if (fromTile == 2 && toTile == 1) {
    if (right_met->visible) {
      tessel::McUtil::playAllMovieClips(left_hel.get());
      hide({right_met});
    } else {
      walkFromStart(pipo_left);
    }
    hide({pipo_right});
  }
}

void STAGE_KENKA::walkFromStart(const Clip& walker) {
  walker->gotoAndPlay(1);
  auto walk = walker->getChildByName("walk");
  if (auto* legs = walk ? walk->asMovieClip() : nullptr) legs->gotoAndPlay(1);
}

// The right arrow leads to tile 2 only from tile 1 at rest, and never while the
// hero is busy there (taking the helmet off, or noticing) or the tall boy has his
// turn: a walk away would cut those short.
bool STAGE_KENKA::rightArrowMayShow() const {
  if (x != TILE1_X || _step != STEP_GAME || badFlg != 0) return false;
  if (left_hel->visible || pipo_nugi->visible) return false;
  if (longBoy->isPlaying()) return false;
  return !(pipo_kiduku->visible && pipo_kiduku->isPlaying());
}

void STAGE_KENKA::requestRightArrow() {
  if (rightArrowMayShow()) rightBtnOnFlg = 1;
}

void STAGE_KENKA::headOnHero() {
  playSE("SE_NUNOSURE");
  hide({kidsIdle});
  MovieClipStert(kidsBad3.get());
  hideHeroOnTile1();
  MovieClipStert(pipo_bad3.get());
  beginEnding(plainEnding("BAD3", 3, 7));
}

void STAGE_KENKA::headOnLongBoy() {
  playSE("SE_NUNOSURE");
  show({dina_ruri, pipo_kiduku});
  hide({pipo_left, pipo_op});
  pipo_kiduku->play();
  rightBtnOffFlg = 1;
}

// He puts the helmet on and takes it off again; it comes back into the box.
void STAGE_KENKA::helmetOnHeroTile1() {
  playSE("SE_PAKA");
  rightBtnOffFlg = 1;
  helFlg = HELMET_ON;
  hide({pipo_left, pipo_op});
  showAndPlay(pipo_nugi);
}

void STAGE_KENKA::helmetOnHeroTile2() {
  playSE("SE_PAKA");
  helFlg = HELMET_ON;
  hide({pipo_right});
  show({right_met});
}

void STAGE_KENKA::paintTooEarly() {
  hide({kidsIdle});
  MovieClipStert(kidsBad2.get());
  hideHeroOnTile1();
  MovieClipStert(pipo_bad2.get());
  playSE("SE_PAKA");
  beginEnding(plainEnding("BAD2", 2, 7));
}

void STAGE_KENKA::clear() {
  hide({kidsIdle});
  MovieClipStert(kidsClear.get());
  hideHeroOnTile1();
  MovieClipStert(pipo_Clear.get());
  dina_ruri->play();
  playSE("SE_PAKA");
  beginEnding(plainEnding("CLEAR1", 5, 7));
}

// Whichever pose the hero stands in on tile 1 gives way to the ending's.
void STAGE_KENKA::hideHeroOnTile1() { hide({pipo_op, pipo_left, left_hel, pipo_kiduku}); }

void STAGE_KENKA::markSeal() {
  sealFlg = true;
  earnSticker(4);
}

void STAGE_KENKA::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipo_op, &pipo_right, &pipo_left, &right_met, &left_hel, &pipo_nugi, &pipo_machine_non,
                  &pipo_machine_normal, &pipo_kiduku, &pipo_bad1, &pipo_bad2, &pipo_bad3, &pipo_Clear, &kidsIdle,
                  &kidsBad1, &kidsBad2, &kidsBad3, &kidsClear, &longBoy, &penki, &manholle_normal, &manhole_non,
                  &machine, &machine_crane, &machine_normal, &machine_crane_normal, &dina_ruri, &dina_non,
                  &kikai_atari, &manhole_atari, &penki_atari, &kids_atari, &long_atari, &dinoHead_atari,
                  &hidari_atari, &migi_atari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_KENKA)
