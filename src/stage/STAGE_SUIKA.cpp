/*
 * Runs a two-tile stage in which items are collected by tapping and spent by dropping them on
 * areas. Visibility is much of the state: ignite, foodOnGrill and fanForHeroine look at which
 * grill and heroine pictures are showing to tell what has been done, so they work in different
 * orders and each can start the clear. boxflg separately tracks the castle and its box. Bad
 * endings go through badEnding and use the ordinary ending count, while the clear runs its own
 * phases in clearSequence, called each frame, and sets the result step itself.
 */
#include "stage/STAGE_SUIKA.h"

#include <algorithm>

#include "platform/stage.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// At this step the black takes 75 frames to reach 1.5, the last 25 of them already fully black,
// and 50 frames to fall from 1 to 0.
constexpr double SUIKA_FADE_STEP = 0.02;
// The black rises past full so that it holds for the frames spent above 1.
constexpr double FADE_TOP = 1.5;
// Adding 0.02 repeatedly does not land exactly on 1.5 or 0; the tolerance keeps rounding from
// costing an extra frame.
constexpr double EPSILON = 1e-9;

}  // namespace

void STAGE_SUIKA::_start() {
  PuzzleStage::_start();
  pipo_OP = clip("pipo_OP");
  op_p = clip("pipo_OP.p");
  op_f = clip("pipo_OP.f");
  op_s = clip("pipo_OP.s");
  wave = clip("wave");
  hiroin_nomal = clip("hiroin_nomal");
  hiroin_utiwa = clip("hiroin_utiwa");
  friend_normal = clip("friend_normal");
  friend_ice = clip("friend_ice");
  friend_ice_u = clip("friend_ice.u");
  clab = clip("clab");
  scop = clip("scop");
  castle_nomal = clip("castle_nomal");
  castle_break = clip("castle_break");
  box = clip("box");
  grill_nomal = clip("grill_nomal");
  grill_off_puton = clip("grill_off_puton");
  grill_on_putoff = clip("grill_on_putoff");
  grill_on_puton = clip("grill_on_puton");
  smoke_nomal = clip("smoke_nomal");
  smoke_utiwa = clip("smoke_utiwa");
  smoke_utiwa_n = clip("smoke_utiwa.n");
  pipo_bad1 = clip("pipo_bad1");
  pipo_bad2 = clip("pipo_bad2");
  pipo_bad3 = clip("pipo_bad3");
  pipo_bad4 = clip("pipo_bad4");
  pipo_clear = clip("pipo_clear");
  pipo_clear_pipo = clip("pipo_clear.pipo");
  clearAfter = clip("clearAfter");
  fade = clip("fade");
  atari_utiwa = clip("atari_utiwa");
  atari_clab = clip("atari_clab");
  atari_scop = clip("atari_scop");
  atari_castle = clip("atari_castle");
  atari_gril_hiroin = clip("atari_gril_hiroin");
  atari_pink = clip("atari_pink");
  atari_suika = clip("atari_suika");
  atari_pipo = clip("atari_pipo");
  atari_grill = clip("atari_grill");
  atari_midori = clip("atari_midori");

  prepare({pipo_OP, wave, hiroin_nomal, hiroin_utiwa, friend_normal, friend_ice, clab, scop, castle_nomal,
           castle_break, box, grill_nomal, grill_off_puton, grill_on_putoff, grill_on_puton, smoke_nomal, smoke_utiwa,
           pipo_bad1, pipo_bad2, pipo_bad3, pipo_bad4, pipo_clear, clearAfter});
  picturesTapsOff(this);
  tessel::McUtil::disableTap(atari_midori.get());  // a drop target only
  show({pipo_OP, castle_nomal});
  MovieClipStert(wave.get());
  scop->play();  // still hidden: it shows when play begins
  hide({fade});

  // The fan's area does not go live with the others: iceForFriend turns it on when the friend has
  // had the ice.
  tapArea(atari_utiwa, BTN_FAN, Live::Later);
  tapArea(atari_clab, BTN_CRAB, Live::FromPlay);
  tapArea(atari_scop, BTN_SCOOP, Live::FromPlay);
  tapArea(atari_castle, BTN_CASTLE, Live::FromPlay);
  tapArea(atari_gril_hiroin, BTN_GRILL_HEROINE, Live::FromPlay);
  tapArea(atari_pink, BTN_PINK, Live::FromPlay);
  tapArea(atari_suika, BTN_WATERMELON, Live::FromPlay);
  tapArea(atari_pipo, BTN_HERO, Live::FromPlay);
  tapArea(atari_grill, BTN_GRILL, Live::FromPlay);
  leftBtnOffFlg = 1;
  rightBtnOffFlg = 1;

  // Asked at the drop itself, so an item let go during a scroll does not count for the targets on
  // the hero's tile.
  auto onTile1 = [this] { return atTile1(); };
  onDrop(ITEM_FOOD, atari_pipo, [this] { badEnding(4, pipo_bad4, "SE_PAKA"); }, onTile1);
  onDrop(ITEM_FOOD, atari_gril_hiroin, [this] { foodOnGrill(); });
  // The fan may be dropped on the heroine or on the grill beside her, with the same result.
  onDrop(ITEM_FAN, atari_gril_hiroin, [this] { fanForHeroine(); });
  onDrop(ITEM_FAN, atari_grill, [this] { fanForHeroine(); });
  onDrop(ITEM_ICE, atari_midori, [this] { iceForFriend(); });
  onDrop(ITEM_SCOOP, atari_pipo, [this] { badEnding(3, pipo_bad3, "SE_PAKA"); }, onTile1);
  onDrop(ITEM_SCOOP, atari_pink, [this] { badEnding(3, pipo_bad3, "SE_PAKA"); }, onTile1);
  // The condition matters: a second dig would put boxflg back to BOX_CLOSED and let the box give
  // its food and ice again.
  onDrop(ITEM_SCOOP, atari_castle, [this] { digCastle(); }, [this] { return boxflg == CASTLE_WHOLE; });
  onDrop(ITEM_CRAB, atari_pipo, [this] { badEnding(2, pipo_bad2, "SE_FOOD_EAT"); }, onTile1);

  std::vector<SoundCue> cues;
  auto add = [&cues](const std::string& clipName, std::initializer_list<int> frames, const std::string& sound) {
    for (int f : frames) cues.push_back({clipName, f, sound});
  };
  add("grill_on_puton", {2}, "SE_JUU");
  add("castle_break", {7, 13, 19, 25}, "SE_SAND");
  add("pipo_bad3.p", {33, 37, 43, 47, 53, 57}, "SE_SAND");
  // This cue is pushed by hand because it needs a condition. It sounds only before frame 145 of
  // pipo_OP.p, so a retry, which puts that clip on 164, leaves it silent.
  cues.push_back({"pipo_OP.s", 102, "SE_PON_2", CueIf::Always, [this] { return op_p->currentFrame() < 145; }});
  add("pipo_clear.pipo", {95}, "SE_KIDUKU");
  add("pipo_OP.f", {166}, "SE_BISI_2");
  add("pipo_bad2.p", {31}, "SE_PAKU");
  add("pipo_bad4.p", {31}, "SE_PAKU");
  add("pipo_bad2.f", {65}, "SE_BISI_2");
  add("pipo_bad4.f", {65}, "SE_BISI_2");
  add("pipo_bad1.f", {11}, "SE_KATAKATA");
  add("pipo_bad1.f", {11}, "SE_GASI");
  add("pipo_OP.s", {50}, "SE_GASI");
  add("smoke_utiwa", {11}, "SE_MOKUMOKU");
  setSoundCues(cues);

  _step = STEP_OP;
}

// The opening walks the hero and his friend from tile 2 over to tile 1; a retry finds
// them there already and plays at once.
void STAGE_SUIKA::onOpening() {
  // Frame 1 marks the start of the opening. The clips are set going here, so later calls pass this
  // block by.
  if (isAt(op_p, 1)) {
    playSE("SE_SAZANAMI");
    playSE("SE_TATAMI_WALK");
    tessel::McUtil::playAllMovieClips(pipo_OP.get());
    if (isRetry()) {
      // These stops must come after playAllMovieClips, which would otherwise set the three parts
      // moving again.
      op_f->gotoAndStop(RETRY_FRIEND_FRAME);
      op_s->gotoAndStop(RETRY_SCENE_FRAME);
      op_p->gotoAndStop(RETRY_HERO_FRAME);
    }
  }
  // The scroll to tile 1 is asked for on exactly this frame. A retry jumps from frame 1 to 164,
  // never meets 63 and so does not scroll.
  if (isAt(op_p, OPENING_MOVE_FRAME)) leftMoveFlg = 1;
  // Play waits for pipo_OP.f alone, whatever the other two parts are doing.
  if (!MovieClipRunCheck(op_f.get())) return;
  beginPlay();
  rightBtnOnFlg = 1;
  show({grill_nomal, hiroin_nomal, scop});
  MovieClipStert(friend_normal.get());
  MovieClipStert(clab.get());
}

void STAGE_SUIKA::onTap(int button) {
  switch (button) {
    case BTN_FAN:
      if (!friend_ice_u->visible) return;
      hide({friend_ice_u});
      setLive(atari_utiwa, false);
      getItem(ITEM_FAN);
      break;
    // The crab and the scoop sit in larger areas: only a tap on the thing itself counts.
    case BTN_CRAB:
      if (!pointerOn(clab)) return;
      setLive(atari_clab, false);
      hide({clab});
      getItem(ITEM_CRAB);
      break;
    case BTN_SCOOP:
      if (!pointerOn(scop)) return;
      setLive(atari_scop, false);
      hide({scop});
      getItem(ITEM_SCOOP);
      break;
    case BTN_CASTLE: tapBox(); break;
    case BTN_PINK:
    case BTN_WATERMELON: badEnding(1, pipo_bad1, "SE_SWING"); break;
    case BTN_HERO:
      if (atTile1()) badEnding(1, pipo_bad1, "SE_SWING");
      break;
    case BTN_GRILL: ignite(); break;
    default: break;  // the grill and heroine take items only
  }
}

// False for as long as a scroll is under way, whatever x is at that moment.
bool STAGE_SUIKA::atTile1() const { return x == 0 && tileMoveFlg == 0; }

bool STAGE_SUIKA::pointerOn(const Clip& picture) const {
  const platform::Stage* screen = stage();
  // Without a screen there is no pointer to test, and the tap is treated as a miss.
  return screen && picture->hitTestPoint(screen->mouseX, screen->mouseY);
}

// The box in the castle: opened, emptied of the food and then of the ice, and after
// that only shut and opened again.
void STAGE_SUIKA::tapBox() {
  // boxflg and the box's frame go together. From frame 1 the three nextFrame calls lead to 4, the
  // emptied box, which is why reopening jumps straight to 4 and shutting goes to 1. Nothing is
  // handed out after BOX_FOOD_TAKEN.
  switch (boxflg) {
    case BOX_CLOSED:
      box->nextFrame();
      playSE("SE_PAKA");
      boxflg = BOX_OPEN;
      break;
    case BOX_OPEN:
      box->nextFrame();
      getItem(ITEM_FOOD);
      boxflg = BOX_FOOD_TAKEN;
      break;
    case BOX_FOOD_TAKEN:
      box->nextFrame();
      getItem(ITEM_ICE);
      boxflg = BOX_EMPTY_OPEN;
      break;
    case BOX_EMPTY_OPEN:
      box->gotoAndStop(1);
      playSE("SE_PAKA");
      boxflg = BOX_EMPTY_CLOSED;
      break;
    case BOX_EMPTY_CLOSED:
      box->gotoAndStop(4);
      playSE("SE_PAKA");
      boxflg = BOX_EMPTY_OPEN;
      break;
    default: break;  // still buried
  }
}

// Lit with the food on it the grill smokes (or, with the fan already in the
// heroine's hand, the fanning begins); lit empty it only burns.
void STAGE_SUIKA::ignite() {
  // This test has to come first: foodOnGrill leaves grill_nomal visible under the food, so the
  // other branch would match too and light the grill as if it were empty. Both branches hide
  // grill_nomal, and this one hides the food picture as well, so another tap on a lit grill finds
  // neither and does nothing.
  if (grill_off_puton->visible) {
    playSE("SE_IGNITION");
    hide({grill_nomal});
    show({grill_on_putoff});
    showAndPlay(grill_on_puton);
    hide({grill_off_puton});
    removeTapArea(atari_gril_hiroin);
    if (hiroin_nomal->visible) smoke_nomal->play();
    if (hiroin_utiwa->visible) clearByWait();
  } else if (grill_nomal->visible) {
    playSE("SE_IGNITION");
    removeTapArea(atari_gril_hiroin);
    show({grill_on_putoff});
    hide({grill_nomal});
  }
}

void STAGE_SUIKA::foodOnGrill() {
  // A visible grill_nomal means the grill is unlit: the food is only laid on, and ignite does the
  // rest later. On a lit grill the food starts cooking at once, and if the heroine already has the
  // fan the clear starts here.
  if (grill_nomal->visible) {
    show({grill_off_puton});
    playSE("SE_KIDUKU");
    return;
  }
  showAndPlay(grill_on_puton);
  smoke_nomal->play();
  if (hiroin_utiwa->visible) clearByWait();
}

void STAGE_SUIKA::fanForHeroine() {
  hide({hiroin_nomal});
  showAndPlay(hiroin_utiwa);
  if (smoke_nomal->visible) {
    // The smoke and the cooking food are started in the same call, so the smoke's frame tells how
    // far the cooking is. At frame 20 the clear still waits for the grill to reach 35; at frame 40
    // the fanning starts at once.
    if (smoke_nomal->currentFrame() < SMOKE_FANNED_AT_ONCE_FRAME) clearByWait();
    else clearAtOnce();
  }
  playSE("SE_AOGU");
}

void STAGE_SUIKA::iceForFriend() {
  hide({atari_midori, friend_normal});
  MovieClipStert(friend_ice.get());
  setLive(atari_utiwa, true);
  playSE("SE_ICE");
}

void STAGE_SUIKA::digCastle() {
  // Leaving CASTLE_WHOLE both ends digging and lets tapBox answer: the castle's tap area now
  // serves the box.
  boxflg = BOX_CLOSED;
  hide({castle_nomal});
  showAndPlay(castle_break);
  show({box});
}

void STAGE_SUIKA::badEnding(int n, const Clip& scene, const std::string& sound) {
  playSE(sound);
  hide({op_f, op_p});
  MovieClipStert(scene.get());
  // Endings 1 and 2 hand over 3 as the last value, 3 and 4 hand over 5; n is also the number in
  // the tag.
  StageEnding e = plainEnding("BAD" + std::to_string(n), n, n <= 2 ? 3 : 5);
  // The arrow flags are set again on each frame of the ending, so the player cannot scroll away
  // from its picture.
  e.eachFrame = [this] { hideArrows(); };
  beginEnding(e);
}

// ---- the clear ----

void STAGE_SUIKA::clearAtOnce() {
  // hoseiCnt stays 0 on this way, so the clear picture's marks are 50 and 160 as they stand.
  startClear();
  startFannedSmoke();
}

// The smoke is fanned once the grill has come round to its own frame 35; the clear
// picture then runs 35 frames late, and its marks move with it.
void STAGE_SUIKA::clearByWait() {
  startClear();
  // Only the wait is noted here; clearSequence starts the fanned smoke when the grill gets there.
  // If the grill is already at 35 or beyond, that happens on its first call.
  smokeflg = SMOKE_WAITING;
}

void STAGE_SUIKA::startClear() {
  hide({smoke_nomal});
  smoke_nomal->stop();
  hideArrows();
  clearflg = 1;
  StageEnding e;
  e.endTag = "CLEAR1";
  e.stickers = {5};
  // The sequence keeps its own count, in phases 2 and 5.
  e.countWhen = [] { return false; };
  e.eachFrame = [this] { clearSequence(); };
  beginEnding(e);
}

// Shared by both ways into the clear. It must run once for each clear, since it starts the
// pictures whose frames the later phases read.
void STAGE_SUIKA::startFannedSmoke() {
  MovieClipStert(smoke_utiwa.get());
  hide({smoke_utiwa_n, op_f, op_p});
  MovieClipStert(pipo_clear.get());
}

void STAGE_SUIKA::clearSequence() {
  hideArrows();
  if (smokeflg == SMOKE_WAITING) {
    // Until the grill reaches its frame the sequence goes no further and clearflg stays at 1.
    if (!atOrPast(grill_on_puton, GRILL_FANNED_FRAME)) return;
    startFannedSmoke();
    // The marks become 50 + 35 = 85 and 160 + 35 = 195. SMOKE_WAITED then keeps this block from
    // starting the pictures again on the next frame.
    hoseiCnt = GRILL_FANNED_FRAME;
    smokeflg = SMOKE_WAITED;
  }
  switch (clearflg) {
    case 1:
      if (!clearPicturePast(CLEAR_MOVE_FRAME + hoseiCnt)) return;
      leftMoveFlg = 1;  // back to the hero's tile for the end
      clearflg = 2;
      break;
    case 2:
      if (!clearPicturePast(CLEAR_FADE_FRAME + hoseiCnt)) {
        countFrame();  // these frames count towards the eight seconds
        return;
      }
      // Set to zero before the clip is shown, so the black does not flash up at its old strength.
      fade->alpha = 0;
      show({fade});
      clearflg = 3;
      break;
    case 3:
      fade->alpha += SUIKA_FADE_STEP;
      if (fade->alpha < FADE_TOP - EPSILON) return;
      // The overshoot is dropped here; lifting from 1.5 would hold the black for another 25
      // frames.
      fade->alpha = 1;
      clearflg = 4;
      // Started while the screen is fully black, so the swap of pictures stays hidden.
      MovieClipStert(clearAfter.get());
      break;
    case 4:
      fade->alpha -= SUIKA_FADE_STEP;
      if (fade->alpha > EPSILON) return;
      fade->alpha = 1;
      hide({fade});
      clearflg = 5;
      break;
    case 5:
      // The ending's own count is switched off by countWhen, so nothing else would finish it: the
      // step has to be set here.
      if (waitSeconds(CLEAR_SECONDS)) _step = STEP_CLEAR_RESULT;
      break;
    default: break;
  }
}

// The clear picture's last frame counts as reached, so that a shorter picture cannot
// hold the clear back for ever.
bool STAGE_SUIKA::clearPicturePast(int frame) const {
  // With a picture of 180 frames, for example, the delayed mark of 195 becomes 180.
  return atOrPast(pipo_clear_pipo, std::min(frame, pipo_clear_pipo->totalFrames()));
}

void STAGE_SUIKA::hideArrows() {
  leftBtnOffFlg = 1;
  rightBtnOffFlg = 1;
}

// The waves start in onOpening and are meant to last through play and ending, so this is where
// they stop, before the base class reports the result.
void STAGE_SUIKA::reportResult() {
  stopSE("SE_SAZANAMI");
  PuzzleStage::reportResult();
}

// Parts bound inside other clips, such as op_p and smoke_utiwa_n, are members of their own and
// have to be let go as well; a clip added to _start belongs in this list.
void STAGE_SUIKA::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipo_OP, &op_p, &op_f, &op_s, &wave, &hiroin_nomal, &hiroin_utiwa, &friend_normal, &friend_ice,
                  &friend_ice_u, &clab, &scop, &castle_nomal, &castle_break, &box, &grill_nomal, &grill_off_puton,
                  &grill_on_putoff, &grill_on_puton, &smoke_nomal, &smoke_utiwa, &smoke_utiwa_n, &pipo_bad1,
                  &pipo_bad2, &pipo_bad3, &pipo_bad4, &pipo_clear, &pipo_clear_pipo, &clearAfter, &fade,
                  &atari_utiwa, &atari_clab, &atari_scop, &atari_castle, &atari_gril_hiroin, &atari_pink,
                  &atari_suika, &atari_pipo, &atari_grill, &atari_midori})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_SUIKA)
