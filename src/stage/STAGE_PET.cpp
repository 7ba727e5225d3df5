/*
 * Drives the park puzzle by letting taps and drops start clips, then watching the frames those
 * clips reach. _start looks up the clips and registers tap areas, drop rules and sound cues;
 * onOpening hands over to play. From then on onTap and the drop handlers set a clip going and
 * record what it means in a few flags, and onGame finishes the job when the clip arrives at a
 * known frame. ZOOM_TYPE says which close-up the player is using, get100ItemRiss how far the tree
 * hole has come, and kameMoveFlg that a feeding is under way. Several handlers test frames and
 * visibility rather than flags, so a changed animation length has to be matched in the header's
 * constants. The outcomes that finish the stage all go through ending().
 */
#include "stage/STAGE_PET.h"

#include "Main.h"
#include "mc/ItemMC.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Both ends count: for the crab's 33 to 55, frames 33 and 55 pass while 32 and 56 fail.
bool between(const PuzzleStage::Clip& c, int first, int last) {
  return atOrPast(c, first) && c->currentFrame() <= last;
}

}  // namespace

// Puts the puzzle flags back to their starting values before any clip is touched, so a second
// start does not inherit a taken coin or a planted seed.
void STAGE_PET::_start() {
  PuzzleStage::_start();
  ZOOM_TYPE = ZOOM_TYPE_NON;
  get100Item = false;
  get100ItemRiss = HOLE_EMPTY;
  bagflg = false;
  kameMoveFlg = false;
  sealflg = false;

  pipo_OP = clip("pipo_OP");
  friend_normal = clip("friend_normal");
  ozisan = clip("ozisan");
  bag = clip("bag");
  fish_esa = clip("fish_esa");
  auto_shop = clip("auto_shop");
  zoom_autoShop = clip("zoom_autoShop");
  glass_right = clip("glass_right");
  glass_100 = clip("glass_100");
  kaki = clip("kaki");
  // The dotted name reaches a clip nested inside kaki, so the seed can be hidden while the fruit
  // around it stays. yen inside pond_right works the same way.
  tane = clip("kaki.kaki.tane");
  zoom_woodHoll = clip("zoom_woodHoll");
  zoom_woodHoll_100 = clip("zoom_woodHoll_100");
  pond_right_normal = clip("pond_right_normal");
  pond_right = clip("pond_right");
  yen = clip("pond_right.yen");
  pond_left_Nomal = clip("pond_left_Nomal");
  kame_esa = clip("kame_esa");
  kame3_shadow = clip("kame3_shadow");
  kame2_shadow = clip("kame2_shadow");
  kame3_Next_shadow = clip("kame3_Next_shadow");
  kame2_Next_shadow = clip("kame2_Next_shadow");
  kame3 = clip("kame3");
  kame2 = clip("kame2");
  kame1 = clip("kame1");
  clab = clip("clab");
  pipo_bad1 = clip("pipo_bad1");
  friend_bad1 = clip("friend_bad1");
  pipo_bad2 = clip("pipo_bad2");
  friend_bad2 = clip("friend_bad2");
  pipo_bad3 = clip("pipo_bad3");
  pipo_bad4 = clip("pipo_bad4");
  friend_bad4 = clip("friend_bad4");
  pipo_clear = clip("pipo_clear");
  friend_clear = clip("friend_clear");
  atari_kani = clip("atari_kani");
  atari_pipu = clip("atari_pipu");
  atari_ozisan = clip("atari_ozisan");
  atari_woodHoll = clip("atari_woodHoll");
  atari_kaki = clip("atari_kaki");
  atari_koi_100 = clip("atari_koi_100");
  atari_glass_right = clip("atari_glass_right");
  atari_kame = clip("atari_kame");
  atari_glass = clip("atari_glass");
  atari_bag = clip("atari_bag");
  atari_autoshop = clip("atari_autoshop");
  atari_kame_get = clip("atari_kame_get");
  atari_kakiseed = clip("atari_kakiseed");
  atari_friend = clip("atari_friend");
  atari_zoom_back = clip("atari_zoom_back");
  atari_zoom = clip("atari_zoom");
  atari_kame_ike = clip("atari_kame_ike");
  atari_koi_ike = clip("atari_koi_ike");

  prepare({pipo_OP, friend_normal, ozisan, bag, fish_esa, auto_shop, zoom_autoShop, glass_right, glass_100, kaki,
           zoom_woodHoll, zoom_woodHoll_100, pond_right_normal, pond_right, pond_left_Nomal, kame_esa, kame3_shadow,
           kame2_shadow, kame3_Next_shadow, kame2_Next_shadow, kame3, kame2, kame1, clab, pipo_bad1, friend_bad1,
           pipo_bad2, friend_bad2, pipo_bad3, pipo_bad4, friend_bad4, pipo_clear, friend_clear});
  show({ozisan, bag, auto_shop, glass_right, kaki, glass_100, pond_right_normal, clab, pond_left_Nomal, kame3_shadow,
        pipo_OP, friend_normal, fish_esa});
  MovieClipStert(pond_right_normal.get());
  MovieClipStert(pond_left_Nomal.get());
  picturesTapsOff(this);
  // The ponds only take drops.
  tessel::McUtil::disableTap(atari_kame_ike.get());
  tessel::McUtil::disableTap(atari_koi_ike.get());

  tapArea(atari_kani, BTN_KANI, Live::FromPlay);
  tapArea(atari_pipu, BTN_PIPU, Live::FromPlay);
  tapArea(atari_ozisan, BTN_OZISAN, Live::FromPlay);
  tapArea(atari_woodHoll, BTN_WOODHOLL, Live::FromPlay);
  tapArea(atari_kaki, BTN_KAKI, Live::FromPlay);
  // Areas registered as Later stay off when play begins; another step turns them on, such as the
  // fish food for this one or the first finished feeding for atari_kame.
  tapArea(atari_koi_100, BTN_KOI_100, Live::Later);
  tapArea(atari_glass_right, BTN_GLASS_RIGHT, Live::FromPlay);
  tapArea(atari_kame, BTN_KAME, Live::Later);
  tapArea(atari_glass, BTN_GLASS, Live::FromPlay);
  tapArea(atari_bag, BTN_BAG, Live::FromPlay);
  tapArea(atari_autoshop, BTN_AUTOSHOP, Live::FromPlay);
  tapArea(atari_kame_get, BTN_KAME_GET, Live::Later);
  tapArea(atari_kakiseed, BTN_KAKISEED, Live::Later);
  tapArea(atari_friend, BTN_FRIEND, Live::FromPlay);
  tapArea(atari_zoom_back, BTN_ZOOM_OUT, Live::Later);
  tapArea(atari_zoom, BTN_ZOOM, Live::Later);
  // Holds both page buttons off during the opening; openingOver turns the left one on.
  rightBtnOffFlg = 1;
  leftBtnOffFlg = 1;

  // A coin goes into the machine from the scene or through its close-up, while it is
  // idle and no tree-hole close-up is in the way.
  auto canSell = [this] { return isAt(auto_shop, SHOP_IDLE_FRAME) && !zoom_woodHoll->visible && !zoom_woodHoll_100->visible; };
  onDrop(ITEM_COIN, atari_autoshop, [this] { sell(); }, canSell);
  // atari_zoom serves both close-ups, so the drop also asks that the machine's is the one in use.
  // Either drop target leads to sell(), which tells the two cases apart by ZOOM_TYPE.
  onDrop(ITEM_COIN, atari_zoom, [this] { sell(); }, [this, canSell] { return ZOOM_TYPE == ZOOM_TYPE_AUTOSOP && canSell(); });
  // The boys are shown off to only from their own tile.
  auto onBoysTile = [this] { return !onLeftTile(); };
  onDrop(ITEM_TURTLE, atari_pipu,
         [this] { ending("CLEAR1", 5, 7, "SE_PAKA", {pipo_OP, friend_normal}, {pipo_clear, friend_clear}); },
         onBoysTile);
  onDrop(ITEM_CRAB, atari_pipu, [this] { ending("BAD3", 2, 4, "SE_PAKA", {pipo_OP}, {pipo_bad3}); }, onBoysTile);
  onDrop(ITEM_GIFT, atari_pipu,
         [this] { ending("BAD4", 3, 7, "SE_PAKA", {pipo_OP, friend_normal}, {pipo_bad4, friend_bad4}); }, onBoysTile);
  // Food only while no feeding runs and a turtle is ready for it; food that finds no
  // turtle goes back to the box and leaves the pond as it was.
  onDrop(ITEM_TURTLE_FOOD, atari_kame_ike, [this] { feed(); }, [this] { return !kameMoveFlg && feedingDue() != 0; });
  // Swaps the pond's drop area for its coin area, so the fish can be fed once. The coin area is
  // live at once, but onTap refuses the coin until pond_right reaches KOI_COIN_FRAME.
  onDrop(ITEM_FISH_FOOD, atari_koi_ike, [this] {
    MovieClipStert(pond_right.get());
    setLive(atari_koi_ike, false);
    setLive(atari_koi_100, true);
    playSE("SE_BASYA");
  });

  // Makes a cue condition for one shadow. The bites are cued on the nested k clip at frames 23, 29
  // and 35, but sound only once the shadow around it has reached frame 36.
  auto biting = [](const Clip& shadow) { return [shadow] { return atOrPast(shadow, SHADOW_BITES_FRAME); }; };
  setSoundCues({
      {"friend_bad2", 2, "SE_KIDUKU"},
      {"friend_bad2", 57, "SE_BISI_2"},
      {"friend_bad1", 43, "SE_KIDUKU"},
      {"friend_bad1", 77, "SE_BISI_2"},
      {"pipo_bad3", 21, "SE_CHOKI"},
      {"pipo_bad3", 47, "SE_KIDUKU"},
      {"pipo_bad4", 115, "SE_KATAKATA"},
      {"friend_bad4", 25, "SE_KIDUKU"},
      {"friend_bad4", 41, "SE_BISI_2"},
      {"friend_bad4", 64, "SE_PATOCAR"},
      {"friend_bad4", 80, "SE_RUN"},
      {"friend_bad4", 103, "SE_RUN", CueIf::Always, nullptr, CueDo::Stop},
      {"friend_bad4", 103, "SE_BISI_2"},
      {"pipo_clear", 21, "SE_PYOKO"},
      {"pipo_clear", 36, "SE_KIDUKU"},
      {"friend_clear", 47, "SE_KIDUKU"},
      {"friend_clear", 65, "SE_KIRARIN"},
      {"auto_shop", 53, "SE_JIHANKI2"},
      // One coin sound a frame, whichever coin it is.
      {"pond_right", CueAt::from(1), "SE_COIN", CueIf::Always,
       [this] { return isAt(pond_right, 29) || isAt(auto_shop, 25) || isAt(zoom_woodHoll, 75); }},
      {"kame1", CueAt::from(1), "SE_BASYA", CueIf::Always,
       [this] { return isAt(kame3_shadow, 15) || isAt(kame2_shadow, 15) || isAt(kame1, 15); }},
      {"glass_right", 3, "SE_GASA"},
      {"glass_right", 11, "SE_GASA"},
      {"zoom_woodHoll", 20, "SE_PAKA"},
      {"zoom_woodHoll", 45, "SE_SAKUSAKU"},
      {"pond_right", 16, "SE_KOIBASYA"},
      {"kaki", 17, "SE_GUCHU"},
      {"kame1", 75, "SE_FALLING"},
      {"kame1", 85, "SE_JITABATA"},
      {"kame3_shadow.k", 23, "SE_PAKU", CueIf::Always, biting(kame3_shadow)},
      {"kame3_shadow.k", 29, "SE_PAKU", CueIf::Always, biting(kame3_shadow)},
      {"kame3_shadow.k", 35, "SE_PAKU", CueIf::Always, biting(kame3_shadow)},
      {"kame2_shadow.k", 23, "SE_PAKU", CueIf::Always, biting(kame2_shadow)},
      {"kame2_shadow.k", 29, "SE_PAKU", CueIf::Always, biting(kame2_shadow)},
      {"kame2_shadow.k", 35, "SE_PAKU", CueIf::Always, biting(kame2_shadow)},
  });

  playAll({pipo_OP, clab, friend_normal});
  _step = STEP_OP;
}

// ---- the opening ----

void STAGE_PET::onOpening() {
  // On a retry the clip is still short of frame 85, so the second branch parks it there and play
  // begins without the opening being watched.
  if (atOrPast(pipo_OP, OPENING_END_FRAME)) {
    openingOver();
  } else if (isRetry()) {
    pipo_OP->gotoAndStop(OPENING_END_FRAME);
    openingOver();
  }
}

void STAGE_PET::openingOver() {
  beginPlay();
  leftBtnOnFlg = 1;
}

// ---- taps ----

void STAGE_PET::onTap(int button) {
  switch (button) {
    case BTN_KANI:
      // A tap outside the crab's frames does nothing and leaves the area live, so the player can
      // try again.
      if (!between(clab, CRAB_OUT_FIRST, CRAB_OUT_LAST)) break;
      hide({clab});
      setLive(atari_kani, false);
      getItem(ITEM_CRAB);
      break;
    case BTN_PIPU:
      ending("BAD1", 1, 5, "SE_CHARATAP", {friend_normal, pipo_OP}, {pipo_bad1, friend_bad1});
      break;
    case BTN_OZISAN:
      hide({ozisan});
      setLive(atari_ozisan, false);
      // onGame sets this area live again whenever no close-up is shown, so switching it off would
      // not last by itself; it is taken out of the tap areas as well.
      removeTapArea(atari_ozisan);
      getItem(ITEM_GIFT);
      break;
    case BTN_WOODHOLL: tapTreeHole(); break;
    case BTN_KAKI:
      playSE("SE_CHARATAP");
      setLive(atari_kaki, false);
      playAll({kaki});
      break;
    case BTN_KOI_100:
      // Too early a tap is ignored and the area stays live for another.
      if (!atOrPast(pond_right, KOI_COIN_FRAME)) break;
      setLive(atari_koi_100, false);
      hide({yen});
      getItem(ITEM_COIN);
      break;
    case BTN_GLASS_RIGHT:
      if (!glass_right->isPlaying()) playAll({glass_right});
      break;
    case BTN_KAME:
      if (!kame3->isPlaying()) tapTurtles();
      break;
    case BTN_GLASS: tapGrass(); break;
    case BTN_BAG: tapBag(); break;
    case BTN_AUTOSHOP: tapShop(); break;
    case BTN_KAME_GET:
      // The area has been live since the third feeding, but the turtle can be taken only on this
      // exact frame.
      if (!isAt(kame1, TURTLE_OUT_FRAME)) break;
      // Ends the struggling sound that the cue at frame 85 of kame1 started.
      stopSE("SE_JITABATA");
      getItem(ITEM_TURTLE);
      setLive(atari_kame_get, false);
      hide({kame1});
      break;
    case BTN_KAKISEED:
      setLive(atari_kakiseed, false);
      // Hiding the seed also keeps onGame from turning atari_kakiseed back on, since its watch
      // asks for tane to be visible.
      hide({tane});
      getItem(ITEM_SEED);
      break;
    case BTN_FRIEND:
      ending("BAD2", 1, 5, nullptr, {pipo_OP, friend_normal}, {pipo_bad2, friend_bad2});
      break;
    case BTN_ZOOM_OUT: closeCloseUp(); break;
    case BTN_ZOOM:
      // In the machine's close-up a tap here does nothing; there the area serves for dropping a
      // coin.
      if (ZOOM_TYPE == ZOOM_TYPE_WOODHOLL) takeHoleCoin();
      break;
    default: break;
  }
}

// The first tap parts the grass and shows the coin, the second takes it; after that
// the grass only rustles open and shut.
void STAGE_PET::tapGrass() {
  // Frame 1 is closed, 2 shows the coin, 3 is open and empty. From frame 1 the taps give 2, then 3
  // with the coin, then 1, then 3, 1 and so on.
  if (isAt(glass_100, 2) && !get100Item) {
    glass_100->gotoAndStop(3);
    get100Item = true;
    getItem(ITEM_COIN);
    return;
  }
  playSE("SE_GASA");
  if (isAt(glass_100, 3) && get100Item) {
    glass_100->gotoAndStop(1);
    return;
  }
  glass_100->nextFrame();
  // Once the coin is taken, opening steps over frame 2, which would show it again.
  if (isAt(glass_100, 2) && get100Item) glass_100->nextFrame();
}

void STAGE_PET::tapBag() {
  // bagflg separates the two taps: the first opens the bag, the second takes the food, but not
  // before the clip stands at frame 12. Taps in between do nothing.
  if (!bag->isPlaying() && !bagflg) {
    playAll({bag});
    playSE("SE_CHARATAP");
    bagflg = true;
  } else if (isAt(bag, BAG_OPEN_FRAME) && bagflg) {
    getItem(ITEM_FISH_FOOD);
    hide({fish_esa});
    setLive(atari_bag, false);
  }
}

// Goes by visibility and not by ZOOM_TYPE, because ZOOM_TYPE returns to ZOOM_TYPE_NON as soon as a
// close-up starts to close, while its clip is still playing.
bool STAGE_PET::anyCloseUpShown() const {
  return zoom_autoShop->visible || zoom_woodHoll->visible || zoom_woodHoll_100->visible;
}

void STAGE_PET::tapShop() {
  // Taking the food returns the machine to its idle frame, where canSell accepts the next coin.
  // Between the idle and ready frames a tap does nothing.
  if (isAt(auto_shop, SHOP_READY_FRAME)) {
    getItem(ITEM_TURTLE_FOOD);
    auto_shop->gotoAndStop(SHOP_IDLE_FRAME);
  } else if (isAt(auto_shop, SHOP_IDLE_FRAME) && !anyCloseUpShown()) {
    ZOOM_TYPE = ZOOM_TYPE_AUTOSOP;
    playSE("SE_BUTTON");
    zoom_autoShop->gotoAndPlay(1);
    setLive(atari_zoom, true);
    setLive(atari_zoom_back, true);
  }
}

// Playing the machine moves it off its idle frame, so canSell refuses another coin until the food
// has been collected. With the close-up open, both clips skip their opening parts: the machine
// starts at frame 15 and the close-up at 19.
void STAGE_PET::sell() {
  if (ZOOM_TYPE == ZOOM_TYPE_AUTOSOP) {
    auto_shop->gotoAndPlay(SHOP_COIN_IN_FRAME);
    zoom_autoShop->gotoAndPlay(SHOP_ZOOM_COIN_FRAME);
    ZOOM_TYPE = ZOOM_TYPE_NON;
    setLive(atari_zoom_back, false);
  } else {
    // The close-up opens by itself and, not being in use, plays on through the coin.
    auto_shop->gotoAndPlay(1);
    zoom_autoShop->gotoAndPlay(1);
  }
}

void STAGE_PET::tapTreeHole() {
  // Once the coin is gone the hole stays shut. Otherwise an unplanted hole opens zoom_woodHoll,
  // and a planted one opens zoom_woodHoll_100, where the coin is waiting.
  if (!onLeftTile() || anyCloseUpShown() || get100ItemRiss == HOLE_COIN_TAKEN) return;
  ZOOM_TYPE = ZOOM_TYPE_WOODHOLL;
  playSE("SE_BUTTON");
  (get100ItemRiss == HOLE_EMPTY ? zoom_woodHoll : zoom_woodHoll_100)->gotoAndPlay(1);
  setLive(atari_zoom, true);
  setLive(atari_zoom_back, true);
}

// The coin can be taken in two places: in zoom_woodHoll on frames 75 to 104 after planting, or in
// zoom_woodHoll_100 when a planted hole is opened again. The second case switches clips first,
// because the part after taking is played on zoom_woodHoll.
void STAGE_PET::takeHoleCoin() {
  const bool offered = zoom_woodHoll->visible && between(zoom_woodHoll, HOLE_COIN_FIRST, HOLE_COIN_LAST);
  const bool waiting = zoom_woodHoll_100->visible && isAt(zoom_woodHoll_100, WAITING_ZOOM_OPEN_FRAME);
  if (!offered && !waiting) return;
  if (waiting) {
    hide({zoom_woodHoll_100});
    show({zoom_woodHoll});
  }
  // Frame 114 lies past HOLE_COIN_LAST, so onGame does not offer the coin again and turn the zoom
  // areas back on.
  zoom_woodHoll->gotoAndPlay(HOLE_ZOOM_TAKEN_FRAME);
  getItem(ITEM_COIN);
  get100ItemRiss = HOLE_COIN_TAKEN;
  ZOOM_TYPE = ZOOM_TYPE_NON;
  setLive(atari_zoom_back, false);
  setLive(atari_zoom, false);
}

// ZOOM_TYPE picks the clip to close and is cleared last; with no close-up in use nothing happens.
// Hiding zoom_woodHoll for a planted hole also stops onGame from offering the coin, as that watch
// needs the clip visible.
void STAGE_PET::closeCloseUp() {
  if (ZOOM_TYPE == ZOOM_TYPE_AUTOSOP) {
    zoom_autoShop->gotoAndPlay(SHOP_ZOOM_CLOSE_FRAME);
  } else if (ZOOM_TYPE == ZOOM_TYPE_WOODHOLL) {
    // A planted hole closes as the close-up with its coin waiting.
    if (get100ItemRiss != HOLE_SEEDED) {
      show({zoom_woodHoll});
      hide({zoom_woodHoll_100});
      zoom_woodHoll->gotoAndPlay(HOLE_ZOOM_CLOSE_FRAME);
    } else {
      hide({zoom_woodHoll});
      show({zoom_woodHoll_100});
      zoom_woodHoll_100->gotoAndPlay(WAITING_ZOOM_CLOSE_FRAME);
    }
  } else {
    return;
  }
  ZOOM_TYPE = ZOOM_TYPE_NON;
  setLive(atari_zoom_back, false);
  setLive(atari_zoom, false);
}

bool STAGE_PET::seedTaken(const ItemMC& item) const {
  // The machine's close-up covers the scene, so a seed dropped then is refused even over the hole.
  if (zoom_autoShop->visible) return false;
  if (atari_woodHoll->hitTestPoint(item.x, item.y)) return true;
  return ZOOM_TYPE == ZOOM_TYPE_WOODHOLL && atari_zoom->hitTestPoint(item.x, item.y);
}

void STAGE_PET::plantSeed() {
  // Into the open close-up, or the close-up opens by itself and plays on through it.
  zoom_woodHoll->gotoAndPlay(ZOOM_TYPE == ZOOM_TYPE_WOODHOLL ? HOLE_ZOOM_PLANT_FRAME : 1);
  get100ItemRiss = HOLE_SEEDED;
  // The player cannot back out while the seed grows; onGame turns the button on again when the
  // coin appears at frame 75.
  setLive(atari_zoom_back, false);
}

// The seed is planted whatever the step; every other item only in play.
bool STAGE_PET::hitCheck(ItemMC& item) {
  // The seed has no onDrop rule, so it is settled here, and a miss does not reach the base class.
  if (itemNumber(item) == ITEM_SEED) {
    if (!seedTaken(item)) return false;
    plantSeed();
    return true;
  }
  return PuzzleStage::hitCheck(item);
}

// ---- the turtles ----

int STAGE_PET::feedingDue() const {
  // A visible turtle counts as fed, because tapTurtles puts it in place of its finished shadow.
  // During the first feeding this still returns 1, as the shadow has not reached frame 48;
  // kameMoveFlg is what keeps out a second bag.
  if (!kame3->visible && !isAt(kame3_shadow, SHADOW_FED_FRAME)) return 1;
  if (!kame2->visible && !isAt(kame2_shadow, SHADOW_FED_FRAME)) return 2;
  if (kame1->visible) return 3;
  return 0;
}

void STAGE_PET::feed() {
  playSE("SE_PAKA");
  // Stays set until onGame sees the next shadow reach frame 114. The drop rule has already ruled
  // out feedingDue() returning 0, which would leave the flag set with no feeding to clear it.
  kameMoveFlg = true;
  switch (feedingDue()) {
    case 1:
      playAll({kame3_shadow, kame3_Next_shadow, kame_esa});
      show({kame_esa});
      break;
    case 2:
      playAll({kame2_shadow, kame2_Next_shadow, kame_esa});
      show({kame_esa});
      break;
    case 3:
      playAll({kame1, kame_esa});
      setLive(atari_kame_get, true);
      show({kame_esa});
      // Nothing follows the third feeding to clear kameMoveFlg, and the pond takes no more food.
      setLive(atari_kame_ike, false);
      break;
    default: break;
  }
}

void STAGE_PET::tapTurtles() {
  sealflg = true;
  earnSticker(4);
  playSE("SE_CHARATAP");
  playAll({kame3, kame2});
  hide({kame3_shadow});
  // A turtle replaces its shadow only when that shadow has finished at frame 48 and the turtle is
  // not already out. An unfinished kame2_shadow stays, so it can still be fed.
  if (isAt(kame2_shadow, SHADOW_FED_FRAME) && !kame2->visible) {
    hide({kame2_shadow});
    show({kame2});
  }
  if (isAt(kame3_shadow, SHADOW_FED_FRAME) && !kame3->visible) {
    hide({kame3_shadow});
    show({kame3});
  }
}

// ---- watches ----

void STAGE_PET::onGame() {
  if (isAt(kaki, SEED_READY_FRAME) && tane->visible) setLive(atari_kakiseed, true);
  // Hiding the clip makes this run once, even if it rests on frame 114. It brings up the shadow
  // for the second feeding, lets food in again and makes the turtles tappable.
  if (kame3_Next_shadow->visible && isAt(kame3_Next_shadow, NEXT_SHADOW_UP_FRAME)) {
    hide({kame3_Next_shadow});
    show({kame2_shadow});
    kameMoveFlg = false;
    setLive(atari_kame, true);
  }
  // The second feeding ends the same way, but brings up kame1, whose visibility is what makes the
  // third feeding due.
  if (kame2_Next_shadow->visible && isAt(kame2_Next_shadow, NEXT_SHADOW_UP_FRAME)) {
    hide({kame2_Next_shadow});
    show({kame1});
    kameMoveFlg = false;
  }
  // A close-up opened by a tap has its ZOOM_TYPE set and waits on this frame for the player. One
  // opened by a drop on the scene has none, so it is sent on through the coin or the planting.
  if (isAt(zoom_autoShop, SHOP_ZOOM_OPEN_FRAME) && ZOOM_TYPE == ZOOM_TYPE_NON) zoom_autoShop->play();
  if (isAt(zoom_woodHoll, HOLE_ZOOM_OPEN_FRAME) && ZOOM_TYPE == ZOOM_TYPE_NON) zoom_woodHoll->play();
  // The coin is offered on every frame it can be taken on, not only as the close-up
  // reaches the first of them.
  if (zoom_woodHoll->visible && between(zoom_woodHoll, HOLE_COIN_FIRST, HOLE_COIN_LAST)) {
    // A seed dropped on the scene left ZOOM_TYPE at ZOOM_TYPE_NON; without this, onTap would not
    // pass the tap to takeHoleCoin.
    ZOOM_TYPE = ZOOM_TYPE_WOODHOLL;
    setLive(atari_zoom_back, true);
    setLive(atari_zoom, true);
  }
  if (isAt(kame1, TURTLE_EATS_FRAME)) kame_esa->stop();
  // The old man's area lies under the close-ups.
  setLive(atari_ozisan, !anyCloseUpShown());
}

// ---- endings ----

void STAGE_PET::ending(const std::string& tag, int sticker, int seconds, const char* sound,
                       std::initializer_list<Clip> hidden, std::initializer_list<Clip> shown) {
  // sound may be null, as for the tap on the friend, whose ending is heard through its cues alone.
  if (sound) playSE(sound);
  hide(hidden);
  for (auto& c : shown) MovieClipStert(c.get());
  StageEnding e;
  e.endTag = tag;
  e.stickers = {sticker};
  e.seconds = seconds;
  // Sets the flags anew on each frame, so the page buttons stay off for the whole ending.
  e.eachFrame = [this] {
    rightBtnOffFlg = 1;
    leftBtnOffFlg = 1;
  };
  beginEnding(e);
}

// Drops the stage's hold on the clips that _start looked up. The list goes by address so that the
// members themselves are reset and not copies; a clip added in _start belongs here too.
void STAGE_PET::_remove() {
  PuzzleStage::_remove();
  for (auto* c : {&pipo_OP, &friend_normal, &ozisan, &bag, &fish_esa, &auto_shop, &zoom_autoShop, &glass_right,
                  &glass_100, &kaki, &tane, &zoom_woodHoll, &zoom_woodHoll_100, &pond_right_normal, &pond_right, &yen,
                  &pond_left_Nomal, &kame_esa, &kame3_shadow, &kame2_shadow, &kame3_Next_shadow, &kame2_Next_shadow,
                  &kame3, &kame2, &kame1, &clab, &pipo_bad1, &friend_bad1, &pipo_bad2, &friend_bad2, &pipo_bad3,
                  &pipo_bad4, &friend_bad4, &pipo_clear, &friend_clear, &atari_kani, &atari_pipu, &atari_ozisan,
                  &atari_woodHoll, &atari_kaki, &atari_koi_100, &atari_glass_right, &atari_kame, &atari_glass,
                  &atari_bag, &atari_autoshop, &atari_kame_get, &atari_kakiseed, &atari_friend, &atari_zoom_back,
                  &atari_zoom, &atari_kame_ike, &atari_koi_ike})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_PET)
