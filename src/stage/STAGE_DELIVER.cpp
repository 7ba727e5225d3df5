/*
 * Runs a delivery in which four scraps of paper join into a note, and the note given to the
 * protagonist starts the clear. Taps collect the scraps from the bag, the elevator, the bike and a
 * close-up, while `callBackItemGet` watches for the full set. Pictures of him come in twins, with
 * and without scrap 5, and `kami5GetFlg` decides which is right. Doors count their rings; a third
 * ring or a rattled knob ends the stage. After the note, `clearSequence` takes over through
 * `onOwnStep`, and a fade leads to the meal.
 */
#include "stage/STAGE_DELIVER.h"

#include "stage/StageRegistry.h"

namespace {

// Stickers: 1 for a door rung three times, 2 for a rattled knob, 3 for the delivery.
constexpr int STICKER_RING = 1;
constexpr int STICKER_KNOB = 2;
constexpr int STICKER_CLEAR = 3;

// At flat 104 the bad endings end one second sooner.
StageEnding thirdRingEnding(bool kami5Taken, int flat) {
  // The tag records whether scrap 5 was taken: flat 105 without it gives BAD1 with 10 seconds,
  // flat 104 with it BAD2 with 9. Both use the same sticker.
  return {.endTag = kami5Taken ? "BAD2" : "BAD1", .stickers = {STICKER_RING}, .seconds = flat == 104 ? 9 : 10};
}

StageEnding knobEnding(bool kami5Taken, int flat) {
  // Works the same way for the knob: flat 104 with scrap 5 taken gives BAD4 with 4 seconds.
  return {.endTag = kami5Taken ? "BAD4" : "BAD3", .stickers = {STICKER_KNOB}, .seconds = flat == 104 ? 4 : 5};
}

// The play field moves down by this much a frame until the floor above shows.
constexpr double RIDE_STEP = 180;

}  // namespace

STAGE_DELIVER::STAGE_DELIVER() : PuzzleStage("DELIVER", Style::A()) {}

void STAGE_DELIVER::_start() {
  PuzzleStage::_start();
  // Must come first, since the preparation and the areas use the handles it fills.
  findClips();
  prepareClips();
  setAreas();
  setCues();
  rightBtnOffFlg = 1;
  leftBtnOffFlg = 1;
  // No music of its own: the track that plays goes on.
  _step = STEP_OP;
}

void STAGE_DELIVER::findClips() {
  mainMC = clip("mainMC");
  clearMC = clip("clearMC");
  fadeMC = clip("fadeMC");
  auto inMain = [this](const std::string& name) { return clip("mainMC." + name); };
  auto twin = [&](const std::string& name) { return Twin{inMain(name), inMain(name + "_kamiNasi")}; };
  pipoNor = twin("pipoNor");
  pipoBagOP = twin("pipoBagOP");
  findFlat(flat104, 104);
  findFlat(flat105, 105);
  pipoClear1 = inMain("pipoClear1");
  pipoClear2 = inMain("pipoClear2");
  elevator = inMain("elevator");
  elevatorClear = inMain("elevatorClear");
  floorNum = inMain("floorNum");
  // This scrap lies inside the elevator's clip, so it has a longer path than the other props.
  kami2 = inMain("elevator.kami2");
  bike = inMain("bike");
  zoom = inMain("zoom");
  // The outer clip's frames open and close the close-up; the inner one's second frame is set when
  // scrap 5 is taken.
  zoom_ = inMain("zoom.zoom_");
  pipoEating = clip("clearMC.pipoEating");
  tomoEating = clip("clearMC.tomoEating");
  bagAtari = inMain("bagAtari");
  fukuroAtari = inMain("fukuroAtari");
  elevatorBtnAtari = inMain("elevatorBtnAtari");
  kami2Atari = inMain("kami2Atari");
  kami0Atari = inMain("kami0Atari");
  kami5Atari = inMain("kami5Atari");
  zoomsotoAtari = inMain("zoomsotoAtari");
  zoomAtari = inMain("zoomAtari");
  pipoAtari = inMain("pipoAtari");
}

// Builds every name from the flat's number, so both flats share one set of code. For 104 the first
// answer is `doorBad1_104_1` and the first two rings use `pipoBad1_104_12` with its twin.
void STAGE_DELIVER::findFlat(Flat& flat, int number) {
  const std::string n = std::to_string(number);
  auto inMain = [this](const std::string& name) { return clip("mainMC." + name); };
  auto twin = [&](const std::string& name) { return Twin{inMain(name), inMain(name + "_kamiNasi")}; };
  flat.number = number;
  flat.door = inMain("door" + n);
  // Index 0 to 2 holds the clips named 1 to 3, so `bellState` can index the answer directly.
  for (int k = 0; k < 3; ++k) flat.ringDoor[k] = inMain("doorBad1_" + n + "_" + std::to_string(k + 1));
  flat.knobDoor = inMain("doorBad2_" + n);
  flat.ring12 = twin("pipoBad1_" + n + "_12");
  flat.ring3 = twin("pipoBad1_" + n + "_3");
  flat.knob = twin("pipoBad2_" + n);
  flat.bellAtari = inMain("bell" + n + "Atari");
  flat.knobAtari = inMain("knob" + n + "Atari");
}

// Sorts the clips by how they wait: his poses and the doors' answers are held and hidden, while
// the props are held but stay in view. The flats' plain doors are in no list and keep showing.
void STAGE_DELIVER::prepareClips() {
  std::vector<Clip> pipos = {pipoBagOP.plain, pipoBagOP.kamiNasi, pipoClear1, pipoClear2};
  std::vector<Clip> doors;
  for (Flat* f : {&flat104, &flat105}) {
    for (const Twin* t : {&f->ring12, &f->ring3, &f->knob}) {
      pipos.push_back(t->plain);
      pipos.push_back(t->kamiNasi);
    }
    doors.insert(doors.end(), f->ringDoor.begin(), f->ringDoor.end());
    doors.push_back(f->knobDoor);
  }
  std::vector<Clip> props = {elevatorClear, floorNum, elevator, zoom, pipoEating, tomoEating};

  picturesTapsOff(this);
  // The opening plays on, its twin hidden beside it; everything else waits on frame 1.
  animate({pipoNor.plain, pipoNor.kamiNasi});
  hide({pipoNor.kamiNasi});
  for (const auto* list : {&pipos, &doors, &props}) {
    for (const Clip& c : *list) {
      animate({c});
      hold({c});
    }
  }
  for (const auto* list : {&pipos, &doors}) {
    for (const Clip& c : *list) hide({c});
  }
  // The one prop that must not be seen yet; it replaces the normal elevator in the clear.
  hide({elevatorClear});
  hold({clearMC});
  hide({clearMC, fadeMC});
  fadeMC->alpha = 0;
}

void STAGE_DELIVER::setAreas() {
  tapArea(bagAtari, BTN_BAG, Live::FromPlay);
  tapArea(fukuroAtari, BTN_FUKURO, Live::FromPlay);
  tapArea(elevatorBtnAtari, BTN_ELEVATOR, Live::FromPlay);
  tapArea(flat104.bellAtari, BTN_BELL104, Live::FromPlay);
  tapArea(flat105.bellAtari, BTN_BELL105, Live::FromPlay);
  tapArea(flat104.knobAtari, BTN_KNOB104, Live::FromPlay);
  tapArea(flat105.knobAtari, BTN_KNOB105, Live::FromPlay);
  // `onGame` switches this area by the elevator's frame, while the areas of scrap 5 and of the
  // close-up's outside follow the close-up.
  tapArea(kami2Atari, BTN_KAMI2, Live::Later);
  tapArea(kami0Atari, BTN_KAMI4, Live::FromPlay);
  tapArea(kami5Atari, BTN_KAMI5, Live::Later);
  tapArea(zoomsotoAtari, BTN_ZOOM_SOTO, Live::Later);
  // The whole note, given to him on the corridor.
  onDrop(ITEM_NOTE, pipoAtari, [this] { giveNote(); }, [this] { return tileShown() == 2; });
}

// Cues are listed for both twins of each scene, because the one that plays depends on scrap 5.
void STAGE_DELIVER::setCues() {
  std::vector<SoundCue> cues;
  for (const char* flat : {"104", "105"}) {
    for (const char* twin : {"", "_kamiNasi"})
      cues.push_back({std::string("mainMC.pipoBad1_") + flat + "_12" + twin, 4, "SE_PINPON2"});
  }
  for (const char* flat : {"104", "105"}) {
    for (const char* twin : {"", "_kamiNasi"}) {
      const std::string ringing = std::string("mainMC.pipoBad1_") + flat + "_3" + twin;
      cues.push_back({ringing, 4, "SE_PINPON2"});
      // Eighteen more rings, from frame 87 to 155 in steps of 4.
      for (int f = 87; f <= 155; f += 4) cues.push_back({ringing, f, "SE_PINPON2"});
      cues.push_back({ringing, 140, "SE_RUN"});
      cues.push_back({ringing, 140, "SE_PATOCAR"});
    }
  }
  for (const char* flat : {"104", "105"}) {
    for (const char* twin : {"", "_kamiNasi"}) {
      const std::string rattling = std::string("mainMC.pipoBad2_") + flat + twin;
      // Sixteen rattles, from frame 3 to 63.
      for (int f = 3; f <= 63; f += 4) cues.push_back({rattling, f, "SE_KNOB"});
      cues.push_back({rattling, 40, "SE_RUN"});
      cues.push_back({rattling, 40, "SE_PATOCAR"});
    }
  }
  for (const char* flat : {"104", "105"}) {
    // The three answers open on the same frame but shut at different times: the first at 87, the
    // second already at 61.
    const std::string door = std::string("mainMC.doorBad1_") + flat + "_";
    cues.push_back({door + "1", 37, "SE_GACHAN"});
    cues.push_back({door + "1", 87, "SE_BATAN"});
    cues.push_back({door + "2", 37, "SE_GACHAN"});
    cues.push_back({door + "2", 61, "SE_BATAN"});
    cues.push_back({door + "3", 37, "SE_GACHAN"});
    cues.push_back({door + "3", 54, "SE_KIDUKU"});
    cues.push_back({door + "3", 66, "SE_BATAN"});
  }
  // `tomoEating` rests on frame 1, which is also its cue frame, so without this condition it could
  // sound long before the meal.
  auto fadingOut = [this] { return _step == STEP_FADE_OUT; };
  // These mix frame numbers with frame labels. The label `stop1` does not start a sound but cuts
  // the elevator's running one, just before the chime at `stop2`.
  cues.insert(cues.end(), {
      {"mainMC.elevator", 41, "SE_ELEVATOR_CLS"},
      {"mainMC.elevatorClear", "cls", "SE_ELEVATOR_CLS"},
      {"mainMC.elevatorClear", "up", "SE_ELEVATOR_UP"},
      {"mainMC.floorNum", "stop1", "SE_ELEVATOR_UP", CueIf::Always, nullptr, CueDo::Stop},
      {"mainMC.floorNum", "stop2", "SE_CHIN"},
      {"mainMC.pipoClear2", 38, "SE_PINPON2"},
      {"mainMC.pipoClear2", 76, "SE_GACHAN"},
      {"mainMC.pipoClear2", 124, "SE_HARANOMUSI"},
      {"mainMC.pipoClear2", 150, "SE_CHARATAP"},
      {"clearMC.pipoEating", 12, "SE_PAKU", CueIf::Always, fadingOut},
      {"clearMC.tomoEating", 1, "SE_PAKU", CueIf::Always, fadingOut},
  });
  setSoundCues(cues);
}

// ---- the opening ----

void STAGE_DELIVER::onOpening() {
  if (isRetry()) {
    // Both versions of him rest where the opening ends: the twin shows once scrap 5 is taken.
    for (const Clip& c : {pipoNor.plain, pipoNor.kamiNasi}) c->gotoAndStop(c->totalFrames());
    handOver();
  } else if (isAtLast(pipoNor.plain)) {
    handOver();
  }
}

// Shared by the played and the skipped opening, so play begins in the same state either way.
void STAGE_DELIVER::handOver() {
  leftBtnOnFlg = 1;
  setLive(zoomAtari, false);
  beginPlay();
}

// ---- taps ----

void STAGE_DELIVER::onTap(int button) {
  switch (button) {
    case BTN_BAG:
      // The left arrow, the carrier bag and both doors go dead while the bag opens; `onGame` gives
      // them back on the clip's frame 40.
      if (tileShown() != 2 || figureTaken()) break;  // not while he rings at a door
      hideStandingPoses();
      showAndPlay(pick(pipoBagOP));
      playSE("SE_BAG_OP");
      setLive(bagAtari, false);
      leftBtnOffFlg = 1;
      setLive(fukuroAtari, false);
      setDoorsLive(false);
      bagOpFlg = 1;
      break;
    case BTN_FUKURO:
      // Opens only from its closed frame, and not again once scrap 5 is taken.
      if (isAt(zoom, 1) && kami5GetFlg == 0) openZoom();
      break;
    case BTN_ELEVATOR:
      // A tap while the elevator moves would restart it from frame 1.
      if (elevator->isPlaying() || tileShown() != 1) break;
      playSE("SE_POON");
      playSE("SE_ELEVATOR_OP");
      elevator->gotoAndPlay(1);
      break;
    case BTN_BELL104:
    case BTN_BELL105:
      // One ring at a time: the flag is set in `ring` and cleared in `endRing`.
      if (bellOshichuFlg == 0) ring(button == BTN_BELL104 ? flat104 : flat105);
      break;
    case BTN_KNOB104:
    case BTN_KNOB105:
      if (bellOshichuFlg == 0) rattleKnob(button == BTN_KNOB104 ? flat104 : flat105);
      break;
    case BTN_KAMI2:
      // `onGame` keeps setting this area live by the elevator's frame, even after the scrap is
      // gone, so the flag is what stops a second take.
      if (kami2GetFlg != 0) break;
      hide({kami2});
      getItem(ITEM_KAMI2);
      kami2GetFlg = 1;
      break;
    case BTN_KAMI4:
      setLive(kami0Atari, false);
      bike->gotoAndStop(2);
      getItem(ITEM_KAMI4);
      break;
    case BTN_KAMI5:
      if (kami5GetFlg != 0) break;
      zoom_->gotoAndStop(2);
      // During a ring he stands at the door; the end of the ring shows him without it.
      if (!figureTaken()) {
        // He changes to the standing twin whether his bag was open or not, as `showStandingPose`
        // also does.
        hide({bagOpFlg ? pipoBagOP.plain : pipoNor.plain});
        show({pipoNor.kamiNasi});
      }
      getItem(ITEM_KAMI5);
      kami5GetFlg = 1;
      break;
    case BTN_ZOOM_SOTO:
      if (isAt(zoom, 9)) closeZoom();
      break;
    default: break;
  }
}

// Either the standing or the bag pose may be up, so both of the current version are hidden.
void STAGE_DELIVER::hideStandingPoses() {
  if (kami5GetFlg) hide({pipoNor.kamiNasi, pipoBagOP.kamiNasi});
  else hide({pipoNor.plain, pipoBagOP.plain});
}

// After a ring: the bag open or not, the scrap on the carrier bag or not.
void STAGE_DELIVER::showStandingPose() {
  if (kami5GetFlg) show({pipoNor.kamiNasi});
  else show({bagOpFlg ? pipoBagOP.plain : pipoNor.plain});
}

// Each door answers the first and the second ring; the third ends the play.
void STAGE_DELIVER::ring(Flat& flat) {
  // `bellState` counts the answered rings. At 0 the plain door gives way to answer 1, at 1 answer
  // 1 gives way to answer 2, and at 2 answer 2 gives way to the last one and the ending begins.
  hideStandingPoses();
  const int answer = flat.bellState;
  if (answer < 2) {
    showAndPlay(pick(flat.ring12));
    hide({answer == 0 ? flat.door : flat.ringDoor[0]});
    showAndPlay(flat.ringDoor[answer]);
    setLive(fukuroAtari, false);
    leftBtnOffFlg = 1;
    flat.bellState = answer + 1;
  } else {
    showAndPlay(pick(flat.ring3));
    hide({flat.ringDoor[1]});
    showAndPlay(flat.ringDoor[2]);
    beginEnding(thirdRingEnding(kami5GetFlg == 1, flat.number));
  }
  // After a third ring this stays set, as `endRing` watches only the first two answers.
  bellOshichuFlg = 1;
  holdFigure(true);
}

// Needs no ring lock of its own, because the first rattle already begins the ending.
void STAGE_DELIVER::rattleKnob(Flat& flat) {
  hideStandingPoses();
  showAndPlay(pick(flat.knob));
  // The knob scene's door covers whatever answer the door gave before.
  hide({flat.door});
  showAndPlay(flat.knobDoor);
  beginEnding(knobEnding(kami5GetFlg == 1, flat.number));
}

// Undoes what `ring` switched off. Both twins are hidden because scrap 5 may have been taken
// during the ring, so the clip that was started need not match the flag any more.
void STAGE_DELIVER::endRing(Flat& flat) {
  showStandingPose();
  hide({flat.ring12.plain, flat.ring12.kamiNasi});
  setLive(fukuroAtari, true);
  leftBtnOnFlg = 1;
  bellOshichuFlg = 0;
  holdFigure(false);
}

void STAGE_DELIVER::setDoorsLive(bool live) {
  for (Flat* f : {&flat104, &flat105}) {
    setLive(f->bellAtari, live);
    setLive(f->knobAtari, live);
  }
}

void STAGE_DELIVER::openZoom() {
  playSE("SE_BUTTON");
  zoom->gotoAndPlay(1);
  for (auto& a : {kami5Atari, zoomsotoAtari, zoomAtari}) setLive(a, true);
}

// The zoom rests open on frame 9; played on from there it closes by itself.
void STAGE_DELIVER::closeZoom() {
  zoom->gotoAndPlay(9);
  // The areas die as soon as the closing starts, so no tap lands on a shrinking picture.
  for (auto& a : {kami5Atari, zoomsotoAtari, zoomAtari}) setLive(a, false);
}

// ---- play ----

void STAGE_DELIVER::onGame() {
  // Either twin may be the one playing, so both are watched. Frame 39 hands over the scrap and
  // frame 40 returns the controls.
  for (const Clip& bag : {pipoBagOP.plain, pipoBagOP.kamiNasi}) {
    if (isAt(bag, 39)) {
      getItem(ITEM_KAMI3);
      bagOpFlg = 1;
    }
  }
  for (const Clip& bag : {pipoBagOP.plain, pipoBagOP.kamiNasi}) {
    if (isAt(bag, 40)) {
      leftBtnOnFlg = 1;
      setLive(fukuroAtari, true);
      setDoorsLive(true);
    }
  }
  const int lift = elevator->currentFrame();
  // Both ends count: the scrap can be taken on frames 18 and 42, but not on 17 or 43.
  setLive(kami2Atari, lift >= 18 && lift <= 42);
  // Closes a close-up left open when the view has moved on to tile 1.
  if (isAt(zoom, 9) && tileShown() == 1) closeZoom();
  for (Flat* f : {&flat104, &flat105}) {
    // Acts one frame before an answer ends. The third answer is left out because it belongs to an
    // ending.
    if (isAtLast(f->ringDoor[0], 1) || isAtLast(f->ringDoor[1], 1)) endRing(*f);
  }
}

void STAGE_DELIVER::callBackItemGet(int itemNo) {
  STAGE_BASE::callBackItemGet(itemNo);
  const std::vector<int>& got = ITEM_GET_ARR;
  // Runs after each item, so the scraps may come in any order; the last of the four completes the
  // set.
  if (got[ITEM_NOTE] == 0 && got[ITEM_KAMI2] > 0 && got[ITEM_KAMI3] > 0 && got[ITEM_KAMI4] > 0 && got[ITEM_KAMI5] > 0) {
    // Counted as made at once, so the scraps join only once.
    ITEM_GET_ARR[ITEM_NOTE] = 1;
    // The note comes first, followed by the scraps it is made of.
    GOSEI_ARR = std::vector<int>{ITEM_NOTE, ITEM_KAMI2, ITEM_KAMI3, ITEM_KAMI4, ITEM_KAMI5};
    return;
  }
  if (isAt(zoom, 9) && kami5GetFlg == 1) closeZoom();
}

// ---- the clear ----

void STAGE_DELIVER::giveNote() {
  if (isAt(zoom, 9)) zoom->gotoAndPlay(9);
  playSE("SE_PAKA");
  // The note contains scrap 5, so only the versions without it can be showing here.
  hide({pipoNor.kamiNasi, pipoBagOP.kamiNasi});
  showAndPlay(pipoClear1);
  beginEnding({.endTag = "CLEAR1", .stickers = {STICKER_CLEAR}});
  // Set after `beginEnding`, so that this step stands and `onOwnStep` drives the sequence.
  _step = STEP_CLEAR_SEQUENCE;
  clearStep = 0;
}

// At the friend's door: to black, then the two eating together.
StageFade STAGE_DELIVER::mealFade() {
  return {.picture = fadeMC,
          .inStep = 0.05,
          .outStep = 0.05,
          .holdSeconds = 1,
          .afterSeconds = 3,
          .swap = [this] {
            // The scenes change places under the black picture. `clearMC` and both eaters have
            // been held since the start, so each has to be set going.
            hide({mainMC});
            show({clearMC});
            clearMC->gotoAndPlay(1);
            pipoEating->gotoAndPlay(1);
            tomoEating->gotoAndPlay(1);
          }};
}

void STAGE_DELIVER::onOwnStep(int step) {
  if (step == STEP_CLEAR_SEQUENCE) clearSequence();
}

// Waits in each state for a clip to reach its frame: he finishes with the note, the floor display
// runs out and the field slides, then the door scene leads into the fade.
void STAGE_DELIVER::clearSequence() {
  switch (clearStep) {
    case 0:
      if (!isAt(pipoClear1, 54)) break;
      // The normal elevator is swapped for its clear version while the floor display starts and
      // the view turns left.
      hide({pipoClear1, elevator});
      showAndPlay(elevatorClear);
      floorNum->gotoAndPlay(1);
      leftMoveFlg = 1;
      clearStep = 2;
      break;
    case 2:
      if (!isAtLast(floorNum)) break;
      // Each pass adds 180, so the field stands at 180, 360 and so on if it began at 0. The limit
      // below cuts off any overshoot and lets the floor above sit exactly in place.
      mainMC->y += RIDE_STEP;
      if (mainMC->y >= TILE_HEIGHT) {
        mainMC->y = TILE_HEIGHT;
        showAndPlay(pipoClear2);
        clearStep = 3;
      }
      break;
    case 3:
      if (isAtLast(pipoClear2)) startFade(mealFade());
      break;
    default: break;
  }
}

void STAGE_DELIVER::_remove() {
  PuzzleStage::_remove();
  // A fresh `Flat` drops the handles and also returns the ring count to its starting value.
  for (Flat* f : {&flat104, &flat105}) *f = Flat{};
  pipoNor = {};
  pipoBagOP = {};
  for (Clip* c : {&mainMC, &clearMC, &fadeMC, &pipoClear1, &pipoClear2, &elevator, &elevatorClear, &floorNum, &kami2,
                  &bike, &zoom, &zoom_, &pipoEating, &tomoEating, &bagAtari, &fukuroAtari, &elevatorBtnAtari,
                  &kami2Atari, &kami0Atari, &kami5Atari, &zoomsotoAtari, &zoomAtari, &pipoAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_DELIVER)
