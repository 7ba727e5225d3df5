/*
 * Runs a stage in which a lever, a wheel, a hose, a faucet and a kiln answer according to how far
 * the class has come, with a bad ending for a wrong or early tap. Taps and playing clips both move
 * it on: onTap sorts the taps by area, while onGame advances rokuroStep when a watched clip
 * reaches a set frame. The handlers also read which clips are visible, so showing or hiding a
 * picture changes the rules as well as the view. An ending starts its pictures and then goes to
 * beginEnding; the clear adds its own sequence, stepped once a frame through Clearflg.
 */
#include "stage/STAGE_ROKURO.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_ROKURO::_start() {
  PuzzleStage::_start();
  // A second start of the same object has to begin at ROKURO_OP with taps unlocked. fadeLevel_ is
  // left out because stepClear zeroes it before its first use.
  rokuroStep = ROKURO_OP;
  waitflg = false;
  Clearflg = 0;
  fadeFrame_ = {};

  pipo_op = clip("pipo_op");
  pipo_hose = clip("pipo_hose");
  friend_normal = clip("friend_normal");
  friend_normal_puls = clip("friend_normal_puls");
  friend_lever1 = clip("friend_lever1");
  lever_normal = clip("lever_normal");
  lever1 = clip("lever1");
  lever_ans = clip("lever_ans");
  lever_sumi = clip("lever_sumi");
  mob_left = clip("mob_left");
  mob_wash = clip("mob_wash");
  mob_exit = clip("mob_exit");
  zyaguti_normal = clip("zyaguti_normal");
  hose_tuku = clip("hose_tuku");
  hose_out = clip("hose_out");
  hose_normal = clip("hose_normal");
  washHand = clip("washHand");
  kamado_normal = clip("kamado_normal");
  kamado_tyoi = clip("kamado_tyoi");
  kamado_open = clip("kamado_open");
  clear = clip("clear");
  bad1_normal = clip("bad1_normal");
  bad1_washHand = clip("bad1_washHand");
  bad2 = clip("bad2");
  bad3 = clip("bad3");
  bad4 = clip("bad4");
  clearAfter = clip("clearAfter");
  fade = clip("fade");
  atari_zyaguti = clip("atari_zyaguti");
  atari_lever = clip("atari_lever");
  atari_rokuro = clip("atari_rokuro");
  atari_hose_out = clip("atari_hose_out");
  atari_hose = clip("atari_hose");
  atari_kamado = clip("atari_kamado");
  atari_fire = clip("atari_fire");

  prepare({pipo_op, pipo_hose, friend_normal, friend_normal_puls, friend_lever1, lever_normal, lever1, lever_ans,
           lever_sumi, mob_left, mob_wash, mob_exit, zyaguti_normal, hose_tuku, hose_out, hose_normal, washHand,
           kamado_normal, kamado_tyoi, kamado_open, clear, bad1_normal, bad1_washHand, bad2, bad3, bad4, clearAfter,
           fade});
  // These are the pictures the class opens with. The rest must stay hidden because visibility is
  // read as state: a visible hose_out, for one, would tell tapFaucet that the hose is already off.
  for (auto& c : {mob_left, kamado_normal, hose_tuku, mob_wash, hose_normal, friend_normal_puls, pipo_op,
                  friend_normal, lever_normal, zyaguti_normal})
    MovieClipStert(c.get());
  picturesTapsOff(this);

  tapArea(atari_zyaguti, BTN_FAUCET);
  tapArea(atari_lever, BTN_LEVER);
  tapArea(atari_rokuro, BTN_WHEEL);
  tapArea(atari_hose_out, BTN_HOSE_JOINT);
  tapArea(atari_hose, BTN_HOSE);
  tapArea(atari_kamado, BTN_KILN);
  // Stays off until the kiln has been opened, when the BTN_KILN case makes it live.
  tapArea(atari_fire, BTN_FIRE, Live::Later);

  auto unlessBad2 = [this] { return badFlg != 2; };
  setSoundCues({
      {"bad1_normal", 5, "SE_CHARATAP"},
      {"bad1_normal", 11, "SE_CHARATAP"},
      {"bad1_normal", 12, "SE_GUCHA"},
      {"bad1_normal", 30, "SE_BISI_2"},
      {"bad1_washHand", 5, "SE_CHARATAP"},
      {"bad1_washHand", 11, "SE_CHARATAP"},
      {"bad1_washHand", 12, "SE_GUCHA"},
      {"bad1_washHand", 30, "SE_BISI_2"},
      {"lever1", 19, "SE_PAKA"},
      {"lever1", 19, "SE_MOTER_LOW"},
      {"lever_ans", 9, "SE_PAKA"},
      {"lever_ans", 9, "SE_MOTER_LOW"},
      {"bad2", 9, "SE_PAKA"},
      {"bad2", 9, "SE_MOTER_HIGH"},
      {"bad2", 30, "SE_TOBU"},
      {"bad2", 37, "SE_KIDUKU"},
      {"bad2", 63, "SE_GUCHU"},
      {"bad2", 100, "SE_GUCHU"},
      // BAD2 hides lever_ans while it still runs: its surprise must not sound then.
      {"lever_ans", 61, "SE_KIDUKU", CueIf::Always, unlessBad2},
      {"bad3", 79, "SE_KATAKATA"},
      {"bad3", 56, "SE_WOTER_BOM"},
      {"bad4", 63, "SE_WOTER_BOM"},
      {"bad4", 101, "SE_SUITEKI"},
      {"bad4", 113, "SE_SUITEKI"},
      {"bad4", 127, "SE_SUITEKI"},
      {"clear", 23, "SE_KIDUKU", CueIf::Always, unlessBad2},
      {"washHand", 18, "SE_KIDUKU", CueIf::Always, unlessBad2},
  });

  // No opening, no items, no music of its own: whatever plays goes on.
  _step = STEP_OP;
}

// ---- taps ----

void STAGE_ROKURO::onTap(int button) {
  // While the first pull plays out every tap is lost, the wheel's included.
  if (waitflg) return;
  switch (button) {
    case BTN_FAUCET: tapFaucet(); break;
    case BTN_LEVER: tapLever(); break;
    case BTN_WHEEL: tapWheel(); break;
    // Uses the same gate as the faucet: frame 21 of mob_exit is still refused, frame 22 is
    // accepted. Once hose_out is visible, the faucet leads to the washing and no longer to a bad
    // ending.
    case BTN_HOSE_JOINT:
      if (mob_exit->currentFrame() <= BYSTANDER_GONE_FRAME) break;
      hide({hose_tuku});
      show({hose_out});
      setLive(atari_hose_out, false);
      playSE("SE_PAKA");
      break;
    case BTN_HOSE: tapHose(); break;
    // kamado_tyoi appears only when onGame finds the washing far enough on, so earlier taps do
    // nothing. The live area then passes from atari_kamado to atari_fire: one tap opens the kiln,
    // the next lights it.
    case BTN_KILN:
      if (!kamado_tyoi->visible) break;
      playSE("SE_PAKA");
      show({kamado_open});
      hide({kamado_tyoi});
      setLive(atari_kamado, false);
      setLive(atari_fire, true);
      break;
    case BTN_FIRE: tapFire(); break;
    default: break;
  }
}

// The faucet answers once the bystander is out of sight, and only once.
void STAGE_ROKURO::tapFaucet() {
  if (mob_exit->currentFrame() <= BYSTANDER_GONE_FRAME) return;
  hide({lever_ans, friend_lever1, friend_normal_puls, zyaguti_normal});
  playSE("SE_JAGUCHI");
  setLive(atari_zyaguti, false);
  // Two pictures decide between three outcomes. Hose in hand and hose_out hidden gives BAD4;
  // hose_out visible gives the washing, whatever he holds; neither gives BAD3.
  if (pipo_hose->visible && !hose_out->visible) {
    // He holds the hose that is still on the faucet: he is soaked.
    hide({pipo_hose, hose_normal});
    MovieClipStert(bad4.get());
    beginEnding(plainEnding("BAD4", 4, 7));
  } else if (hose_out->visible) {
    show({pipo_op});
    // This step closes the wheel for good and the hose until ROKURO_FIRE, as tapWheel and tapHose
    // do not list it.
    rokuroStep = ROKURO_WOSH_ANS;
    MovieClipStert(washHand.get());
    playSE("SE_WOTER_HANDWASH");
  } else {
    // The hose on the faucet sprays the room.
    MovieClipStert(bad3.get());
    hide({hose_normal});
    beginEnding(plainEnding("BAD3", 3, 5));
  }
}

// The first pull is known by the step, the later ones by the visible clip: lever1 means the
// second, lever_ans the third. The second pull leaves the step at ROKURO_REVER, so a pull at frame
// 59 of lever_ans is BAD2, while after onGame has seen frame 60 the step test turns it away.
void STAGE_ROKURO::tapLever() {
  if (rokuroStep == ROKURO_OP) {
    rokuroStep = ROKURO_REVER;
    // Without this lock a quick second tap would find lever1 visible and cut its run short. onGame
    // lifts it when lever1 has finished.
    waitflg = true;
    hide({pipo_op, pipo_hose, lever_normal});
    // He may have picked the hose up before the pull; hiding pipo_hose means the hose has to lie
    // in its place again.
    show({hose_normal});
    MovieClipStert(lever1.get());
    MovieClipStert(friend_lever1.get());
    return;
  }
  if (rokuroStep != ROKURO_REVER) return;
  if (lever1->visible) {
    hide({lever1, friend_lever1, friend_normal, friend_normal_puls});
    MovieClipStert(lever_ans.get());
  } else if (lever_ans->visible) {
    // A third pull before the wheel has passed its critical turn.
    hide({lever_ans, mob_left});
    MovieClipStert(bad2.get());
    beginEnding(plainEnding("BAD2", 2, 7));
  }
}

// At the start lever_ans is hidden, which gives bad1_normal. In ROKURO_WOSH it is still on screen,
// as the faucet has not yet hidden it, which gives bad1_washHand. In the other steps the wheel
// ignores the tap.
void STAGE_ROKURO::tapWheel() {
  if (rokuroStep != ROKURO_OP && rokuroStep != ROKURO_WOSH) return;
  hide({pipo_op, pipo_hose, friend_lever1, friend_normal_puls, friend_normal});
  show({hose_normal});
  if (lever_ans->visible) {
    hide({lever_ans});
    MovieClipStert(bad1_washHand.get());
  } else {
    MovieClipStert(bad1_normal.get());
  }
  beginEnding(plainEnding("BAD1", 1, 4));
}

// He picks the hose up; whoever stood for him steps aside.
void STAGE_ROKURO::tapHose() {
  if (rokuroStep != ROKURO_OP && rokuroStep != ROKURO_WOSH && rokuroStep != ROKURO_FIRE) return;
  if (hose_normal->visible) playSE("SE_PAKA");
  hide({hose_normal});
  // By now the first pull has hidden pipo_op and he is drawn as child p of lever_ans. Only that
  // child is hidden, because tapWheel still picks its ending by lever_ans being visible.
  if (rokuroStep == ROKURO_WOSH) {
    if (auto hero = lever_ans->getChildByName("p")) hero->visible = false;
  } else {
    hide({pipo_op});
  }
  show({pipo_hose});
}

void STAGE_ROKURO::tapFire() {
  if (!kamado_open->visible) return;
  playSE("SE_IGNITION");
  kamado_open->play();
  setLive(atari_fire, false);
  hide({pipo_hose, washHand, pipo_op});
  show({hose_normal});
  MovieClipStert(clear.get());
  // The watcher is given the starting frame of clear before stepClear first asks it about
  // FADE_FRAME.
  fadeFrame_.lookedAt(clear->currentFrame());
  beginEnding(clearEnding());
}

// ---- the game step's watches ----

void STAGE_ROKURO::onGame() {
  // Hiding kamado_normal makes this condition false afterwards, so the change to ROKURO_FIRE
  // happens once.
  if (atOrPast(washHand, KILN_READY_FRAME) && kamado_normal->visible) {
    hide({kamado_normal});
    show({kamado_tyoi});
    setLive(atari_fire, false);
    rokuroStep = ROKURO_FIRE;
  }
  if (waitflg && MovieClipRunCheck(lever1.get())) waitflg = false;
  // The two tests run in story order and use atOrPast, so a skipped frame cannot stall the stage.
  // Were lever_ans found at frame 205 while still in ROKURO_REVER, both steps would be taken in
  // this one call.
  if (rokuroStep == ROKURO_REVER && atOrPast(lever_ans, WHEEL_SAFE_FRAME)) rokuroStep = ROKURO_REVER_ANS;
  if (rokuroStep == ROKURO_REVER_ANS && atOrPast(lever_ans, BYSTANDER_GOES_FRAME)) {
    rokuroStep = ROKURO_WOSH;
    hide({mob_wash});
    show({lever_sumi});
    MovieClipStert(mob_exit.get());
  }
}

// ---- the clear ----

// The kiln fires, the black comes down over the class and lifts on the finished
// pottery; three seconds later the result.
StageEnding STAGE_ROKURO::clearEnding() {
  StageEnding e = plainEnding("CLEAR1", 5, 3);
  // The three seconds start only when the overlay has gone, so the fade takes nothing from them.
  e.countWhen = [this] { return Clearflg == 4; };
  e.eachFrame = [this] { stepClear(); };
  return e;
}

void STAGE_ROKURO::stepClear() {
  switch (Clearflg) {
    case 0:
      if (fadeFrame_.reached(*clear, FADE_FRAME)) Clearflg = 1;
      break;
    case 1:
      fade->visible = true;
      fade->alpha = 0;
      fadeLevel_ = 0;
      Clearflg = 2;
      break;
    case 2:
      // Level 20 gives an opacity of 1 and level 30 gives 1.5, so the scene changes ten levels
      // inside full black on either side. Counting whole levels keeps rounding errors from adding
      // up.
      fade->alpha = ++fadeLevel_ * FADE_STEP;
      if (fadeLevel_ < FADE_LEVELS) break;
      MovieClipStert(clearAfter.get());
      // The after-scene starts under the black. The clips inside its child f are held here and
      // released when the overlay is gone, otherwise they would play unseen.
      if (auto f = clearAfter->getChildByName("f")) {
        if (auto* held = f->asContainer()) tessel::McUtil::stopAllMovieClips(held);
      }
      Clearflg = 3;
      break;
    case 3:
      fade->alpha = --fadeLevel_ * FADE_STEP;
      if (fadeLevel_ > 0) break;
      fade->alpha = 1;
      fade->visible = false;
      playSE("SE_KIRARIN");
      if (auto f = clearAfter->getChildByName("f")) {
        if (auto* held = f->asContainer()) tessel::McUtil::playAllMovieClips(held);
      }
      Clearflg = 4;
      break;
    default: break;
  }
}

void STAGE_ROKURO::_remove() {
  PuzzleStage::_remove();
  // A clip added to _start belongs in this list too, or the stage keeps its handle after removal.
  for (Clip* c : {&pipo_op, &pipo_hose, &friend_normal, &friend_normal_puls, &friend_lever1, &lever_normal, &lever1,
                  &lever_ans, &lever_sumi, &mob_left, &mob_wash, &mob_exit, &zyaguti_normal, &hose_tuku, &hose_out,
                  &hose_normal, &washHand, &kamado_normal, &kamado_tyoi, &kamado_open, &clear, &bad1_normal,
                  &bad1_washHand, &bad2, &bad3, &bad4, &clearAfter, &fade, &atari_zyaguti, &atari_lever,
                  &atari_rokuro, &atari_hose_out, &atari_hose, &atari_kamado, &atari_fire})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_ROKURO)
