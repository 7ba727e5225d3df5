/*
 * Plays the party as a chain in which a clip reaching a certain frame opens the next move. Taps
 * and drops start clips and raise flags; onGame watches the frames, hands out the pin and makes
 * the little friend and the cracker available. Handing over the cracker leaves normal play for two
 * steps that onOwnStep runs: the match with the closing close-up, then the clear, which ends in a
 * fade to the second scene. The bad endings go through badEnding instead. The counter dly serves
 * both the pin's return and the clear's wait, so each sets it back to 0.
 */
#include "stage/STAGE_TANPURE.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_TANPURE::_start() {
  PuzzleStage::_start();
  mainMC = clip("mainMC");
  clearMC = clip("clearMC");
  fadeMC = clip("fadeMC");
  // What is looked up through this helper sits inside mainMC, so hiding mainMC in clearFade takes
  // the whole party away at once.
  auto part = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoNor = part("pipoNor");
  tomoNor = part("tomoNor");
  minitomoNor = part("minitomoNor");
  heroineNor = part("heroineNor");
  juiceNor = part("juiceNor");
  cakeNor = part("cakeNor");
  kirakira = part("kirakira");
  balloonL_tap = part("balloonL_tap");
  balloonR_tap = part("balloonR_tap");
  balloonL_break = part("balloonL_break");
  balloonR_break = part("balloonR_break");
  pushpin = part("pushpin");
  cracker = part("cracker");
  zoom = part("zoom");
  minitomoChakkaman = part("zoom.zoom_.minitomoChakkaman");
  minitomoMatch = part("zoom.zoom_.minitomoMatch");
  pipoClear = part("pipoClear");
  tomoClear = part("tomoClear");
  minitomoClear = part("minitomoClear");
  heroineClear = part("heroineClear");
  minihanabiClear = part("minihanabiClear");
  pipoBad1 = part("pipoBad1");
  tomoBad1 = part("tomoBad1");
  heroineBad1 = part("heroineBad1");
  juiceBad1 = part("juiceBad1");
  pipoBad2 = part("pipoBad2");
  tomoBad2 = part("tomoBad2");
  heroineBad2 = part("heroineBad2");
  pipoBad3 = part("pipoBad3");
  pipoBad3_hand = part("pipoBad3_hand");
  tomoBad3 = part("tomoBad3");
  heroineBad3 = part("heroineBad3");
  cakeBad3 = part("cakeBad3");
  hanabi = clip("clearMC.hanabi");
  hanabi2 = clip("clearMC.hanabi2");
  clearChara = clip("clearMC.clearChara");
  clearChara2 = clip("clearMC.clearChara2");
  hako1Atari = part("hako1Atari");
  hako2Atari = part("hako2Atari");
  balloon1Atari = part("balloon1Atari");
  balloon2Atari = part("balloon2Atari");
  crackerAtari = part("crackerAtari");
  cakeAtari = part("cakeAtari");
  minitomoAtari = part("minitomoAtari");
  pushpinAtari = part("pushpinAtari");
  zoomsotoAtari = part("zoomsotoAtari");
  zoomAtari = part("zoomAtari");
  zoomtomoAtari = part("zoomtomoAtari");

  // The figures at rest, the sparkle and the close-up are not paused with the stage.
  animate({clearMC, fadeMC, pipoClear, tomoClear, minitomoClear, heroineClear, minihanabiClear, pipoBad1, tomoBad1,
           heroineBad1, juiceBad1, pipoBad2, tomoBad2, heroineBad2, pipoBad3, pipoBad3_hand, tomoBad3, heroineBad3,
           cakeBad3, hanabi, hanabi2, clearChara, clearChara2, balloonL_tap, balloonR_tap, balloonL_break,
           balloonR_break, pushpin, cracker, minitomoMatch, minitomoChakkaman});
  tessel::McUtil::playAllMovieClips(zoom.get());
  picturesTapsOff(this);
  // Switched on when the close-up opens and off when it closes, together with the area outside it.
  tessel::McUtil::disableTap(zoomAtari.get());
  tessel::McUtil::disableTap(zoomtomoAtari.get());  // a drop target only
  hide({pipoClear, tomoClear, minitomoClear, heroineClear, minihanabiClear, pipoBad1, tomoBad1, heroineBad1, juiceBad1,
        pipoBad2, tomoBad2, heroineBad2, pipoBad3, pipoBad3_hand, tomoBad3, heroineBad3, cakeBad3, balloonL_break,
        balloonR_break, minitomoMatch, clearMC, fadeMC});
  // The balloons hang still on their first frame (a pause for the cut-in right after
  // this must not find them playing and set them swaying at its end); the close-up
  // rests on its first frame by itself.
  hold({balloonL_tap, balloonR_tap, pipoClear, tomoClear, minitomoClear, heroineClear, minihanabiClear, pipoBad1, tomoBad1, heroineBad1, juiceBad1,
        pipoBad2, tomoBad2, heroineBad2, pipoBad3, pipoBad3_hand, tomoBad3, heroineBad3, cakeBad3, balloonL_break,
        balloonR_break, cracker, pushpin, minitomoMatch, hanabi, hanabi2, clearChara, clearChara2});
  fadeMC->alpha = 0;

  tapArea(hako1Atari, BTN_HAKO1);
  tapArea(hako2Atari, BTN_HAKO2);
  tapArea(balloon1Atari, BTN_BALLOON_L);
  tapArea(balloon2Atari, BTN_BALLOON_R);
  tapArea(crackerAtari, BTN_CRACKER);
  tapArea(cakeAtari, BTN_CAKE);
  // Dead until onGame sees the left balloon's burst finish; bursting the right one does not wake
  // it.
  tapArea(minitomoAtari, BTN_MINITOMO, Live::Later);
  tapArea(pushpinAtari, BTN_PUSHPIN);
  tapArea(zoomsotoAtari, BTN_ZOOM_OUTSIDE, Live::Later);

  // The left balloon is tried first where the two overlap; a balloon takes the pin
  // only while it hangs still.
  onDrop(ITEM_PIN, balloon1Atari, [this] { burst(balloonL_tap, balloonL_break, balloon1Atari, balloonLbreakFlg); },
         [this] { return isAt(balloonL_tap, 1) && balloonLbreakFlg == 0; });
  // The flag is needed beside the frame test: a burst balloon is hidden while still on frame 1, so
  // the frame alone would let the returned pin burst it again.
  onDrop(ITEM_PIN, balloon2Atari, [this] { burst(balloonR_tap, balloonR_break, balloon2Atari, balloonRbreakFlg); },
         [this] { return isAt(balloonR_tap, 1) && balloonRbreakFlg == 0; });
  // zoomingFlg rises with the tap that opens the close-up and falls with the tap that shuts it, so
  // the cracker is accepted while it is still opening but not while it closes.
  onDrop(ITEM_CRACKER, zoomtomoAtari, [this] { giveCracker(); }, [this] { return zoomingFlg == 1; });

  setSoundCues({
      {"mainMC.zoom.zoom_.minitomoMatch", 20, "SE_CHARATAP"},
      {"mainMC.minihanabiClear", 2, "SE_HANABI"},
      {"mainMC.heroineClear", 91, "SE_CHARATAP"},
      {"mainMC.pipoBad1", 13, "SE_PAKA"},
      {"mainMC.pipoBad1", 68, "SE_SOSOGU"},
      {"mainMC.pipoBad1", 81, "SE_CHARATAP"},
      {"mainMC.pipoBad1", 145, "SE_GOKUGOKUGOKU"},
      {"mainMC.pipoBad2", 13, "SE_PAKA"},
      {"mainMC.pipoBad2", 68, "SE_HANAKAMI"},
      {"mainMC.pipoBad3", 21, "SE_GUSA"},
      {"mainMC.pipoBad3", 60, "SE_CHARATAP"},
      {"mainMC.pipoBad3", 85, "SE_PAKU"},
      {"mainMC.pipoBad3", 143, "SE_PAKU"},
      {"mainMC.balloonR_break", 7, "SE_FUSENHARETU"},
      {"mainMC.balloonL_break", 7, "SE_FUSENHARETU"},
      {"mainMC.pushpin", 7, "SE_FASA"},
  });
  // The fireworks loop for as long as the after-scene lasts; they are heard three times.
  setWatches({{"clearMC.hanabi", 2, [this] {
                 // The count goes from 0 to 3 and then blocks, though the clip keeps looping past
                 // frame 2.
                 if (hanabiCnt >= HANABI_SOUNDS) return;
                 ++hanabiCnt;
                 playSE("SE_HANABI");
               }}});

  startMusic(Music::OwnRestartedUnlessRetry, "BGM_TANPURE");
  _step = STEP_OP;
}

void STAGE_TANPURE::onTap(int button) {
  switch (button) {
    // The presents and the tags cross: the first gives BAD2, the second BAD1. The juice takes part
    // only in the second, so only there is juiceNor exchanged.
    case BTN_HAKO1:
      badEnding("BAD2", 2, 7, {pipoNor, tomoNor, heroineNor}, {pipoBad2, tomoBad2, heroineBad2});
      break;
    case BTN_HAKO2:
      badEnding("BAD1", 3, 9, {pipoNor, tomoNor, heroineNor, juiceNor}, {pipoBad1, tomoBad1, heroineBad1, juiceBad1});
      break;
    case BTN_CAKE:
      // The hand shows itself from its own frame 21.
      pipoBad3_hand->gotoAndPlay(1);
      // The hand is left out of the shown list, since showAndPlay would make it visible from the
      // start. Started in the same call as the others, it runs in step with them.
      badEnding("BAD3", 1, 7, {pipoNor, tomoNor, heroineNor, cakeNor}, {pipoBad3, tomoBad3, heroineBad3, cakeBad3});
      break;
    case BTN_BALLOON_L: sway(balloonL_tap, swaying1Flg); break;
    case BTN_BALLOON_R: sway(balloonR_tap, swaying2Flg); break;
    case BTN_CRACKER:
      // The states run 0, 100, 1: the first tap plays the clip, onGame marks the cracker ready at
      // its end, and a second tap takes it. A tap in between matches neither branch and does
      // nothing.
      if (crackerState == CRACKER_UNTOUCHED) {
        playSE("SE_OKASINOHAKO");
        cracker->gotoAndPlay(1);
        crackerState = CRACKER_PLAYING;
      } else if (crackerState == CRACKER_READY) {
        setLive(crackerAtari, false);
        cracker->gotoAndStop(cracker->totalFrames());
        getItem(ITEM_CRACKER);
      }
      break;
    case BTN_MINITOMO:
      // The friend's area stays live while the close-up is open, so this test is what stops a
      // further tap from starting the opening again.
      if (!isAt(zoom, ZOOM_CLOSED_FRAME)) break;
      playSE("SE_BUTTON");
      zoom->gotoAndPlay(1);
      setLive(zoomsotoAtari, true);
      tessel::McUtil::enableTap(zoomAtari.get());
      zoomingFlg = 1;
      break;
    case BTN_PUSHPIN:
      playSE("SE_KIN");
      // The pin itself comes from onGame when the clip reaches frame 33; with the area dead, a
      // second tap cannot restart the clip and bring another.
      setLive(pushpinAtari, false);
      pushpin->gotoAndPlay(1);
      hide({kirakira});
      break;
    case BTN_ZOOM_OUTSIDE:
      // Closes only from frame 10, fully open; a tap during the opening would otherwise jump the
      // clip ahead.
      if (!isAt(zoom, ZOOM_OPEN_FRAME)) break;
      zoom->gotoAndPlay(ZOOM_CLOSING_FRAME);
      setLive(zoomsotoAtari, false);
      tessel::McUtil::disableTap(zoomAtari.get());
      zoomingFlg = 0;
      break;
    default: break;
  }
}

// The flag comes by reference so that both balloons share this code with a state each. It refuses
// taps until onGame sees the last frame, so a swing is not restarted midway.
void STAGE_TANPURE::sway(const Clip& balloon, int& swaying) {
  if (swaying != 0) return;
  playSE("SE_BOIN");
  balloon->gotoAndPlay(1);
  swaying = 1;
}

// The first burst takes balloonBreakCnt from 0 to 1, which starts the pin's return in onGame. By
// the second it stands at 100 and becomes 101, which starts nothing, so the pin comes back once.
// With the area dead, a tap on the bare place no longer sways the hidden balloon.
void STAGE_TANPURE::burst(const Clip& balloon, const Clip& broken, const Clip& area, int& brokenFlg) {
  playSE("SE_FUSENHARETU");
  hide({balloon});
  showAndPlay(broken);
  setLive(area, false);
  ++balloonBreakCnt;
  brokenFlg = 1;
}

void STAGE_TANPURE::onGame() {
  if (isAtLast(balloonL_tap) && swaying1Flg > 0) swaying1Flg = 0;
  if (isAtLast(balloonR_tap) && swaying2Flg > 0) swaying2Flg = 0;
  if (isAt(pushpin, PIN_TAKEN_FRAME)) getItem(ITEM_PIN);
  // The first burst balloon, resting burst, gives the pin back once, quietly.
  if (balloonBreakCnt == 1) {
    // Just one balloon is burst at this point, so one of these two lines counts, adding 1 for each
    // frame its clip rests at the end.
    if (isAtLast(balloonR_break)) ++dly;
    if (isAtLast(balloonL_break)) ++dly;
  }
  if (dly >= PIN_BACK_FRAMES) {
    getItem(ITEM_PIN, true);
    // Leaving the value 1 stops the counting above; otherwise another pin would come every 12
    // frames.
    balloonBreakCnt = PIN_RETURNED;
    dly = 0;
  }
  // With the left balloon gone the little friend looks up and can be tapped.
  if (isAtLast(balloonL_break, 1)) setLive(minitomoAtari, true);
  if (isAtLast(cracker, 2)) crackerState = CRACKER_READY;
}

// The clear never passes STEP_CLEAR: the box is lowered by request, and the wait runs
// in the stage's own steps before the fade.
void STAGE_TANPURE::giveCracker() {
  playSE("SE_PAKA");
  hide({minitomoChakkaman});
  showAndPlay(minitomoMatch);
  itemBoxDownFlg = 1;
  beginEnding(plainEnding("CLEAR1", 4, 0));
  // Set after beginEnding, so that STEP_MATCH stands whatever step that call leaves behind.
  _step = STEP_MATCH;
}

// First the struck match sends the close-up into its closing, then its end brings on the clear.
// The step is passed by value, so the frame that enters STEP_CLEAR_PLAY does not count yet;
// counting starts with the next call.
void STAGE_TANPURE::onOwnStep(int step) {
  if (step == STEP_MATCH) {
    if (isAt(minitomoMatch, MATCH_STRUCK_FRAME)) zoom->gotoAndPlay(ZOOM_OPEN_FRAME);  // plays its closing
    // The close-up plays on under a popup: closed is its last frame, or its rest past it.
    if (isAtOrRested(zoom, zoom->totalFrames())) {
      // The figures are exchanged only once the close-up is shut, and the clear's clips start in
      // one frame so that they run together.
      hide({pipoNor, tomoNor, minitomoNor, heroineNor});
      for (auto& c : {pipoClear, tomoClear, minitomoClear, heroineClear, minihanabiClear}) showAndPlay(c);
      _step = STEP_CLEAR_PLAY;
    }
  } else if (step == STEP_CLEAR_PLAY) {
    // Calls 1 to 119 return here; the 120th goes on to the fade.
    if (++dly < CLEAR_PLAY_FRAMES) return;
    dly = 0;
    startFade(clearFade());
  }
}

StageFade STAGE_TANPURE::clearFade() {
  StageFade fade;
  fade.picture = fadeMC;
  // Steps of 0.05 cover the range from the alpha of 0 set in _start up to 1 in 20 steps.
  fade.inStep = 0.05;
  fade.outStep = 0.05;
  fade.holdSeconds = 1;
  fade.afterSeconds = 14;
  // Runs after this function has returned, so it captures the stage and no local. The fireworks
  // and figures have been held since _start and begin here, so the second scene opens on their
  // first frames.
  fade.swap = [this] {
    hide({mainMC});
    show({clearMC});
    for (auto& c : {hanabi, hanabi2, clearChara, clearChara2}) c->gotoAndPlay(1);
  };
  return fade;
}

// Sets no step of its own, unlike giveCracker, and leaves the waiting to the ending's seconds. The
// two lists are used up within the call, so callers can pass them as temporaries.
void STAGE_TANPURE::badEnding(const std::string& tag, int sticker, int seconds, std::initializer_list<Clip> hidden,
                              std::initializer_list<Clip> shown) {
  playSE("SE_KIDUKU");
  hide(hidden);
  for (auto& c : shown) showAndPlay(c);
  beginEnding(plainEnding(tag, sticker, seconds));
}

// Drops the stage's handles once the base has finished. Clips nested in others, such as those
// inside zoom, have handles of their own and need their own entry here.
void STAGE_TANPURE::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&mainMC, &clearMC, &fadeMC, &pipoNor, &tomoNor, &minitomoNor, &heroineNor, &juiceNor, &cakeNor,
                  &kirakira, &balloonL_tap, &balloonR_tap, &balloonL_break, &balloonR_break, &pushpin, &cracker,
                  &zoom, &minitomoChakkaman, &minitomoMatch, &pipoClear, &tomoClear, &minitomoClear, &heroineClear,
                  &minihanabiClear, &pipoBad1, &tomoBad1, &heroineBad1, &juiceBad1, &pipoBad2, &tomoBad2,
                  &heroineBad2, &pipoBad3, &pipoBad3_hand, &tomoBad3, &heroineBad3, &cakeBad3, &hanabi, &hanabi2,
                  &clearChara, &clearChara2, &hako1Atari, &hako2Atari, &balloon1Atari, &balloon2Atari,
                  &crackerAtari, &cakeAtari, &minitomoAtari, &pushpinAtari, &zoomsotoAtari, &zoomAtari,
                  &zoomtomoAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_TANPURE)
