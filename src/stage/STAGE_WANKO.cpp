/*
 * Runs a meal puzzle in which taps and drops change four state fields and lead to one of three
 * endings. _start finds the clips, puts them in their opening state and binds areas, drop targets
 * and sound cues to them. The table tap sets clsOPFlg, which putDish needs; putDish sets clearFlg,
 * by which dinersTapped chooses between the good and the bad meal. kunkuning holds that choice
 * back until onGame sees the dog's clip reach its end.
 */
#include "stage/STAGE_WANKO.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_WANKO::_start() {
  PuzzleStage::_start();
  mainMC = clip("mainMC");
  clearMC = clip("clearMC");
  fadeMC = clip("fadeMC");
  auto part = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoNor = part("pipoNor");
  tomoNor = part("tomoNor");
  dogNor = part("dogNor");
  table = part("table");
  table_clothOP = part("table_clothOP");
  pipo_clothOP = part("pipo_clothOP");
  restaurant_cls = part("restaurant_cls");
  restaurant_op = part("restaurant_op");
  dish = part("dish");
  dog_dishPut = part("dog_dishPut");
  pipoClear = part("pipoClear");
  tomoClear = part("tomoClear");
  dogClear = part("dogClear");
  pipoClear_front = part("pipoClear_front");
  pipoBad1 = part("pipoBad1");
  tomoBad1 = part("tomoBad1");
  pipoBad2 = part("pipoBad2");
  tomoBad2 = part("tomoBad2");
  tableAtari = part("tableAtari");
  tabascoAtari = part("tabascoAtari");
  dishAtari = part("dishAtari");
  doorAtari = part("doorAtari");
  piptomoAtari = part("piptomoAtari");
  dishPutAtari = part("dishPutAtari");

  // Everything registered plays with all it holds; then what must not show yet is
  // hidden and stopped, its parts running on.
  animate({pipoNor, tomoNor, dogNor, pipo_clothOP, dog_dishPut, pipoClear, tomoClear, dogClear, pipoClear_front,
           pipoBad1, tomoBad1, pipoBad2, tomoBad2, clearMC});
  picturesTapsOff(this);
  tessel::McUtil::disableTap(dishPutAtari.get());  // a drop target only
  hide({table_clothOP, pipo_clothOP, restaurant_op, dish, dog_dishPut, pipoClear, tomoClear, dogClear, pipoBad1,
        tomoBad1, pipoBad2, tomoBad2, clearMC, fadeMC});
  // The clear's front layer hides itself until its frame 29.
  hold({pipo_clothOP, dog_dishPut, pipoClear, tomoClear, dogClear, pipoClear_front, pipoBad1, tomoBad1, pipoBad2,
        tomoBad2, clearMC});
  fadeMC->alpha = 0;

  tapArea(tableAtari, BTN_TABLE);
  tapArea(tabascoAtari, BTN_TABASCO);
  tapArea(dishAtari, BTN_DISH);
  tapArea(doorAtari, BTN_DOOR);
  tapArea(piptomoAtari, BTN_DINERS);

  onDrop(ITEM_DISH, dishPutAtari, [this] { putDish(); }, [this] { return clsOPFlg == 1; });
  // No condition here: the tabasco ends the stage badly even when the dog already has its dish.
  onDrop(ITEM_TABASCO, piptomoAtari, [this] { tabascoOnDiners(); });

  std::vector<SoundCue> cues;
  // Writes one cue per listed frame, so {69, 119, 188} for dogClear becomes three entries. One
  // frame may carry two sounds, as frame 81 of pipoClear does.
  auto add = [&cues](const std::string& clipName, std::initializer_list<int> frames, const std::string& sound) {
    for (int f : frames) cues.push_back({"mainMC." + clipName, f, sound});
  };
  add("pipoClear", {17, 81, 142, 194}, "SE_SUSURU2");
  add("pipoClear", {3, 29, 57, 81, 112, 137, 164, 196}, "SE_PEKO");
  add("dogClear", {40, 84, 148, 204}, "SE_PAKU");
  add("dogClear", {69, 119, 188}, "SE_WAN");
  add("pipoBad1", {17, 72, 126}, "SE_SUSURU2");
  add("pipoBad1", {3, 48, 94, 140, 151, 162, 173, 184, 195, 208, 221, 234}, "SE_PEKO");
  add("pipoBad1", {195}, "SE_JITABATA");
  add("pipoBad2", {14, 20, 26, 33}, "SE_PISYA2");
  add("pipoBad2", {51}, "SE_PEKO");
  add("pipoBad2", {73}, "SE_SUSURU2");
  add("pipoBad2", {86}, "SE_FUKIDASU");
  add("pipo_clothOP", {18}, "SE_KIDUKU");
  add("dog_dishPut", {28}, "SE_PYOIPYOI");
  setSoundCues(cues);

  startMusic(Music::MainOnNext);
  _step = STEP_OP;
}

void STAGE_WANKO::onTap(int button) {
  switch (button) {
    case BTN_TABLE:
      playSE("SE_NUNOZURE2");
      setLive(tableAtari, false);
      hide({table, pipoNor});
      show({pipo_clothOP, table_clothOP});
      pipo_clothOP->gotoAndPlay(1);
      clsOPFlg = 1;
      break;
    case BTN_TABASCO:
      // With the dish taken first, restaurantState is 2, so this tap shows frame 4 and stores 100.
      // Taken first, the tabasco leaves frame 3 and stores 1.
      if (restaurantState == TAKEN_NONE) takeFromShelf(tabascoAtari, ITEM_TABASCO, SHELF_DISH_ONLY, TAKEN_TABASCO);
      else if (restaurantState == TAKEN_DISH) takeFromShelf(tabascoAtari, ITEM_TABASCO, SHELF_EMPTY, TAKEN_BOTH);
      break;
    case BTN_DISH:
      if (restaurantState == TAKEN_NONE) takeFromShelf(dishAtari, ITEM_DISH, SHELF_TABASCO_ONLY, TAKEN_DISH);
      else if (restaurantState == TAKEN_TABASCO) takeFromShelf(dishAtari, ITEM_DISH, SHELF_EMPTY, TAKEN_BOTH);
      break;
    case BTN_DOOR:
      playSE("SE_DOOR_OP");
      setLive(doorAtari, false);
      hide({restaurant_cls});
      show({restaurant_op});
      break;
    case BTN_DINERS: dinersTapped(); break;
    default: break;
  }
}

// The shelf behind the door is never asked whether the door is open: the closed door's
// area lies over both things and keeps the taps away.
void STAGE_WANKO::takeFromShelf(const Clip& area, int item, int shelfFrame, int taken) {
  setLive(area, false);
  getItem(item);
  restaurant_op->gotoAndStop(shelfFrame);
  restaurantState = taken;
}

void STAGE_WANKO::dinersTapped() {
  // The tap is dropped, not kept for later, so the player has to tap again once kunkuning is 0.
  if (kunkuning == 1) return;  // the dog has not started on its dish yet
  // pipoNor is in view before the cloth is pulled and pipo_clothOP after it; hiding both covers
  // either case.
  hide({pipoNor, pipo_clothOP, tomoNor});
  if (clearFlg == 1) {
    hide({dog_dishPut});
    show({pipoClear, tomoClear, dogClear});
    // pipoClear_front is missing from the show list because it brings itself into view at its
    // frame 29. It still has to start together with pipoClear to stay in step with it.
    for (auto& c : {pipoClear, pipoClear_front, tomoClear, dogClear}) c->gotoAndPlay(1);
    beginEnding(clearEnding());
    return;
  }
  showAndPlay(pipoBad1);
  showAndPlay(tomoBad1);
  beginEnding(plainEnding("BAD1", 1, 9));
}

// The dish goes down only on the bare floor beside the table: the cloth must be off.
void STAGE_WANKO::putDish() {
  playSE("SE_SARAOKU");
  hide({dogNor});
  show({dish});
  showAndPlay(dog_dishPut);
  // Both flags go up together: clearFlg alone would let a tap on the diners start the good ending
  // while the dog's clip is still running.
  clearFlg = 1;
  kunkuning = 1;
}

void STAGE_WANKO::tabascoOnDiners() {
  playSE("SE_PAKA");
  hide({pipoNor, pipo_clothOP, tomoNor});
  showAndPlay(pipoBad2);
  showAndPlay(tomoBad2);
  beginEnding(plainEnding("BAD2", 2, 7));
}

// Polls dog_dishPut during play; once the clip reaches its end, the next tap on the diners is
// accepted.
void STAGE_WANKO::onGame() {
  if (isAtLast(dog_dishPut, 1)) kunkuning = 0;
}

// Eight seconds of the meal, then through black to the after-scene with applause.
StageEnding STAGE_WANKO::clearEnding() {
  StageEnding e = plainEnding("CLEAR1", 3, 8);
  StageFade fade;
  fade.picture = fadeMC;
  // At 0.02 a frame the black needs 1 / 0.02 = 50 frames to fill, and as many to go.
  fade.inStep = 0.02;
  fade.outStep = 0.02;
  fade.holdSeconds = 1;
  fade.afterSeconds = 3;
  // Runs at full black, so the change of scene is not seen. Hiding mainMC takes the clips inside
  // it out of view too.
  fade.swap = [this] {
    hide({mainMC});
    showAndPlay(clearMC);
    playSE("SE_CLAP");
  };
  e.fade = fade;
  return e;
}

void STAGE_WANKO::_remove() {
  PuzzleStage::_remove();
  // The list holds addresses because a list of Clips would hold copies, and resetting those would
  // leave the members as they were. A new Clip member belongs here too.
  for (Clip* c : {&mainMC, &clearMC, &fadeMC, &pipoNor, &tomoNor, &dogNor, &table, &table_clothOP, &pipo_clothOP,
                  &restaurant_cls, &restaurant_op, &dish, &dog_dishPut, &pipoClear, &tomoClear, &dogClear,
                  &pipoClear_front, &pipoBad1, &tomoBad1, &pipoBad2, &tomoBad2, &tableAtari, &tabascoAtari,
                  &dishAtari, &doorAtari, &piptomoAtari, &dishPutAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_WANKO)
