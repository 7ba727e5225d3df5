/*
 * Runs a picture puzzle in which taps and dropped items switch the clips that are shown and
 * played, while a pass each frame reads the clips' current frames to move the puzzle on. _start
 * looks the clips up first, because preparing them and wiring areas and drops use the handles
 * found there. Taps and drops act at once; onGame does what must wait for a clip to reach a frame.
 * The balloon hand-over, the right gutter and the juice keep their progress in balloonState,
 * grooveRState and juiceFlg. Every finish, good or bad, goes through beginEnding with a
 * StageEnding that says how long it lasts or what it waits for.
 */
#include "stage/STAGE_ONI.h"

#include "stage/StageRegistry.h"

namespace {

// The crowd's frames: it rests waiting for blue and for yellow, takes a balloon on
// each take frame, asks for red, and walks off (grandpa steps out).
constexpr int CROWD_WAITS_BLUE = 62;
constexpr int CROWD_WAITS_YELLOW = 128;
// The hand-overs start the crowd at frames 1, 63 and 129, so each take comes 13 frames into its
// stretch. The swap clip starts in the same tap and reaches its frame 9 after 8 frames, so the
// bunch is updated before the balloon leaves the seller's hand. Moving either set of frames must
// keep that order.
constexpr int CROWD_TAKES[] = {14, 76, 142};
constexpr int CROWD_ASKS_RED = 180;
constexpr int CROWD_GONE = 206;
// The swap clip's frame on which the seller holds the new balloon out.
constexpr int SWAP_HELD = 9;

// These three endings last a fixed number of seconds. The endings that change to another scene
// come from afterSceneEnding and wait for a clip frame instead.
const StageEnding kClearEnding{.endTag = "CLEAR1", .stickers = {6}, .seconds = 12};
const StageEnding kRopeEnding{.endTag = "BAD2", .stickers = {2}, .seconds = 9};
const StageEnding kJiiEnding{.endTag = "BAD4", .stickers = {4}, .seconds = 6};

}  // namespace

STAGE_ONI::STAGE_ONI() : PuzzleStage("ONI", Style::A()) {}

void STAGE_ONI::_start() {
  PuzzleStage::_start();
  findClips();
  prepareClips();
  setAreas();
  setDrops();
  setCues();
  // The game scene keeps the left arrow hidden on tile 2; the right one waits for the opening.
  rightBtnOffFlg = 1;
  // No music of its own.
  _step = STEP_OP;
}

void STAGE_ONI::findClips() {
  mainMC = clip("mainMC");
  bad1MC = clip("bad1MC");
  bad3MC = clip("bad3MC");
  bad5MC = clip("bad5MC");
  fadeMC = clip("fadeMC");
  // Paths are dotted from parent to child, so the coin inside the right gutter is found as
  // mainMC.grooveR.coin. The prefix added here covers what lies under mainMC; the after-scenes
  // have parents of their own.
  auto m = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoNor = m("pipoNor");
  pipoBad1 = m("pipoBad1");
  pipoBad2_1 = m("pipoBad2_1");
  pipoBad2_2 = m("pipoBad2_2");
  pipoBad3_2 = m("pipoBad3_2");
  pipoBad4 = m("pipoBad4");
  pipoBad5 = m("pipoBad5");
  piptomoClear = m("piptomoClear");
  tomoOP = m("tomoOP");
  tomoBad2 = m("tomoBad2");
  jiiNor = m("jiiNor");
  jiiNor2 = m("jiiNor2");
  jiiTaxiON = m("jiiTaxiON");
  taxiNor = m("taxiNor");
  carNor = m("carNor");
  carTaxiON = m("carTaxiON");
  kitchenCar = m("kitchenCar");
  kitchenCar_event1 = m("kitchenCar_event1");
  kitchenCar_event2 = m("kitchenCar_event2");
  costumeBalloon = m("costumeBalloon");
  costumeBalloon_single = m("costumeBalloon.costumeBalloon_single");
  costumeBalloon_multi = m("costumeBalloon.costumeBalloon_multi");
  costumeBalloon_multi_pink = m("costumeBalloon.costumeBalloon_multi.costumeBalloon_multi_pink");
  costumeBalloon_multi_blue = m("costumeBalloon.costumeBalloon_multi.costumeBalloon_multi_blue");
  costumeBalloon_multi_yellow = m("costumeBalloon.costumeBalloon_multi.costumeBalloon_multi_yellow");
  costumeMobBalloon_1 = m("costumeMobBalloon_1");
  costumeMobBalloon_2 = m("costumeMobBalloon_2");
  rope = m("rope");
  grooveR = m("grooveR");
  coin = m("grooveR.coin");
  kirakira = m("kirakira");
  grooveL = m("grooveL");
  bad1After_1 = clip("bad1MC.bad1After_1");
  bad1After_2 = clip("bad1MC.bad1After_2");
  bad1After_3 = clip("bad1MC.bad1After_3");
  bad1After_4 = clip("bad1MC.bad1After_4");
  bad3After_1 = clip("bad3MC.bad3After_1");
  bad3After_2 = clip("bad3MC.bad3After_2");
  bad5After_1 = clip("bad5MC.bad5After_1");
  bad5After_2 = clip("bad5MC.bad5After_2");
  pipoAtari = m("pipoAtari");
  taxiAtari = m("taxiAtari");
  ropeAtari = m("ropeAtari");
  kitchenCarAtari = m("kitchenCarAtari");
  grooveRAtari = m("grooveRAtari");
  grooveLAtari = m("grooveLAtari");
  jiiAtari = m("jiiAtari");
  costumeAtari2 = m("costumeAtari2");
  costumeAtari = m("costumeAtari");
  pipjiiAtari = m("pipjiiAtari");
  colourAtari.clear();
  // This order is a contract: index i belongs to button BTN_PINK + i and to held-balloon frame
  // PINK + i. Blue is index 2, button 10 and frame 3. A colour moved here would take the wrong
  // balloon.
  for (const char* colour : {"pink", "yellow", "blue", "green", "red", "orange", "purple"})
    colourAtari.push_back(m(std::string(colour) + "Atari"));
}

void STAGE_ONI::prepareClips() {
  // The idle pictures (pipoNor, jiiNor, carNor, taxiNor, rope, kirakira) are not
  // registered: they move on while the stage is paused.
  registerForPause({tomoOP, piptomoClear, pipoBad1, pipoBad2_1, pipoBad2_2, tomoBad2, pipoBad3_2, pipoBad4, pipoBad5,
                    jiiNor2, jiiTaxiON, carTaxiON, costumeBalloon, costumeMobBalloon_1, costumeMobBalloon_2, grooveR,
                    grooveL, kitchenCar, kitchenCar_event1, kitchenCar_event2, bad1After_1, bad1After_2, bad1After_3,
                    bad1After_4, bad3After_1, bad3After_2, bad5After_1, bad5After_2});
  picturesTapsOff(this);
  animate({tomoOP, piptomoClear, pipoBad1, pipoBad2_1, pipoBad2_2, tomoBad2, pipoBad3_2, pipoBad4, pipoBad5, jiiNor2,
           jiiTaxiON, carTaxiON, costumeBalloon, costumeMobBalloon_1, costumeMobBalloon_2, grooveR, grooveL,
           kitchenCar, kitchenCar_event1, kitchenCar_event2, bad1After_1, bad1After_2, bad1After_3, bad1After_4,
           bad3After_1, bad3After_2, bad5After_1, bad5After_2});
  // The waiting crowd and both gutters are not in this list, so they stand in view on their first
  // frame. The clips inside bad1MC, bad3MC and bad5MC need no entry because they disappear with
  // their parents.
  hide({bad1MC, bad3MC, bad5MC, piptomoClear, pipoBad1, pipoBad2_1, pipoBad2_2, tomoBad2, pipoBad3_2, pipoBad4,
        pipoBad5, jiiNor2, jiiTaxiON, carTaxiON, costumeMobBalloon_2, kitchenCar, kitchenCar_event1,
        kitchenCar_event2});
  // The fade picture is made transparent rather than hidden. The fades raise and lower this alpha,
  // and afterGuard reads it to tell when the after-scene is clear.
  fadeMC->alpha = 0;
  // The opening runs; the seller rests on his last frame; everything else waits.
  hold({piptomoClear, pipoBad1, pipoBad2_1, pipoBad2_2, tomoBad2, pipoBad3_2, pipoBad4, pipoBad5, jiiNor2, jiiTaxiON,
        carTaxiON, costumeMobBalloon_1, costumeMobBalloon_2, grooveR, grooveL, kitchenCar, kitchenCar_event1,
        kitchenCar_event2, bad1After_1, bad1After_2, bad1After_3, bad1After_4, bad3After_1, bad3After_2, bad5After_1,
        bad5After_2});
  // Stopping here also matters to swapTo, which refuses a swap while this clip is playing.
  costumeBalloon->gotoAndStop(costumeBalloon->totalFrames());
  // At rest he holds the blue balloon out of the whole bunch.
  costumeBalloon_single->gotoAndStop(BLUE);
  // Frame 8 goes with the full bunch, and the blue one is then hidden because it is in his hand. A
  // first tap on blue therefore does nothing: swapTo finds that colour already held.
  costumeBalloon_multi->gotoAndStop(8);
  hide({costumeBalloon_multi_blue});
}

void STAGE_ONI::setAreas() {
  // Neither area is made live anywhere in this class. They serve as targets for the juice and for
  // grandpa, while taps on the same spot belong to other areas.
  for (auto& dropOnly : {costumeAtari, pipjiiAtari}) setLive(dropOnly, false);
  tapArea(pipoAtari, BTN_PIPO, Live::FromPlay);
  tapArea(taxiAtari, BTN_TAXI, Live::FromPlay);
  tapArea(ropeAtari, BTN_ROPE, Live::FromPlay);
  // An area marked Later needs its own setLive(true): the kitchen car gets it in onGame when the
  // car has arrived, grandpa in crowdWatches when the crowd has gone, and the costume in onGame
  // near the end of the undressing clip.
  tapArea(kitchenCarAtari, BTN_KITCHEN_CAR, Live::Later);
  tapArea(grooveRAtari, BTN_GROOVE_R, Live::FromPlay);
  tapArea(grooveLAtari, BTN_GROOVE_L, Live::FromPlay);
  tapArea(jiiAtari, BTN_JII, Live::Later);
  // The button is computed from the index, so yellow at index 1 becomes 8 + 1 = 9, which is
  // BTN_YELLOW.
  for (size_t i = 0; i < colourAtari.size(); ++i)
    tapArea(colourAtari[i], BTN_PINK + static_cast<int>(i), Live::FromPlay);
  tapArea(costumeAtari2, BTN_COSTUME, Live::Later);
}

void STAGE_ONI::setDrops() {
  onDrop(ITEM_ROPE, pipoAtari, [this] {
    playSE("SE_PAKA");
    hide({pipoNor, tomoOP});
    show({pipoBad2_1, tomoBad2});
    pipoBad2_1->gotoAndPlay(1);
    pipoBad2_2->gotoAndPlay(1);  // shows itself on its frame 97
    tomoBad2->gotoAndPlay(1);
    // The constant is copied because this ending needs a per-frame step of its own, which turns
    // the view when the clip reaches frame 71.
    StageEnding rope = kRopeEnding;
    rope.eachFrame = [this] {
      if (isAt(pipoBad2_1, 71)) leftMoveFlg = 1;  // to the friend on tile 1, for good
    };
    beginEnding(rope);
  });
  // The coin counts only once juiceFlg shows that the car has stopped. The serving clip then plays
  // in place of the car, and its end lets onGame raise juiceFlg to 2, which the tap for the juice
  // asks for.
  onDrop(ITEM_COIN, kitchenCarAtari, [this] {
    playSE("SE_CHARIN2");
    hide({kitchenCar});
    showAndPlay(kitchenCar_event1);
  }, [this] { return juiceFlg > 0; });
  // Grandpa: the protagonist is tested before the taxi.
  onDrop(ITEM_JII, pipjiiAtari, [this] {
    playSE("SE_OKU");
    endWith(kJiiEnding, pipoBad4);
  });
  onDrop(ITEM_JII, taxiAtari, [this] {
    playSE("SE_OKU");
    // The taxi leaves with grandpa, so its area goes dead at once; a later tap there would
    // otherwise start the BAD1 ending. The kitchen car's clip starts together with the taxi's.
    setLive(taxiAtari, false);
    hide({carNor, taxiNor});
    for (auto& c : {jiiTaxiON, carTaxiON, kitchenCar}) showAndPlay(c);
  });
  onDrop(ITEM_COSTUME, pipoAtari, [this] {
    playSE("SE_NUNOSURE");
    hide({pipoNor, tomoOP});
    showAndPlay(piptomoClear);
    // The view follows the chase by clip frame: left at 66, right again at 116. The ending itself
    // is still timed by its 12 seconds, so the clip's length and that number belong together.
    StageEnding clear = kClearEnding;
    clear.eachFrame = [this] {
      // Over to the friend on tile 1 and back.
      if (isAt(piptomoClear, 66)) leftMoveFlg = 1;
      if (isAt(piptomoClear, 116)) rightMoveFlg = 1;
    };
    beginEnding(clear);
  });
  onDrop(ITEM_JUICE, pipoAtari, [this] {
    playSE("SE_PAKA");
    // The fade waits for frame 48, which lies after the last of the three gulps at 17, 29 and 41.
    endWith(afterSceneEnding("BAD3", 3, pipoBad3_2, 48, bad3MC, {bad3After_1, bad3After_2}, 3), pipoBad3_2);
  });
  // The seller and the first crowd clip give way to one clip that shows the undressing. The juice
  // can exist only after grandpa has brought the car, and he comes out when the crowd has gone, so
  // no hand-over is cut short here.
  onDrop(ITEM_JUICE, costumeAtari, [this] {
    playSE("SE_PAKA");
    hide({costumeMobBalloon_1, costumeBalloon});
    showAndPlay(costumeMobBalloon_2);
  });
}

void STAGE_ONI::setCues() {
  // The pips are limited to the step in which the after-scene is on view, so the same frames stay
  // silent in any other step.
  auto fadingOut = [this] { return _step == STEP_FADE_OUT; };
  setSoundCues({
      {"mainMC.tomoOP", 53, "SE_RUN"},
      {"mainMC.costumeMobBalloon_1", 14, "SE_PAKA"},
      {"mainMC.costumeMobBalloon_1", 76, "SE_PAKA"},
      {"mainMC.costumeMobBalloon_1", 142, "SE_PAKA"},
      {"mainMC.costumeMobBalloon_1", 206, "SE_PAKA"},
      {"mainMC.costumeMobBalloon_2", 33, "SE_NUNOSURE"},
      {"mainMC.costumeMobBalloon_2", 56, "SE_BISI_2"},
      {"mainMC.costumeMobBalloon_2", 62, "SE_KATAKATA"},
      {"mainMC.jiiTaxiON", 14, "SE_CARDOOR_OP"},
      {"mainMC.jiiTaxiON", 24, "SE_ENGINE"},
      {"mainMC.kitchenCar", 120, "SE_STOPCAR"},
      {"mainMC.piptomoClear", 22, "SE_HANERU"},
      {"mainMC.piptomoClear", 33, "SE_HANERU"},
      {"mainMC.piptomoClear", 84, "SE_KIDUKU"},
      {"mainMC.piptomoClear", 167, "SE_PETA"},
      {"mainMC.piptomoClear", 186, "SE_PETA"},
      {"mainMC.piptomoClear", 231, "SE_NUNOSURE"},
      {"mainMC.pipoBad1", 14, "SE_CARDOOR_OP"},
      {"mainMC.pipoBad1", 24, "SE_ENGINE"},
      {"bad1MC.bad1After_3", 12, "SE_CARPASS"},
      {"bad1MC.bad1After_2", 106, "SE_KIDUKU"},
      {"bad1MC.bad1After_1", 258, "SE_PETA"},
      {"mainMC.pipoBad2_1", 30, "SE_BUN"},
      {"mainMC.pipoBad2_1", 45, "SE_GITIGITI"},
      {"mainMC.pipoBad3_2", 17, "SE_GOKURI"},
      {"mainMC.pipoBad3_2", 29, "SE_GOKURI"},
      {"mainMC.pipoBad3_2", 41, "SE_GOKURI"},
      {"mainMC.pipoBad4", 36, "SE_PETA"},
      {"bad5MC.bad5After_2", 3, "SE_PIKO", CueIf::Always, fadingOut},
      {"bad5MC.bad5After_2", 7, "SE_PIKO", CueIf::Always, fadingOut},
      {"bad5MC.bad5After_2", 11, "SE_PIKO", CueIf::Always, fadingOut},
  });
}

// ---- the opening ----

void STAGE_ONI::onOpening() {
  // A retry jumps to the end of the opening and goes straight on to play. Otherwise this returns
  // on each call until the friend's clip has finished, and the right arrow and the play step come
  // together after that.
  if (isRetry()) {
    tomoOP->gotoAndStop(tomoOP->totalFrames());
  } else if (!isAtLast(tomoOP)) {
    return;
  }
  rightBtnOnFlg = 1;
  beginPlay();
}

// ---- taps ----

void STAGE_ONI::onTap(int button) {
  switch (button) {
    case BTN_PIPO:
      // The protagonist's ending belongs to the middle tile, so a tap that arrives while another
      // tile is shown is dropped.
      if (tileShown() != 2) break;
      endWith(afterSceneEnding("BAD5", 5, pipoBad5, 59, bad5MC, {bad5After_1, bad5After_2}, 3), pipoBad5);
      break;
    case BTN_TAXI:
      // Taken also while the view glides.
      hide({taxiNor});
      endWith(afterSceneEnding("BAD1", 1, pipoBad1, 60, bad1MC, {bad1After_1, bad1After_2, bad1After_3, bad1After_4}, 14),
              pipoBad1);
      break;
    case BTN_ROPE:
      setLive(ropeAtari, false);
      hide({rope});
      grant(ITEM_ROPE);
      break;
    case BTN_KITCHEN_CAR:
      // Before the serving clip has ended the car's area is already live for the coin, so taps on
      // it have to be ignored here.
      if (juiceFlg != 2) break;
      setLive(kitchenCarAtari, false);
      hide({kitchenCar_event1});
      show({kitchenCar_event2});
      grant(ITEM_JUICE);
      break;
    case BTN_GROOVE_R:
      // The gutter waits while the crowd is moving. After that it takes two taps: the first opens
      // it and sets grooveRState to 1, the second picks the coin up and switches the area off.
      if (costumeMobBalloon_1->isPlaying()) break;
      if (grooveRState == 0) {
        playSE("SE_KIN2");
        grooveR->gotoAndPlay(1);
        grooveRState = 1;
      } else {
        setLive(grooveRAtari, false);
        hide({coin, kirakira});
        grant(ITEM_COIN);
      }
      break;
    case BTN_GROOVE_L:
      // The left gutter opens once and holds no item; its area goes dead with the first tap.
      playSE("SE_KIN2");
      setLive(grooveLAtari, false);
      grooveL->gotoAndPlay(1);
      break;
    case BTN_JII:
      setLive(jiiAtari, false);
      hide({jiiNor2});
      grant(ITEM_JII);
      break;
    case BTN_COSTUME:
      setLive(costumeAtari2, false);
      // The clip is sent to its last frame because the area becomes live shortly before the end,
      // and the tap may come while frames are still left.
      costumeMobBalloon_2->gotoAndStop(costumeMobBalloon_2->totalFrames());
      grant(ITEM_COSTUME);
      break;
    default:
      // The seven colours share one path. The range test covers buttons 8 to 14, so BTN_COSTUME at
      // 15 stays outside and keeps its own case.
      if (button >= BTN_PINK && button <= BTN_PURPLE) tapBalloon(button);
      break;
  }
}

// The hand-over needs pink, blue and yellow in that order; any other tap is a swap.
void STAGE_ONI::tapBalloon(int button) {
  // Pink needs no test of balloonState because handOverPink switches its own area off, so it comes
  // through once. Blue before pink and yellow before blue fall to the last branch. The sum there
  // turns a button into a frame: green, the fourth area, is 11 - 8 + 1 = 4.
  if (button == BTN_PINK) handOverPink();
  else if (button == BTN_BLUE && balloonState == GIVEN_PINK) handOverBlue();
  else if (button == BTN_YELLOW && balloonState == GIVEN_BLUE) handOverYellow();
  else swapTo(button - BTN_PINK + PINK);
}

void STAGE_ONI::handOverPink() {
  playSE("SE_CHARATAP");
  setLive(colourAtari[PINK - 1], false);
  // The bunch picture, the held balloon and the swap clip are set together, and the crowd starts
  // beside them. Blue and yellow are shown again in the bunch because an earlier swap may have put
  // one of them in the seller's hand.
  costumeBalloon_multi->gotoAndStop(1);
  costumeBalloon_single->gotoAndStop(PINK);
  costumeBalloon->gotoAndPlay(1);
  costumeMobBalloon_1->gotoAndPlay(1);
  show({costumeBalloon_multi_blue, costumeBalloon_multi_yellow});
  balloonState = GIVEN_PINK;
}

void STAGE_ONI::handOverBlue() {
  // A tap before the crowd has come to rest is lost and leaves balloonState as it was, so blue can
  // be tried again. Starting at the next frame takes the crowd off its resting place.
  if (!isAt(costumeMobBalloon_1, CROWD_WAITS_BLUE)) return;
  playSE("SE_CHARATAP");
  setLive(colourAtari[BLUE - 1], false);
  costumeBalloon_multi->gotoAndStop(3);
  costumeBalloon_single->gotoAndStop(BLUE);
  costumeBalloon->gotoAndPlay(1);
  costumeMobBalloon_1->gotoAndPlay(CROWD_WAITS_BLUE + 1);
  show({costumeBalloon_multi_yellow});
  balloonState = GIVEN_BLUE;
}

void STAGE_ONI::handOverYellow() {
  if (!isAt(costumeMobBalloon_1, CROWD_WAITS_YELLOW)) return;
  playSE("SE_CHARATAP");
  costumeBalloon_multi->gotoAndStop(2);
  costumeBalloon_single->gotoAndStop(YELLOW);
  costumeBalloon->gotoAndPlay(1);
  costumeMobBalloon_1->gotoAndPlay(CROWD_WAITS_YELLOW + 1);
  // From here no balloon can be tapped, which keeps the crowd's request for red from being
  // disturbed by a swap.
  for (auto& a : colourAtari) setLive(a, false);
  // The view stays with the crowd until it has gone.
  leftBtnOffFlg = 1;
  balloonState = GIVEN_ALL;
}

void STAGE_ONI::swapTo(int colour) {
  // A colour already in hand needs no swap, and a running swap must pass frame 9 first, since
  // updateBunch takes the new balloon out of the bunch there.
  if (isAt(costumeBalloon_single, colour) || costumeBalloon->isPlaying()) return;
  // Yellow and blue may be the next colours the crowd wants, so they are not swapped in while it
  // is moving.
  if ((colour == YELLOW || colour == BLUE) && costumeMobBalloon_1->isPlaying()) return;
  playSE("SE_CHARATAP");
  costumeBalloon_multi->gotoAndStop(8);
  costumeBalloon_single->gotoAndStop(colour);
  costumeBalloon->gotoAndPlay(1);
  // The balloon he held goes back into the bunch. The chosen one is left for updateBunch to hide
  // at frame 9, and blue stays away once it has been given. With green chosen after pink, both
  // yellow and blue are shown.
  if (colour != YELLOW) show({costumeBalloon_multi_yellow});
  if (colour != BLUE && balloonState != GIVEN_BLUE) show({costumeBalloon_multi_blue});
}

// ---- play ----

void STAGE_ONI::onGame() {
  // The bunch is updated before the crowd's step, which may change the held balloon in the same
  // pass.
  if (isAt(costumeBalloon, SWAP_HELD)) updateBunch();
  crowdWatches();
  if (isAtLast(kitchenCar, 1)) {
    setLive(kitchenCarAtari, true);
    juiceFlg = 1;
  }
  if (isAtLast(kitchenCar_event1, 1)) juiceFlg = 2;
  if (isAtLast(costumeMobBalloon_2, 2)) setLive(costumeAtari2, true);
}

void STAGE_ONI::updateBunch() {
  // The held balloon's frame names the colour that left the bunch. Pink, yellow and blue are
  // separate clips and are hidden; the other colours are drawn into the bunch and need a frame
  // without them. Red uses frame 9 instead of 5 after all three gifts, and an empty hand changes
  // nothing.
  switch (costumeBalloon_single->currentFrame()) {
    case PINK: hide({costumeBalloon_multi_pink}); break;
    case YELLOW: hide({costumeBalloon_multi_yellow}); break;
    case BLUE: hide({costumeBalloon_multi_blue}); break;
    case GREEN: costumeBalloon_multi->gotoAndStop(4); break;
    case RED: costumeBalloon_multi->gotoAndStop(balloonState == GIVEN_ALL ? 9 : 5); break;
    case ORANGE: costumeBalloon_multi->gotoAndStop(6); break;
    case PURPLE: costumeBalloon_multi->gotoAndStop(7); break;
    default: break;
  }
}

void STAGE_ONI::crowdWatches() {
  for (int take : CROWD_TAKES)
    if (isAt(costumeMobBalloon_1, take)) costumeBalloon_single->gotoAndStop(NO_BALLOON);
  if (isAt(costumeMobBalloon_1, CROWD_ASKS_RED)) {
    // No tap is involved here: the seller brings red out himself. balloonState is GIVEN_ALL by
    // now, so updateBunch picks frame 9 when this swap reaches its own ninth frame.
    costumeBalloon->gotoAndPlay(1);
    costumeBalloon_single->gotoAndStop(RED);
  }
  if (isAt(costumeMobBalloon_1, CROWD_GONE)) {
    costumeBalloon_single->gotoAndStop(NO_BALLOON);
    // Grandpa can be picked up from the moment he steps out, and the left arrow, locked since
    // yellow was given, comes back with him.
    setLive(jiiAtari, true);
    hide({jiiNor});
    showAndPlay(jiiNor2);
    leftBtnOnFlg = 1;
  }
}

// ---- endings ----

void STAGE_ONI::endWith(const StageEnding& ending, const Clip& shown) {
  // The rope and costume drops do these steps themselves because they put the opening's friend
  // away as well.
  hide({pipoNor});
  showAndPlay(shown);
  beginEnding(ending);
}

// An ending that fades to its after-scene once its clip has played far enough. The
// seconds it counted on the way carry into the fade, which therefore swaps at once.
StageEnding STAGE_ONI::afterSceneEnding(const std::string& tag, int sticker, Clip watched, int frame, Clip scene,
                                        std::vector<Clip> clips, int afterSeconds) {
  StageEnding e{.endTag = tag, .stickers = {sticker}};
  // The test accepts later frames too, so the fade does not depend on meeting one exact frame. The
  // lambdas hold copies of the handles and the list, since they run long after this call has
  // returned.
  e.until = [watched, frame] { return atOrPast(watched, frame); };
  e.fade = StageFade{.picture = fadeMC,
                     .inStep = 0.02,
                     .outStep = 0.02,
                     .holdSeconds = 1,
                     .afterSeconds = afterSeconds,
                     .swap = [this, scene, clips] {
                       // The after-scene's clips have been waiting on frame 1, so starting them
                       // here lets the scene play from its beginning.
                       hide({mainMC});
                       show({scene});
                       for (auto& c : clips) c->gotoAndPlay(1);
                     }};
  return e;
}

// The crow calls twice in the juice's after-scene, at one and at two seconds.
void STAGE_ONI::afterGuard() {
  if (badFlg != 3 || _step != STEP_FADE_OUT || fadeMC->alpha > 0) return;
  // oneshot lets each call sound once although this runs repeatedly. It goes from 0 to 1 to 100,
  // and 100 matches neither test. One pass gives at most one call, even if two seconds have
  // already gone by.
  if (dlyTime >= 1 && oneshot == 0) {
    playSE("SE_KAA");
    oneshot = 1;
  } else if (dlyTime >= 2 && oneshot == 1) {
    playSE("SE_KAA");
    oneshot = 100;
  }
}

void STAGE_ONI::_remove() {
  PuzzleStage::_remove();
  // The handles are dropped after the base class has finished its own removal. A Clip field added
  // to the class belongs in the list below too.
  colourAtari.clear();
  for (Clip* c : {&mainMC, &bad1MC, &bad3MC, &bad5MC, &fadeMC, &pipoNor, &pipoBad1, &pipoBad2_1, &pipoBad2_2,
                  &pipoBad3_2, &pipoBad4, &pipoBad5, &piptomoClear, &tomoOP, &tomoBad2, &jiiNor, &jiiNor2,
                  &jiiTaxiON, &taxiNor, &carNor, &carTaxiON, &kitchenCar, &kitchenCar_event1, &kitchenCar_event2,
                  &costumeBalloon, &costumeBalloon_single, &costumeBalloon_multi, &costumeBalloon_multi_pink,
                  &costumeBalloon_multi_blue, &costumeBalloon_multi_yellow, &costumeMobBalloon_1,
                  &costumeMobBalloon_2, &rope, &grooveR, &coin, &kirakira, &grooveL, &bad1After_1, &bad1After_2,
                  &bad1After_3, &bad1After_4, &bad3After_1, &bad3After_2, &bad5After_1, &bad5After_2, &pipoAtari,
                  &taxiAtari, &ropeAtari, &kitchenCarAtari, &grooveRAtari, &grooveLAtari, &jiiAtari,
                  &costumeAtari2, &costumeAtari, &pipjiiAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_ONI)
