/*
 * Runs a chocolate-making scene whose result depends on the cacao share and on whether the mould
 * lies on the tray. _start finds the clips, then sets tap areas, drops and cues. Dropping the
 * magnifier on the chocolate button opens a close-up, where stepRate changes the share and the
 * mould can be taken; closing it returns the magnifier. The second press of the chocolate button
 * calls makeChocolate, which reads rate and trayState to choose clips and ending. Handing the
 * magnifier to the protagonist leads to a separate ending with a fade.
 */
#include "stage/STAGE_COOK2.h"

#include <algorithm>
#include <array>

#include "stage/StageRegistry.h"

namespace {

// The ratio moves one step a tap along these shares of cacao.
constexpr std::array<int, 6> kRates = {0, 10, 20, 40, 60, 80};
// Must be a value in kRates, because makeChocolate tests for equality and stepRate can land on
// table entries alone. It is the last entry, so stepping up until nothing moves reaches it.
constexpr int RATE_CLEAR = 80;

// Single bits, combined in reizoukoState.
constexpr int UPPER_DOOR = 1;
constexpr int LOWER_DOOR = 2;

// The close-up: at rest closed on 1, opened from 2, open on 19, closed from 20.
constexpr int ZOOM_CLOSED = 1;
// closeZoom starts the closing part one frame after this, at 20.
constexpr int ZOOM_OPEN = 19;

// These endings need nothing from the running stage, so they can be constants. The magnifier's
// ending is built in setDrops because its functions use the stage's clips and counters.
const StageEnding kCook2Clear{.endTag = "CLEAR1", .stickers = {4}, .seconds = 17};
const StageEnding kWrongRate{.endTag = "BAD1", .stickers = {1}, .seconds = 15};
const StageEnding kNoMould{.endTag = "BAD2", .stickers = {2}, .seconds = 20};

}  // namespace

STAGE_COOK2::STAGE_COOK2() : PuzzleStage("COOK2", Style::A()) {}

void STAGE_COOK2::_start() {
  PuzzleStage::_start();
  // Comes before the rest, which works on the fields filled here.
  findClips();
  registerForPause({pipoClear, pipoBad1, pipoBad1_2, pipoBad2, pipoBad3, heroineClear, heroineBad1, heroineBad1_2,
                    heroineBad2, heroineBad3, trayClearBad1_2, trayBad12, reizoukoClearBad1_2, reizoukoBad12});
  picturesTapsOff(this);
  // The ending clips start with their chocolate pieces, whose drawings hold them on their look.
  animate({pipoClear, pipoBad1, pipoBad1_2, pipoBad2, pipoBad3, heroineClear, heroineBad1, heroineBad1_2, heroineBad2,
           heroineBad3, trayClearBad1_2, trayBad12, reizoukoClearBad1_2, reizoukoBad12});
  hide({bad3MC, pipoClear, pipoBad1, pipoBad1_2, pipoBad2, pipoBad3, heroineClear, heroineBad1, heroineBad1_2,
        heroineBad2, heroineBad3, trayClearBad1_2, trayBad12, reizoukoClearBad1_2, reizoukoBad12, chocoBtn_on});
  // Left out of the hidden clips and made transparent instead; the magnifier's ending uses it as
  // the fade picture.
  fadeMC->alpha = 0;
  hold({pipoClear, pipoBad1, pipoBad1_2, pipoBad2, pipoBad3, heroineClear, heroineBad1, heroineBad1_2, heroineBad2,
        heroineBad3, trayClearBad1_2, trayBad12, reizoukoClearBad1_2, reizoukoBad12, chocoBtn_on});
  setAreas();
  setDrops();
  setCues();
  startMusic(Music::OwnRestarted, "BGM_COOK_1");
  _step = STEP_OP;
}

void STAGE_COOK2::findClips() {
  gameMC = clip("gameMC");
  bad3MC = clip("bad3MC");
  fadeMC = clip("fadeMC");
  auto g = [this](const std::string& name) { return clip("gameMC." + name); };
  pipoNor = g("pipoNor");
  heroineNor = g("heroineNor");
  pipoClear = g("pipoClear");
  pipoBad1 = g("pipoBad1");
  pipoBad1_2 = g("pipoBad1_2");
  pipoBad2 = g("pipoBad2");
  pipoBad3 = g("pipoBad3");
  heroineClear = g("heroineClear");
  heroineBad1 = g("heroineBad1");
  heroineBad1_2 = g("heroineBad1_2");
  heroineBad2 = g("heroineBad2");
  heroineBad3 = g("heroineBad3");
  chocoBtn_off = g("chocoBtn_off");
  chocoBtn_on = g("chocoBtn_on");
  chocoBtn_on_ = g("chocoBtn_on.chocoBtn_on_");
  trayNor = g("trayNor");
  trayClearBad1_2 = g("trayClearBad1_2");
  trayBad12 = g("trayBad12");
  reizoukoNor = g("reizoukoNor");
  reizoukoClearBad1_2 = g("reizoukoClearBad1_2");
  reizoukoBad12 = g("reizoukoBad12");
  mushimegane = g("mushimegane");
  mushimeganeUse = g("mushimeganeUse");
  zoom = g("zoom");
  zoom_ = g("zoom.zoom_");
  kata = g("zoom.zoom_.kata");
  // Emptied first so that another start does not list the pieces twice.
  chocoPieces.clear();
  // The paths use the names of clips found above, so these loops must stay below those lookups.
  // Four clips with six pieces and four with three give 24 + 12 = 36 entries, which chocoType
  // changes together. pipoBad3 and heroineBad3 are not among them.
  for (const Clip& hero : {pipoClear, pipoBad1, pipoBad1_2, pipoBad2}) {
    for (const char* piece : {"choco", "choco2", "choco3", "choco4", "choco5", "choco6"})
      chocoPieces.push_back(clip("gameMC." + hero->name + "." + piece));
  }
  for (const Clip& heroine : {heroineClear, heroineBad1, heroineBad1_2, heroineBad2}) {
    for (const char* piece : {"choco7", "choco8", "choco9"})
      chocoPieces.push_back(clip("gameMC." + heroine->name + "." + piece));
  }
  // The cast gives null when the path leads to nothing or to something other than a text field;
  // showRate checks for that.
  cacaoRate = std::dynamic_pointer_cast<platform::TextField>(findByPath("gameMC.zoom.zoom_.cacaoRate"));
  milkRate = std::dynamic_pointer_cast<platform::TextField>(findByPath("gameMC.zoom.zoom_.milkRate"));
  chocoBtnAtari = g("chocoBtnAtari");
  reizoukoAtari_up = g("reizoukoAtari_up");
  reizoukoAtari_down = g("reizoukoAtari_down");
  mushimeganeAtari = g("mushimeganeAtari");
  upBtnAtari = g("upBtnAtari");
  downBtnAtari = g("downBtnAtari");
  kataAtari = g("kataAtari");
  zoomsotoAtari = g("zoomsotoAtari");
  zoomAtari = g("zoomAtari");
  pipoAtari = g("pipoAtari");
  trayAtari = g("trayAtari");
}

void STAGE_COOK2::setAreas() {
  // The close-up's catch-all area has no tap of its own: it only keeps taps off the scene.
  for (auto& off : {pipoAtari, trayAtari, zoomAtari}) setLive(off, false);
  tapArea(chocoBtnAtari, BTN_CHOCO);
  tapArea(reizoukoAtari_up, BTN_REIZOUKO_UP);
  tapArea(reizoukoAtari_down, BTN_REIZOUKO_DOWN);
  tapArea(mushimeganeAtari, BTN_MUSHIMEGANE);
  // The close-up's areas start dead and are switched as a group by setZoomAreasLive.
  tapArea(upBtnAtari, BTN_UP, Live::Later);
  tapArea(downBtnAtari, BTN_DOWN, Live::Later);
  tapArea(kataAtari, BTN_KATA, Live::Later);
  tapArea(zoomsotoAtari, BTN_ZOOM_SOTO, Live::Later);
}

void STAGE_COOK2::setDrops() {
  // The magnifier given to the protagonist: he studies things instead of cooking.
  onDrop(ITEM_MUSHIMEGANE, pipoAtari, [this] {
    playSE("SE_PAKA");
    hide({pipoNor, heroineNor});
    showAndPlay(pipoBad3);
    showAndPlay(heroineBad3);
    StageEnding e{.endTag = "BAD3", .stickers = {3}};
    // At her frame 93 the counters start afresh, so the hold at black is a full second.
    e.until = [this] {
      // Returning false keeps the ending waiting in its first part; the counters are cleared on
      // the same call that lets it go on.
      if (!isAt(heroineBad3, 93)) return false;
      dlyFrame = 0;
      dlyTime = 0;
      return true;
    };
    // bad3MC is looked up beside gameMC and not inside it, so the swap can hide the whole kitchen
    // and still show the new scene.
    e.fade = StageFade{.picture = fadeMC,
                       .inStep = 0.03,
                       .outStep = 0.02,
                       .holdSeconds = 1,
                       .afterSeconds = 2,
                       .swap = [this] {
                         hide({gameMC});
                         show({bad3MC});
                       }};
    beginEnding(e);
  });
  // The same item on another target is harmless: here it opens the close-up, and closeZoom hands
  // it back.
  onDrop(ITEM_MUSHIMEGANE, chocoBtnAtari, [this] { openZoom(); });
  // The mould goes on the tray only while the close-up stands closed.
  onDrop(ITEM_KATA, trayAtari, [this] {
    playSE("SE_KANAMONOOKU");
    trayNor->gotoAndStop(2);
    // makeChocolate reads this value and not the tray's frame, so the two must be set together.
    trayState = 1;
  }, [this] { return isAt(zoom, ZOOM_CLOSED); });
}

void STAGE_COOK2::setCues() {
  std::vector<SoundCue> cues;
  // Adds seven cues to the list captured by reference: five chops, then frames 50 and 112. The
  // clips with the mould get two more, a second SE_DORORI among them, and those without it get one
  // more, for nine and eight in the shared part.
  auto chopping = [&cues](const std::string& clip) {
    for (int f : {6, 12, 18, 24, 30}) cues.push_back({clip, f, "SE_TON"});
    cues.push_back({clip, 50, "SE_GUTUGUTU"});
    cues.push_back({clip, 112, "SE_DORORI"});
  };
  for (const char* twoMoulds : {"gameMC.pipoClear", "gameMC.pipoBad1_2"}) {
    chopping(twoMoulds);
    cues.push_back({twoMoulds, 135, "SE_DORORI"});
    cues.push_back({twoMoulds, 233, "SE_OKU"});
  }
  for (const char* oneMould : {"gameMC.pipoBad1", "gameMC.pipoBad2"}) {
    chopping(oneMould);
    cues.push_back({oneMould, 223, "SE_OKU"});
  }
  cues.insert(cues.end(), {
      {"gameMC.pipoBad2", 366, "SE_PAKI"},
      {"gameMC.pipoBad2", 428, "SE_PAKU"},
      {"gameMC.pipoBad2", 463, "SE_PAKU"},
      {"gameMC.heroineClear", 253, "SE_KIRARIN"},
      {"gameMC.heroineClear", 307, "SE_KIDUKU"},
      {"gameMC.heroineBad2", 252, "SE_KIRARIN"},
      {"gameMC.heroineBad2", 318, "SE_KIDUKU"},
      {"gameMC.heroineBad1", 255, "SE_CHARATAP"},
      {"gameMC.heroineBad1_2", 262, "SE_CHARATAP"},
      {"gameMC.heroineBad3", 74, "SE_KIDUKU"},
      {"gameMC.reizoukoClearBad1_2", 162, "SE_REIZOUKO_OP"},
      {"gameMC.reizoukoClearBad1_2", 179, "SE_REIZOUKO_CLS"},
      {"gameMC.reizoukoClearBad1_2", 208, "SE_REIZOUKO_OP"},
      {"gameMC.reizoukoBad12", 155, "SE_REIZOUKO_OP"},
      {"gameMC.reizoukoBad12", 172, "SE_REIZOUKO_CLS"},
      {"gameMC.reizoukoBad12", 201, "SE_REIZOUKO_OP"},
  });
  setSoundCues(cues);
  // The first bad ending changes the music partway through its scene.
  auto bitterMusic = [this] { changeMusic("BGM_COOK_2"); };
  // Frames 255 and 262 are also where SE_CHARATAP is cued on her matching clips. makeChocolate
  // starts his clip and hers together, so a change of timing has to touch both tables.
  setWatches({{"gameMC.pipoBad1", 255, bitterMusic}, {"gameMC.pipoBad1_2", 262, bitterMusic}});
}

// ---- taps ----

void STAGE_COOK2::onTap(int button) {
  switch (button) {
    case BTN_CHOCO: pressChocoButton(); break;
    case BTN_REIZOUKO_UP: toggleFridge(UPPER_DOOR); break;
    case BTN_REIZOUKO_DOWN: toggleFridge(LOWER_DOOR); break;
    case BTN_MUSHIMEGANE:
      grant(ITEM_MUSHIMEGANE);
      mushimegane->gotoAndStop(2);
      setLive(mushimeganeAtari, false);
      break;
    case BTN_UP: stepRate(+1); break;
    case BTN_DOWN: stepRate(-1); break;
    case BTN_KATA:
      // setZoomAreasLive revives the mould's area at each opening, so this flag, and not the area,
      // keeps the mould from being granted twice.
      if (kataGetFlg != 0) break;
      grant(ITEM_KATA);
      hide({kata});
      kataGetFlg = 1;
      break;
    case BTN_ZOOM_SOTO:
      // Taps during the opening movement are ignored; the close-up can be left once it rests on
      // its open frame.
      if (isAt(zoom, ZOOM_OPEN)) closeZoom();
      break;
    default: break;
  }
}

void STAGE_COOK2::pressChocoButton() {
  // The first press just lights the button, and nothing here unlights it. The share and the tray
  // can still be changed before the second press.
  if (btnState == 0) {
    playSE("SE_BUTTON");
    hide({chocoBtn_off});
    show({chocoBtn_on});
    btnState = 1;
    return;
  }
  playSE("SE_STAGE_IN");
  // Made dead before cooking starts, so a further tap cannot begin a second ending.
  setLive(chocoBtnAtari, false);
  chocoBtn_on->gotoAndPlay(1);
  makeChocolate();
}

// The ratio and the moulds on the tray decide what the two make.
void STAGE_COOK2::makeChocolate() {
  hide({pipoNor, heroineNor, reizoukoNor, trayNor});
  // trayState is 1 once the mould has been dropped on the tray. The fridge and tray clips depend
  // on this alone, while his and her clips depend on the share as well.
  const bool twoMoulds = trayState == 1;
  const bool bitter = rate == RATE_CLEAR;
  const std::vector<Clip> clips =
      twoMoulds ? (bitter ? std::vector<Clip>{pipoClear, heroineClear, reizoukoClearBad1_2, trayClearBad1_2}
                          : std::vector<Clip>{pipoBad1_2, heroineBad1_2, reizoukoClearBad1_2, trayClearBad1_2})
                : (bitter ? std::vector<Clip>{pipoBad2, heroineBad2, reizoukoBad12, trayBad12}
                          : std::vector<Clip>{pipoBad1, heroineBad1, reizoukoBad12, trayBad12});
  for (const Clip& c : clips) showAndPlay(c);
  // A wrong share gives BAD1 with or without the mould, though the clips differ. At 80 the mould
  // decides: CLEAR1 with it, BAD2 without it.
  beginEnding(twoMoulds && bitter ? kCook2Clear : bitter ? kNoMould : kWrongRate);
}

void STAGE_COOK2::toggleFridge(int door) {
  // Flips one door and leaves the other as it was; the sound is chosen from the new state.
  reizoukoState ^= door;
  playSE((reizoukoState & door) ? "SE_REIZOUKO_OP" : "SE_REIZOUKO_CLS");
  // States 0 to 3 map to frames 1 to 4. With the upper door open (1), opening the lower one gives
  // 3 and frame 4.
  reizoukoNor->gotoAndStop(reizoukoState + 1);
}

// One step along the shares; nothing (and no sound) past either end.
void STAGE_COOK2::stepRate(int direction) {
  const auto at = std::find(kRates.begin(), kRates.end(), rate);
  // Signed, so that a step down from the first entry gives -1 and can be caught. From 20 (index 2)
  // a step up gives index 3, a share of 40; from 80 (index 5) it gives 6, which is past the end.
  const long index = at - kRates.begin() + direction;
  if (at == kRates.end() || index < 0 || index >= static_cast<long>(kRates.size())) return;
  // Kept because the look depends on the step taken: 60 to 80 turns bitter and 80 to 60 turns
  // back, while 20 to 40 changes the numbers and leaves the pieces alone.
  const int before = rate;
  rate = kRates[static_cast<size_t>(index)];
  playSE("SE_BUTTON");
  showRate();
  // The look changes only where the chocolate turns bitter, milky or back to usual.
  if ((before == 0 && rate == 10) || (before == 80 && rate == 60)) chocoType(LOOK_USUAL);
  else if (before == 60 && rate == 80) chocoType(LOOK_BITTER);
  else if (before == 10 && rate == 0) chocoType(LOOK_MILK);
}

void STAGE_COOK2::showRate() {
  // The two shares always add up to 100: a rate of 60 is shown as 60 and 40.
  if (cacaoRate) cacaoRate->setText(std::to_string(rate));
  if (milkRate) milkRate->setText(std::to_string(100 - rate));
}

void STAGE_COOK2::chocoType(int look) {
  // look is used as a frame number. The pieces sit in ending clips that are still hidden, so they
  // already match the chosen share when makeChocolate shows them.
  for (const Clip& piece : chocoPieces) piece->gotoAndStop(look);
  // For the lit button the inner clip is set, because the outer one has its own animation, played
  // on the second press.
  for (const Clip& c : {chocoBtn_off, chocoBtn_on_, zoom_}) c->gotoAndStop(look);
}

// ---- the close-up ----

void STAGE_COOK2::openZoom() {
  playSE("SE_BUTTON");
  // Live from the start of the opening, so zoomAtari covers the kitchen while the close-up is
  // still moving.
  setZoomAreasLive(true);
  zoom->gotoAndPlay(2);
  mushimeganeUse->gotoAndStop(2);
}

// The magnifier goes back into the box, silently.
void STAGE_COOK2::closeZoom() {
  // The areas go dead before the closing movement plays, so the share cannot change during it. The
  // mould's drop on the tray has to wait until zoom is back on its closed frame.
  setZoomAreasLive(false);
  zoom->gotoAndPlay(ZOOM_OPEN + 1);
  mushimeganeUse->gotoAndStop(1);
  // The magnifier must come back, since dropping it on the chocolate button is the way to open the
  // close-up again.
  grant(ITEM_MUSHIMEGANE, true);
}

// zoomAtari belongs to the group although it has no button: left live after closing, it would keep
// blocking the kitchen.
void STAGE_COOK2::setZoomAreasLive(bool live) {
  for (auto& a : {upBtnAtari, downBtnAtari, kataAtari, zoomsotoAtari, zoomAtari}) setLive(a, live);
}

void STAGE_COOK2::_remove() {
  PuzzleStage::_remove();
  // The pieces and text fields are held outside the list of clips below, so they are released
  // separately.
  chocoPieces.clear();
  cacaoRate.reset();
  milkRate.reset();
  // Mirrors the single clips found in findClips; one added there needs its entry here, or the
  // stage goes on holding it after removal.
  for (Clip* c : {&gameMC, &bad3MC, &fadeMC, &pipoNor, &heroineNor, &pipoClear, &pipoBad1, &pipoBad1_2, &pipoBad2,
                  &pipoBad3, &heroineClear, &heroineBad1, &heroineBad1_2, &heroineBad2, &heroineBad3, &chocoBtn_off,
                  &chocoBtn_on, &chocoBtn_on_, &trayNor, &trayClearBad1_2, &trayBad12, &reizoukoNor,
                  &reizoukoClearBad1_2, &reizoukoBad12, &mushimegane, &mushimeganeUse, &zoom, &zoom_, &kata,
                  &chocoBtnAtari, &reizoukoAtari_up, &reizoukoAtari_down, &mushimeganeAtari, &upBtnAtari,
                  &downBtnAtari, &kataAtari, &zoomsotoAtari, &zoomAtari, &pipoAtari, &trayAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_COOK2)
