/*
 * Runs a henhouse scene in which feeding the rabbits first makes it possible to take an egg. Taps
 * and drops start clips, and onGame watches those clips and moves rabbitSetState from 0 to 4 as
 * the rabbits arrive, eat and leave. That count opens the feeder to the feed, which sets clearFlg
 * and turns a tap on a hen from a bad ending into the clear. butiusaAnmchu closes several actions
 * while one rabbit is on its way. The endings are built as StageEnding values that wait for a
 * clip's frame or for a time, two of them with a fade to an after-scene.
 */
#include "stage/STAGE_EGG.h"

#include <string>

#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Tap numbers of the areas.
constexpr int TAP_HEN_1 = 1;  // hens 1 to 3: 1, 2, 3
constexpr int TAP_GRAY_RABBIT = 4;
constexpr int TAP_FEED = 5;
constexpr int TAP_FEEDER = 6;

// Items.
constexpr int ITEM_FEED = 1;
constexpr int ITEM_CARROT = 2;
constexpr int ITEM_FIRST = 3;  // the one he starts with

// Puts k in place of the first '#': "toriNor_#Nor" with 2 gives "toriNor_2Nor". The pattern must
// hold a '#', since replace throws when find comes back with npos.
std::string numbered(const char* pattern, int k) {
  std::string s = pattern;
  s.replace(s.find('#'), 1, std::to_string(k));
  return s;
}

}  // namespace

STAGE_EGG::STAGE_EGG() : PuzzleStage("EGG", Style::A()) {}

void STAGE_EGG::_start() {
  PuzzleStage::_start();
  setUpStage();
  rightBtnOffFlg = 1;  // the play starts on the last tile
  startItem(ITEM_FIRST);
  playSE("SE_KOKEKOKE");
  // Has to follow the set-up, because setUpClips holds this clip on its first frame.
  MovieClipStert(nomral_carrotPut.get());
  _step = STEP_OP;
}

void STAGE_EGG::findClips() {
  mainMC = clip("mainMC");
  afterMC = clip("afterMC");
  fadeMC = clip("fadeMC");
  auto m = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoNor = m("pipoNor");
  eggNor = m("eggNor");
  esaireNor = m("esaireNor");
  esa = m("esa");
  // Clip names count from 1 and the arrays from 0, so "toriAtari_3" lands in toriAtari[2].
  for (int k = 1; k <= 3; ++k) {
    toriNor[k - 1] = m(numbered("toriNor_#Nor", k));
    pipoBad2[k - 1] = m(numbered("pipoBad2_#", k));
    toriBad2First[k - 1] = m(numbered("toriBad2_#_1", k));
    toriBad2Second[k - 1] = m(numbered("toriBad2_#_2", k));
    toriAtari[k - 1] = m(numbered("toriAtari_#", k));
  }
  nomral_carrotPut = m("nomral_carrotPut");
  carrotPut = m("carrotPut");
  rabbit_grayGO = m("rabbit_grayGO");
  rabbit_graySet = m("rabbit_graySet");
  rabbit_butiGO = m("rabbit_butiGO");
  rabbit_butiSet = m("rabbit_butiSet");
  rabbit_brownSet = m("rabbit_brownSet");
  esaireCarrotEat = m("esaireCarrotEat");
  rabbitsEnd = m("rabbitsEnd");
  esaireEsaIn = m("esaireEsaIn");
  torisEsaEat = m("torisEsaEat");
  pipoClear = m("pipoClear");
  eggClear = m("eggClear");
  pipoBad1 = m("pipoBad1");
  toriBad1 = m("toriBad1");
  pipoBad3 = m("pipoBad3");
  torisBad3 = m("torisBad3");
  rabbit_grayAtari = m("rabbit_grayAtari");
  esaAtari = m("esaAtari");
  esaireAtari = m("esaireAtari");
  pipoAtari = m("pipoAtari");
  carrotSetAtari = m("carrotSetAtari");
  auto a = [this](const std::string& name) { return clip("afterMC." + name); };
  pipoClear_aft = a("pipoClear_aft");
  counterClear_aft = a("counterClear_aft");
  pipoBad1_aft = a("pipoBad1_aft");
  counterBad1_aft = a("counterBad1_aft");
  yugeBad1_aft = a("yugeBad1_aft");
}

void STAGE_EGG::setUpClips() {
  // Everything that moves is paused with the stage; the still pictures are not.
  animate({nomral_carrotPut, carrotPut, rabbit_grayGO, rabbit_graySet, rabbit_butiGO, rabbit_butiSet,
           rabbit_brownSet, esaireCarrotEat, rabbitsEnd, esaireEsaIn, torisEsaEat, pipoClear, eggClear, pipoBad1,
           toriBad1, pipoBad3, torisBad3, pipoClear_aft, counterClear_aft, pipoBad1_aft, counterBad1_aft,
           yugeBad1_aft});
  for (int k = 0; k < 3; ++k) animate({pipoBad2[k], toriBad2First[k], toriBad2Second[k]});

  // Each waits on its frame 1 until its moment; only the brown rabbit eats from the start.
  hold({nomral_carrotPut, carrotPut, rabbit_grayGO, rabbit_graySet, rabbit_butiGO, rabbit_butiSet, esaireCarrotEat,
        rabbitsEnd, esaireEsaIn, torisEsaEat, pipoClear, eggClear, pipoBad1, toriBad1, pipoBad3, torisBad3,
        pipoClear_aft, counterClear_aft, pipoBad1_aft, counterBad1_aft, yugeBad1_aft});
  // nomral_carrotPut and rabbit_grayGO are held above but left out here, because they are part of
  // the opening picture.
  hide({carrotPut, rabbit_graySet, rabbit_butiGO, rabbit_butiSet, esaireCarrotEat, rabbitsEnd, esaireEsaIn,
        torisEsaEat, pipoClear, eggClear, pipoBad1, toriBad1, pipoBad3, torisBad3, pipoClear_aft, counterClear_aft,
        pipoBad1_aft, counterBad1_aft, yugeBad1_aft, afterMC});
  for (int k = 0; k < 3; ++k) {
    hold({pipoBad2[k], toriBad2First[k], toriBad2Second[k]});
    hide({pipoBad2[k], toriBad2First[k], toriBad2Second[k]});
  }
  // Starts clear; afterGuard takes an alpha of 1 as full black.
  fadeMC->alpha = 0;

  // Pictures let taps through to the areas; the two drop-only areas take none.
  picturesTapsOff(this);
  tessel::McUtil::disableTap(afterMC.get());
  tessel::McUtil::disableTap(fadeMC.get());
  tessel::McUtil::disableTap(pipoAtari.get());
  tessel::McUtil::disableTap(carrotSetAtari.get());
}

void STAGE_EGG::setUpAreas() {
  // Gives the hens 1, 2 and 3; onTap subtracts TAP_HEN_1 again to get the array index 0 to 2.
  for (int k = 0; k < 3; ++k) tapArea(toriAtari[k], TAP_HEN_1 + k);
  tapArea(rabbit_grayAtari, TAP_GRAY_RABBIT);
  tapArea(esaAtari, TAP_FEED);
  tapArea(esaireAtari, TAP_FEEDER);
}

void STAGE_EGG::setUpDrops() {
  // The protagonist is tested before the feeder: a drop on both starts BAD3.
  onDrop(ITEM_FEED, pipoAtari, [this] { giveFeedToPipo(); }, [this] { return butiusaAnmchu == 0; });
  // State 4 means the rabbits have finished the carrot and left. Before that the feeder refuses
  // the feed, so clearFlg cannot be set early.
  onDrop(ITEM_FEED, esaireAtari, [this] { putFeedIntoFeeder(); }, [this] { return rabbitSetState == 4; });
  onDrop(ITEM_CARROT, carrotSetAtari, [this] { putCarrotByFence(); });
  // Refused while the rabbit is on its way and after the hens have been fed, the same two
  // conditions under which tapHen gives no bad ending.
  auto firstItemTakes = [this] { return butiusaAnmchu == 0 && clearFlg == 0; };
  onDrop(ITEM_FIRST, pipoAtari, [this] { giveFirstItem(); }, firstItemTakes);
  onDrop(ITEM_FIRST, toriAtari[0], [this] { giveFirstItem(); }, firstItemTakes);
}

void STAGE_EGG::setUpSounds() {
  // Ties the eating sounds of the after-scene to the fade-out step, so frame 11 is silent in other
  // steps.
  auto inFadeOut = [this] { return _step == STEP_FADE_OUT; };
  std::vector<SoundCue> cues = {
      {"mainMC.torisEsaEat", 20, "SE_BASABASA"},
      {"mainMC.pipoClear", 14, "SE_PAKA"},
      {"mainMC.pipoClear", 30, "SE_PAKA"},
      {"afterMC.pipoClear_aft", 11, "SE_PAKU", CueIf::Always, inFadeOut},
      {"afterMC.pipoBad1_aft", 11, "SE_PAKU", CueIf::Always, inFadeOut},
      {"mainMC.pipoBad1", 16, "SE_GASI"},
      {"mainMC.pipoBad1", 22, "SE_KIN2"},
      {"mainMC.pipoBad3", 21, "SE_KOKEE"},
      {"mainMC.pipoBad3", 30, "SE_BASABASA"},
      {"mainMC.esaireCarrotEat", 17, "SE_SAKUSAKU"},
      {"mainMC.esaireCarrotEat", 32, "SE_SAKUSAKU"},
      {"mainMC.esaireCarrotEat", 47, "SE_SAKUSAKU"},
      {"mainMC.esaireCarrotEat", 62, "SE_SAKUSAKU"},
      {"mainMC.esaireCarrotEat", 71, "SE_SAKUSAKU", CueIf::Always, nullptr, CueDo::Stop},
      {"mainMC.rabbit_butiGO", 21, "SE_PYO"},
      {"mainMC.rabbit_butiGO", 31, "SE_PYO"},
      {"mainMC.rabbit_butiGO", 42, "SE_PYO"},
      {"mainMC.rabbit_butiGO", 50, "SE_SAKUSAKU"},
      {"mainMC.rabbit_butiGO", 106, "SE_PYO"},
      {"mainMC.rabbit_butiGO", 118, "SE_PYO"},
      {"mainMC.rabbit_butiGO", 130, "SE_PYO"},
      {"mainMC.rabbit_butiGO", 142, "SE_PYO"},
      {"mainMC.rabbit_grayGO", 32, "SE_PYO"},
      {"mainMC.rabbit_grayGO", 44, "SE_PYO"},
      {"mainMC.rabbitsEnd", 7, "SE_PYO"},
      {"mainMC.rabbitsEnd", 19, "SE_PYO"},
      {"mainMC.rabbitsEnd", 37, "SE_PYO"},
  };
  // The three hens share one timing, so their cues are built from the name pattern: k = 2 adds
  // frames 20 and 34 of "mainMC.pipoBad2_2".
  for (int k = 1; k <= 3; ++k) {
    cues.push_back({numbered("mainMC.pipoBad2_#", k), 20, "SE_KOKEE"});
    cues.push_back({numbered("mainMC.pipoBad2_#", k), 34, "SE_BASABASA"});
  }
  setSoundCues(cues);
  // He takes the egg out from under the hen.
  setWatches({{"mainMC.pipoClear", 7, [this] { hide({eggNor}); }}});
}

// ---- taps ----

void STAGE_EGG::onTap(int button) {
  switch (button) {
    case TAP_HEN_1:
    case TAP_HEN_1 + 1:
    case TAP_HEN_1 + 2: tapHen(button - TAP_HEN_1); break;
    case TAP_GRAY_RABBIT:
      playSE("SE_CHARATAP");
      setLive(rabbit_grayAtari, false);
      // onGame counts this rabbit as arrived when the clip reaches its end.
      rabbit_grayGO->gotoAndPlay(1);
      break;
    case TAP_FEED:
      setLive(esaAtari, false);
      grant(ITEM_FEED);
      break;
    case TAP_FEEDER:
      // Stops further taps, so the carrot is granted once. The same area still serves as the drop
      // target for the feed.
      setLive(esaireAtari, false);
      grant(ITEM_CARROT);
      break;
    default: break;
  }
}

void STAGE_EGG::tapHen(int k) {
  // Three cases. With both flags at 0 the tap is a bad ending; with clearFlg at 1 it is the clear;
  // while the rabbit is on its way (butiusaAnmchu 1, clearFlg 0) neither branch matches and the
  // tap is ignored.
  if (butiusaAnmchu == 0 && clearFlg == 0) {
    hide({pipoNor, toriNor[k]});
    show({pipoBad2[k], toriBad2First[k]});
    pipoBad2[k]->gotoAndPlay(1);
    toriBad2First[k]->gotoAndPlay(1);
    toriBad2Second[k]->gotoAndPlay(1);  // shows itself on its frame 20
    beginEnding(bad2Ending(k));
  } else if (clearFlg == 1) {
    playSE("SE_PAKA");
    hide({pipoNor});
    showAndPlay(pipoClear);
    showAndPlay(eggClear);
    beginEnding(clearEnding());
  }
}

// ---- drops ----

void STAGE_EGG::giveFeedToPipo() {
  playSE("SE_KASYA");
  // torisBad3 stands in for the three hens together, so they are all hidden, whereas tapHen hides
  // just the one tapped.
  hide({pipoNor, toriNor[0], toriNor[1], toriNor[2]});
  showAndPlay(pipoBad3);
  showAndPlay(torisBad3);
  beginEnding(bad3Ending());
}

void STAGE_EGG::putFeedIntoFeeder() {
  playSE("SE_KASYA");
  // esaireCarrotEat has been showing since the rabbits ate, so it has to go before the filled
  // feeder is shown in its place.
  hide({toriNor[0], toriNor[1], toriNor[2], esaireCarrotEat});
  show({esaireEsaIn});
  showAndPlay(torisEsaEat);
  itemBoxDownFlg = 1;  // nothing left in the box is of use
  // From here tapHen leads to the clear, and the first item is no longer accepted.
  clearFlg = 1;
}

void STAGE_EGG::putCarrotByFence() {
  sticker4GetFlg = 1;
  // Earned in mid-play, whatever the ending; the endings below give stickers 1, 2, 3 and 5.
  earnSticker(4);
  playSE("SE_KASYA");
  showAndPlay(carrotPut);
  rabbit_butiGO->gotoAndPlay(1);  // unseen until its frame 100
  // Blocks the hens, the first item and the feed for the protagonist until onGame sees frame 166
  // of rabbit_butiGO.
  butiusaAnmchu = 1;
  leftBtnOffFlg = 1;
  hide({nomral_carrotPut});
}

void STAGE_EGG::giveFirstItem() {
  playSE("SE_PAKA");
  // Hides the first hen alone, as it is the only hen that takes this item.
  hide({pipoNor, toriNor[0]});
  showAndPlay(pipoBad1);
  showAndPlay(toriBad1);
  beginEnding(bad1Ending());
}

// ---- the rabbits ----

void STAGE_EGG::onGame() {
  // The two rabbits may arrive in either order, and each adds one to rabbitSetState. An arrival
  // must be counted once: the gray rabbit counted twice would reach 2 and start the meal without
  // the other.
  if (isAtLast(rabbit_grayGO, 1)) {
    showAndPlay(rabbit_graySet);
    ++rabbitSetState;
  }
  if (isAt(rabbit_butiGO, 154)) {
    showAndPlay(rabbit_butiSet);
    leftMoveFlg = 1;  // the view follows it to the feeder
  }
  if (isAt(rabbit_butiGO, 166)) {
    // Hens and first item answer again from here, so a tap on a hen before the feed is in still
    // gives BAD2.
    butiusaAnmchu = 0;
    ++rabbitSetState;
  }
  // After the arrivals, so the eating starts on the frame of the second one.
  if (rabbitSetState == 2) {
    hide({esaireNor});
    showAndPlay(esaireCarrotEat);
    rabbitSetState = 3;
  } else if (rabbitSetState == 3 && isAtLast(esaireCarrotEat, 1)) {
    // The three seated rabbits give way to one clip of them leaving. State 4 then lets the feed
    // into the feeder, and no branch here matches it, so the sequence ends.
    hide({rabbit_butiSet, rabbit_brownSet, rabbit_graySet});
    showAndPlay(rabbitsEnd);
    rabbitSetState = 4;
  }
}

// ---- endings ----

void STAGE_EGG::afterGuard() {
  // The hen is fried the moment the picture is black.
  if (_step == STEP_FADE_IN && badFlg == 1 && once == 0 && fadeMC->alpha >= 1) {
    playSE("SE_AGERU");
    // The picture can stay black over several passes, and without this flag the sound would start
    // again on each.
    once = 1;
  }
}

bool STAGE_EGG::animationOver(const Clip& c, int frame) {
  // At or past, so a skipped frame does not hang the ending: waiting for 104, a clip seen at 103
  // and then 105 still counts. The clucking stops at the same moment, so callers need no step for
  // it.
  if (!atOrPast(c, frame)) return false;
  stopClucking();
  return true;
}

void STAGE_EGG::showAfterScene(std::initializer_list<Clip> pieces) {
  // Run as the swap of a fade, while the black picture covers the change from one scene to the
  // other.
  hide({mainMC});
  show({afterMC});
  for (auto& p : pieces) showAndPlay(p);
}

StageEnding STAGE_EGG::clearEnding() {
  StageEnding e;
  e.endTag = "CLEAR1";
  e.stickers = {5};
  // The clip ends the wait; the hold at black counts from black.
  e.countWhen = [] { return false; };
  // Frame 104 of pipoClear ends the wait; then come the fade, 1 second at black, the swap to the
  // after-scene and 4 seconds of it.
  e.until = [this] { return animationOver(pipoClear, 104); };
  StageFade f;
  f.picture = fadeMC;
  f.holdSeconds = 1;
  f.afterSeconds = 4;
  f.swap = [this] { showAfterScene({pipoClear_aft, counterClear_aft}); };
  e.fade = f;
  return e;
}

StageEnding STAGE_EGG::bad1Ending() {
  StageEnding e;
  e.endTag = "BAD1";
  e.stickers = {2};
  e.countWhen = [] { return false; };
  e.until = [this] { return animationOver(pipoBad1, 72); };
  StageFade f;
  f.picture = fadeMC;
  // Longer than the 1 second of the clear, which leaves room for the frying sound that afterGuard
  // plays at black.
  f.holdSeconds = 3;
  f.afterSeconds = 4;
  f.swap = [this] { showAfterScene({pipoBad1_aft, counterBad1_aft, yugeBad1_aft}); };
  e.fade = f;
  return e;
}

StageEnding STAGE_EGG::bad2Ending(int k) {
  StageEnding e;
  e.endTag = "BAD2";
  e.stickers = {1};
  e.countWhen = [] { return false; };
  // k is captured by value because the test runs long after this call has returned. It follows the
  // hen's second clip, which tapHen started along with the others.
  e.until = [this, k] { return animationOver(toriBad2Second[k], 124); };
  return e;
}

StageEnding STAGE_EGG::bad3Ending() {
  StageEnding e;
  e.endTag = "BAD3";
  e.stickers = {3};
  // Timed instead of tied to a clip, so animationOver is not involved and the clucking needs its
  // own entry at second 5.
  e.seconds = 5;
  e.at = {{5, [this] { stopClucking(); }}};
  return e;
}

void STAGE_EGG::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&mainMC, &afterMC, &fadeMC, &pipoNor, &eggNor, &esaireNor, &esa, &nomral_carrotPut, &carrotPut,
                  &rabbit_grayGO, &rabbit_graySet, &rabbit_butiGO, &rabbit_butiSet, &rabbit_brownSet,
                  &esaireCarrotEat, &rabbitsEnd, &esaireEsaIn, &torisEsaEat, &pipoClear, &eggClear, &pipoBad1,
                  &toriBad1, &pipoBad3, &torisBad3, &pipoClear_aft, &counterClear_aft, &pipoBad1_aft,
                  &counterBad1_aft, &yugeBad1_aft, &rabbit_grayAtari, &esaAtari, &esaireAtari, &pipoAtari,
                  &carrotSetAtari})
    c->reset();
  // The per-hen clips live in arrays and are let go here by index, beside the single handles
  // above.
  for (int k = 0; k < 3; ++k)
    for (Clip* c : {&toriNor[k], &pipoBad2[k], &toriBad2First[k], &toriBad2Second[k], &toriAtari[k]}) c->reset();
}

PIPO_STAGE_CLASS(STAGE_EGG)
