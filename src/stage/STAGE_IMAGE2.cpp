/*
 * Runs a stage spread over three tiles, in which the protagonist's position follows the tile in
 * view. The stage first passes through its own fade steps, or skips them on a retry, and both
 * routes meet in openPlay. From then on beforeSteps compares the tile shown with pipoState and
 * starts the matching walk, and onTap turns a tap on one of the three figures into an ending. The
 * clear carries a fade whose swap exchanges the game clip for the after-scene.
 */
#include "stage/STAGE_IMAGE2.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "stage/StageRegistry.h"

namespace {

// The opening clears the black this much a frame.
constexpr double OPENING_FADE_STEP = 0.01;

// These two are named constants because keepsArrowInEnding recognises a running ending by
// comparing its tag with theirs.
const StageEnding kTomoEnding{.endTag = "BAD1", .stickers = {1}, .seconds = 10};
const StageEnding kHeroineEnding{.endTag = "BAD2", .stickers = {2}, .seconds = 14};

}  // namespace

STAGE_IMAGE2::STAGE_IMAGE2() : PuzzleStage("IMAGE2", Style::A()) {}

void STAGE_IMAGE2::_start() {
  PuzzleStage::_start();
  findClips();

  registerForPause({pipoOP, pipoReturnR, pipoReturnL, pipoClear, pipoGoR, pipoBad1, pipoGoL, pipoBad2, tomo, pipoAfter,
                    tomoAfter, kageAfter});
  // The heroine is not registered: she moves on while the stage is paused.
  picturesTapsOff(this);
  animate({pipoOP, pipoReturnR, pipoReturnL, pipoClear, pipoGoR, pipoBad1, pipoGoL, pipoBad2, tomo, pipoAfter, tomoAfter,
           kageAfter});
  // pipoOP and tomo are left out, so they are neither hidden nor held at the start. The three
  // after-clips are held but not hidden one by one, since their parent is hidden.
  hide({pipoReturnR, pipoReturnL, pipoClear, pipoGoR, pipoBad1, pipoGoL, pipoBad2, after});
  hold({pipoReturnR, pipoReturnL, pipoClear, pipoGoR, pipoBad1, pipoGoL, pipoBad2, pipoAfter, tomoAfter, kageAfter});

  tapArea(kageAtari, BTN_KAGE, Live::FromPlay);
  tapArea(tomoAtari, BTN_TOMO, Live::FromPlay);
  tapArea(heroineAtari, BTN_HEROINE, Live::FromPlay);
  setSoundCues({
      {"after.pipoAfter", 62, "SE_KIDUKU"},
      {"after.pipoAfter", 124, "SE_KIDUKU"},
      {"after.pipoAfter", 325, "SE_KIDUKU"},
  });

  rightBtnOffFlg = 1;
  leftBtnOffFlg = 1;
  startMusic(Music::OwnRestarted, "BGM_IMAGE2");
  // The after-scene is shown over the middle tile.
  after->x = TILE_WIDTH;
  // Starting on an own step keeps the opening back until the black has cleared.
  _step = STEP_OP_FADE_IN_BEF;
}

void STAGE_IMAGE2::findClips() {
  game = clip("game");
  after = clip("after");
  fadeMC = clip("fadeMC");
  pipoOP = clip("game.pipoOP");
  pipoGoR = clip("game.pipoGoR");
  pipoReturnR = clip("game.pipoReturnR");
  pipoGoL = clip("game.pipoGoL");
  pipoReturnL = clip("game.pipoReturnL");
  pipoClear = clip("game.pipoClear");
  pipoBad1 = clip("game.pipoBad1");
  pipoBad2 = clip("game.pipoBad2");
  tomo = clip("game.tomo");
  heroine = clip("game.heroine");
  kageAtari = clip("game.kageAtari");
  tomoAtari = clip("game.tomoAtari");
  heroineAtari = clip("game.heroineAtari");
  pipoAfter = clip("after.pipoAfter");
  tomoAfter = clip("after.tomoAfter");
  kageAfter = clip("after.kageAfter");
}

// ---- the opening: from black, then the protagonist's opening clip ----

void STAGE_IMAGE2::onOwnStep(int step) {
  if (step == STEP_OP_FADE_IN_BEF) {
    if (!isRetry()) {
      _step = STEP_OP_FADE_IN;
      return;
    }
    // A retry skips the fade and the opening clip: he is put on the clip's last frame, where the
    // opening would have left him, and play opens at once.
    pipoOP->gotoAndStop(pipoOP->totalFrames());
    fadeMC->alpha = 0;
    openPlay();
  } else if (step == STEP_OP_FADE_IN) {
    // From full black, an alpha of 1, this takes about 100 frames. The last subtraction may land
    // slightly below zero, so the value is set to exactly 0 before moving on.
    fadeMC->alpha -= OPENING_FADE_STEP;
    if (fadeMC->alpha <= 0) {
      fadeMC->alpha = 0;
      _step = STEP_OP;
    }
  }
}

void STAGE_IMAGE2::onOpening() {
  if (isAtLast(pipoOP, 1)) openPlay();
}

// Both the finished opening and the retry come through here, so the arrows switched off in _start
// come back on either way.
void STAGE_IMAGE2::openPlay() {
  rightBtnOnFlg = 1;
  leftBtnOnFlg = 1;
  beginPlay();
}

// ---- taps ----

bool STAGE_IMAGE2::keepsArrowInEnding(Arrow arrow, const StageEnding& ending) const {
  // For BAD1 Right gives true and Left false, and for BAD2 the reverse. The clear's tag matches
  // neither, so it keeps no arrow.
  if (ending.endTag == kTomoEnding.endTag) return arrow == Arrow::Right;
  if (ending.endTag == kHeroineEnding.endTag) return arrow == Arrow::Left;
  return false;
}

void STAGE_IMAGE2::onTap(int button) {
  switch (button) {
    case BTN_KAGE:
      playSE("SE_CHARATAP");
      hide({pipoOP, pipoReturnR, pipoReturnL});
      showAndPlay(pipoClear);
      beginEnding(clearEnding());
      break;
    case BTN_TOMO:
      playSE("SE_CHARATAP");
      // This ending takes him from the walk to the right, so pipoGoR is the clip to hide; the
      // heroine's ending does the same with pipoGoL.
      hide({pipoGoR, tomo});
      showAndPlay(pipoBad1);
      beginEnding(kTomoEnding);
      break;
    case BTN_HEROINE:
      playSE("SE_CHARATAP");
      hide({pipoGoL, heroine});
      showAndPlay(pipoBad2);
      beginEnding(kHeroineEnding);
      break;
    default: break;
  }
}

// He sets off when the view has landed on a tile, whatever the step, until an ending
// has taken him. The walking clips show themselves from their frame 2.
void STAGE_IMAGE2::beforeSteps() {
  if (figureTaken()) return;
  const int tile = tileShown();
  // Each branch changes pipoState along with the clip, so a walk starts once and not on every
  // frame. If the view went from tile 3 to tile 1 without landing on 2, GONE_RIGHT would match no
  // branch and he would wait for the middle.
  if (tile == 2 && pipoState == GONE_RIGHT) {
    hide({pipoGoR});
    pipoReturnR->gotoAndPlay(1);
    pipoState = AT_MIDDLE;
  } else if (tile == 2 && pipoState == GONE_LEFT) {
    hide({pipoGoL});
    pipoReturnL->gotoAndPlay(1);
    pipoState = AT_MIDDLE;
  } else if (tile == 3 && pipoState == AT_MIDDLE) {
    // Any of these three may be the clip that shows him in the middle: the opening at first, later
    // whichever return walk came last.
    hide({pipoOP, pipoReturnR, pipoReturnL});
    pipoGoR->gotoAndPlay(1);
    pipoState = GONE_RIGHT;
  } else if (tile == 1 && pipoState == AT_MIDDLE) {
    hide({pipoOP, pipoReturnR, pipoReturnL});
    pipoGoL->gotoAndPlay(1);
    pipoState = GONE_LEFT;
  }
}

// A walk back that starts after the silhouette was tapped stays out of sight.
void STAGE_IMAGE2::afterGuard() {
  // Hiding them once in onTap is not enough, because a return clip then on frame 1 shows itself
  // again at frame 2.
  if (pipoClear->visible) hide({pipoReturnR, pipoReturnL});
}

// Eight seconds with the silhouette, the music fading, then the after-scene of the three.
StageEnding STAGE_IMAGE2::clearEnding() {
  // A step of 0.02 takes 50 frames to cover the full range of alpha, in each direction.
  return {.endTag = "CLEAR1",
          .stickers = {3},
          .seconds = 8,
          .at = {{.second = 8,
                  .action =
                      [this] {
                        if (main && main->soundMaster) main->soundMaster->stopFadeBGM(2000);
                      }}},
          .fade = StageFade{.picture = fadeMC,
                            .inStep = 0.02,
                            .outStep = 0.02,
                            .holdSeconds = 1,
                            .afterSeconds = 15,
                            .swap = [this] {
                              // The three clips have been held since _start, so they must be
                              // started from frame 1 here to play together.
                              changeMusic("BGM_MAIN_instrument");
                              hide({game});
                              show({after});
                              for (auto& c : {pipoAfter, tomoAfter, kageAfter}) c->gotoAndPlay(1);
                            }}};
}

void STAGE_IMAGE2::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&game, &after, &fadeMC, &pipoOP, &pipoGoR, &pipoReturnR, &pipoGoL, &pipoReturnL, &pipoClear,
                  &pipoBad1, &pipoBad2, &tomo, &heroine, &pipoAfter, &tomoAfter, &kageAfter, &kageAtari, &tomoAtari,
                  &heroineAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_IMAGE2)
