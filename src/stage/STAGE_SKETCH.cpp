/*
 * Lets the player draw with a pencil or with paints, and picks one of four endings from that
 * choice and from whether the blackboard was slid first. onTap collects the paints, works the door
 * and starts the slide; onGame waits for the slide to finish and changes the heroine's pose; a
 * drop on the protagonist calls draw, which swaps the standing clips for the ending's. The slide
 * must be started before the drawing for a clear.
 */
#include "stage/STAGE_SKETCH.h"

#include "stage/StageRegistry.h"

void STAGE_SKETCH::_start() {
  PuzzleStage::_start();
  pipo = clip("pipo");
  pipoClear1 = clip("pipoClear1");
  pipoClear2 = clip("pipoClear2");
  pipoBad1 = clip("pipoBad1");
  pipoBad2 = clip("pipoBad2");
  heroine = clip("heroine");
  heroineKokubanTap = clip("heroineKokubanTap");
  heroineClear1 = clip("heroineClear1");
  heroineClear2 = clip("heroineClear2");
  heroineBad1 = clip("heroineBad1");
  heroineBad2 = clip("heroineBad2");
  heroineChair = clip("heroineChair");
  mobRight = clip("mobRight");
  mobLeft = clip("mobLeft");
  mobClear1 = clip("mobClear1");
  mobClear2 = clip("mobClear2");
  kokuban = clip("kokuban");
  door = clip("door");
  enogu = clip("enogu");
  pipoAtari = clip("pipoAtari");
  enoguAtari = clip("enoguAtari");
  doorAtari = clip("doorAtari");
  kokubanAtari = clip("kokubanAtari");

  animate({heroine, heroineKokubanTap, mobRight, mobLeft, pipoClear1, pipoClear2, pipoBad1, pipoBad2, heroineClear1,
           heroineClear2, heroineBad1, heroineBad2, mobClear1, mobClear2, door, kokuban});
  picturesTapsOff(this);
  hide({pipoClear1, pipoClear2, pipoBad1, pipoBad2, heroineClear1, heroineClear2, heroineBad1, heroineBad2,
        heroineKokubanTap});
  // Holding is separate from hiding: the class clips, the door and the blackboard are held as well
  // but stay visible, as still pictures until something plays them.
  hold({pipoClear1, pipoClear2, pipoBad1, pipoBad2, heroineClear1, heroineClear2, heroineBad1, heroineBad2,
        heroineKokubanTap, mobClear1, mobClear2, door, kokuban});
  tapArea(enoguAtari, BTN_PAINTS);
  tapArea(doorAtari, BTN_DOOR);
  tapArea(kokubanAtari, BTN_BLACKBOARD);

  // Both items are drawn with on the protagonist, never while the blackboard slides.
  auto boardStill = [this] { return !kokuban->isPlaying(); };
  onDrop(ITEM_PENCIL, pipoAtari, [this] { draw(ITEM_PENCIL); }, boardStill);
  onDrop(ITEM_PAINTS, pipoAtari, [this] { draw(ITEM_PAINTS); }, boardStill);

  // The pencil and paint scenes run alike with a fixed shift. In the clears the heroine's cues
  // come 20 frames later with the pencil (89 against 69, 124 against 104), and so does the watch
  // that hides her chair (114 against 94). If one scene is retimed, its cues and its watch must
  // move together.
  setSoundCues({
      {"pipoClear1", 69, "SE_PAPER_OP"},     {"pipoClear2", 48, "SE_PAPER_OP"},
      {"pipoBad1", 69, "SE_PAPER_OP"},       {"pipoBad2", 50, "SE_PAPER_OP"},
      {"heroineClear1", 89, "SE_CHARATAP"},  {"heroineClear2", 69, "SE_CHARATAP"},
      {"heroineBad1", 87, "SE_CHARATAP"},    {"heroineBad2", 73, "SE_CHARATAP"},
      {"heroineBad1", 162, "SE_KATAKATA"},   {"heroineBad2", 148, "SE_KATAKATA"},
      {"heroineClear1", 124, "SE_KIRARIN"},  {"heroineClear2", 104, "SE_KIRARIN"},
  });
  // She gets up from her chair as she admires the picture.
  setWatches({
      {"heroineClear1", 114, [this] { heroineChair->visible = false; }},
      {"heroineClear2", 94, [this] { heroineChair->visible = false; }},
  });

  // The pencil is in hand from the start, while the paints have to be found, so the pencil ending
  // can be reached without a single tap.
  startItem(ITEM_PENCIL);
  _step = STEP_OP;
}

void STAGE_SKETCH::onTap(int button) {
  switch (button) {
    case BTN_PAINTS:
      grant(ITEM_PAINTS);
      setLive(enoguAtari, false);
      enogu->visible = false;
      break;
    // One clip holds both movements: opening plays from frame 1, closing from the frame after the
    // open one. A tap in mid-slide matches neither test and is ignored, and the closing half must
    // end on frame 1 again for the next tap to work.
    case BTN_DOOR:
      // Only a door at rest moves: shut (frame 1) it opens, open (frame 14) it closes.
      if (isAt(door, 1)) {
        door->gotoAndPlay(1);
        playSE("SE_HIKIDO");
      } else if (isAt(door, DOOR_OPEN_FRAME)) {
        door->gotoAndPlay(DOOR_OPEN_FRAME + 1);
        playSE("SE_HIKIDO");
      }
      break;
    case BTN_BLACKBOARD:
      kokuban->gotoAndPlay(1);
      // The board slides once. The flag below is set as the slide starts, not when it ends;
      // boardStill keeps a drop from using it in between.
      setLive(kokubanAtari, false);
      playSE("SE_SLIDE");
      kokubanTapFlg = 1;
      break;
    default: break;
  }
}

// The swapped subject catches the heroine's eye once the panels have settled.
void STAGE_SKETCH::onGame() {
  // kokuban is held at the start, so its last frame is reached only after the tap. Without once
  // the pose and its sound would restart on every game step while the board rests there.
  if (once || !isAtLast(kokuban)) return;
  once = true;
  heroine->visible = false;
  showAndPlay(heroineKokubanTap);
  playSE("SE_CHARATAP");
}

// Pencil or paints chooses the pair of clips, kokubanTapFlg chooses clear or bad. Pencil after the
// slide gives CLEAR1, paints without it BAD2. Both clears share 3, while the bad endings have 1
// and 2.
void STAGE_SKETCH::draw(int item) {
  const bool pencil = item == ITEM_PENCIL;
  playSE("SE_PAKA");
  playSE(pencil ? "SE_WRITING2" : "SE_ENOGU");
  pipo->visible = false;
  heroine->visible = false;
  if (kokubanTapFlg == 1) {
    showAndPlay(pencil ? pipoClear1 : pipoClear2);
    showAndPlay(pencil ? heroineClear1 : heroineClear2);
    // After the slide she may be in either pose, so this one is hidden as well as heroine. The bad
    // branch needs no such line, since the pose cannot appear before the board has moved.
    heroineKokubanTap->visible = false;
    (pencil ? mobClear1 : mobClear2)->gotoAndPlay(1);
    (pencil ? clear1Flg : clear2Flg) = 1;
    beginEnding({pencil ? "CLEAR1" : "CLEAR2", {3}, 9});
  } else {
    showAndPlay(pencil ? pipoBad1 : pipoBad2);
    showAndPlay(pencil ? heroineBad1 : heroineBad2);
    (pencil ? bad1Flg : bad2Flg) = 1;
    beginEnding({pencil ? "BAD1" : "BAD2", {pencil ? 1 : 2}, 11});
  }
}

// Releases the clips looked up in _start once the base class is done; the two lists have to be
// kept in step.
void STAGE_SKETCH::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipo, &pipoClear1, &pipoClear2, &pipoBad1, &pipoBad2, &heroine, &heroineKokubanTap, &heroineClear1,
                  &heroineClear2, &heroineBad1, &heroineBad2, &heroineChair, &mobRight, &mobLeft, &mobClear1,
                  &mobClear2, &kokuban, &door, &enogu, &pipoAtari, &enoguAtari, &doorAtari, &kokubanAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_SKETCH)
