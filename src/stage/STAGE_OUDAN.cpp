#include "stage/STAGE_OUDAN.h"

#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_OUDAN::_start() {
  PuzzleStage::_start();
  pipoClear1 = clip("pipoClear1");
  pipoClear2 = clip("pipoClear2");
  pipoBad1 = clip("pipoBad1");
  pipoBad2 = clip("pipoBad2");
  poliBad1 = clip("poliBad1");
  poliBad2 = clip("poliBad2");
  singouki = clip("singouki");
  magichand = clip("magichand");
  cone = clip("cone");
  magichandAtari = clip("magichandAtari");
  coneAtari = clip("coneAtari");

  // Both courses run from the first frame; the cone course hidden, in step with the
  // normal one, so that the cone can swap them at whatever frame the scene has reached.
  animate({pipoClear1, pipoClear2, pipoBad1, pipoBad2, poliBad1, poliBad2, singouki});
  picturesTapsOff(this, {magichand.get(), cone.get()});
  tessel::McUtil::disableTap(coneAtari.get());
  hide({pipoClear1, pipoClear2, pipoBad2, poliBad2, cone});
  tapArea(magichandAtari, BTN_MAGICHAND, Live::FromPlay);

  onDrop(ITEM_MAGICHAND, pipoBad1, [this] { dropMagicHand(); });
  onDrop(ITEM_CONE, coneAtari, [this] { dropCone(); });

  setSoundCues({
      {"singouki", SIGNAL_GREEN_FRAME, "SE_SINGOUKI"},
      {"pipoBad2", 157, "SE_HANERU", CueIf::Shown},
      {"pipoBad2", 169, "SE_CHAKUCHI", CueIf::Shown},
      {"poliBad1", 188, "SE_RUN", CueIf::Shown},
      {"poliBad2", CONE_RUN_FRAME, "SE_RUN", CueIf::Shown},
      {"poliBad1", 205, "SE_PAKA", CueIf::Shown},
      {"poliBad2", 193, "SE_PAKA", CueIf::Shown},
      {"pipoClear2", 110, "SE_SINGOUKI", CueIf::Shown, nullptr, CueDo::Stop},
  });

  startItem(ITEM_CONE);
  _step = STEP_OP;
}

void STAGE_OUDAN::onTap(int button) {
  if (button != BTN_MAGICHAND) return;
  grant(ITEM_MAGICHAND);
  setLive(magichandAtari, false);
  magichand->visible = false;
}

// Doing nothing: the walk reaches the police.
void STAGE_OUDAN::onGame() {
  if (!atOrPast(pipoBad1, WALK_CAUGHT_FRAME)) return;
  coneAtari->visible = false;
  singouki->stop();
  badFlg1 = 1;
  beginEnding({"BAD1", {1}, 9});
}

void STAGE_OUDAN::dropMagicHand() {
  hide({pipoBad1, pipoBad2, poliBad1, poliBad2});
  showAndPlay(pipoClear1);
  playSE("SE_BYON");
  beginEnding(clearEnding());
}

// Held back for three seconds, then across on green.
StageEnding STAGE_OUDAN::clearEnding() {
  StageEnding e{"CLEAR1", {3}, 5};
  e.at = {{3, [this] {
             pipoClear1->visible = false;
             showAndPlay(pipoClear2);
             singouki->gotoAndPlay(SIGNAL_GREEN_FRAME);
           }}};
  return e;
}

// The cone course takes over at the frame the walk has reached.
void STAGE_OUDAN::dropCone() {
  cone->visible = true;
  hide({pipoBad1, poliBad1});
  show({pipoBad2, poliBad2});
  singouki->stop();
  playSE("SE_PAKA");
  badFlg2 = 1;
  StageEnding e{"BAD1", {2}, 8};
  e.countWhen = [this] { return atOrPast(poliBad2, CONE_RUN_FRAME); };
  beginEnding(e);
}

void STAGE_OUDAN::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoClear1, &pipoClear2, &pipoBad1, &pipoBad2, &poliBad1, &poliBad2, &singouki, &magichand, &cone,
                  &magichandAtari, &coneAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_OUDAN)
