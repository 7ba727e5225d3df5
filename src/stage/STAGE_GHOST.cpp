/*
 * Runs the haunted room as a few small states that taps change and that decide what later taps do.
 * lightswitchState opens up the back room, repairFlg tells whether the remote brings more than
 * static, and remoconTapState tells the first working press from the second. onTap() starts the
 * clips, and onGame() waits for moments inside them, such as the ladder being down. The
 * television, the hairpin, the doll and the second working press each lead to an ending. The clips
 * have to be found before the other set-up steps use them.
 */
#include "stage/STAGE_GHOST.h"

#include "Main.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Tap numbers of the areas.
constexpr int TAP_TV = 1;
constexpr int TAP_LIGHT_SWITCH = 2;
constexpr int TAP_REMOTE = 3;
constexpr int TAP_CLIMB_UP = 4;
constexpr int TAP_FOLDED_LADDER = 5;
constexpr int TAP_CLIMB_DOWN = 6;
constexpr int TAP_ANTENNA = 7;
constexpr int TAP_HAIRPIN = 8;
constexpr int TAP_DOLL = 9;
constexpr int TAP_DOOR_CLOSE = 10;
constexpr int TAP_DOOR_OPEN = 11;

constexpr int ITEM_HAIRPIN = 1;

// The sliding door: played from here it closes, and it passes this frame on the way.
constexpr int DOOR_CLOSING_FRAME = 13;
constexpr int DOOR_SHUT_AGAIN_FRAME = 21;
// The shorter BAD2 (the hairpin to the ghost) skips the clips' first frames.
constexpr int BAD2_SHORT_FROM = 23;
// Frames after a ladder tap in which the other ladder tap is ignored.
constexpr int CLIMB_GUARD_FRAMES = 6;

// Shared by _start() and ownMusicBack(), which must put on the same track.
constexpr const char* OWN_TRACK = "BGM_GHOST_1";

}  // namespace

STAGE_GHOST::STAGE_GHOST() : PuzzleStage("GHOST", Style::A()) {}

void STAGE_GHOST::_start() {
  PuzzleStage::_start();
  setUpStage();
  // The view is moved through upMoveFlg and downMoveFlg, which the two ladder taps set, and not by
  // the arrows.
  upBtnOffFlg = 1;
  downBtnOffFlg = 1;
  startMusic(Music::OwnRestarted, OWN_TRACK);
  playSE("SE_SUNAARASHI");  // the static, on every start
  _step = STEP_OP;
}

void STAGE_GHOST::findClips() {
  pipoNor = clip("pipoNor");
  pipoClear = clip("pipoClear");
  pipoBad1 = clip("pipoBad1");
  pipoBad2 = clip("pipoBad2");
  pipoBad3 = clip("pipoBad3");
  sadakoNor = clip("sadakoNor");
  sadakoSummer = clip("sadakoSummer");
  sadakoClear = clip("sadakoClear");
  tvTap = clip("tvTap");
  tvRepairTap1 = clip("tvRepairTap1");
  tvRepairTap2 = clip("tvRepairTap2");
  tvBad2 = clip("tvBad2");
  tvBad2_2 = clip("tvBad2_2");
  remocon = clip("remocon");
  antenna = clip("antenna");
  radiowaves = clip("radiowaves");
  lightswitch = clip("lightswitch");
  lightOFF = clip("lightOFF");
  fusuma = clip("fusuma");
  fusumaOFF = clip("fusumaOFF");
  fusumaON = clip("fusumaON");
  tvAtari = clip("tvAtari");
  lightswitchAtari = clip("lightswitchAtari");
  remoconAtari = clip("remoconAtari");
  ladderAtari1 = clip("ladderAtari1");
  ladderAtari1_2 = clip("ladderAtari1_2");
  ladderAtari2 = clip("ladderAtari2");
  antennaAtari = clip("antennaAtari");
  kanzasiAtari = clip("kanzasiAtari");
  dollAtari = clip("dollAtari");
  fusumaAtari1 = clip("fusumaAtari1");
  fusumaAtari2 = clip("fusumaAtari2");
  pipoAtari = clip("pipoAtari");
  sadakoAtari = clip("sadakoAtari");
  // These sit inside fusumaON, so hiding that clip when the light goes off takes them out of sight
  // without changing their own visibility.
  ladderNor = clip("fusumaON.ladderNor");
  ladderTap = clip("fusumaON.ladderTap");
  dollNor = clip("fusumaON.dollNor");
  dollBad3 = clip("fusumaON.dollBad3");
  kanzasi = clip("fusumaON.kanzasi");
  shadow = clip("fusuma.shadow");
}

void STAGE_GHOST::setUpClips() {
  animate({pipoClear, sadakoClear, pipoBad1, pipoBad2, tvBad2, tvBad2_2, pipoBad3, radiowaves, remocon, tvRepairTap1,
           tvRepairTap2, sadakoSummer, ladderTap, dollBad3});
  // fusumaON and shadow are hidden because the stage starts with the light off; switchLight()
  // brings them in.
  hide({pipoClear, sadakoClear, pipoBad1, pipoBad2, tvBad2, tvBad2_2, pipoBad3, fusumaON, tvRepairTap1, tvRepairTap2,
        sadakoSummer, ladderTap, dollBad3, shadow});
  // The remote and the radio waves stay in sight, waiting on frame 1.
  hold({pipoClear, sadakoClear, pipoBad1, pipoBad2, tvBad2, tvBad2_2, pipoBad3, radiowaves, remocon, tvRepairTap1,
        tvRepairTap2, sadakoSummer, ladderTap, dollBad3});
  picturesTapsOff(this);
  // The protagonist and the ghost are targets for the hairpin only and get no tap number, so their
  // taps are switched off.
  tessel::McUtil::disableTap(pipoAtari.get());
  tessel::McUtil::disableTap(sadakoAtari.get());
}

void STAGE_GHOST::setUpAreas() {
  tapArea(tvAtari, TAP_TV);
  tapArea(lightswitchAtari, TAP_LIGHT_SWITCH);
  tapArea(remoconAtari, TAP_REMOTE);
  tapArea(ladderAtari1, TAP_CLIMB_UP, Live::Later);  // once the ladder is down
  tapArea(ladderAtari1_2, TAP_FOLDED_LADDER);
  tapArea(ladderAtari2, TAP_CLIMB_DOWN);
  tapArea(antennaAtari, TAP_ANTENNA);
  tapArea(kanzasiAtari, TAP_HAIRPIN);
  tapArea(dollAtari, TAP_DOLL);
  tapArea(fusumaAtari1, TAP_DOOR_CLOSE);
  tapArea(fusumaAtari2, TAP_DOOR_OPEN);

  // The protagonist is tested first: a drop on both gives the long version.
  auto beforeTheChannelChange = [this] { return remoconTapState == 0; };
  // The condition closes both drops once the first working press has set remoconTapState to 1, so
  // BAD2 cannot follow the channel change.
  onDrop(ITEM_HAIRPIN, pipoAtari, [this] { giveHairpin(false); }, beforeTheChannelChange);
  onDrop(ITEM_HAIRPIN, sadakoAtari, [this] { giveHairpin(true); }, beforeTheChannelChange);
}

void STAGE_GHOST::setUpSounds() {
  // The short BAD2 starts on frame 23, ahead of the first pipoBad2 cue on 25, so it keeps these
  // sounds. Both television clips carry the same cue because giveHairpin() plays just one of them.
  setSoundCues({
      {"pipoClear", 69, "SE_KIRARIN"},
      {"pipoBad2", 25, "SE_GASAGASA"},
      {"pipoBad2", 103, "SE_GASI"},
      {"tvBad2", 134, "SE_TV_OFF"},
      {"tvBad2_2", 134, "SE_TV_OFF"},
      {"fusumaON.dollBad3", 6, "SE_OKU"},
      {"pipoBad3", 7, "SE_SUTON"},
      {"fusumaON.ladderTap", 7, "SE_GARAGARA"},
  });
}

// ---- taps ----

void STAGE_GHOST::onTap(int button) {
  switch (button) {
    case TAP_TV:
      playSE("SE_GASI");
      playSE("SE_GYUGYU");
      // Which ghost clip is in sight depends on whether the channel has changed, so both are
      // hidden.
      hide({pipoNor, sadakoNor, sadakoSummer});
      showAndPlay(pipoBad1);
      beginEnding(plainEnding("BAD1", 1, 3));
      break;
    case TAP_LIGHT_SWITCH: switchLight(); break;
    case TAP_REMOTE: pressRemote(); break;
    case TAP_CLIMB_UP:
      if (!lightOn() || tapsGuarded()) break;
      playSE("SE_RAIN");
      upMoveFlg = 1;
      // The guard covers both directions: without it a quick second tap could ask for the way down
      // while the view is still on its way up.
      guardTaps(CLIMB_GUARD_FRAMES);
      break;
    case TAP_FOLDED_LADDER:
      // The areas in the back room stay live in the dark, so the ladder, hairpin and doll taps
      // each test the light themselves.
      if (!lightOn()) break;
      playSE("SE_LOCKER_OP");
      setLive(ladderAtari1_2, false);
      hide({ladderNor});
      showAndPlay(ladderTap);
      break;
    case TAP_CLIMB_DOWN:
      // No light test is needed here, as the climb up already asked for it.
      if (tapsGuarded()) break;
      stopSE("SE_RAIN");
      downMoveFlg = 1;
      guardTaps(CLIMB_GUARD_FRAMES);
      break;
    case TAP_ANTENNA:
      playSE("SE_KATI2");
      setLive(antennaAtari, false);
      // From now on tvRepairTap1 takes the place of tvTap on the set, and repairFlg sends
      // pressRemote() to its second half. The two changes belong together, or the remote would
      // play a hidden clip.
      hide({tvTap});
      show({tvRepairTap1});
      antenna->gotoAndStop(2);
      radiowaves->gotoAndPlay(1);
      repairFlg = 1;
      break;
    case TAP_HAIRPIN:
      if (!lightOn()) break;
      setLive(kanzasiAtari, false);
      hide({kanzasi});
      grant(ITEM_HAIRPIN);
      break;
    case TAP_DOLL:
      if (lightOn()) tapDoll();
      break;
    case TAP_DOOR_CLOSE:
      // A tap during the slide is ignored, as it would make the door jump to another frame.
      if (fusuma->isPlaying()) break;
      playSE("SE_FUSUMA");
      // This area is live from the start and again after each closing tap; opening switches it
      // off, so an open door cannot be opened twice.
      setLive(fusumaAtari2, true);
      fusuma->gotoAndPlay(DOOR_CLOSING_FRAME);
      break;
    case TAP_DOOR_OPEN:
      if (fusuma->isPlaying()) break;
      playSE("SE_FUSUMA");
      setLive(fusumaAtari2, false);
      fusuma->gotoAndPlay(1);  // it stands on 1: no frame-1 stop, it opens
      break;
    default: break;
  }
}

void STAGE_GHOST::switchLight() {
  playSE("SE_SWITCH");
  if (!lightOn()) {
    hide({lightOFF, fusumaOFF});
    show({fusumaON});
    lightswitch->gotoAndStop(2);
    lightswitchState = 1;
    // On frame 1 the door is shut, and only then does the light throw her silhouette on it. When
    // the door shuts with the light already on, onGame() shows it instead.
    if (isAt(fusuma, 1)) show({shadow});
  } else {
    show({lightOFF, fusumaOFF});
    hide({fusumaON, shadow});
    lightswitch->gotoAndStop(1);
    lightswitchState = 0;
  }
}

// One button with three results: static while repairFlg is 0, the channel change on the first
// press after the repair, and the clear on the next.
void STAGE_GHOST::pressRemote() {
  if (repairFlg == 0) {
    // Only the static again, however often.
    if (remocon->isPlaying() || tvTap->isPlaying()) return;
    playSE("SE_REMOCON");
    remocon->gotoAndPlay(1);
    tvTap->gotoAndPlay(1);
    return;
  }
  // A press is dropped while the last one still plays, so a quick double press cannot run from the
  // channel change straight into the clear.
  if (remocon->isPlaying() || tvRepairTap1->isPlaying() || tvRepairTap2->isPlaying()) return;
  playSE("SE_REMOCON");
  if (remoconTapState == 0) {
    changeMusic("BGM_GHOST_3");
    hide({sadakoNor});
    showAndPlay(sadakoSummer);
    remocon->gotoAndPlay(1);
    tvRepairTap1->gotoAndPlay(1);
    remoconTapState = 1;
    return;
  }
  changeMusic("BGM_GHOST_2");
  hide({tvRepairTap1, pipoNor, sadakoNor, sadakoSummer});
  remocon->gotoAndPlay(1);
  showAndPlay(tvRepairTap2);
  showAndPlay(pipoClear);
  showAndPlay(sadakoClear);
  beginEnding(plainEnding("CLEAR1", 4, 7));
}

void STAGE_GHOST::tapDoll() {
  hide({dollNor});
  showAndPlay(dollBad3);
  // Only the channel change has put on another track by now; with remoconTapState at 0 the stage's
  // own one still plays and would be cut for nothing.
  if (remoconTapState == 1) ownMusicBack();
  beginEnding(bad3Ending());
}

// ---- the hairpin ----

void STAGE_GHOST::giveHairpin(bool toGhost) {
  if (!toGhost) playSE("SE_PAKA");
  // The hairpin can come before or after the repair, so both television clips are hidden,
  // whichever is in sight.
  hide({pipoNor, sadakoNor, sadakoSummer, tvTap, tvRepairTap1});
  show({pipoBad2});
  const Clip& tv = repairFlg == 1 ? tvBad2_2 : tvBad2;
  // For example, with the antenna fixed and the hairpin given to the ghost, tvBad2_2 and pipoBad2
  // both start on frame 23 and the ending takes 6 seconds. Given to the protagonist, they start on
  // 1 and it takes 7.
  const int from = toGhost ? BAD2_SHORT_FROM : 1;
  showAndPlay(tv, from);
  // Started on the same frame as the television so that the two clips stay in step.
  pipoBad2->gotoAndPlay(from);
  bad2CutVerFlg = toGhost ? 1 : 0;
  beginEnding(plainEnding("BAD2", 2, toGhost ? 6 : 7));
}

// ---- every frame ----

void STAGE_GHOST::onGame() {
  // The climbing area was set up as not yet live; it is switched on here, when the unfolding
  // ladder nears its end, and not by the tap that lets it down.
  if (isAtLast(ladderTap, 1)) setLive(ladderAtari1, true);
  // The closing door hides the back room again: her silhouette is back on it. The door
  // plays on under a popup, so its rest once shut counts as well.
  if (isAtOrRested(fusuma, DOOR_SHUT_AGAIN_FRAME) && lightOn()) show({shadow});
}

// ---- endings ----

void STAGE_GHOST::ownMusicBack() {
  if (!main || !main->soundMaster) return;
  // Whatever plays is stopped first, since the remote or BAD3 itself may have put on another
  // track.
  main->soundMaster->stopBGM();
  main->soundMaster->playBGM(OWN_TRACK);
  if (main->pro) main->pro->setChangeBGMFlg(0);
}

// The doll turns; then the protagonist is cursed, with a track of its own in between.
StageEnding STAGE_GHOST::bad3Ending() {
  StageEnding e = plainEnding("BAD3", 3, 13);
  // One ending chains two clips. dollBad3 runs first, and at its end pipoBad3 replaces the idle
  // protagonist. From there the frames of pipoBad3 lead the music: BGM_GHOST_4 comes in on 41, and
  // the stage's own track returns on 215.
  e.eachFrame = [this] {
    if (isAtLast(dollBad3, 1)) {
      hide({pipoNor});
      showAndPlay(pipoBad3);
    }
    if (isAt(pipoBad3, 41)) changeMusic("BGM_GHOST_4");
    if (isAt(pipoBad3, 215)) ownMusicBack();
  };
  return e;
}

// Releases the handles after the base class is done, including the clips nested in the door and
// the back room.
void STAGE_GHOST::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoNor, &pipoClear, &pipoBad1, &pipoBad2, &pipoBad3, &sadakoNor, &sadakoSummer, &sadakoClear,
                  &tvTap, &tvRepairTap1, &tvRepairTap2, &tvBad2, &tvBad2_2, &remocon, &antenna, &radiowaves,
                  &lightswitch, &lightOFF, &fusuma, &fusumaOFF, &fusumaON, &tvAtari, &lightswitchAtari,
                  &remoconAtari, &ladderAtari1, &ladderAtari1_2, &ladderAtari2, &antennaAtari, &kanzasiAtari,
                  &dollAtari, &fusumaAtari1, &fusumaAtari2, &pipoAtari, &sadakoAtari, &ladderNor, &ladderTap,
                  &dollNor, &dollBad3, &kanzasi, &shadow})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_GHOST)
