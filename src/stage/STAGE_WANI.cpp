/*
 * Runs the tank puzzle as a chain in which one step makes the next tap area live. Setup wires
 * taps, item drops and frame watches to callbacks, which swap the idle clips for action clips.
 * Draining moves on through the watches, which wait for animation frames rather than for another
 * tap. The losing moves share one bite routine, while the pliers lead through the close-up to the
 * clear ending.
 */
#include "stage/STAGE_WANI.h"

#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_WANI::_start() {
  PuzzleStage::_start();
  pipoNor = clip("pipoNor");
  pipoClear = clip("pipoClear");
  pipoBad1 = clip("pipoBad1");
  pipoBad2 = clip("pipoBad2");
  pipoBad3 = clip("pipoBad3");
  waniNor = clip("waniNor");
  waniClear = clip("waniClear");
  waniBad1 = clip("waniBad1");
  waniBad2 = clip("waniBad2");
  waniBad3 = clip("waniBad3");
  fish = clip("fish");
  fishPichiPichi = clip("fishPichiPichi");
  seaweedNor = clip("seaweedNor");
  seaweedDown = clip("seaweedDown");
  water = clip("water");
  drain = clip("drain");
  cover = clip("cover");
  coverOP = clip("cover.coverOP");
  coverCls = clip("cover.coverCls");
  handle = clip("handle");
  handleAnm = clip("handle.handleAnm");
  zoom = clip("zoom");
  waniPipoAtari = clip("waniPipoAtari");
  fishAtari = clip("fishAtari");
  coverAtari = clip("coverAtari");
  handleAtari = clip("handleAtari");
  drainAtari = clip("drainAtari");
  pliersAtari = clip("pliersAtari");
  decayAtari = clip("decayAtari");
  seaweedAtari = clip("seaweedAtari");

  animate({pipoNor, pipoClear, pipoBad1, pipoBad2, pipoBad3, waniNor, waniClear, waniBad1, waniBad2, waniBad3, fish,
           fishPichiPichi, seaweedNor, seaweedDown, drain, water, handle, zoom});
  picturesTapsOff(this);
  hide({pipoClear, pipoBad1, pipoBad2, pipoBad3, waniClear, waniBad1, waniBad2, waniBad3, fishPichiPichi, seaweedDown,
        coverOP, zoom});
  hold({pipoClear, pipoBad1, pipoBad2, pipoBad3, waniClear, waniBad1, waniBad2, fish, fishPichiPichi, seaweedDown,
        water, drain, handle, handleAnm, zoom});
  // Left out of the hold list because its nested clips must stand still too. The seaweed drop sets
  // them going with playAllMovieClips, so keep the two calls paired.
  tessel::McUtil::stopAllMovieClips(waniBad3.get());
  tapArea(waniPipoAtari, BTN_WANI, Live::FromPlay);
  tapArea(fishAtari, BTN_FISH, Live::FromPlay);
  tapArea(coverAtari, BTN_COVER, Live::FromPlay);
  // Play wakes these areas in turn: the cover wakes the handle, the dry tank the drain and the
  // seaweed, the drain the pliers, and openMouth the tooth.
  tapArea(handleAtari, BTN_HANDLE, Live::Later);
  tapArea(drainAtari, BTN_DRAIN, Live::Later);
  tapArea(pliersAtari, BTN_PLIERS, Live::Later);
  tapArea(decayAtari, BTN_DECAY, Live::Later);
  tapArea(seaweedAtari, BTN_SEAWEED, Live::Later);

  // The crocodile takes food only while its mouth is not held open.
  onDrop(ITEM_SEAWEED, waniPipoAtari, [this] {
    bite(pipoBad3, waniBad3, badFlg3, "BAD3", 3);
    tessel::McUtil::playAllMovieClips(waniBad3.get());
  }, [this] { return closeUpShut(); });
  onDrop(ITEM_FISH, waniPipoAtari, [this] {
    playSE("SE_PISYA2");
    bite(pipoBad2, waniBad2, badFlg2, "BAD2", 2);
  }, [this] { return closeUpShut(); });
  onDrop(ITEM_PLIERS, waniPipoAtari, [this] { openMouth(); });

  // The drain: the valve's turn lets the water out, and the dry tank opens the floor.
  // Each fires once, also when a popup opened on its very frame (the clip is then
  // found one frame past it).
  setWatches({
      {"handle.handleAnm", CueAt::from(HANDLE_DRAIN_FRAME), [this] { drainTank(); }, CueIf::Always,
       [this] { return _step == STEP_GAME && isTurnHandle == 1 && !drainStarted; }},
      {"water", CueAt::from(WATER_EMPTY_FRAME), [this] {
         setLive(drainAtari, true);
         setLive(seaweedAtari, true);
         // Makes this watch's own condition false, which limits it to one run, and lets the fish
         // be picked up.
         isEmptyWater = 1;
       }, CueIf::Always, [this] { return _step == STEP_GAME && drainStarted && isEmptyWater == 0; }},
  });
  setSoundCues({
      {"pipoClear", 11, "SE_KATAKATA"},
      {"pipoClear", 42, "SE_KATAKATA", CueIf::Always, nullptr, CueDo::Stop},
      {"pipoClear", 51, "SE_SUPO"},
      {"pipoClear", 164, "SE_RUN"},
      {"waniBad1", 19, "SE_KAMU"},
      {"waniBad2", 46, "SE_KAMU"},
      {"waniBad3", 10, "SE_GASAGASA"},
      {"waniBad3", 52, "SE_KAMU"},
  });
  _step = STEP_OP;
}

void STAGE_WANI::onTap(int button) {
  switch (button) {
    case BTN_WANI:
      playSE("SE_KIDUKU");
      bite(pipoBad1, waniBad1, badFlg1, "BAD1", 1);
      break;
    // Between the valve's turn and the dry tank a tap does nothing, since isTurnHandle is already
    // 1 and isEmptyWater still 0.
    case BTN_FISH:
      // In the water it only starts; on the dry floor it can be picked up.
      if (!fish->isPlaying() && isTurnHandle == 0) {
        playSE("SE_KIDUKU");
        fish->gotoAndPlay(1);
      } else if (isEmptyWater == 1) {
        fishPichiPichi->visible = false;
        setLive(fishAtari, false);
        getItem(ITEM_FISH);
      }
      break;
    case BTN_COVER:
      if (fish->isPlaying()) break;
      coverOP->visible = true;
      coverCls->visible = false;
      setLive(coverAtari, false);
      setLive(handleAtari, true);
      playSE("SE_LOCKER_OP");
      break;
    case BTN_HANDLE:
      // The fish must be at rest here, and once isTurnHandle is 1 a tap cannot start it again, so
      // drainTank does not hide it in mid-movement.
      if (fish->isPlaying()) break;
      handleAnm->gotoAndPlay(1);
      setLive(handleAtari, false);
      playSE("SE_VALVE_TURN");
      isTurnHandle = 1;
      break;
    case BTN_DRAIN:
      drain->gotoAndPlay(1);
      setLive(drainAtari, false);
      setLive(pliersAtari, true);
      playSE("SE_MADO_OP");
      break;
    case BTN_PLIERS:
      // The area is live as soon as the door starts to open, so a tap at frame 12, say, is ignored
      // and can be repeated once the clip rests on 20.
      if (!isAt(drain, DRAIN_PLIERS_FRAME)) break;
      drain->gotoAndStop(DRAIN_EMPTY_FRAME);
      setLive(pliersAtari, false);
      getItem(ITEM_PLIERS);
      break;
    case BTN_DECAY:
      if (isAt(zoom, ZOOM_OPEN_FRAME)) pullTooth();
      break;
    case BTN_SEAWEED:
      seaweedDown->visible = false;
      setLive(seaweedAtari, false);
      getItem(ITEM_SEAWEED);
      break;
    default: break;
  }
}

void STAGE_WANI::drainTank() {
  // The handle watch matches frame 18 and later, so without this flag the water would restart on
  // the following frames. It also arms the water watch.
  drainStarted = true;
  playSE("SE_HAISUI");
  water->gotoAndPlay(1);
  seaweedNor->visible = false;
  showAndPlay(seaweedDown);
  fish->visible = false;
  showAndPlay(fishPichiPichi);
}

void STAGE_WANI::bite(const Clip& pipoBad, const Clip& waniBad, int& flag, const std::string& endTag, int sticker) {
  hide({pipoNor, waniNor});
  showAndPlay(pipoBad);
  showAndPlay(waniBad);
  flag = 1;
  beginEnding({endTag, {sticker}, 4});
}

// The close-up opens on the mouth; play goes on until the tooth is tapped.
void STAGE_WANI::openMouth() {
  // While zoom is visible closeUpShut is false and food is refused. The clear clips are shown but
  // stay held until pullTooth's ending plays them.
  playSE("SE_PAKA");
  hide({pipoNor, waniNor});
  show({pipoClear, waniClear});
  showAndPlay(zoom, 2);
  setLive(decayAtari, true);
  setLive(waniPipoAtari, false);
  setLive(fishAtari, false);
  setLive(seaweedAtari, false);
}

void STAGE_WANI::pullTooth() {
  zoom->gotoAndPlay(ZOOM_PULL_FRAME);
  // One tap is enough: the area goes dead and zoom has left frame 9, the only frame on which onTap
  // accepts the pull.
  setLive(decayAtari, false);
  playSE("SE_KACHIN");
  StageEnding e{"CLEAR1", {4}, 10};
  e.at = {{1, [this] {
             pipoClear->gotoAndPlay(1);
             waniClear->gotoAndPlay(1);
           }}};
  beginEnding(e);
}

void STAGE_WANI::_remove() {
  PuzzleStage::_remove();
  // A clip fetched in _start needs its entry here too, or the stage keeps its reference after
  // removal.
  for (Clip* c : {&pipoNor, &pipoClear, &pipoBad1, &pipoBad2, &pipoBad3, &waniNor, &waniClear, &waniBad1, &waniBad2,
                  &waniBad3, &fish, &fishPichiPichi, &seaweedNor, &seaweedDown, &water, &drain, &cover, &coverOP,
                  &coverCls, &handle, &handleAnm, &zoom, &waniPipoAtari, &fishAtari, &coverAtari, &handleAtari,
                  &drainAtari, &pliersAtari, &decayAtari, &seaweedAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_WANI)
