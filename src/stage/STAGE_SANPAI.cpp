/*
 * Runs a three-tile shrine puzzle in which the visible flags of the scene clips double as its
 * memory: woter_clear showing means the brush has been used on the sign, hako_clear showing means
 * the coin has been given. Taps arrive in onTap and dropped items in hitCheck; they start scenes,
 * give items or hand an ending to begin. A scene that holds the player takes away an arrow and
 * sets notMoveFlg, and onGame polls its frames to undo both. onViewLeftTile swaps the
 * protagonist's clips as the view scrolls, so later steps must check whether he is inside a scene
 * or standing alone.
 */
#include "stage/STAGE_SANPAI.h"

#include "mc/ItemMC.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

// Clears the state left by an earlier visit before looking up the clips. The three frame passes
// must start afresh with the flags, since each one watches for a release frame of this visit's
// scenes.
void STAGE_SANPAI::_start() {
  PuzzleStage::_start();
  zoomflg = 0;
  notMoveFlg = false;
  tabletsFree_ = {};
  signFree_ = {};
  washedFree_ = {};

  pipo_op = clip("pipo_op");
  pipo_back_left = clip("pipo_back_left");
  pipo_back_right = clip("pipo_back_right");
  hako_back = clip("hako_back");
  hako_normal = clip("hako_normal");
  hako_clear = clip("hako_clear");
  hako_bad1 = clip("hako_bad1");
  hako_bad4 = clip("hako_bad4");
  kuzi_pipo = clip("kuzi_pipo");
  kuzi_hiroin = clip("kuzi_hiroin");
  kuzi_ema = clip("kuzi_ema");
  kuzi_kuzi = clip("kuzi_kuzi");
  kuzi_clear = clip("kuzi_clear");
  kuzi_pipo_bad3_1 = clip("kuzi_pipo_bad3_1");
  kuzi_pipo_bad3_2 = clip("kuzi_pipo_bad3_2");
  kuzi_hiroin_bad3_1 = clip("kuzi_hiroin_bad3_1");
  kuzi_hiroin_bad3_2 = clip("kuzi_hiroin_bad3_2");
  woter_pipo = clip("woter_pipo");
  woter_friend = clip("woter_friend");
  woter_hisyaku = clip("woter_hisyaku");
  woter_woter = clip("woter_woter");
  woter_hankati = clip("woter_hankati");
  woter_sign = clip("woter_sign");
  woter_clear = clip("woter_clear");
  woter_bad2 = clip("woter_bad2");
  woter_bad5 = clip("woter_bad5");
  sanpai_start = clip("sanpai_start");
  atari_hako_zoom = clip("atari_hako_zoom");
  atari_hiroin = clip("atari_hiroin");
  atari_hude = clip("atari_hude");
  atari_hankati = clip("atari_hankati");
  atari_woter = clip("atari_woter");
  atari_woter_pipo = clip("atari_woter_pipo");
  atari_suzu = clip("atari_suzu");
  atari_back = clip("atari_back");
  atari_kuzi = clip("atari_kuzi");
  atari_goen = clip("atari_goen");
  atari_hako = clip("atari_hako");
  atari_pipo_hako = clip("atari_pipo_hako");
  atari_pipo_kuzi = clip("atari_pipo_kuzi");
  atari_kuzi_pipo_2 = clip("atari_kuzi_pipo_2");
  atari_sign = clip("atari_sign");

  prepare({pipo_op, pipo_back_left, pipo_back_right, hako_back, hako_normal, hako_clear, hako_bad1, hako_bad4,
           kuzi_pipo, kuzi_hiroin, kuzi_ema, kuzi_kuzi, kuzi_clear, kuzi_pipo_bad3_1, kuzi_pipo_bad3_2,
           kuzi_hiroin_bad3_1, kuzi_hiroin_bad3_2, woter_pipo, woter_friend, woter_hisyaku, woter_woter,
           woter_hankati, woter_sign, woter_clear, woter_bad2, woter_bad5});
  // These stand on tiles 1 and 3 from the beginning. The protagonist's own clips for those tiles,
  // kuzi_pipo and woter_pipo, are left out because onViewLeftTile starts them when he arrives.
  for (auto& c : {woter_hankati, woter_friend, woter_sign, woter_woter, woter_hisyaku, kuzi_hiroin, kuzi_ema,
                  kuzi_kuzi})
    MovieClipStert(c.get());
  picturesTapsOff(this);

  // The opening hides every area; they all come with the play.
  tapArea(atari_hako_zoom, BTN_BOX, Live::FromPlay);
  tapArea(atari_hiroin, BTN_HEROINE, Live::FromPlay);
  tapArea(atari_hude, BTN_BRUSH, Live::FromPlay);
  tapArea(atari_hankati, BTN_HANDKERCHIEF, Live::FromPlay);
  tapArea(atari_woter, BTN_WATER, Live::FromPlay);
  tapArea(atari_woter_pipo, BTN_WATER, Live::FromPlay);
  tapArea(atari_suzu, BTN_BELL, Live::FromPlay);
  tapArea(atari_back, BTN_BACK, Live::FromPlay);
  tapArea(atari_kuzi, BTN_FORTUNE, Live::FromPlay);
  tapArea(atari_goen, BTN_COIN, Live::FromPlay);
  tapArea(atari_hako, BTN_BOX_IN_CLOSE_UP, Live::FromPlay);
  // Drop targets only: they must not take the taps meant for the areas below them.
  for (auto& dropOnly : {atari_pipo_hako, atari_pipo_kuzi, atari_kuzi_pipo_2, atari_sign})
    tessel::McUtil::disableTap(dropOnly.get());

  // Evaluated when a cue comes due, not here: at this point the stage has not even reached its
  // opening.
  auto inBad = [this] { return _step == STEP_BAD; };
  // A name with a dot addresses a child inside a clip, so its frame number counts on the child's
  // own timeline: "woter_bad2.p" at 26 is frame 26 of p.
  std::vector<SoundCue> cues = {
      {"woter_clear", 12, "SE_ENOGU"},
      {"woter_clear", 62, "SE_KIDUKU"},
      {"woter_clear", 106, "SE_BASYABASYA_SHORT"},
      {"woter_clear", 121, "SE_BASYABASYA_SHORT"},
      {"woter_clear", 171, "SE_COIN"},
      {"woter_bad2.p", 26, "SE_GOKUGOKUGOKU"},
      {"woter_bad2.t", 43, "SE_BISI_2"},
      {"woter_bad5.p", 7, "SE_ENOGU"},
      {"woter_bad5.p", 43, "SE_BISI_2"},
  };
  // Both protagonist clips for the fortune paper share one timing, so each gets the same 1 + 2 + 4
  // = 7 cues. The last four also need the bad ending to be under way.
  for (const char* fortune : {"kuzi_pipo_bad3_1.p", "kuzi_pipo_bad3_2.p"}) {
    cues.push_back({fortune, 2, "SE_GASAGOSO"});
    for (int f : {34, 67}) cues.push_back({fortune, f, "SE_KAMI"});
    for (int f : {99, 111, 123, 135}) cues.push_back({fortune, f, "SE_KAMI", CueIf::Always, inBad});
  }
  // The last entry is a stop, not a start: the bell sound set off by the tap in onTap is cut at
  // frame 31 of hako_bad4.p, the same frame on which the two impact sounds begin.
  std::vector<SoundCue> rest = {
      {"kuzi_hiroin_bad3_1", 123, "SE_BISI_2"},
      {"kuzi_hiroin_bad3_2", 123, "SE_BISI_2"},
      {"kuzi_clear.hi", 19, "SE_KIDUKU"},
      {"kuzi_clear.hi", 36, "SE_KIRARIN"},
      {"hako_clear.pc", 76, "SE_COIN_FALL"},
      {"hako_clear.p", 107, "SE_HUNDCLAP"},
      {"hako_clear.p", 116, "SE_HUNDCLAP"},
      {"hako_clear.tc", 18, "SE_COIN_FALL"},
      {"hako_bad1.tc", 18, "SE_COIN_FALL"},
      {"hako_clear.t", 39, "SE_HUNDCLAP"},
      {"hako_clear.t", 49, "SE_HUNDCLAP"},
      {"hako_bad1.t", 39, "SE_HUNDCLAP"},
      {"hako_bad1.t", 49, "SE_HUNDCLAP"},
      {"hako_bad1.t", 129, "SE_BISI_2"},
      {"hako_bad1.p", 73, "SE_KIDUKU"},
      {"hako_bad1.p", 90, "SE_NUNOZURE_BIG"},
      {"hako_bad1.pc", 112, "SE_PAKA_BIG"},
      {"hako_bad1.p", 158, "SE_HUNDCLAP"},
      {"hako_bad1.p", 167, "SE_HUNDCLAP"},
      {"hako_bad4.p", 31, "SE_BISI_2"},
      {"hako_bad4.p", 31, "SE_TARAI"},
      {"hako_bad4.p", 31, "SE_SUZU_ZINZYA", CueIf::Always, nullptr, CueDo::Stop},
  };
  cues.insert(cues.end(), rest.begin(), rest.end());
  setSoundCues(cues);

  // The arrows stay away while the opening plays; onOpening asks for them back.
  leftBtnOffFlg = 1;
  rightBtnOffFlg = 1;
  // The stage shows and hides the start button itself: only in the close-up.
  noStartBtnFlg = 1;
  hide({sanpai_start});
  MovieClipStert(pipo_op.get());
  // No music of its own: the cut-in's title board starts the shrine's track.
  _step = STEP_OP;
}

// ---- the opening ----

void STAGE_SANPAI::onOpening() {
  // Called again until the opening clip has run out. The arrows return together with the play,
  // which also brings the FromPlay tap areas to life.
  if (!MovieClipRunCheck(pipo_op.get())) return;
  leftBtnOnFlg = 1;
  rightBtnOnFlg = 1;
  beginPlay();
}

// ---- taps ----

void STAGE_SANPAI::onTap(int button) {
  switch (button) {
    case BTN_BOX:
      // Only with the view at rest on the box's tile.
      if (x == TILE2_X && !isTileMoving() && zoomflg == 0) openCloseUp();
      break;
    // The brush can be taken while ema is on frames 36 to 48, both included. Taking it jumps ema
    // to frame 49, outside that window, so a second tap finds nothing.
    case BTN_BRUSH: {
      Clip ema = part(kuzi_clear, "ema");
      if (!ema || ema->currentFrame() < BRUSH_FIRST_FRAME || ema->currentFrame() > BRUSH_LAST_FRAME) break;
      ema->gotoAndStop(BRUSH_TAKEN_FRAME);
      getItem(ITEM_BRUSH);
      // Taking the brush ends the hold at once: at frame 36 the player would otherwise wait until
      // TABLETS_FREE_FRAME, 47.
      notMoveFlg = false;
      rightBtnOnFlg = 1;
      setLive(atari_hude, false);
      break;
    }
    case BTN_HANDKERCHIEF:
      getItem(ITEM_HANDKERCHIEF);
      setLive(atari_hankati, false);
      hide({woter_hankati});
      break;
    case BTN_WATER: tapWater(); break;
    case BTN_BELL:
      // Once the coin is given, hako_clear is visible and both the bell and the way back are
      // refused, which leaves the start button as the way on from the close-up.
      if (hako_clear->visible || zoomflg != 1) break;
      showStartButton(false);
      hide({hako_normal});
      playSE("SE_SUZU_ZINZYA");
      MovieClipStert(hako_bad4.get());
      begin("BAD4", 4, 5);
      break;
    case BTN_BACK:
      if (!hako_clear->visible && zoomflg == 1) closeCloseUp();
      break;
    case BTN_FORTUNE:
      // The paper's picture and area go together, so it can be picked up once. Holding it does no
      // harm; dropping it on the protagonist does.
      hide({kuzi_kuzi});
      setLive(atari_kuzi, false);
      getItem(ITEM_FORTUNE);
      break;
    case BTN_COIN: {
      Clip goen = part(woter_clear, "goen");
      // Two timelines must agree: woter_clear at frame 164 or later, and its child goen at 84 or
      // later. With woter_clear at 170 and goen at 60 the tap is ignored.
      if (!goen || !atOrPast(woter_clear, COIN_FRAME) || !atOrPast(goen, COIN_RESTS_FRAME)) break;
      setLive(atari_goen, false);
      hide({goen});
      getItem(ITEM_COIN);
      break;
    }
    default: break;  // the heroine and the box in the close-up only look
  }
}

// Opens the box's close-up. The arrows go because a scroll would carry the view off the tile under
// it, and the box's area goes so that it cannot be opened twice.
void STAGE_SANPAI::openCloseUp() {
  leftBtnOffFlg = 1;
  rightBtnOffFlg = 1;
  zoomflg = 1;
  show({hako_back});
  MovieClipStert(hako_normal.get());
  // The child p has its own timeline, so starting the parent does not settle it; it is put back to
  // frame 1 on opening and on closing.
  if (Clip p = part(hako_normal, "p")) p->gotoAndStop(1);
  setLive(atari_hako_zoom, false);
  showStartButton(true);
}

// Undoes openCloseUp step by step. zoomflg must fall here, because onGame shows the start button
// again for as long as it is 1.
void STAGE_SANPAI::closeCloseUp() {
  leftBtnOnFlg = 1;
  rightBtnOnFlg = 1;
  zoomflg = 0;
  hide({hako_normal, hako_back});
  setLive(atari_hako_zoom, true);
  showStartButton(false);
  if (Clip p = part(hako_normal, "p")) p->gotoAndStop(1);
}

// The water (or the protagonist at the fountain): after the sign the washing goes on,
// before it he drinks from the ladle.
void STAGE_SANPAI::tapWater() {
  // Both tests are needed: notMoveFlg is already cleared at frame 96 of the sign scene, whether or
  // not the clip has come to rest by then.
  if (notMoveFlg || woter_clear->isPlaying()) return;
  setLive(atari_woter, false);
  hide({woter_pipo, woter_hisyaku});
  playSE("SE_BASYA");
  // After the sign, the same clip resumes from where it stopped. If the player left tile 3 and
  // returned, p was hidden and woter_pipo stands in for him; woter_pipo has just been hidden
  // above, so p must be shown again or he would be missing from the washing.
  if (woter_clear->visible) {
    showPart(woter_clear, "p");
    woter_clear->play();
    leftBtnOffFlg = 1;
    notMoveFlg = true;
    return;
  }
  // The sign has not been used yet, so the friend and the water give way to woter_bad2 and the
  // visit ends.
  hide({woter_friend, woter_woter});
  MovieClipStert(woter_bad2.get());
  begin("BAD2", 2, 5);
}

// ---- the game step's watches ----

void STAGE_SANPAI::onGame() {
  // The scene shows the button whenever a scroll ends on tile 2, and a popup or a
  // snapshot may hide it: it stands exactly while the close-up is open.
  showStartButton(zoomflg == 1);
  freeFromTheScenes();
}

// The protagonist follows every scroll.
void STAGE_SANPAI::onViewLeftTile(int fromTile, int toTile) {
  // Tiles 1 and 3 have one neighbour each, so the tile left is enough to choose the clip on tile
  // 2; from tile 2 the destination decides. A scene he took part in stays visible and loses only
  // its child p. Coming back then starts the standing clip, so kuzi_clear can be visible while he
  // is outside it.
  if (fromTile == 1) {
    if (kuzi_clear->visible) hidePart(kuzi_clear, "p");
    hide({kuzi_pipo});
    MovieClipStert(pipo_back_left.get());
  } else if (fromTile == 2) {
    hide({pipo_op, pipo_back_right, pipo_back_left});
    MovieClipStert(toTile == 1 ? kuzi_pipo.get() : woter_pipo.get());
  } else if (fromTile == 3) {
    if (woter_clear->visible) hidePart(woter_clear, "p");
    hide({woter_pipo});
    MovieClipStert(pipo_back_right.get());
  }
}

// The scenes that hold the player on their tile let go at their release frames.
void STAGE_SANPAI::freeFromTheScenes() {
  // Ends the hold begun by the handkerchief drop. The frame is read from the child ema, not from
  // kuzi_clear itself.
  if (Clip ema = part(kuzi_clear, "ema"); ema && tabletsFree_.reached(*ema, TABLETS_FREE_FRAME)) {
    rightBtnOnFlg = 1;
    notMoveFlg = false;
  }
  if (signFree_.reached(*woter_clear, SIGN_FREE_FRAME)) {
    leftBtnOnFlg = 1;
    notMoveFlg = false;
  }
  // Has a pass of its own because woter_clear holds the player twice: from the brush drop to frame
  // 96, then from the water tap to frame 235.
  if (washedFree_.reached(*woter_clear, WASHED_FREE_FRAME)) {
    leftBtnOnFlg = 1;
    notMoveFlg = false;
  }
}

// ---- items ----

// The first area the drop lands on decides, also when it refuses the item.
bool STAGE_SANPAI::hitCheck(ItemMC& item) {
  // Returns true when the item was accepted. Outside the game step everything is refused, so a
  // drop cannot begin a second ending over a running one.
  if (_step != STEP_GAME) return false;
  auto on = [&item](const Clip& area) { return area && area->hitTestPoint(item.x, item.y); };
  switch (itemNumber(item)) {
    case ITEM_COIN:
      if (!on(atari_pipo_hako) || zoomflg != 1) return false;
      hide({hako_normal});
      // Shown but not started: the scene waits on its picture until goToStartGame plays it, and
      // until then its visible flag records the coin.
      show({hako_clear});
      playSE("SE_KIDUKU");
      return true;
    case ITEM_FORTUNE: return dropFortune(item);
    case ITEM_BRUSH:
      // The sign is tested before the protagonist, so where the two areas overlap the brush moves
      // the puzzle on instead of ending it.
      if (on(atari_sign)) {
        MovieClipStert(woter_clear.get());
        hide({woter_pipo, woter_woter});
        leftBtnOffFlg = 1;
        notMoveFlg = true;
        return true;
      }
      if (on(atari_woter_pipo)) {
        MovieClipStert(woter_bad5.get());
        hide({woter_pipo, woter_friend, woter_hisyaku});
        begin("BAD5", 5, 3);
        return true;
      }
      return false;
    case ITEM_HANDKERCHIEF:
      if (!on(atari_hiroin)) return false;
      // The scene contains the heroine, the tablets and the protagonist, so the three standing
      // clips must go or they would be seen twice.
      MovieClipStert(kuzi_clear.get());
      hide({kuzi_hiroin, kuzi_ema, kuzi_pipo});
      rightBtnOffFlg = 1;
      notMoveFlg = true;
      return true;
    default: return false;
  }
}

// The fortune paper on the protagonist on tile 1, with the view at rest there: on him
// standing alone, or on him inside the handkerchief scene once it lets go.
bool STAGE_SANPAI::dropFortune(ItemMC& item) {
  // An exact comparison also rejects a scroll in progress, since x equals 0 only with tile 1 fully
  // in view; tile 2 lies at -640.
  if (x != TILE1_X) return false;
  const bool scene = kuzi_clear->visible;
  const bool heInScene = partShown(kuzi_clear, "p");
  if (atari_pipo_kuzi->hitTestPoint(item.x, item.y)) {
    // This area is for him standing alone. Example: handkerchief given, a trip to tile 2 and back,
    // so scene is true and heInScene false. The drop is accepted, and the heroine plays
    // kuzi_hiroin_bad3_2 because the scene has already changed her; without the scene it is
    // kuzi_hiroin_bad3_1.
    if (notMoveFlg || (scene && heInScene)) return false;
    hidePart(kuzi_clear, "hi");
    hidePart(kuzi_clear, "p");
    MovieClipStert(kuzi_pipo_bad3_1.get());
    MovieClipStert(scene ? kuzi_hiroin_bad3_2.get() : kuzi_hiroin_bad3_1.get());
  } else if (atari_kuzi_pipo_2->hitTestPoint(item.x, item.y)) {
    // This area is for him inside the scene: if he never left tile 1, both values are true and the
    // drop counts. After a trip away they differ and it is refused. partShown reads the child's
    // own flag, which can be true even while kuzi_clear is hidden.
    if (notMoveFlg || scene != heInScene) return false;
    hidePart(kuzi_clear, "hi");
    MovieClipStert(kuzi_pipo_bad3_2.get());
    hidePart(kuzi_clear, "p");
    MovieClipStert(kuzi_hiroin_bad3_2.get());
  } else {
    return false;
  }
  hide({kuzi_pipo, kuzi_hiroin});
  begin("BAD3", 3, 7);
  return true;
}

// ---- the start button and the endings ----

// Only the open close-up in play takes the press: an ending already under way (a
// press that reached the scene after the bell, the water or a drop had decided one)
// stands as it is.
bool STAGE_SANPAI::goToStartGame() {
  // The return value tells the caller whether the press was taken. Which ending follows depends on
  // the coin alone, read from hako_clear's visible flag.
  if (_step != STEP_GAME || zoomflg != 1) return false;
  if (!hako_clear->visible) {
    hide({hako_normal});
    MovieClipStert(hako_bad1.get());
    begin("BAD1", 1, 7);
  } else {
    MovieClipStert(hako_clear.get());
    begin("CLEAR1", 6, 7);
  }
  return true;
}

void STAGE_SANPAI::showStartButton(bool shown) {
  if (startBtn) startBtn->visible = shown;
}

// Adds a per-frame step to the plain ending. zoomflg stays 1 through the endings begun in the
// close-up, and arrows may have been asked for shortly before, so both are switched off again on
// every frame. The step captures this, so the ending must not outlive the stage.
StageEnding STAGE_SANPAI::ending(const std::string& endTag, int sticker, int seconds) {
  StageEnding e = plainEnding(endTag, sticker, seconds);
  e.eachFrame = [this] {
    leftBtnOffFlg = 1;
    rightBtnOffFlg = 1;
    showStartButton(false);
  };
  return e;
}

void STAGE_SANPAI::begin(const std::string& endTag, int sticker, int seconds) {
  beginEnding(ending(endTag, sticker, seconds));
}

// ---- parts ----

PuzzleStage::Clip STAGE_SANPAI::part(const Clip& clip, const std::string& name) {
  // Gives null for a null clip, and callers test the result before use, because a child may not be
  // there on the parent's current frame.
  return clip ? clip->getChild<platform::MovieClip>(name) : nullptr;
}

void STAGE_SANPAI::hidePart(const Clip& clip, const std::string& name) {
  if (Clip p = part(clip, name)) p->visible = false;
}

void STAGE_SANPAI::showPart(const Clip& clip, const std::string& name) {
  if (Clip p = part(clip, name)) p->visible = true;
}

// A missing child counts as not shown. The parent's visibility is not considered; callers that
// care test it themselves.
bool STAGE_SANPAI::partShown(const Clip& clip, const std::string& name) {
  Clip p = part(clip, name);
  return p && p->visible;
}

// Drops the references taken in _start, after the base class has finished its own removal. A clip
// added there needs an entry here too, or the stage would go on holding it.
void STAGE_SANPAI::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipo_op, &pipo_back_left, &pipo_back_right, &hako_back, &hako_normal, &hako_clear, &hako_bad1,
                  &hako_bad4, &kuzi_pipo, &kuzi_hiroin, &kuzi_ema, &kuzi_kuzi, &kuzi_clear, &kuzi_pipo_bad3_1,
                  &kuzi_pipo_bad3_2, &kuzi_hiroin_bad3_1, &kuzi_hiroin_bad3_2, &woter_pipo, &woter_friend,
                  &woter_hisyaku, &woter_woter, &woter_hankati, &woter_sign, &woter_clear, &woter_bad2, &woter_bad5,
                  &sanpai_start, &atari_hako_zoom, &atari_hiroin, &atari_hude, &atari_hankati, &atari_woter,
                  &atari_woter_pipo, &atari_suzu, &atari_back, &atari_kuzi, &atari_goen, &atari_hako,
                  &atari_pipo_hako, &atari_pipo_kuzi, &atari_kuzi_pipo_2, &atari_sign})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_SANPAI)
