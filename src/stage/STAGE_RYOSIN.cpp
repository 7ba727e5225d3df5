/*
 * Runs a two-parent puzzle in a scrolling room: items are found by tapping, then dropped on the
 * mother, the father or pipo_op to move the story on. _start binds the clips and registers taps
 * and drops, whose conditions read which clips are visible. onGame watches for clips that finish
 * or reach set frames, brings back hidden figures and frees the scroll arrows. mamaflg, kedama_flg
 * and Clearflg hold the progress that visibility alone cannot tell. After the last yarn, the clear
 * begins only when the view has scrolled fully across; stepClear then carries it through black to
 * the after-scene.
 */
#include "stage/STAGE_RYOSIN.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Opacity here is built by repeated addition, which rarely lands exactly on its target: ten
// additions of 0.1 give 0.9999999999999999, not 1. The margin keeps such a sum from costing an
// extra frame.
constexpr double kEpsilon = 1e-9;
const std::string kOwnTrack = "BGM_RYOSIN";
const std::string kRyosinMainTrack = "BGM_MAIN_instrument";

}  // namespace

void STAGE_RYOSIN::_start() {
  PuzzleStage::_start();
  pipo_op = clip("pipo_op");
  devil_op = clip("devil_op");
  // A dotted name reaches a clip inside another. This one needs its own handle because a replay
  // must stop it separately from devil_op.
  devil_op_h = clip("devil_op.h");
  pipo_bad1 = clip("pipo_bad1");
  devil_bad1 = clip("devil_bad1");
  pipo_bad2 = clip("pipo_bad2");
  devil_bad2 = clip("devil_bad2");
  pipo_clear = clip("pipo_clear");
  devil_clear = clip("devil_clear");
  papa_nomal = clip("papa_nomal");
  papa_garagara = clip("papa_garagara");
  papa_mama_nomal = clip("papa_mama_nomal");
  papa_hasami = clip("papa_hasami");
  mama_nomal = clip("mama_nomal");
  mama_ami1 = clip("mama_ami1");
  mama_ami2 = clip("mama_ami2");
  mama_kedama = clip("mama_kedama");
  mama_left_nomal = clip("mama_left_nomal");
  mama_hasami = clip("mama_hasami");
  garagara = clip("garagara");
  garagara_fall = clip("garagara_fall");
  boll_big = clip("boll_big");
  kedama_purple = clip("kedama_purple");
  boll_mini = clip("boll_mini");
  kedama_mama = clip("kedama_mama");
  boll_g = clip("boll_g");
  boll_g_kago = clip("boll_g.kago");
  boll_o = clip("boll_o");
  boll_y = clip("boll_y");
  boll_b = clip("boll_b");
  kedama5 = clip("kedama5");
  omocha_musi = clip("omocha_musi");
  omocha_bair = clip("omocha_bair");
  curtain = clip("curtain");
  fade = clip("fade");
  clearBack = clip("clearBack");
  pipo_after = clip("pipo_after");
  ozisan = clip("ozisan");
  atari_devil = clip("atari_devil");
  atari_big_boll = clip("atari_big_boll");
  atari_mini_boll = clip("atari_mini_boll");
  atari_garagara = clip("atari_garagara");
  atari_kedama = clip("atari_kedama");
  atari_ito = clip("atari_ito");
  atari_musi = clip("atari_musi");
  atari_bair = clip("atari_bair");
  atari_pipo = clip("atari_pipo");
  atari_mama = clip("atari_mama");
  atari_papa = clip("atari_papa");

  // Every picture waits hidden and stopped until the rules show it.
  prepare({pipo_op, devil_op, pipo_bad1, devil_bad1, pipo_bad2, devil_bad2, pipo_clear, devil_clear, papa_nomal,
           papa_garagara, papa_mama_nomal, papa_hasami, mama_nomal, mama_ami1, mama_ami2, mama_kedama, mama_left_nomal,
           mama_hasami, garagara, garagara_fall, boll_big, kedama_purple, boll_mini, kedama_mama, boll_g, boll_o, boll_y,
           boll_b, kedama5, omocha_musi, omocha_bair, curtain, fade, clearBack, pipo_after, ozisan});
  // The drop areas take no taps.
  for (auto& a : {atari_pipo, atari_mama, atari_papa}) tessel::McUtil::disableTap(a.get());

  startMusic(Music::OwnKept, kOwnTrack);
  tapArea(atari_devil, BTN_DEVIL);
  tapArea(atari_big_boll, BTN_BIG_BALL);
  tapArea(atari_mini_boll, BTN_MINI_BALL);
  tapArea(atari_garagara, BTN_RATTLE);
  tapArea(atari_kedama, BTN_YARN);
  tapArea(atari_ito, BTN_THREAD);
  tapArea(atari_musi, BTN_TOY_INSECT);
  tapArea(atari_bair, BTN_TOY);

  // Tested in this order: the purple yarn goes to the mother first.
  onDrop(ITEM_LAST_YARN, atari_papa, [this] { giveLastYarn(); }, [this] { return papa_mama_nomal->visible; });
  // Both figures are hidden while papa_garagara plays, so a second rattle is refused until he has
  // finished the first.
  onDrop(ITEM_RATTLE, atari_papa, [this] { giveRattle(); },
         [this] { return papa_nomal->visible || papa_mama_nomal->visible; });
  // The thread has to wait until the mother has knitted far enough. It is also refused while
  // mama_kedama stands in for her, as mama_ami1 is hidden then.
  onDrop(ITEM_THREAD, atari_mama, [this] { giveThread(); },
         [this] { return mama_ami1->visible && atOrPast(mama_ami1, AMI1_THREAD_FRAME); });
  onDrop(ITEM_PURPLE_YARN, atari_mama, [this] { givePurpleToMother(); }, [this] { return mama_nomal->visible; });
  onDrop(ITEM_PURPLE_YARN, atari_pipo, [this] { givePurpleToPipo(); }, [this] { return pipo_op->visible; });

  setSounds();
  show({pipo_op});
  _step = STEP_OP;
  // The view must not be scrolled during the opening; startPlay turns the arrows on.
  arrows(false);
}

// The helper turns each listed frame into one cue, so a clip's frames can share a line. The loop
// adds the odd frames from 149 to 249, 51 cues in all; frame 173 is among them and carries
// SE_SMILE as well.
void STAGE_RYOSIN::setSounds() {
  std::vector<SoundCue> cues;
  auto add = [&cues](const std::string& clipName, std::initializer_list<int> frames, const std::string& sound) {
    for (int f : frames) cues.push_back({clipName, f, sound});
  };
  add("papa_hasami", {16, 65, 75, 85, 95, 105, 110, 115, 120, 126, 131, 141, 147}, "SE_CHOKI");
  for (int f = 149; f <= 249; f += 2) add("papa_hasami", {f}, "SE_CHOKI");
  add("papa_hasami", {173}, "SE_SMILE");
  add("mama_hasami", {40}, "SE_KIDUKU");
  add("pipo_op", {56}, "SE_KIDUKU");
  add("devil_op", {101}, "SE_MOKUMOKU");
  add("pipo_bad1", {65, 69}, "SE_CHARATAP");
  add("devil_bad2", {71, 78}, "SE_BIYON");
  add("papa_garagara", {15}, "SE_GARAGARA_OMOCHA");
  add("papa_garagara", {45}, "SE_CRY");
  add("mama_ami1", {4, 16, 28}, "SE_NUU");
  add("mama_ami2", {4, 16, 28}, "SE_NUU");
  add("mama_ami2", {75}, "SE_CRY");
  add("pipo_clear", {58, 64, 70}, "SE_KIDUKU");
  add("pipo_after", {43, 68}, "SE_KIDUKU");
  add("pipo_after", {78, 84}, "SE_PI");
  add("ozisan", {193}, "SE_KIDUKU");
  add("ozisan", {218}, "SE_KIRARIN");
  setSoundCues(cues);
}

// ---- the opening ----

// The first frame of the opening (the father still hidden) puts the home in place; a
// replay skips the devil's entrance in that same frame.
void STAGE_RYOSIN::onOpening() {
  if (!papa_nomal->visible) {
    // Has to come before the replay branch: it sets the clips playing, and the gotoAndStop calls
    // then bring them to rest. Showing papa_nomal also keeps this block from running on the next
    // frame.
    openingShown();
    if (isRetry()) {
      pipo_op->gotoAndStop(PIPO_REST_FRAME);
      // Jumped straight to its rest, the devil never runs its own show script.
      devil_op->gotoAndStop(DEVIL_REST_FRAME);
      devil_op_h->gotoAndStop(DEVIL_REST_FRAME);
      show({devil_op});
      startPlay();
      // Leaving here keeps the check below from calling startPlay a second time in this frame.
      return;
    }
  }
  if (MovieClipRunCheck(devil_op.get())) startPlay();
}

void STAGE_RYOSIN::openingShown() {
  show({papa_nomal, pipo_op, boll_mini, boll_big, kedama_purple, garagara, omocha_musi, omocha_bair, mama_nomal, curtain,
        kedama_mama});
  // devil_op is played although it is not in the list above, since it shows itself from its own
  // script.
  playAll({pipo_op, devil_op, papa_nomal, mama_nomal});
}

void STAGE_RYOSIN::startPlay() {
  beginPlay();
  arrows(true);
}

// ---- taps ----

void STAGE_RYOSIN::onTap(int button) {
  switch (button) {
    case BTN_DEVIL:
      if (!pipo_clear->visible) devilBad();  // once the scissors are out the devil is fading anyway
      break;
    case BTN_BIG_BALL: tapBigBall(); break;
    case BTN_MINI_BALL:
      playAll({boll_mini});
      hide({atari_mini_boll});
      playSE("SE_KIDUKU");
      break;
    case BTN_RATTLE:
      // The tap area stays live all the time, so visibility is the guard. The rattle can be taken
      // again after giveRattle, once onGame has seen garagara_fall finish and shows garagara.
      if (!garagara->visible) break;
      hide({garagara});
      getItem(ITEM_RATTLE);
      break;
    case BTN_YARN: tapYarn(); break;
    case BTN_THREAD:
      curtain->gotoAndStop(2);
      hide({atari_ito});
      getItem(ITEM_THREAD);
      break;
    case BTN_TOY_INSECT:
      // A tap while the toy is moving is dropped, so neither its animation nor its sound starts
      // over.
      if (omocha_musi->isPlaying()) break;
      playSE("SE_KIDUKU");
      playAll({omocha_musi});
      break;
    case BTN_TOY:
      if (omocha_bair->isPlaying()) break;
      playSE("SE_KIDUKU");
      playAll({omocha_bair});
      break;
    default: break;
  }
}

// The first tap rolls the ball away; any later one, even while it still rolls, finds
// the purple yarn under it.
void STAGE_RYOSIN::tapBigBall() {
  // Frame 1 means the ball has not been touched. Hiding the area after the second tap ensures that
  // the yarn is handed out once.
  if (boll_big->currentFrame() == 1) {
    playAll({boll_big});
    playSE("SE_KIDUKU");
    return;
  }
  getItem(ITEM_PURPLE_YARN);
  hide({kedama_purple, atari_big_boll});
}

// Tells whether the mother may be interrupted: when idle, or when her present knitting clip has
// passed its set frame. While mama_kedama plays, the clip it replaced is hidden, so the answer is
// no.
bool STAGE_RYOSIN::motherReady() const {
  return (mama_ami1->visible && atOrPast(mama_ami1, AMI1_THREAD_FRAME)) ||
         (mama_ami2->visible && atOrPast(mama_ami2, AMI2_YARN_FRAME)) || mama_nomal->visible;
}

// Picks the clip by mamaflg and not by visibility, because onGame asks for it when mama_kedama
// ends and the clip to bring back is still hidden.
const PuzzleStage::Clip& STAGE_RYOSIN::motherClip() const {
  switch (mamaflg) {
    case MAMA_AMI1: return mama_ami1;
    case MAMA_AMI2: return mama_ami2;
    default: return mama_nomal;
  }
}

// Alone, the mother only minds her yarn (and not again while she does); with the
// father beside her, her yarn gives up one ball after another.
void STAGE_RYOSIN::tapYarn() {
  if (!motherReady()) return;
  // mama_left_nomal is shown by giveThread, so its visibility marks that the father has joined
  // her. The readiness test above still applies then: the yarn waits for AMI2_YARN_FRAME.
  if (mama_left_nomal->visible) {
    yarnTogether();
    return;
  }
  if (mama_kedama->visible) return;
  hide({motherClip()});
  playSE("SE_KIDUKU");
  show({mama_kedama});
  playAll({kedama_mama, mama_kedama});
}

// kedama_flg counts the balls already given, and each tap starts the next picture while clearing
// the one before. The first four taps only move the yarn; the fifth, with the count at 4, yields
// ITEM_LAST_YARN and raises it to 5, after which taps fall to the default and change nothing.
void STAGE_RYOSIN::yarnTogether() {
  switch (kedama_flg) {
    case 0:
      MovieClipStert(boll_g.get());
      hide({kedama_mama});
      playSE("SE_KIDUKU");
      break;
    case 1:
      MovieClipStert(boll_o.get());
      // Only the kago part is hidden here; the rest of boll_g stays on screen.
      hide({boll_g_kago});
      playSE("SE_NUNO");
      break;
    case 2:
      MovieClipStert(boll_y.get());
      hide({boll_o});
      playSE("SE_NUNO");
      break;
    case 3:
      MovieClipStert(boll_b.get());
      hide({boll_y});
      playSE("SE_NUNO");
      break;
    case 4:
      hide({boll_b});
      MovieClipStert(kedama5.get());
      getItem(ITEM_LAST_YARN);
      break;
    default: return;  // the last ball has been given
  }
  ++kedama_flg;
}

void STAGE_RYOSIN::devilBad() {
  hide({pipo_op, devil_op});
  MovieClipStert(pipo_bad1.get());
  MovieClipStert(devil_bad1.get());
  hide({atari_devil});
  beginEnding(plainEnding("BAD1", STICKER_DEVIL, BAD_SECONDS));
  playSE("SE_KIDUKU");
}

// ---- play ----

void STAGE_RYOSIN::onGame() {
  if (MovieClipRunCheck(garagara_fall.get())) {
    hide({garagara_fall});
    show({garagara});
  }
  if (MovieClipRunCheck(papa_garagara.get())) {
    // The thread may have been given while he was busy with the rattle, so the figure to bring
    // back is chosen now and not when he was hidden.
    show({parentsTogether() ? papa_mama_nomal : papa_nomal});
    papa_garagara->gotoAndStop(1);
    hide({papa_garagara});
  }
  if (MovieClipRunCheck(mama_kedama.get())) {
    mama_kedama->gotoAndStop(1);
    hide({mama_kedama});
    show({motherClip()});
  }
  // leftFreed_ makes this a single request. mama_ami2 stays visible after its frame has passed, so
  // without the latch the arrow would be asked for on every frame and work against arrows(false)
  // below.
  if (!leftFreed_ && mama_ami2->visible && atOrPast(mama_ami2, AMI2_LEFT_FREE_FRAME)) {
    leftFreed_ = true;
    leftBtnOnFlg = 1;
  }
  if (!rightFreed_ && papa_hasami->visible && atOrPast(papa_hasami, HASAMI_RIGHT_FREE_FRAME)) {
    rightFreed_ = true;
    rightBtnOnFlg = 1;
  }
  // The arrows go off as soon as the view leaves its starting place, so there is no turning back
  // during the scroll. The clear clips wait for x to be exactly -TILE_WIDTH, and Clearflg lets
  // them start only once.
  if (x < 0 && papa_hasami->visible) {
    arrows(false);
    if (x == -TILE_WIDTH && Clearflg == CLEAR_NONE) {
      playAll({pipo_clear, devil_clear});
      Clearflg = CLEAR_PLAYING;
    }
  }
  if (Clearflg == CLEAR_PLAYING && atOrPast(pipo_clear, CLEAR_BLACK_FRAME)) beginClear();
}

// ---- drops ----

void STAGE_RYOSIN::giveLastYarn() {
  hide({papa_mama_nomal, mama_left_nomal, pipo_op, devil_op});
  MovieClipStert(papa_hasami.get());
  MovieClipStert(mama_hasami.get());
  // These are shown but not yet played; onGame starts them when the scroll has ended. A visible
  // pipo_clear also makes onTap ignore the devil from here on.
  show({pipo_clear, devil_clear});
  // The right arrow returns when papa_hasami reaches HASAMI_RIGHT_FREE_FRAME, so the haircut
  // cannot be left too early.
  rightBtnOffFlg = 1;
}

// The father hands the rattle back by dropping it; the figure hidden for it comes back
// when he is done.
void STAGE_RYOSIN::giveRattle() {
  hide({parentsTogether() ? papa_mama_nomal : papa_nomal});
  MovieClipStert(papa_garagara.get());
  playAll({garagara_fall});  // it shows itself as it lands
  sealflg = true;
  // A sticker earned in the middle of play: no ending is begun and the puzzle goes on.
  earnSticker(STICKER_SEAL);
}

// The parents come together; while the father still plays with the rattle the pair
// runs hidden and shows when he puts it down, so he is never seen twice.
void STAGE_RYOSIN::giveThread() {
  hide({mama_ami1});
  MovieClipStert(mama_ami2.get());
  hide({papa_nomal});
  playAll({papa_mama_nomal});
  if (!papa_garagara->visible) show({papa_mama_nomal});
  // From here tapYarn takes the shared branch and hands out the balls one by one.
  MovieClipStert(mama_left_nomal.get());
  mamaflg = MAMA_AMI2;
  // Holds the view until mama_ami2 reaches AMI2_LEFT_FREE_FRAME, where onGame frees the arrow
  // again.
  leftBtnOffFlg = 1;
}

void STAGE_RYOSIN::givePurpleToMother() {
  hide({mama_nomal});
  MovieClipStert(mama_ami1.get());
  // The flag has to change together with the clip; otherwise a tap on the yarn would later bring
  // back mama_nomal in place of the knitting mother.
  mamaflg = MAMA_AMI1;
}

void STAGE_RYOSIN::givePurpleToPipo() {
  hide({pipo_op, devil_op});
  MovieClipStert(pipo_bad2.get());
  MovieClipStert(devil_bad2.get());
  beginEnding(plainEnding("BAD2", STICKER_TANGLED, BAD_SECONDS));
  playSE("SE_GURUGURU_KEITO");
}

// ---- the clear ----

void STAGE_RYOSIN::beginClear() {
  // Leaving CLEAR_PLAYING first stops onGame from beginning the clear again.
  Clearflg = CLEAR_BLACK_RISING;
  show({fade});
  fade->alpha = 0;
  if (main && main->soundMaster) main->soundMaster->stopFadeBGM(2000);
  beginEnding(clearEnding());
}

// The black rises past full to 1.5 and falls back, so the screen stays black while the
// after-scene is put in place. The wait runs with the after-scene; the frame that asks
// for the scroll to the father's room is not counted.
StageEnding STAGE_RYOSIN::clearEnding() {
  StageEnding e = plainEnding("CLEAR1", STICKER_CLEAR, CLEAR_SECONDS);
  e.countWhen = [this] {
    return Clearflg == CLEAR_SCROLLED ||
           (Clearflg == CLEAR_AFTER_SCENE && pipo_after->currentFrame() < AFTER_SCROLL_FRAME);
  };
  e.eachFrame = [this] { stepClear(); };
  return e;
}

void STAGE_RYOSIN::stepClear() {
  switch (Clearflg) {
    case CLEAR_BLACK_RISING:
      fade->alpha += BLACK_STEP;
      if (fade->alpha < BLACK_PEAK - kEpsilon) break;
      // The after-scene is put up at the peak of the black but not played; its clips start only
      // when the overlay has gone.
      show({clearBack, pipo_after, ozisan});
      Clearflg = CLEAR_BLACK_FALLING;
      break;
    // The two falling states share this code and differ only in whether the music has begun. The
    // change of state below is what keeps the track from being restarted on each later frame of
    // the fall.
    case CLEAR_BLACK_FALLING:
    case CLEAR_BLACK_FALLING_MUSIC:
      fade->alpha -= BLACK_STEP;
      if (Clearflg == CLEAR_BLACK_FALLING && fade->alpha < MUSIC_BELOW) {
        if (main && main->soundMaster) main->soundMaster->playBGM(kRyosinMainTrack);
        Clearflg = CLEAR_BLACK_FALLING_MUSIC;
      }
      if (fade->alpha > kEpsilon) break;
      // The hidden overlay is left at normal opacity, not at the tiny remainder of the
      // subtraction.
      fade->alpha = 1;
      hide({fade});
      playAll({clearBack, pipo_after, ozisan});
      Clearflg = CLEAR_AFTER_SCENE;
      break;
    case CLEAR_AFTER_SCENE:
      if (!atOrPast(pipo_after, AFTER_SCROLL_FRAME)) break;
      // Asks for the scroll once: the state changes in the same call, so this case is not entered
      // again.
      leftMoveFlg = 1;
      Clearflg = CLEAR_SCROLLED;
      break;
    default: break;
  }
}

// ---- helpers ----

void STAGE_RYOSIN::arrows(bool on) {
  (on ? leftBtnOnFlg : leftBtnOffFlg) = 1;
  (on ? rightBtnOnFlg : rightBtnOffFlg) = 1;
}

void STAGE_RYOSIN::_remove() {
  PuzzleStage::_remove();
  // The handles to inner clips, devil_op_h and boll_g_kago, are let go here along with their
  // parents. Any clip newly bound in _start needs an entry too.
  for (Clip* c : {&pipo_op, &devil_op, &devil_op_h, &pipo_bad1, &devil_bad1, &pipo_bad2, &devil_bad2, &pipo_clear,
                  &devil_clear, &papa_nomal, &papa_garagara, &papa_mama_nomal, &papa_hasami, &mama_nomal, &mama_ami1,
                  &mama_ami2, &mama_kedama, &mama_left_nomal, &mama_hasami, &garagara, &garagara_fall, &boll_big,
                  &kedama_purple, &boll_mini, &kedama_mama, &boll_g, &boll_g_kago, &boll_o, &boll_y, &boll_b, &kedama5,
                  &omocha_musi, &omocha_bair, &curtain, &fade, &clearBack, &pipo_after, &ozisan, &atari_devil,
                  &atari_big_boll, &atari_mini_boll, &atari_garagara, &atari_kedama, &atari_ito, &atari_musi,
                  &atari_bair, &atari_pipo, &atari_mama, &atari_papa})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_RYOSIN)
