/*
 * Runs a three-tile puzzle as a chain of items, with the grave's animation as the clock to beat.
 * onTap() starts clips, onGame() watches their frames to grant items, and the drops of setDrops()
 * spend those items to open the next step. pipofukuState, what he wears, decides which ending
 * knock() begins. Once the grave is opened, its clip runs on to the bite unless the web is dropped
 * on the zombie in time. findClips() comes early in _start() because the steps after it work on
 * the clips it fetches.
 */
#include "stage/STAGE_HALLOWEEN.h"

#include "stage/StageRegistry.h"

namespace {

// Stickers earned along the way: 2 for the startled boy, 4 for the stripped zombie.
constexpr int STICKER_BOY = 2;
constexpr int STICKER_STRIPPED = 4;

// These three are begun by knock(), one for each thing he may wear. BAD2 is built in biteEnding()
// instead, because its work on each frame needs the stage object.
const StageEnding kNoCostume{.endTag = "BAD1", .stickers = {1}, .seconds = 8};
const StageEnding kZombieClothes{.endTag = "BAD3", .stickers = {5}, .seconds = 7};
const StageEnding kHalloweenClear{.endTag = "CLEAR1", .stickers = {6}, .seconds = 7};

// The grave's frames: the web holds the zombie only while it walks (24 to 122); from
// 123 it reaches him, from 145 the view is brought to him, at 155 it bites.
constexpr int WALK_FIRST = 24;
constexpr int WALK_LAST = 122;
constexpr int REACHED = 123;
constexpr int VIEW_TO_DOOR = 145;
constexpr int BITE = 155;

}  // namespace

STAGE_HALLOWEEN::STAGE_HALLOWEEN() : PuzzleStage("HALLOWEEN", Style::A()) {}

void STAGE_HALLOWEEN::_start() {
  PuzzleStage::_start();
  findClips();

  registerForPause({pipoClear, pipoBad1, pipoBad3, doorClear, doorBad1, doorBad3, tree, boy, window,
                    window_kumonosu, window_op, sentakuki, grave, tomozonbi_nor, tomozonbi_kumonosu,
                    tomozonbi_fukunasi, grave_return});
  picturesTapsOff(this);
  animate({pipoClear, pipoBad1, pipoBad3, doorClear, doorBad1, doorBad3, tree, boy, window, window_kumonosu,
           window_op, sentakuki, grave, tomozonbi_nor, tomozonbi_kumonosu, tomozonbi_fukunasi, grave_return});
  hide({pipoClear, doorClear, pipoBad1, doorBad1, pipoBad3, doorBad3, window_kumonosu, window_op, grave_return,
        tomozonbi_kumonosu, tomozonbi_fukunasi});
  // The boy, the window and the walking zombie play on; the rest waits on frame 1.
  hold({pipoClear, doorClear, pipoBad1, doorBad1, pipoBad3, doorBad3, window_kumonosu, window_op, grave_return,
        tomozonbi_fukunasi, tree, grave, sentakuki});

  tapArea(boyAtari, BTN_BOY);
  tapArea(doorAtari, BTN_DOOR);
  tapArea(windowAtari, BTN_WINDOW);
  tapArea(treeAtari, BTN_TREE);
  tapArea(graveAtari, BTN_GRAVE);
  tapArea(sentakukiAtari, BTN_SENTAKUKI);
  tapArea(tomozonbiAtari, BTN_TOMOZONBI);
  tapArea(pipoAtari, BTN_PIPO);
  setDrops();
  setCues();

  // Kept running on a retry.
  startMusic(Music::OwnKept, "BGM_HALLOWEEN");
  _step = STEP_OP;
}

void STAGE_HALLOWEEN::findClips() {
  pipoNor = clip("pipoNor");
  pipoClear = clip("pipoClear");
  pipoBad1 = clip("pipoBad1");
  pipoBad3 = clip("pipoBad3");
  doorNor = clip("doorNor");
  doorClear = clip("doorClear");
  doorBad1 = clip("doorBad1");
  doorBad3 = clip("doorBad3");
  tree = clip("tree");
  boy = clip("boy");
  window = clip("window");
  window_kumonosu = clip("window_kumonosu");
  window_op = clip("window_op");
  // The washing machine sits inside window_op and so stays out of sight until that clip is shown.
  // The zombie's clips are likewise children of the grave.
  sentakuki = clip("window_op.sentakuki");
  grave = clip("grave");
  tomozonbi_nor = clip("grave.tomozonbi_nor");
  tomozonbi_kumonosu = clip("grave.tomozonbi_kumonosu");
  tomozonbi_fukunasi = clip("grave.tomozonbi_fukunasi");
  tomozonbiAtari = clip("grave.tomozonbiAtari");
  grave_return = clip("grave_return");
  boyAtari = clip("boyAtari");
  doorAtari = clip("doorAtari");
  windowAtari = clip("windowAtari");
  treeAtari = clip("treeAtari");
  graveAtari = clip("graveAtari");
  sentakukiAtari = clip("sentakukiAtari");
  pipoAtari = clip("pipoAtari");
}

void STAGE_HALLOWEEN::setDrops() {
  // The branch takes the web off the window, but not while the zombie walks.
  onDrop(ITEM_BRANCH, windowAtari, [this] {
    // The branch only starts the clearing; the web is granted by onGame() when this clip stands on
    // frame 27.
    hide({window});
    showAndPlay(window_kumonosu);
  }, [this] { return tomozonbiGoFlg == 0; });
  onDrop(ITEM_WEB, tomozonbiAtari, [this] {
    stopSE("SE_ZONBI2");
    playSE("SE_GUCHU");
    hide({tomozonbi_nor});
    show({tomozonbi_kumonosu});
    // The walk is the grave's own timeline, so holding that clip stops the zombie on the spot and
    // keeps it short of frame 123, where BAD2 would begin.
    hold({grave});
    // With the walk over, the branch drop is accepted again and a knock without a costume is
    // answered again.
    tomozonbiGoFlg = 0;
    tomozonbiStopFlg = 1;
  }, [this] { return zombieInReach(); });
  onDrop(ITEM_COSTUME, pipoAtari, [this] {
    playSE("SE_NUNOSURE");
    hide({pipoNor});
    show({pipoClear});  // stands on frame 1 until he knocks
    pipofukuState = WEAR_COSTUME;
  });
  // Clothes go in only while the lid is open. Either kind comes out as ITEM_COSTUME, granted by
  // onGame() on frame 100 of the machine.
  onDrop(ITEM_COSTUME, sentakukiAtari, [this] { wash(); }, [this] { return sentakukiState == 1; });
  onDrop(ITEM_ZOMBIE_CLOTHES, pipoAtari, [this] {
    playSE("SE_NUNOSURE");
    hide({pipoNor});
    // The ending's clip, held on its first frame, serves as the picture of him in these clothes
    // until he knocks or takes them off.
    show({pipoBad3});
    pipofukuState = WEAR_ZOMBIE_CLOTHES;
  });
  onDrop(ITEM_ZOMBIE_CLOTHES, sentakukiAtari, [this] { wash(); }, [this] { return sentakukiState == 1; });
}

void STAGE_HALLOWEEN::setCues() {
  auto walking = [this] { return grave->isPlaying(); };
  // The three door clips of the protagonist each knock on frame 18, so knock() plays no sound
  // itself.
  setSoundCues({
      {"pipoClear", 18, "SE_KNOCK"},
      {"pipoBad1", 18, "SE_KNOCK"},
      {"pipoBad3", 18, "SE_KNOCK"},
      {"pipoClear", 65, "SE_KIRARIN"},
      {"pipoClear", 89, "SE_PAKU"},
      {"pipoClear", 102, "SE_PAKU"},
      {"pipoClear", 115, "SE_PAKU"},
      {"pipoClear", 128, "SE_PAKU"},
      {"pipoBad1", 44, "SE_DOOR_OP"},
      {"pipoBad1", 68, "SE_KOKIRI"},
      {"pipoBad1", 96, "SE_BISI_2"},
      {"pipoBad1", 108, "SE_KATAKATA"},
      {"pipoBad1", 139, "SE_SUPO"},
      {"pipoBad3", 44, "SE_DOOR_OP"},
      {"pipoBad3", 62, "SE_KUSAI"},
      {"pipoBad3", 92, "SE_CHARATAP"},
      {"pipoBad3", 109, "SE_DOOR_CLS_STRONG"},
      {"tree", 21, "SE_DOWN_LIGHT"},
      {"grave", 18, "SE_DOSYA"},
      // The groan loops until the web or the bite ends it; a grave held by the web is silent.
      {"grave", 24, "SE_ZONBI2", CueIf::Always, walking},
      {"grave", 154, "SE_ZONBI2", CueIf::Always, nullptr, CueDo::Stop},
      {"grave", 155, "SE_ZONBI_KAMU"},
      {"grave_return", 36, "SE_NYU"},
      {"window_kumonosu", 4, "SE_GUCHU"},
      {"window_op.sentakuki", 7, "SE_SIMERU"},
      {"window_op.sentakuki", 25, "SE_WASH"},
      {"window_op.sentakuki", 60, "SE_OWARI"},
      {"window_op.sentakuki", 90, "SE_AKERU"},
      {"grave.tomozonbi_fukunasi", 16, "SE_KIDUKU"},
  });
}

// Both ends count: a web dropped on frame 122 still holds the zombie, while on 123 it is refused
// and onGame() begins BAD2.
bool STAGE_HALLOWEEN::zombieInReach() const {
  const int f = grave->currentFrame();
  return f >= WALK_FIRST && f <= WALK_LAST;
}

// ---- taps ----

void STAGE_HALLOWEEN::onTap(int button) {
  switch (button) {
    case BTN_BOY:
      // Ignored while his clip still runs, so one fright is not cut short by the next.
      if (boy->isPlaying()) break;
      playSE("SE_CHARATAP");
      boy->gotoAndPlay(1);
      earnSticker(STICKER_BOY);
      break;
    case BTN_DOOR:
      // A knock counts only with the middle tile in view, the same tile the bite brings the view
      // to.
      if (tileShown() == 2) knock();
      break;
    case BTN_WINDOW:
      // With the web gone, one tap opens the window for good. Before that a tap only replays the
      // shut window's clip, and only once the last replay has ended.
      if (kumonosuGetFlg == 1) {
        setLive(windowAtari, false);
        playSE("SE_MADO_OP");
        window_op->gotoAndPlay(1);
      } else if (!window->isPlaying()) {
        playSE("SE_DON3");
        window->gotoAndPlay(1);
      }
      break;
    case BTN_TREE:
      // The branch breaks off once; it is granted by onGame() on frame 37 of this clip, not by the
      // tap.
      setLive(treeAtari, false);
      playSE("SE_BAKI");
      tree->gotoAndPlay(1);
      break;
    case BTN_GRAVE:
      // From this tap the clip heads for frame 123. The branch is refused during the walk, so it
      // has to have been used on the window beforehand, or there is no web to stop the zombie
      // with.
      setLive(graveAtari, false);
      playSE("SE_GOGOGOGO");
      grave->gotoAndPlay(1);
      tomozonbiGoFlg = 1;
      break;
    case BTN_SENTAKUKI:
      // The lid moves only while no wash runs.
      if (!(isAt(sentakuki, 1) || isAt(sentakuki, 2) || isAtLast(sentakuki))) break;
      // The state goes with the frame: 0 for the shut lid on frame 1, 1 for the open lid on 2. A
      // wash leaves the state at 1 and ends with the lid open, so the next tap shuts it.
      if (sentakukiState == 0) {
        playSE("SE_AKERU");
        sentakuki->gotoAndStop(2);
        sentakukiState = 1;
      } else {
        playSE("SE_SIMERU");
        sentakuki->gotoAndStop(1);
        sentakukiState = 0;
      }
      break;
    case BTN_TOMOZONBI:
      // Only the web's drop sets this flag, so a tap on the walking zombie does nothing. The area
      // is then switched off, which keeps the clothes from being granted twice.
      if (tomozonbiStopFlg != 1) break;
      earnSticker(STICKER_STRIPPED);
      setLive(tomozonbiAtari, false);
      hide({tomozonbi_kumonosu});
      showAndPlay(tomozonbi_fukunasi);
      grave_return->gotoAndPlay(1);  // shows itself when he reaches the grave
      grant(ITEM_ZOMBIE_CLOTHES);
      break;
    case BTN_PIPO:
      // The zombie clothes come off again.
      if (pipofukuState != WEAR_ZOMBIE_CLOTHES) break;
      // Undoes the drop in full, so the clothes can still go into the wash. The clean costume
      // cannot be taken off this way.
      show({pipoNor});
      hide({pipoBad3});
      grant(ITEM_ZOMBIE_CLOTHES);
      pipofukuState = WEAR_NOTHING;
      break;
    default: break;
  }
}

// What the door brings depends on what he wears.
void STAGE_HALLOWEEN::knock() {
  switch (pipofukuState) {
    case WEAR_NOTHING:
      // With no costume on, a knock is refused while the zombie walks, and the running grave is
      // left to decide the stage.
      if (tomozonbiGoFlg != 0) return;
      hide({pipoNor, doorNor});
      showAndPlay(pipoBad1);
      showAndPlay(doorBad1);
      beginEnding(kNoCostume);
      break;
    case WEAR_ZOMBIE_CLOTHES:
      // His idle clip was hidden when he put the clothes on, so only the door is left to swap; the
      // costume case below works the same way.
      hide({doorNor});
      showAndPlay(doorBad3);
      showAndPlay(pipoBad3);
      beginEnding(kZombieClothes);
      break;
    default:
      hide({doorNor});
      showAndPlay(doorClear);
      showAndPlay(pipoClear);
      beginEnding(kHalloweenClear);
      break;
  }
}

// ---- play ----

void STAGE_HALLOWEEN::onGame() {
  // An item that an animation yields is granted when its clip gets there, not on the tap that
  // started it: the web on 27, the branch on 37, the costume on 100. window_op is shown here but
  // waits on its first frame for the next window tap.
  if (isAt(window_kumonosu, 27)) {
    hide({window_kumonosu});
    show({window_op});
    grant(ITEM_WEB);
    kumonosuGetFlg = 1;
  }
  if (isAt(tree, 37)) grant(ITEM_BRANCH);
  // The lid stays open after the wash.
  if (isAt(sentakuki, 100)) grant(ITEM_COSTUME);
  // Tested as a range, so the ending does not hang on the clip being seen on exactly 123. A grave
  // held by the web stands on 122 at most and does not get here.
  if (atOrPast(grave, REACHED)) {
    beginEnding(biteEnding());
  }
}

// The zombie reaches him: the view is brought to the door once, then the bite.
StageEnding STAGE_HALLOWEEN::biteEnding() {
  return {.endTag = "BAD2",
          .stickers = {3},
          .seconds = 4,
          .eachFrame = [this] {
            // From tile 1 the view is sent right, from tile 3 left; on tile 2 it is already in
            // place and nothing is asked. The test runs on each frame from 145 on, so without
            // `once` the request would be repeated while the tile shown is still the old one.
            if (atOrPast(grave, VIEW_TO_DOOR) && once == 0) {
              if (tileShown() == 1) {
                rightMoveFlg = 1;
                once = 1;
              } else if (tileShown() == 3) {
                leftMoveFlg = 1;
                once = 1;
              }
            }
            // He vanishes on the bite itself, ten frames after the view was first sent to the
            // door.
            if (isAt(grave, BITE)) hide({pipoNor});
          }};
}

// Releases the handles once the base class is done; a clip added to findClips() needs its place in
// this list.
void STAGE_HALLOWEEN::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoNor, &pipoClear, &pipoBad1, &pipoBad3, &doorNor, &doorClear, &doorBad1, &doorBad3, &tree,
                  &boy, &window, &window_kumonosu, &window_op, &sentakuki, &grave, &tomozonbi_nor,
                  &tomozonbi_kumonosu, &tomozonbi_fukunasi, &grave_return, &boyAtari, &doorAtari, &windowAtari,
                  &treeAtari, &graveAtari, &sentakukiAtari, &tomozonbiAtari, &pipoAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_HALLOWEEN)
