/*
 * Runs the sushi bar as one routine per frame, steered by flags. Orders, food given to a figure
 * and the board to be hung are left as flags by taps and drops; afterGuard picks them up in a
 * fixed order and swaps the clips. The plates, the upper lane and the protagonist's own clip share
 * one topping, netaFlg, which the chef's cycle, a confirmed order and the reset after four pieces
 * change. An ending is begun at the tap or drop, but the reaction enters its waiting step and
 * onOwnStep leaves that for the result, so the parts depend on each other.
 */
#include "stage/STAGE_SUSHI.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Items 2 to 5 and 7 to 9: the sushi taken from a plate by its topping. The eating
// clips show two toppings on frames of their own.
constexpr int kNoFrame = 0;

// The endings wait in the stage's own steps, which their reactions enter: the frame's
// own count stays idle meanwhile.
StageEnding waitingEnding(const std::string& tag, int sticker) {
  // Zero seconds and two tests that stay false keep the ending open until onOwnStep moves to a
  // result step, so a reaction that belongs to an ending has to enter one of the waiting steps.
  StageEnding e = plainEnding(tag, sticker, 0);
  e.countWhen = [] { return false; };
  e.until = [] { return false; };
  return e;
}

}  // namespace

// One row links the numberings a sushi goes by. They part after item 5, because item 6 is the bowl
// and reactions 5 and 8 belong to the bowl and the tea: item 7 is topping 5 with reaction 6, item
// 8 is topping 6 with reaction 7, item 9 is topping 7 with reaction 9. Item 9 has no drop on the
// friend, so its last two frames are not read. An item without a row, such as the board, gives
// null.
const STAGE_SUSHI::Sushi* STAGE_SUSHI::sushiOfItem(int item) {
  static const Sushi kSushi[] = {
      {2, 1, 1, 1, 1, 1, 1},  {3, 2, 2, 2, 2, 2, 2},  {4, 3, 3, 3, 3, 3, 3},
      {5, 4, 4, 4, 4, 4, 4},  {7, 5, 6, 5, 5, 5, 5},  {8, 6, 7, 9, 7, 9, 7},
      {9, 7, 9, 7, 8, kNoFrame, kNoFrame},
  };
  for (auto& s : kSushi)
    if (s.item == item) return &s;
  return nullptr;
}

// Each lookup is dereferenced unchecked, so a number added to this list also needs a row in the
// table. REACT_BOWL and REACT_TEA match no row and give null.
const STAGE_SUSHI::Sushi* STAGE_SUSHI::sushiOfReaction(int reaction) {
  for (int item : {2, 3, 4, 5, 7, 8, 9})
    if (sushiOfItem(item)->reaction == reaction) return sushiOfItem(item);
  return nullptr;
}

// Turns what a plate shows back into an item: topping 2 gives item 3. EMPTY_PLATE, 8, has no row,
// and the null tells takeFromPlate that the plate is bare.
const STAGE_SUSHI::Sushi* STAGE_SUSHI::sushiOfTopping(int topping) {
  for (int item : {2, 3, 4, 5, 7, 8, 9})
    if (sushiOfItem(item)->topping == topping) return sushiOfItem(item);
  return nullptr;
}

void STAGE_SUSHI::_start() {
  PuzzleStage::_start();
  pipoNor = clip("pipoNor");
  neta_pipoNor = clip("pipoNor.neta_pipoNor");
  pipoSushi = clip("pipoSushi");
  neta_pipoChoku1 = clip("pipoSushi.neta_pipoChoku1");
  neta_pipoChoku2 = clip("pipoSushi.neta_pipoChoku2");
  pipoClear = clip("pipoClear");
  pipoBad1 = clip("pipoBad1");
  tomoNor = clip("tomoNor");
  tomoClear = clip("tomoClear");
  tomoBad1 = clip("tomoBad1");
  tomoBad2 = clip("tomoBad2");
  neta_tomoChoku1 = clip("tomoBad2.neta_tomoChoku1");
  neta_tomoChoku2 = clip("tomoBad2.neta_tomoChoku2");
  tomoBad2_don = clip("tomoBad2_don");
  tomo2Nor = clip("tomo2Nor");
  tomo2Bad1 = clip("tomo2Bad1");
  tomo2Bad2 = clip("tomo2Bad2");
  taishoNor = clip("taishoNor");
  taishoOrder = clip("taishoOrder");
  taishoFuda1 = clip("taishoFuda1");
  taishoFuda2 = clip("taishoFuda2");
  order_ = clip("order");
  ita = clip("ita");
  fuda = clip("fuda");
  hint = clip("hint");
  itemMax = clip("itemMax");
  sushi_ue = clip("sushi_ue");
  neta_ue = clip("sushi_ue.neta_ue");
  lane_ue = clip("lane_ue");
  lane_sita = clip("lane_sita");
  for (int i = 0; i < 4; ++i) {
    // Clip names count from 1 and the arrays from 0, so plates[0] is sushi_sita1.
    const std::string n = std::to_string(i + 1);
    plates[i] = clip("sushi_sita" + n);
    platesNeta[i] = clip("sushi_sita" + n + ".neta_sita" + n);
  }
  ochaAtari = clip("ochaAtari");
  ikuraAtari = clip("ikuraAtari");
  maguroAtari = clip("maguroAtari");
  ikaAtari = clip("ikaAtari");
  itaAtari = clip("itaAtari");
  hintAtari = clip("hintAtari");
  wakugaiAtari = clip("wakugaiAtari");
  wakuAtari = clip("wakuAtari");
  pipoAtari = clip("pipoAtari");
  tomoAtari = clip("tomoAtari");

  // Everything registered plays with all it holds; the plates' toppings run on freely
  // until the chef first sets them.
  animate({pipoNor, pipoSushi, pipoClear, pipoBad1, tomoNor, tomoClear, tomoBad1, tomoBad2, tomoBad2_don, tomo2Nor,
           tomo2Bad1, tomo2Bad2, taishoNor, taishoOrder, taishoFuda1, taishoFuda2, ita, fuda, hint, sushi_ue,
           plates[0], plates[1], plates[2], plates[3], lane_ue, lane_sita});
  picturesTapsOff(this, {plates[0].get(), plates[1].get(), plates[2].get(), plates[3].get()});
  tessel::McUtil::disableTap(wakuAtari.get());  // swallows taps inside the open close-up
  const std::initializer_list<Clip> waiting = {pipoClear, pipoBad1,    pipoSushi,   tomoClear,   tomoBad1,
                                               tomoBad2,  tomoBad2_don, tomo2Bad1,  tomo2Bad2,   taishoOrder,
                                               taishoFuda1, taishoFuda2, fuda,      hint};
  hide(waiting);
  // Has to follow animate, which sets these clips playing; left running while hidden, they would
  // reach the frames that afterGuard tests.
  hold(waiting);
  hold({ita, plates[0], plates[1], plates[2], plates[3]});
  order_->gotoAndStop(5);  // nothing ordered yet

  tapArea(ochaAtari, BTN_TEA);
  tapArea(ikuraAtari, BTN_IKURA);
  tapArea(maguroAtari, BTN_MAGURO);
  tapArea(ikaAtari, BTN_IKA, Live::Later);  // once the squid plaque hangs
  tapArea(itaAtari, BTN_BOARD);
  tapArea(hintAtari, BTN_HINT);
  tapArea(wakugaiAtari, BTN_HINT_OUTSIDE, Live::Later);
  for (int i = 0; i < 4; ++i) tapArea(plates[i], BTN_PLATE1 + i);

  // The protagonist's area first; he takes nothing while he eats a given sushi.
  onDrop(ITEM_BOARD, ikaAtari, [this] {
    taken();
    show({fuda});
    // Only a request: plaque() starts the hanging once no order is in hand.
    fudakakeFlg = 1;
  }, [this] { return closeUpShut(); });
  for (int item : {2, 3, 4, 5, 7, 8, 9}) {
    onDrop(item, pipoAtari, [this, item] { feedHero(item); }, [this] { return heroFree(); });
    if (item != 9) onDrop(item, tomoAtari, [this, item] { feedFriend(item); }, [this] { return closeUpShut(); });
  }
  onDrop(ITEM_BOWL, pipoAtari, [this] { bowlToHero(); }, [this] { return heroFree(); });
  onDrop(ITEM_BOWL, tomoAtari, [this] { bowlToFriend(); }, [this] { return closeUpShut(); });

  setSoundCues({
      {"pipoNor", 68, "SE_PAKU"},
      {"tomoClear", 78, "SE_KIDUKU"},
      {"tomoClear", 120, "SE_PAKU"},
      {"tomoClear", 185, "SE_PAKU"},
      {"tomoClear", 199, "SE_PAKU"},
      {"tomoClear", 265, "SE_PAKU"},
      {"taishoOrder", 25, "SE_KIDUKU"},
      {"taishoFuda1", 16, "SE_KIDUKU"},
      {"taishoFuda2", 54, "SE_ENOGU"},
      {"pipoBad1", 42, "SE_SUSURU"},
      {"pipoBad1", 63, "SE_BASYA"},
      {"tomoBad1", 78, "SE_BISI_2"},
      {"tomoBad2", 25, "SE_KIDUKU"},
      {"tomoBad2", 51, "SE_PAKU"},
      {"tomoBad2", 62, "SE_BISI_2"},
      {"tomoBad2", 82, "SE_NIGIRU"},
      {"tomoBad2_don", 25, "SE_KIDUKU"},
      {"tomoBad2_don", 51, "SE_PAKU"},
      {"tomoBad2_don", 62, "SE_BISI_2"},
      {"tomoBad2_don", 82, "SE_NIGIRU"},
  });
  // The clear's munch loops with its clip; it is heard nine times at most.
  setWatches({{"pipoClear", 47, [this] {
                 // Tested before counting, so passes one to nine sound and the tenth is silent.
                 if (cnt >= CLEAR_MUNCHES) return;
                 ++cnt;
                 playSE("SE_PAKU");
               }}});

  startMusic(Music::MainOnNext);
  _step = STEP_OP;
}

// ---- taps ----

void STAGE_SUSHI::onTap(int button) {
  switch (button) {
    case BTN_TEA:
      if (!canOrder()) break;
      playSE("SE_PINPON");
      order_->gotoAndStop(4);
      pipoChokuFlg = REACT_TEA;  // moves on to the wait later in this same frame
      beginEnding(waitingEnding("BAD1", 1));
      break;
    case BTN_IKURA: order(3, 1); break;
    case BTN_MAGURO: order(2, 2); break;
    case BTN_IKA: order(1, 3); break;
    case BTN_BOARD: takeBoard(); break;
    case BTN_HINT: openHint(); break;
    case BTN_HINT_OUTSIDE: closeHint(); break;
    default:
      // Buttons 8 to 11 are the plates: button 10 gives index 2, the third plate.
      if (button >= BTN_PLATE1 && button < BTN_PLATE1 + 4) takeFromPlate(button - BTN_PLATE1);
      break;
  }
}

// Only books the order; orderDesk serves it when the chef's round ends, and until he has confirmed
// it kakuninchuFlg refuses another. orderFrame picks the picture and topping the entry in
// kOrdered, so salmon roe is 3 and 1. nigiriCnt starts over here and not at the confirmation, so a
// piece placed in between already counts towards the four.
void STAGE_SUSHI::order(int orderFrame, int topping) {
  if (!canOrder()) return;
  playSE("SE_PINPON");
  order_->gotoAndStop(orderFrame);
  orderFlg = 1;
  netaOrderFlg = topping;
  kakuninchuFlg = 1;
  nigiriCnt = 0;
}

void STAGE_SUSHI::itemsFull() { itemMax->gotoAndPlay(1); }

// The place is counted at the tap, although the item arrives only at BOARD_GIVEN_FRAME: with four
// things held, a plate tapped meanwhile finds five and is refused. The dead area lets the board be
// taken once.
void STAGE_SUSHI::takeBoard() {
  if (ownedItemNum >= HOLD_MAX) {
    itemsFull();
    return;
  }
  playSE("SE_KISIMU");
  setLive(itaAtari, false);
  ita->gotoAndPlay(1);  // item 1 follows when the board has come off
  ++ownedItemNum;
}

// The topping is read off the plate's own picture, so no separate record has to be kept in step.
// Fullness is tested first, so with five things held even an empty plate brings the full notice.
// Showing the empty frame at once makes a second tap find nothing.
void STAGE_SUSHI::takeFromPlate(int plate) {
  if (ownedItemNum >= HOLD_MAX) {
    itemsFull();
    return;
  }
  Clip& neta = platesNeta[plate];
  const Sushi* sushi = sushiOfTopping(neta->currentFrame());
  if (!sushi) return;  // an empty plate
  getItem(sushi->item);
  neta->gotoAndStop(EMPTY_PLATE);
  ++ownedItemNum;
}

// Opens only from rest on frame 1, so taps while it moves do nothing. The same frame is what
// closeUpShut asks for, so drops are refused until it has closed completely.
void STAGE_SUSHI::openHint() {
  if (!isAt(hint, HINT_CLOSED_FRAME)) return;
  playSE("SE_BUTTON");
  hint->gotoAndPlay(1);
  setLive(hintAtari, false);
  tessel::McUtil::enableTap(wakuAtari.get());
  setLive(wakugaiAtari, true);
}

// The hint's area is live again as soon as the closing starts, but openHint still waits for frame
// 1.
void STAGE_SUSHI::closeHint() {
  if (!isAt(hint, HINT_OPEN_FRAME)) return;
  hint->gotoAndPlay(HINT_OPEN_FRAME);  // plays its closing frames
  setLive(hintAtari, true);
  tessel::McUtil::disableTap(wakuAtari.get());
  setLive(wakugaiAtari, false);
}

// ---- drops ----

void STAGE_SUSHI::taken() {
  // Counterpart of the increments in takeBoard and takeFromPlate: a drop handler that left it out
  // would shrink the room for new things.
  playSE("SE_PAKA");
  --ownedItemNum;
}

// Begins no ending, so play goes on while he eats: pipoChokuTabechuFlg makes heroFree refuse more
// food until afterGuard sees pipoSushi finish. The lookup needs no null test because the drops are
// registered only for items that have a row.
void STAGE_SUSHI::feedHero(int item) {
  taken();
  sticker3GetFlg = 1;
  earnSticker(3);  // reported before the ending's own
  pipoChokuFlg = sushiOfItem(item)->reaction;
  pipoChokuTabechuFlg = 1;
  useItem(item);  // an eaten ingredient no longer counts for the bowl
}

void STAGE_SUSHI::feedFriend(int item) {
  taken();
  tomoChokuFlg = sushiOfItem(item)->reaction;
  beginEnding(waitingEnding("BAD2", 2));
}

// clearFlg switches advanceTopping to its other cycle, 2, 5, 6, for the rest of the scene.
void STAGE_SUSHI::bowlToHero() {
  taken();
  pipoChokuFlg = REACT_BOWL;
  pipoChokuTabechuFlg = 1;
  clearFlg = 1;
  beginEnding(waitingEnding("CLEAR1", 4));
}

void STAGE_SUSHI::bowlToFriend() {
  taken();
  tomoChokuFlg = REACT_BOWL;
  beginEnding(waitingEnding("BAD3", 2));
}

// The bowl's own count is tested first, so once it is 1 a later popup does not make another. The
// ingredients may come in whatever order, since one that is still missing just ends the check
// until the next close.
void STAGE_SUSHI::callBackItemGet(int itemNo) {
  STAGE_BASE::callBackItemGet(itemNo);
  if (ITEM_GET_ARR[ITEM_BOWL] != 0) return;
  for (int item : BOWL_INGREDIENTS)
    if (ITEM_GET_ARR[item] <= 0) return;
  ITEM_GET_ARR[ITEM_BOWL] = 1;
  // Each ingredient at its own number; item 9 leaves the box with them.
  GOSEI_ARR = std::vector<int>{ITEM_BOWL, 0, 0, 3, 4, 0, 0, 7, 8, 9};
  ownedItemNum = 1;
}

// ---- the frame ----

void STAGE_SUSHI::onOwnStep(int step) {
  if (step == STEP_BAD_WAIT && waitSeconds(6)) _step = STEP_BAD_RESULT;
  if (step == STEP_CLEAR_WAIT && waitSeconds(11)) _step = STEP_CLEAR_RESULT;
}

// The order of steps matters. A piece placed now is counted before the reset is tested, and the
// lane pictures are set after both, so they show the settled topping. orderDesk runs before
// plaque, so an order confirmed in this frame frees the chef for a waiting board at once.
void STAGE_SUSHI::afterGuard() {
  if (isAt(taishoNor, CHEF_PLACES_FRAME)) placeOnPlate();
  // The fourth piece already lies on its plate, so the reset touches only what follows: starting
  // from 1, the plates get 3, 4, 1, 3, and the next piece is 3 again.
  if (nigiriCnt >= 4) {
    netaFlg = 1;
    nigiriCnt = 0;
  }
  if (isAt(sushi_ue, 1)) neta_ue->gotoAndStop(netaFlg);
  if (isAt(pipoNor, 1)) neta_pipoNor->gotoAndStop(netaFlg);
  heroReaction();
  // He finishes a given sushi only during play; in an ending he keeps his last bite.
  if (_step == STEP_GAME && isAtLast(pipoSushi, 1)) {
    hide({pipoSushi});
    pipoSushi->gotoAndStop(1);
    showAndPlay(pipoNor);
    showAndPlay(sushi_ue);
    pipoChokuTabechuFlg = 0;
  }
  orderDesk();
  friendReaction();
  if (isAt(tomoBad2, 25) || isAt(tomoBad2_don, 25)) {  // the protagonist leaves his seat
    pipoNor->gotoAndStop(1);
    hide({pipoNor, sushi_ue, pipoSushi});
  }
  if (isAt(ita, BOARD_GIVEN_FRAME)) getItem(ITEM_BOARD);
  plaque();
}

// The topping advances before it is set, so a netaFlg of 1 puts down a 3 in the normal cycle. At
// sushi_sitaState 3 the index is (3 + 1) % 4 = 0, the first plate.
void STAGE_SUSHI::placeOnPlate() {
  ++nigiriCnt;
  const int plate = (sushi_sitaState + 1) % 4;  // plates 2, 3, 4, 1 in turn
  plates[plate]->gotoAndPlay(1);
  sushi_sitaState = (sushi_sitaState + 1) % 4;
  advanceTopping();
  platesNeta[plate]->gotoAndStop(netaFlg);
}

// Before the clear the cycle runs 1, 3, 4 and an ordered topping stays; after it the
// ordered ones cycle and the others stay.
void STAGE_SUSHI::advanceTopping() {
  if (clearFlg == 0) {
    if (netaFlg == 1) netaFlg = 3;
    else if (netaFlg == 3) netaFlg = 4;
    else if (netaFlg == 4) netaFlg = 1;
  } else {
    if (netaFlg == 2) netaFlg = 5;
    else if (netaFlg == 5) netaFlg = 6;
    else if (netaFlg == 6) netaFlg = 2;
  }
}

// The flag is copied and cleared first, so one drop gives one reaction. A given sushi leaves _step
// alone and play continues; the bowl and the tea enter a wait. The tea also hides pipoSushi,
// because it can be ordered while he is still eating.
void STAGE_SUSHI::heroReaction() {
  if (pipoChokuFlg == 0) return;
  const int reaction = pipoChokuFlg;
  pipoChokuFlg = 0;
  hold({pipoNor, sushi_ue});
  hide({pipoNor, sushi_ue});
  if (reaction == REACT_BOWL) {
    showAndPlay(pipoClear);
    hide({tomoNor, tomo2Nor});
    showAndPlay(tomoClear);
    _step = STEP_CLEAR_WAIT;
  } else if (reaction == REACT_TEA) {
    for (auto& c : {pipoBad1, tomoBad1, tomo2Bad1}) showAndPlay(c);
    hide({tomoNor, tomo2Nor, pipoSushi});
    _step = STEP_BAD_WAIT;
  } else if (const Sushi* sushi = sushiOfReaction(reaction)) {
    showAndPlay(pipoSushi);
    neta_pipoChoku1->gotoAndStop(sushi->heroFrame1);
    neta_pipoChoku2->gotoAndStop(sushi->heroFrame2);
  }
}

// Whatever the friend is given ends badly, so the wait is entered in both cases and only the
// eating clip differs.
void STAGE_SUSHI::friendReaction() {
  if (tomoChokuFlg == 0) return;
  const int reaction = tomoChokuFlg;
  tomoChokuFlg = 0;
  hide({tomoNor, tomo2Nor});
  showAndPlay(tomo2Bad2);
  if (reaction == REACT_BOWL) {
    showAndPlay(tomoBad2_don);
  } else if (const Sushi* sushi = sushiOfReaction(reaction)) {
    showAndPlay(tomoBad2);
    neta_tomoChoku1->gotoAndStop(sushi->friendFrame1);
    neta_tomoChoku2->gotoAndStop(sushi->friendFrame2);
  }
  _step = STEP_BAD_WAIT;
}

// An order is taken at the end of the chef's round; when he has confirmed it every
// piece carries the ordered topping until the next reset.
void STAGE_SUSHI::orderDesk() {
  // Waiting for the last frame lets the chef finish his round, with its piece for the plate,
  // before he turns to the order.
  if (orderFlg == 1 && isAtLast(taishoNor)) {
    taishoNor->stop();
    hide({taishoNor});
    showAndPlay(taishoOrder);
    orderFlg = 0;
  }
  if (isAtLast(taishoOrder, 1)) {
    static constexpr int kOrdered[] = {0, 2, 5, 6};
    // The range test keeps the index inside the table. Order 3, squid, gives topping 6, which a
    // plate later turns into item 8.
    if (netaOrderFlg >= 1 && netaOrderFlg <= 3) netaFlg = kOrdered[netaOrderFlg];
    showAndPlay(taishoNor);
    hide({taishoOrder});
    kakuninchuFlg = 0;
  }
}

// The board up on the squid order: the chef notices it, hangs it and paints it.
void STAGE_SUSHI::plaque() {
  if (isAtLast(taishoFuda1, 1)) {
    showAndPlay(taishoFuda2);
    fuda->gotoAndPlay(1);
  }
  if (isAtLast(taishoFuda2, 1)) {
    setLive(ikaAtari, true);
    showAndPlay(taishoNor);
    hide({taishoFuda1, taishoFuda2});
    fudakakechuFlg = 0;
  }
  // An order holds kakuninchuFlg from its tap to its confirmation, so the board waits for that;
  // fudakakechuFlg then refuses new orders until the painting ends. This keeps the chef's two
  // scenes from overlapping.
  if (fudakakeFlg == 1 && kakuninchuFlg == 0) {
    hide({taishoNor});
    show({taishoFuda1});
    // afterGuard places a piece in each frame that finds taishoNor on frame 27, so stopping him
    // there would fill plate after plate; he is parked on 28 instead.
    if (isAt(taishoNor, CHEF_PLACES_FRAME)) taishoNor->gotoAndStop(CHEF_PLACES_FRAME + 1);
    else taishoNor->stop();
    taishoFuda1->gotoAndPlay(1);
    fudakakechuFlg = 1;
    fudakakeFlg = 0;
  }
}

// Lets go of the clips after the base has finished. A clip added to the class belongs in this list
// too, or the stage object keeps its handle.
void STAGE_SUSHI::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoNor, &neta_pipoNor, &pipoSushi, &neta_pipoChoku1, &neta_pipoChoku2, &pipoClear, &pipoBad1,
                  &tomoNor, &tomoClear, &tomoBad1, &tomoBad2, &neta_tomoChoku1, &neta_tomoChoku2, &tomoBad2_don,
                  &tomo2Nor, &tomo2Bad1, &tomo2Bad2, &taishoNor, &taishoOrder, &taishoFuda1, &taishoFuda2, &order_,
                  &ita, &fuda, &hint, &itemMax, &sushi_ue, &neta_ue, &lane_ue, &lane_sita, &ochaAtari, &ikuraAtari,
                  &maguroAtari, &ikaAtari, &itaAtari, &hintAtari, &wakugaiAtari, &wakuAtari, &pipoAtari, &tomoAtari})
    c->reset();
  for (auto& c : plates) c.reset();
  for (auto& c : platesNeta) c.reset();
}

PIPO_STAGE_CLASS(STAGE_SUSHI)
