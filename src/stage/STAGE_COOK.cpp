/*
 * Runs a kitchen scene in which a recipe button is lit by one tap and cooked by the next, while
 * squid, bowl and brush combine to repaint the pasta button. _start looks up the clips and wires
 * taps, drops, timed sounds and music changes; onTap, the drop handlers and onGame then move the
 * scene on. They share small state fields: reizoukoState and ikaFlg pick the fridge's frame,
 * bowlState opens the brush dip, and hakeFlg with dly times the brush in the protagonist's hand.
 * Cooking, or handing over the squid or the inked brush, ends in beginEnding.
 */
#include "stage/STAGE_COOK.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Single bits, so both doors fit in reizoukoState: 0 is closed, 3 is both open.
constexpr int DOOR1 = 1;
constexpr int DOOR2 = 2;

// The fridge's frame for the doors' state, with the squid inside or taken.
int fridgeFrame(int doors, bool squidInside) {
  // The squid matters only while door 1 is open: DOOR2 alone gives 3 whether it is inside or
  // taken. Both doors (1 | 2 = 3) give 1 with the squid and 2 without it, and no open door falls
  // to the default, 6.
  switch (doors) {
    case DOOR1: return squidInside ? 4 : 5;
    case DOOR2: return 3;
    case DOOR1 | DOOR2: return squidInside ? 1 : 2;
    default: return 6;
  }
}

// These are the two frames fridgeFrame returns for door 1 open with the squid inside, so the
// numbers must change in both places together.
bool showsSquid(int frame) { return frame == 1 || frame == 4; }

}  // namespace

void STAGE_COOK::_start() {
  PuzzleStage::_start();
  for (auto [field, name] : std::initializer_list<std::pair<Clip*, const char*>>{
           {&pipoNor, "pipoNor"}, {&pipoNorHake, "pipoNorHake"}, {&pipoClearBad1, "pipoClearBad1"},
           {&pipoBad2, "pipoBad2"}, {&pipoBad3, "pipoBad3"}, {&pipoBad4, "pipoBad4"}, {&pipoBad5, "pipoBad5"},
           {&heroineNor, "heroineNor"}, {&heroineClear, "heroineClear"}, {&heroineBad1, "heroineBad1"},
           {&heroineBad2, "heroineBad2"}, {&heroineBad3, "heroineBad3"}, {&heroineBad4, "heroineBad4"},
           {&heroineBad5, "heroineBad5"}, {&omuBtnOff, "omuBtnOff"}, {&omuBtnOn, "omuBtnOn"},
           {&pastaBtnOff, "pastaBtnOff"}, {&pastaBtnOn, "pastaBtnOn"}, {&sumipastaBtnOff, "sumipastaBtnOff"},
           {&sumipastaBtnOn, "sumipastaBtnOn"}, {&curryBtnOff, "curryBtnOff"}, {&curryBtnOn, "curryBtnOn"},
           {&reizouko, "reizouko"}, {&bowlNor, "bowlNor"}, {&Ikabowl, "Ikabowl"}, {&hake, "hake"},
           {&hakeSumi, "hakeSumi"}, {&_hakeSumi, "hakeSumi._hakeSumi"}, {&sumi, "sumi"},
           {&reizoukoAtari1, "reizoukoAtari1"}, {&reizoukoAtari2, "reizoukoAtari2"},
           {&reizoukoIkaAtari, "reizoukoIkaAtari"}, {&hakeAtari, "hakeAtari"}, {&omuBtnAtari, "omuBtnAtari"},
           {&pastaBtnAtari, "pastaBtnAtari"}, {&curryBtnAtari, "curryBtnAtari"}, {&pipoAtari, "pipoAtari"},
           {&bowlAtari, "bowlAtari"}})
    *field = clip(name);

  animate({pipoClearBad1, pipoBad2, pipoBad3, pipoBad4, pipoBad5, heroineClear, heroineBad1, heroineBad2, heroineBad3,
           heroineBad4, heroineBad5, sumipastaBtnOff, hakeSumi, sumi, _hakeSumi});
  picturesTapsOff(this);
  // These two areas are targets for dragged items and have no button number, so a plain tap must
  // do nothing on them.
  for (auto* dropOnly : {bowlAtari.get(), pipoAtari.get()}) tessel::McUtil::disableTap(dropOnly);
  // The brush dip waits hidden with its inner clip shown inside it.
  hide({pipoClearBad1, pipoBad2, pipoBad3, pipoBad4, pipoBad5, heroineClear, heroineBad1, heroineBad2, heroineBad3,
        heroineBad4, heroineBad5, sumipastaBtnOff, hakeSumi, sumi, pastaBtnOn, sumipastaBtnOn, omuBtnOn, curryBtnOn,
        Ikabowl, pipoNorHake});
  hold({pipoClearBad1, pipoBad2, pipoBad3, pipoBad4, pipoBad5, heroineClear, heroineBad1, heroineBad2, heroineBad3,
        heroineBad4, heroineBad5, sumipastaBtnOff, hakeSumi, sumi, _hakeSumi, pastaBtnOn, sumipastaBtnOn, omuBtnOn,
        curryBtnOn, Ikabowl});
  reizouko->gotoAndStop(fridgeFrame(0, true));

  tapArea(reizoukoAtari1, BTN_DOOR1);
  tapArea(reizoukoAtari2, BTN_DOOR2);
  // Starts dead because the closed fridge hides the squid; tapDoor makes it live when the new
  // frame shows it.
  tapArea(reizoukoIkaAtari, BTN_SQUID, Live::Later);
  tapArea(hakeAtari, BTN_BRUSH);
  tapArea(omuBtnAtari, BTN_OMELETTE);
  tapArea(pastaBtnAtari, BTN_PASTA);
  tapArea(curryBtnAtari, BTN_CURRY);

  // bowlState is what allows the brush drop below, so the squid has to reach the bowl before the
  // brush can be inked.
  onDrop(ITEM_SQUID, bowlAtari, [this] {
    playSE("SE_PISYA2");
    hide({bowlNor});
    showAndPlay(Ikabowl);
    bowlState = 1;
  });
  onDrop(ITEM_SQUID, pipoAtari, [this] {
    playSE("SE_PISYA2");
    handOver(pipoBad5, heroineBad5);
    beginEnding(plainEnding("BAD5", 4, 8));
  });
  // The second function is the condition: without the squid in the bowl the dip does not run.
  // Outer and inner clip were held separately, so both are started; onGame then waits for the
  // outer one to reach INKED_FRAME.
  onDrop(
      ITEM_BRUSH, bowlAtari,
      [this] {
        hakeSumi->visible = true;
        hakeSumi->gotoAndPlay(1);
        _hakeSumi->gotoAndPlay(1);
      },
      [this] { return bowlState == 1; });
  // hakeFlg starts the count in onGame and, until the brush comes back, makes tapRecipe drop
  // recipe taps.
  onDrop(ITEM_BRUSH, pipoAtari, [this] {
    playSE("SE_PAKA");
    hide({pipoNor});
    show({pipoNorHake});
    hakeFlg = 1;
  });
  // The plain pasta may be lit or unlit at this moment, so both pictures go and its state is
  // cleared. The painted button starts unlit and needs its own two taps: one to light, one to
  // cook.
  onDrop(ITEM_INKED_BRUSH, pastaBtnAtari, [this] {
    hide({pastaBtnOff, pastaBtnOn});
    showAndPlay(sumipastaBtnOff);
    pastaBtnState = 0;
  });
  onDrop(ITEM_INKED_BRUSH, pipoAtari, [this] {
    playSE("SE_PAKA");
    handOver(pipoBad4, heroineBad4);
    StageEnding e = plainEnding("BAD4", 5, 6);
    e.eachFrame = [this] {
      // once keeps the splash from being started again if this check meets the same frame a second
      // time.
      if (once != 0 || !isAt(pipoBad4, INK_SPLASH_FRAME)) return;
      playSE("SE_GUCHU");
      showAndPlay(sumi);
      once = 100;
    };
    beginEnding(e);
  });

  // The three dishes that go wrong change the music while they cook.
  auto sadMusic = [this] { changeMusic("BGM_COOK_2"); };
  // pipoClearBad1 plays for both pasta dishes, so its music change also asks for badFlg; the other
  // two clips are used for failing dishes alone and need no condition.
  setWatches({
      {"pipoClearBad1", SAD_MUSIC_FRAME, sadMusic, CueIf::Always, [this] { return badFlg > 0; }},
      {"pipoBad2", SAD_MUSIC_FRAME, sadMusic},
      {"pipoBad3", SAD_MUSIC_FRAME, sadMusic},
  });
  std::vector<SoundCue> cues;
  // Each cooking clip gets seven cues: five chops, one cooking sound at frame 50 that differs for
  // pipoBad3, and one at 134.
  for (const char* cooking : {"pipoClearBad1", "pipoBad2", "pipoBad3"}) {
    for (int f : {6, 12, 18, 24, 30}) cues.push_back({cooking, f, "SE_TON"});
    cues.push_back({cooking, 50, std::string(cooking) == "pipoBad3" ? "SE_GUTUGUTU" : "SE_JUU"});
    cues.push_back({cooking, 134, "SE_OKU"});
  }
  cues.push_back({"hakeSumi", 14, "SE_GUCHU"});
  for (int f : {42, 60, 79, 97, 116}) cues.push_back({"sumi", f, "SE_GUCHU"});
  cues.push_back({"pipoBad5", 15, "SE_PAKU"});
  for (int f : {5, 14, 23}) cues.push_back({"sumipastaBtnOff", f, "SE_PISYA2"});
  cues.push_back({"sumipastaBtnOff", 44, "SE_BUKUBUKU"});
  cues.push_back({"heroineClear", 163, "SE_KIRARIN"});
  for (const char* sad : {"heroineBad1", "heroineBad2", "heroineBad3"}) cues.push_back({sad, 163, "SE_CHARATAP"});
  cues.push_back({"heroineBad4", 33, "SE_CHARATAP"});
  cues.push_back({"heroineBad5", 125, "SE_CHARATAP"});
  setSoundCues(cues);

  startMusic(Music::OwnRestarted, "BGM_COOK_1");
  _step = STEP_OP;
}

void STAGE_COOK::onTap(int button) {
  switch (button) {
    case BTN_DOOR1: tapDoor(DOOR1); break;
    case BTN_DOOR2: tapDoor(DOOR2); break;
    case BTN_SQUID:
      // Door 1 is the one that uncovers the squid, so a tap arriving with it closed is ignored.
      if (!(reizoukoState & DOOR1)) break;
      setLive(reizoukoIkaAtari, false);
      // Redrawn without the squid: frame 4 becomes 5, or 1 becomes 2 when both doors are open.
      // ikaFlg keeps later door taps from drawing it again.
      reizouko->gotoAndStop(fridgeFrame(reizoukoState, false));
      ikaFlg = 1;
      grant(ITEM_SQUID);
      break;
    case BTN_BRUSH:
      hake->gotoAndStop(2);
      // The brush is picked up here once; after he has held it, onGame grants it again without
      // this area.
      setLive(hakeAtari, false);
      grant(ITEM_BRUSH);
      break;
    case BTN_OMELETTE:
    case BTN_PASTA:
    case BTN_CURRY: tapRecipe(button); break;
    default: break;
  }
}

// Each tap opens or closes its own door; the squid can be taken wherever it shows.
void STAGE_COOK::tapDoor(int doorBit) {
  const bool opening = (reizoukoState & doorBit) == 0;
  playSE(opening ? "SE_REIZOUKO_OP" : "SE_REIZOUKO_CLS");
  // With door 1 open (1) and the squid inside, a tap on door 2 gives 3 and frame 1. Tapping door 1
  // next leaves 2 and frame 3, so the squid's area goes dead until door 1 opens again.
  reizoukoState ^= doorBit;
  const int frame = fridgeFrame(reizoukoState, ikaFlg == 0);
  reizouko->gotoAndStop(frame);
  setLive(reizoukoIkaAtari, showsSquid(frame));
}

// No flag stores this; tapRecipe and light ask the clip each time, so the pasta button changes its
// meaning when the painting comes to rest.
bool STAGE_COOK::blackPastaReady() const { return isAtLast(sumipastaBtnOff); }

// Returned by reference because light writes the states through it.
int& STAGE_COOK::recipeState(Dish dish) {
  switch (dish) {
    case Dish::Omelette: return omuBtnState;
    case Dish::Pasta: return pastaBtnState;
    case Dish::BlackPasta: return sumipastaBtnState;
    default: return curryBtnState;
  }
}

PuzzleStage::Clip& STAGE_COOK::unlit(Dish dish) {
  switch (dish) {
    case Dish::Omelette: return omuBtnOff;
    case Dish::Pasta: return pastaBtnOff;
    case Dish::BlackPasta: return sumipastaBtnOff;
    default: return curryBtnOff;
  }
}

// Partner of unlit: light shows one picture of the pair and hides the other, and cook replays the
// lit one.
PuzzleStage::Clip& STAGE_COOK::lit(Dish dish) {
  switch (dish) {
    case Dish::Omelette: return omuBtnOn;
    case Dish::Pasta: return pastaBtnOn;
    case Dish::BlackPasta: return sumipastaBtnOn;
    default: return curryBtnOn;
  }
}

// While the recipe is being painted or he holds the brush, the tap is dropped and
// nothing else of this frame runs.
void STAGE_COOK::tapRecipe(int button) {
  // During the painting blackPastaReady is still false, so a pasta tap let through would light the
  // plain button over the one being painted.
  if (sumipastaBtnOff->isPlaying() || hakeFlg == 1) {
    endFrameNow();
    return;
  }
  Dish dish = Dish::Curry;
  if (button == BTN_OMELETTE) dish = Dish::Omelette;
  else if (button == BTN_PASTA) dish = blackPastaReady() ? Dish::BlackPasta : Dish::Pasta;
  // A state of 1 means this dish was lit by the latest accepted recipe tap, so the second tap on
  // it cooks. A tap on another dish moves the light instead.
  if (recipeState(dish) == 0) light(dish);
  else cook(dish);
}

// One recipe lit at a time: lighting one unlights the other two buttons.
void STAGE_COOK::light(Dish dish) {
  // The pasta place has two pairs of pictures and just the current pair is switched, otherwise the
  // plain button would reappear beside the painted one. Lighting the omelette after the painting,
  // for example, sets omuBtnState to 1, shows omuBtnOn and leaves sumipastaBtnOff showing.
  const Dish pasta = blackPastaReady() ? Dish::BlackPasta : Dish::Pasta;
  for (Dish d : {Dish::Omelette, Dish::Pasta, Dish::BlackPasta, Dish::Curry}) recipeState(d) = 0;
  recipeState(dish) = 1;
  for (Dish button : {Dish::Omelette, pasta, Dish::Curry}) {
    const bool on = button == dish;
    lit(button)->visible = on;
    unlit(button)->visible = !on;
  }
  playSE("SE_BUTTON");
}

void STAGE_COOK::cook(Dish dish) {
  // The dish is already lit when this runs, so hiding the unlit pictures leaves its own button
  // alone on view.
  hide({omuBtnOff, pastaBtnOff, sumipastaBtnOff, curryBtnOff});
  lit(dish)->gotoAndPlay(1);
  hide({pipoNor, pipoNorHake});
  // Both pasta dishes share his cooking clip; her clip, chosen below, is what tells them apart.
  const Clip& pipo = dish == Dish::Omelette ? pipoBad2 : dish == Dish::Curry ? pipoBad3 : pipoClearBad1;
  showAndPlay(pipo);
  hide({heroineNor});
  showAndPlay(dish == Dish::BlackPasta ? heroineClear
              : dish == Dish::Pasta    ? heroineBad1
              : dish == Dish::Omelette ? heroineBad2
                                       : heroineBad3);
  // Either bowl may be on the table. bowlBackEnding later brings back bowlNor, even if the squid's
  // bowl was the one hidden here.
  hide({bowlNor, Ikabowl});
  playSE("SE_STAGE_IN");
  beginEnding(dishEnding(dish));
}

StageEnding STAGE_COOK::dishEnding(Dish dish) {
  // The clip passed on must be the one cook has started for her, because the bowl's return is
  // timed by its frames.
  switch (dish) {
    case Dish::BlackPasta: return bowlBackEnding("CLEAR1", 6, 8, heroineClear);
    case Dish::Pasta: return bowlBackEnding("BAD1", 2, 10, heroineBad1);
    case Dish::Omelette: return bowlBackEnding("BAD2", 1, 10, heroineBad2);
    default: return bowlBackEnding("BAD3", 3, 10, heroineBad3);
  }
}

// The dish is served: the bowl comes back to the table at frame 50 of her clip.
StageEnding STAGE_COOK::bowlBackEnding(std::string endTag, int sticker, int seconds, Clip heroine) {
  StageEnding e = plainEnding(std::move(endTag), sticker, seconds);
  // heroine is captured by value: the function runs on later frames, when the parameter no longer
  // exists.
  e.eachFrame = [this, heroine] {
    if (isAt(heroine, BOWL_BACK_FRAME)) show({bowlNor});
  };
  return e;
}

// The squid or the inked brush goes to the protagonist, and she reacts.
void STAGE_COOK::handOver(const Clip& pipo, const Clip& heroine) {
  // He may be standing with or without the plain brush, so both resting pictures are hidden.
  hide({pipoNorHake, pipoNor});
  showAndPlay(pipo);
  hide({heroineNor});
  showAndPlay(heroine);
}

void STAGE_COOK::onGame() {
  // Checked before the early return below, which would otherwise skip the dip whenever he is not
  // holding the brush.
  if (isAt(hakeSumi, INKED_FRAME)) grant(ITEM_INKED_BRUSH);
  if (hakeFlg != 1) return;
  // He holds the plain brush for a second, then hands it back.
  if (++dly < BRUSH_HELD_FRAMES) return;
  show({pipoNor});
  hide({pipoNorHake});
  grant(ITEM_BRUSH);
  // Flag and count are cleared together so that the brush can be handed over again and held for
  // the full time.
  hakeFlg = 0;
  dly = 0;
}

void STAGE_COOK::_remove() {
  PuzzleStage::_remove();
  // Mirrors the list in _start; a clip added there but not here would stay held by the stage after
  // its removal.
  for (Clip* c : {&pipoNor, &pipoNorHake, &pipoClearBad1, &pipoBad2, &pipoBad3, &pipoBad4, &pipoBad5, &heroineNor,
                  &heroineClear, &heroineBad1, &heroineBad2, &heroineBad3, &heroineBad4, &heroineBad5, &omuBtnOff,
                  &omuBtnOn, &pastaBtnOff, &pastaBtnOn, &sumipastaBtnOff, &sumipastaBtnOn, &curryBtnOff, &curryBtnOn,
                  &reizouko, &bowlNor, &Ikabowl, &hake, &hakeSumi, &_hakeSumi, &sumi, &reizoukoAtari1, &reizoukoAtari2,
                  &reizoukoIkaAtari, &hakeAtari, &omuBtnAtari, &pastaBtnAtari, &curryBtnAtari, &pipoAtari, &bowlAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_COOK)
