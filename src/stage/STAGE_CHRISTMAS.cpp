/*
 * Runs a photo scene in which two phones, handed over in the right order, change what the camera
 * button does. Taps cycle the couple's pose and take the phones, drops start the scenes between
 * man and woman, and onGame notices when such a scene is over. They meet in shutterFlg: drops and
 * finished scenes set it, and pressShutter reads it, together with the pose, to choose an ending.
 * All endings start through endWith, which swaps the clips before the count begins.
 */
#include "stage/STAGE_CHRISTMAS.h"

#include "stage/StageRegistry.h"

namespace {

// The endings: end tag, stickers, seconds from the press or the drop.
const StageEnding kPose1{.endTag = "BAD1", .stickers = {1}, .seconds = 3};
const StageEnding kPose2{.endTag = "BAD2", .stickers = {1}, .seconds = 3};
const StageEnding kPose3Phone{.endTag = "BAD3", .stickers = {1}, .seconds = 3};
const StageEnding kPose3NoPhone{.endTag = "BAD4", .stickers = {1}, .seconds = 3};
// Sticker 2 is listed again because the shutter reaches this ending only after the woman's scene,
// which the drop that earns the sticker starts.
const StageEnding kAfterWoman{.endTag = "BAD5", .stickers = {2, 3}, .seconds = 2};
const StageEnding kManPhoneToPipo{.endTag = "BAD6", .stickers = {4}, .seconds = 6};
// Her phone can be taken only after his has reached her, so this ending carries sticker 2 while
// the one for his phone does not.
const StageEnding kWomanPhoneToPipo{.endTag = "BAD7", .stickers = {2, 4}, .seconds = 5};
const StageEnding kChristmasClear{.endTag = "CLEAR1", .stickers = {2, 5, 6}, .seconds = 5};

// Sticker 2: the man's phone reached the woman; every later ending awards it too.
constexpr int STICKER_WOMAN_SAW = 2;

}  // namespace

STAGE_CHRISTMAS::STAGE_CHRISTMAS() : PuzzleStage("CHRISTMAS", Style::A()) {}

void STAGE_CHRISTMAS::_start() {
  PuzzleStage::_start();
  findClips();

  registerForPause({pipoBad1, pipoBad2, pipoBad3, pipoBad3_2, pipoClear, pairBad1, pairBad1_2, pairBad1_3,
                    pairBad1_3_2, pairBad3, womanSmapho, manSmapho, manAlone});
  picturesTapsOff(this);
  // manSmaphoAtari and womanSmaphoAtari serve twice: as drop targets for putting a phone back, and
  // as tap areas once play makes them live.
  for (auto& dropOnly : {manSmaphoAtari, womanSmaphoAtari, pipoAtari, womanAtari, manAtari}) setLive(dropOnly, false);
  animate({pipoBad1, pipoBad2, pipoBad3, pipoBad3_2, pipoClear, pairBad1, pairBad1_2, pairBad1_3, pairBad1_3_2,
           pairBad3, womanSmapho, manSmapho, manAlone});
  // pair2, pair3 and womanSmaphoTake are hidden like the rest but left out of the animate and hold
  // lists: they are pictures that play shows or sets to a frame.
  hide({pipoBad1, pipoBad2, pipoBad3, pipoBad3_2, pipoClear, pairBad1, pairBad1_2, pairBad1_3, pairBad1_3_2, pairBad3,
        womanSmapho, manSmapho, manAlone, pair2, pair3, womanSmaphoTake});
  hold({pipoBad1, pipoBad2, pipoBad3, pipoBad3_2, pipoClear, pairBad1, pairBad1_2, pairBad1_3, pairBad1_3_2, pairBad3,
        womanSmapho, manSmapho, manAlone});

  tapArea(pairAtari, BTN_PAIR);
  // Becomes live when tapPair reaches the third pose and goes dead again when the pose moves on or
  // the phone is taken.
  tapArea(manSmaphoAtari, BTN_MAN_SMAPHO, Live::Later);
  tapArea(womanSmaphoAtari, BTN_WOMAN_SMAPHO, Live::Later);
  tapArea(cameraAtari, BTN_CAMERA);
  setDrops();
  setCues();

  // A first play starts the track afresh; a retry keeps it running.
  startMusic(Music::OwnRestartedUnlessRetry, "BGM_CHRISTMAS");
  _step = STEP_OP;
}

void STAGE_CHRISTMAS::findClips() {
  pipoNor = clip("pipoNor");
  pipoBad1 = clip("pipoBad1");
  pipoBad2 = clip("pipoBad2");
  pipoBad3 = clip("pipoBad3");
  pipoBad3_2 = clip("pipoBad3_2");
  pipoClear = clip("pipoClear");
  pair1 = clip("pair1");
  pair2 = clip("pair2");
  pair3 = clip("pair3");
  pairBad1 = clip("pairBad1");
  pairBad1_2 = clip("pairBad1_2");
  pairBad1_3 = clip("pairBad1_3");
  pairBad1_3_2 = clip("pairBad1_3_2");
  pairBad3 = clip("pairBad3");
  womanSmapho = clip("womanSmapho");
  womanSmaphoTake = clip("womanSmaphoTake");
  manSmapho = clip("manSmapho");
  manAlone = clip("manAlone");
  pairAtari = clip("pairAtari");
  manSmaphoAtari = clip("manSmaphoAtari");
  womanSmaphoAtari = clip("womanSmaphoAtari");
  cameraAtari = clip("cameraAtari");
  pipoAtari = clip("pipoAtari");
  womanAtari = clip("womanAtari");
  manAtari = clip("manAtari");
}

// The protagonist is tested first: a phone that lands on him and on the couple is his.
void STAGE_CHRISTMAS::setDrops() {
  onDrop(ITEM_MAN_SMAPHO, pipoAtari, [this] {
    playSE("SE_PAKA");
    // pair3 is the picture to replace because his phone can be taken in that pose alone, and
    // taking it switches the couple's tap area off.
    endWith(kManPhoneToPipo, {pipoBad3, pairBad3}, pair3);
  });
  onDrop(ITEM_MAN_SMAPHO, manSmaphoAtari, [this] {
    // Back in his hand; the pose stays frozen.
    setLive(manSmaphoAtari, true);
    // Frame 1 of pair3 shows him with the phone and frame 2 without it. pressShutter reads this
    // frame to tell BAD3 from BAD4, so it must follow the phone.
    pair3->gotoAndStop(1);
  });
  onDrop(ITEM_MAN_SMAPHO, womanAtari, [this] {
    earnSticker(STICKER_WOMAN_SAW);
    playSE("SE_PAKA");
    hide({pair3});
    showAndPlay(womanSmapho);
    // The shutter is dead while the scene plays; onGame gives it its next meaning when the scene
    // ends.
    shutterFlg = SHUTTER_NONE;
  });
  onDrop(ITEM_WOMAN_SMAPHO, pipoAtari, [this] {
    playSE("SE_PAKA");
    endWith(kWomanPhoneToPipo, {pipoBad3_2});
  });
  onDrop(ITEM_WOMAN_SMAPHO, manAtari, [this] {
    playSE("SE_PAKA");
    hide({womanSmaphoTake});
    showAndPlay(manSmapho);
    // Both clips start together, but it is manAlone that onGame watches to unlock the clear.
    showAndPlay(manAlone);
    shutterFlg = SHUTTER_NONE;
  });
  onDrop(ITEM_WOMAN_SMAPHO, womanSmaphoAtari, [this] {
    // Back in the closed bag: two taps take it out again.
    womanSmaphoTake->gotoAndStop(1);
    // The state has to go back with the picture: the next tap then opens the bag on frame 2, and
    // the one after grants the phone on frame 3.
    womanBagState = BAG_CLOSED;
  });
}

void STAGE_CHRISTMAS::setCues() {
  setSoundCues({
      {"pipoBad1", 3, "SE_CAMERA"},
      {"pipoBad2", 4, "SE_CAMERA"},
      {"pipoClear", 71, "SE_CAMERA"},
      {"pairBad1", 28, "SE_KIDUKU"},
      {"pairBad1_2", 28, "SE_KIDUKU"},
      {"pairBad1_3", 28, "SE_KIDUKU"},
      {"pairBad1_3_2", 28, "SE_KIDUKU"},
      {"pairBad3", 96, "SE_KIDUKU"},
      {"womanSmapho", 24, "SE_KIDUKU"},
      {"womanSmapho", 30, "SE_KATAKATA"},
      {"womanSmapho", 58, "SE_DOWN"},
      {"manSmapho", 19, "SE_KIDUKU"},
      {"manSmapho", 37, "SE_KENKA"},
  });
}

void STAGE_CHRISTMAS::onTap(int button) {
  switch (button) {
    case BTN_PAIR: tapPair(); break;
    case BTN_MAN_SMAPHO:
      // Once his phone has been taken the couple keeps pose 3 for good.
      setLive(pairAtari, false);
      setLive(manSmaphoAtari, false);
      pair3->gotoAndStop(2);
      grant(ITEM_MAN_SMAPHO);
      break;
    case BTN_WOMAN_SMAPHO: tapWomanBag(); break;
    case BTN_CAMERA: pressShutter(); break;
    default: break;
  }
}

// Steps the pose 0, 1, 2 and back to 0, showing one picture at a time. The man's phone area is
// live in pose 2 only, so a fourth tap from the start, which leads to pose 1 again, leaves it off.
void STAGE_CHRISTMAS::tapPair() {
  playSE("SE_CHARATAP");
  switch (poseState) {
    case 0:
      hide({pair1});
      show({pair2});
      poseState = 1;
      setLive(manSmaphoAtari, false);
      break;
    case 1:
      hide({pair2});
      show({pair3});
      poseState = 2;
      setLive(manSmaphoAtari, true);
      break;
    default:
      hide({pair3});
      show({pair1});
      poseState = 0;
      setLive(manSmaphoAtari, false);
      break;
  }
}

void STAGE_CHRISTMAS::tapWomanBag() {
  if (womanBagState == BAG_CLOSED) {
    playSE("SE_BAG_OP");
    womanSmaphoTake->gotoAndStop(2);
    womanBagState = BAG_OPEN;
  } else if (womanBagState == BAG_OPEN) {
    // BAG_EMPTY matches neither branch, so further taps do nothing until the phone is dropped
    // back.
    womanSmaphoTake->gotoAndStop(3);
    grant(ITEM_WOMAN_SMAPHO);
    womanBagState = BAG_EMPTY;
  }
}

void STAGE_CHRISTMAS::pressShutter() {
  switch (shutterFlg) {
    case SHUTTER_POSE:
      // Pose 2 has two outcomes, told apart by pair3's frame: 1 when he holds the phone, 2 when it
      // has been taken.
      if (poseState == 0) endWith(kPose1, {pipoBad1, pairBad1}, pair1);
      else if (poseState == 1) endWith(kPose2, {pipoBad1, pairBad1_2}, pair2);
      else if (isAt(pair3, 1)) endWith(kPose3Phone, {pipoBad1, pairBad1_3}, pair3);
      else endWith(kPose3NoPhone, {pipoBad1, pairBad1_3_2}, pair3);
      break;
    case SHUTTER_BAD5: endWith(kAfterWoman, {pipoBad2}); break;
    case SHUTTER_CLEAR:
      playSE("SE_CHARATAP");
      // The man's waiting clip has to go before the clear's clip, as endWith is given no picture
      // to replace here.
      hide({manAlone});
      endWith(kChristmasClear, {pipoClear});
      break;
    default: break;  // a scene runs
  }
}

void STAGE_CHRISTMAS::endWith(const StageEnding& ending, std::initializer_list<Clip> clips, const Clip& replaced) {
  hide({pipoNor});
  // replaced may be null, in which case whatever else is on screen stays there beside the ending's
  // clips.
  if (replaced) hide({replaced});
  for (auto& c : clips) showAndPlay(c);
  beginEnding(ending);
}

void STAGE_CHRISTMAS::onGame() {
  // The woman's scene rests on its last frame; the frame before it ends the scene once.
  if (isAtLast(womanSmapho, 1)) {
    hide({womanSmapho});
    show({womanSmaphoTake});
    setLive(womanSmaphoAtari, true);
    // This must happen once. Were it repeated on the resting frame, it would overwrite the
    // SHUTTER_NONE and SHUTTER_CLEAR that the second phone brings.
    shutterFlg = SHUTTER_BAD5;
  }
  if (isAtLast(manAlone, 1)) shutterFlg = SHUTTER_CLEAR;
}

void STAGE_CHRISTMAS::_remove() {
  PuzzleStage::_remove();
  // Covers the clips found in findClips; a handle added there needs its reset here.
  for (Clip* c : {&pipoNor, &pipoBad1, &pipoBad2, &pipoBad3, &pipoBad3_2, &pipoClear, &pair1, &pair2, &pair3,
                  &pairBad1, &pairBad1_2, &pairBad1_3, &pairBad1_3_2, &pairBad3, &womanSmapho, &womanSmaphoTake,
                  &manSmapho, &manAlone, &pairAtari, &manSmaphoAtari, &womanSmaphoAtari, &cameraAtari, &pipoAtari,
                  &womanAtari, &manAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_CHRISTMAS)
