/*
 * Plays the bath scene, in which two items and a door lead to one clear or three bad endings. Taps
 * reach onTap(), which hands out the towel and the shampoo or opens the door, while drops on the
 * boy run giveTowel() or giveShampoo(). These routes meet in towelFlg, which is set when the towel
 * is given and not when it is picked up, so the order of the gifts picks the ending. _start() has
 * to fetch the clips first, since the steps after it hide, hold and wire them.
 */
#include "stage/STAGE_FURO.h"

#include "stage/StageRegistry.h"

void STAGE_FURO::_start() {
  PuzzleStage::_start();
  towel = clip("towel");
  shampoo = clip("shampoo");
  pipoNormal = clip("pipoNormal");
  pipoTowel = clip("pipoTowel");
  pipoClear = clip("pipoClear");
  pipoBad1 = clip("pipoBad1");
  pipoBad2 = clip("pipoBad2");
  pipoBad3 = clip("pipoBad3");
  mamaNormal = clip("mamaNormal");
  mamaClear = clip("mamaClear");
  mamaBad = clip("mamaBad");
  towelAtari = clip("towelAtari");
  shampooAtari = clip("shampooAtari");
  doorAtari = clip("doorAtari");

  // The idle clips are not paused with the stage; every later moment is, held hidden
  // on its first frame with whatever it holds running.
  animate({pipoTowel, mamaClear, mamaBad, pipoClear, pipoBad1, pipoBad2, pipoBad3});
  hide({pipoTowel, mamaClear, mamaBad, pipoClear, pipoBad1, pipoBad2, pipoBad3});
  hold({pipoTowel, mamaClear, mamaBad, pipoClear, pipoBad1, pipoBad2, pipoBad3});
  picturesTapsOff(this, {towel.get(), shampoo.get()});
  tapArea(towelAtari, BTN_TOWEL);
  tapArea(shampooAtari, BTN_SHAMPOO);
  tapArea(doorAtari, BTN_DOOR);

  // His idle clip answers drops also once the scrubbing clip has replaced it.
  onDrop(ITEM_TOWEL, pipoNormal, [this] { giveTowel(); });
  onDrop(ITEM_SHAMPOO, pipoNormal, [this] { giveShampoo(); });

  // Each row ties a sound to a frame of a named clip, not to the ending's clock. The door of
  // mamaClear sounds on that clip's frame 2, so it is heard just after the clear brings her in.
  setSoundCues({
      {"pipoBad3", 25, "SE_CHOROCHORO"},
      {"pipoBad3", 135, "SE_AWA"},
      {"pipoClear", 6, "SE_SUITEKI"},
      {"pipoClear", 30, "SE_GOSIGOSI"},
      {"pipoClear", 61, "SE_AWA"},
      {"mamaClear", 2, "SE_DOOR_OP"},
      {"mamaClear", 71, "SE_RUN_HOUSE"},
      {"mamaBad", 15, "SE_CHARATAP"},
      {"mamaBad", 37, "SE_BISI"},
  });

  playSE("SE_OFUROAGARU");
  _step = STEP_OP;
}

void STAGE_FURO::onTap(int button) {
  switch (button) {
    case BTN_TOWEL:
      getItem(ITEM_TOWEL);
      // Switched off with the tap, so the item is handed out once; the shampoo does the same.
      setLive(towelAtari, false);
      towel->gotoAndStop(TOWEL_TAKEN_FRAME);
      break;
    case BTN_SHAMPOO:
      getItem(ITEM_SHAMPOO);
      setLive(shampooAtari, false);
      shampoo->visible = false;
      break;
    case BTN_DOOR: openDoor(); break;
    default: break;
  }
}

// Caught dressed: scrubbing with the towel, or not even that.
void STAGE_FURO::openDoor() {
  setLive(doorAtari, false);
  // giveTowel() swaps the two idle clips, so the flag also tells which of them is in sight and has
  // to go.
  hide({mamaNormal, towelFlg ? pipoTowel : pipoNormal});
  showAndPlay(towelFlg ? pipoBad2 : pipoBad1);
  showAndPlay(mamaBad);
  if (towelFlg) {
    badFlg2 = true;
    beginEnding({"BAD2", {2}, 4});
  } else {
    badFlg1 = true;
    beginEnding({"BAD1", {1}, 4});
  }
  playSE("SE_DOOR_OP");
}

void STAGE_FURO::giveTowel() {
  playSE("SE_GOSIGOSI");
  pipoNormal->visible = false;
  pipoTowel->visible = true;
  // The clip was held on its first frame by _start(), so showing it is not enough to make him
  // scrub.
  pipoTowel->play();
  towelFlg = true;
}

void STAGE_FURO::giveShampoo() {
  if (towelFlg) {
    // The scrubbing clip stays beneath the wash; the mother comes in at second 4.
    showAndPlay(pipoClear);
    StageEnding e{"CLEAR1", {4}, 9};
    e.at = {{4, [this] {
               mamaNormal->visible = false;
               showAndPlay(mamaClear);
             }}};
    beginEnding(e);
    return;
  }
  playSE("SE_PAKA");
  // Without the towel the idle clip is still the one in sight, so it is the one BAD3 replaces.
  pipoNormal->visible = false;
  showAndPlay(pipoBad3);
  badFlg3 = true;
  beginEnding({"BAD3", {3}, 7});
}

// Lets go of the stage's own handles after the base class has finished; a clip newly fetched in
// _start() belongs in this list too.
void STAGE_FURO::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&towel, &shampoo, &pipoNormal, &pipoTowel, &pipoClear, &pipoBad1, &pipoBad2, &pipoBad3, &mamaNormal,
                  &mamaClear, &mamaBad, &towelAtari, &shampooAtari, &doorAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_FURO)
