/*
 * Runs a shopping puzzle whose cart must take potatoes, then corn, then the cheap beef, which can
 * be reached only after the auntie has been called away from it. otukaiState holds what the cart
 * has and getchu blocks further steps while an item is still going in. Taps check these states in
 * onTap and start clips; onGame watches the clips' frames and releases the next step. The box
 * flaps and the speaker have small state machines of their own. Wrong choices and the clear all
 * hand a StageEnding to beginEnding, and two of them fade to a second scene.
 */
#include "stage/STAGE_OTUKAI.h"

#include <utility>

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"

void STAGE_OTUKAI::_start() {
  PuzzleStage::_start();
  mainMC = clip("mainMC");
  clearAfterMC = clip("clearAfterMC");
  bad3AfterMC = clip("bad3AfterMC");
  fadeMC = clip("fadeMC");
  // One table pairs each field with its clip name, and the loop writes the handle through the
  // pointer. A clip under mainMC needs just one entry here; those under the two after-scenes are
  // looked up below with their full paths.
  for (auto [field, name] : std::initializer_list<std::pair<Clip*, const char*>>{
           {&pipoOP, "pipoOP"}, {&pipoJagaIN_back, "pipoJagaIN_back"}, {&pipoJagaIN_front, "pipoJagaIN_front"},
           {&pipoCornIN, "pipoCornIN"}, {&pipoBeefIN_back, "pipoBeefIN_back"}, {&pipoBeefIN_front, "pipoBeefIN_front"},
           {&pipoBad1, "pipoBad1"}, {&pipohandBad1, "pipohandBad1"}, {&pipobaBad2, "pipobaBad2"},
           {&pipoBad3, "pipoBad3"}, {&cartNor, "cartNor"}, {&cartJagaIN, "cartJagaIN"}, {&cartCornIN, "cartCornIN"},
           {&cartBeefIN, "cartBeefIN"}, {&box, "box"}, {&yasaitaremaku, "yasaitaremaku"}, {&speakerNor, "speakerNor"},
           {&speakerTap_front, "speakerTap_front"}, {&speakerTap_back, "speakerTap_back"},
           {&obachanNor, "obachanNor"}, {&obachanTap, "obachanTap"}, {&sisyokukNor, "sisyokukNor"},
           {&plateNor, "plateNor"}, {&sisyokuObanasi, "sisyokuObanasi"}, {&plateObanasi, "plateObanasi"},
           {&plateBad2, "plateBad2"}, {&beefBad1, "beefBad1"}, {&hangakuNor, "hangakuNor"},
           {&hangakuBad1, "hangakuBad1"}, {&beefClear, "beefClear"}, {&snackcornerNor, "snackcornerNor"},
           {&snackcornerBad3, "snackcornerBad3"}, {&snackAtari, "snackAtari"}, {&boxAtari, "boxAtari"},
           {&boxAtari2, "boxAtari2"}, {&beefAtari, "beefAtari"}, {&plateAtari, "plateAtari"},
           {&yasuBeefAtari, "yasuBeefAtari"}, {&jagaAtari, "jagaAtari"}, {&speakerAtari, "speakerAtari"}})
    *field = clip(std::string("mainMC.") + name);
  pipoClear_aft = clip("clearAfterMC.pipoClear_aft");
  mamaClear_aft = clip("clearAfterMC.mamaClear_aft");
  papaClear_aft = clip("clearAfterMC.papaClear_aft");
  pipoBad3_aft = clip("bad3AfterMC.pipoBad3_aft");
  mamaBad3_aft = clip("bad3AfterMC.mamaBad3_aft");

  // Everything waits on frame 1 but the opening and the auntie's idle.
  animate({pipoOP, obachanNor});
  animate({pipoJagaIN_back, pipoJagaIN_front, pipoCornIN, pipoBeefIN_back, pipoBeefIN_front, pipoBad1, pipohandBad1,
           pipobaBad2, pipoBad3, cartJagaIN, cartCornIN, cartBeefIN, yasaitaremaku, speakerTap_front, speakerTap_back,
           obachanTap, sisyokuObanasi, plateObanasi, plateBad2, beefBad1, hangakuBad1, beefClear, snackcornerBad3,
           pipoClear_aft, mamaClear_aft, papaClear_aft, pipoBad3_aft, mamaBad3_aft});
  hold({pipoJagaIN_back, pipoJagaIN_front, pipoCornIN, pipoBeefIN_back, pipoBeefIN_front, pipoBad1, pipohandBad1,
        pipobaBad2, pipoBad3, cartJagaIN, cartCornIN, cartBeefIN, yasaitaremaku, speakerTap_front, speakerTap_back,
        obachanTap, sisyokuObanasi, plateObanasi, plateBad2, beefBad1, hangakuBad1, beefClear, snackcornerBad3,
        pipoClear_aft, mamaClear_aft, papaClear_aft, pipoBad3_aft, mamaBad3_aft});
  picturesTapsOff(this);
  // yasaitaremaku, beefBad1, hangakuBad1 and beefClear are held but not hidden, so they stand in
  // the picture from the start. This is why the beef endings play them without a show. cartNor is
  // hidden only until the opening has finished.
  hide({pipoJagaIN_back, pipoJagaIN_front, pipoCornIN, pipoBeefIN_back, pipoBeefIN_front, pipoBad1, pipohandBad1,
        pipobaBad2, pipoBad3, cartNor, cartJagaIN, cartCornIN, cartBeefIN, speakerTap_front, speakerTap_back,
        obachanTap, sisyokuObanasi, plateObanasi, plateBad2, snackcornerBad3, clearAfterMC, bad3AfterMC});
  fadeMC->alpha = 0;

  // Live once the opening hands over (the step guard keeps them off before).
  tapArea(snackAtari, BTN_SNACK, Live::FromPlay);
  tapArea(boxAtari, BTN_FLAP1, Live::FromPlay);
  tapArea(boxAtari2, BTN_FLAP2, Live::FromPlay);
  tapArea(beefAtari, BTN_DEAR_BEEF, Live::FromPlay);
  tapArea(plateAtari, BTN_PLATE, Live::FromPlay);
  tapArea(yasuBeefAtari, BTN_CHEAP_BEEF, Live::FromPlay);
  tapArea(jagaAtari, BTN_POTATOES, Live::FromPlay);
  tapArea(speakerAtari, BTN_SPEAKER, Live::FromPlay);

  // All four cart pictures are hidden because either of these endings can begin with a different
  // one on view. leaveCart leaves the cart standing, and these watches take it away at the frame
  // where the ending's clip calls for it.
  auto emptyCart = [this] { hide({cartNor, cartJagaIN, cartCornIN, cartBeefIN}); };
  auto inBad = [this] { return _step == STEP_BAD; };
  setWatches({
      {"mainMC.pipoBad1", DEAR_CART_FRAME, emptyCart, CueIf::Always, inBad},
      {"mainMC.pipoBad3", SNACK_CART_FRAME, emptyCart, CueIf::Always, inBad},
  });
  std::vector<SoundCue> cues = {
      {"mainMC.speakerTap_back", 15, "SE_ANNOUNCE"},
      {"mainMC.obachanTap", 119, "SE_KIDUKU"},
      {"mainMC.cartJagaIN", 22, "SE_CARTIN"},
      {"mainMC.cartCornIN", 22, "SE_CARTIN"},
      {"mainMC.cartBeefIN", 22, "SE_CARTIN"},
      {"mainMC.pipoBad1", 59, "SE_HAZURE"},
      {"mainMC.pipoBad1", 109, "SE_KIDUKU"},
      {"mainMC.pipoBad1", 135, "SE_KIDUKU"},
      {"mainMC.pipoBad1", 152, "SE_PETA"},
      {"mainMC.pipoBad1", DEAR_CART_FRAME, "SE_CARTIN"},
      {"mainMC.pipoBad1", 207, "SE_RUN"},
      {"mainMC.pipoBad1", 220, "SE_PAKA"},
      {"mainMC.pipobaBad2", 83, "SE_BISI_2"},
      {"mainMC.pipobaBad2", 95, "SE_GASI"},
      {"mainMC.pipoBad3", SNACK_CART_FRAME, "SE_PLASTICBAG_PUT"},
      {"clearAfterMC.pipoClear_aft", 11, "SE_PAKU", CueIf::Always, [this] { return _step == STEP_FADE_OUT; }},
  };
  // The repeated eating and rustling sounds are added in loops, one cue for each frame. They must
  // be in the list before it is handed to setSoundCues.
  for (int f : {5, 16, 28, 40}) cues.push_back({"mainMC.pipobaBad2", f, "SE_PAKU"});
  for (int f : {6, 16, 26, 36, 46}) cues.push_back({"mainMC.pipoBad3", f, "SE_KAMIBAKO"});
  setSoundCues(cues);

  _step = STEP_OP;
}

// The protagonist with his cart arrives; a retry finds him there already.
void STAGE_OTUKAI::onOpening() {
  if (isRetry()) {
    pipoOP->gotoAndStop(pipoOP->totalFrames());
  } else if (!isAtLast(pipoOP)) {
    return;
  }
  // pipoOP stays on its last frame as the standing protagonist until the potatoes or an ending
  // hide it, so just the cart has to be added.
  show({cartNor});
  beginPlay();
}

void STAGE_OTUKAI::onTap(int button) {
  switch (button) {
    case BTN_SNACK:
      // The snacks end the game whatever the cart holds, but not while an item is still going in.
      if (getchu != 0) break;
      leaveCart();
      hide({snackcornerNor});
      showAndPlay(pipoBad3);
      showAndPlay(snackcornerBad3);
      beginEnding(snackEnding());
      break;
    case BTN_FLAP1:
      // The flaps can be opened in either order and both end on frame 4. First then second goes 2,
      // 4; second then first goes 3, 4. In the second order boxState stays at BOX_SECOND_OPEN,
      // since that is what the corn asks for.
      if (boxState == BOX_SECOND_OPEN) {
        playSE("SE_PAKA");
        box->gotoAndStop(4);
        setLive(boxAtari, false);
      } else if (boxState == BOX_CLOSED) {
        playSE("SE_PAKA");
        box->gotoAndStop(2);
        boxState = BOX_FIRST_OPEN;
        setLive(boxAtari, false);
      }
      break;
    case BTN_FLAP2: tapSecondFlap(); break;
    case BTN_DEAR_BEEF:
      // The dear beef reacts only with the corn in the cart and at rest; before that the tap is
      // ignored and costs nothing.
      if (getchu != 0 || otukaiState != CART_CORN) break;
      playSE("SE_PAKA");
      leaveCart();
      show({pipoBad1, pipohandBad1});
      for (auto& c : {pipoBad1, pipohandBad1, beefBad1, hangakuBad1}) c->gotoAndPlay(1);
      beginEnding(plainEnding("BAD1", 1, 13));
      break;
    case BTN_PLATE:
      // The tasting plate works while the auntie is still at the stand. Calling her over the
      // speaker changes yasuBeefFlg and so closes this ending.
      if (yasuBeefFlg != AUNTIE_AT_STAND || getchu != 0) break;
      leaveCart();
      hide({obachanNor});
      showAndPlay(pipobaBad2);
      showAndPlay(plateBad2);
      beginEnding(plainEnding("BAD2", 2, 6));
      break;
    case BTN_CHEAP_BEEF:
      // The clear needs three things at once: corn in the cart, its clip finished, and the auntie
      // gone. AUNTIE_CALLED is not enough, as she is still on her way then.
      if (otukaiState != CART_CORN || getchu != 0 || yasuBeefFlg != AUNTIE_GONE) break;
      playSE("SE_PAKA");
      hide({pipoCornIN, cartCornIN});
      show({pipoBeefIN_back, cartBeefIN});
      // pipoBeefIN_front has to run with the others because clearEnding waits for one of its
      // frames.
      for (auto& c : {pipoBeefIN_front, pipoBeefIN_back, cartBeefIN, beefClear}) c->gotoAndPlay(1);
      clearFlg = 1;
      beginEnding(clearEnding());
      break;
    case BTN_POTATOES:
      // This first step needs no look at getchu: nothing sets it before the potatoes. A second tap
      // finds the cart no longer empty and is dropped.
      if (otukaiState != CART_EMPTY) break;
      playSE("SE_PAKA");
      hide({pipoOP, cartNor});
      show({pipoJagaIN_back, cartJagaIN});
      // The front clip must be started too, since its end is what clears getchu in onGame and lets
      // the corn follow.
      for (auto& c : {pipoJagaIN_back, pipoJagaIN_front, cartJagaIN}) c->gotoAndPlay(1);
      getchu = 1;
      otukaiState = CART_POTATO;
      break;
    case BTN_SPEAKER: tapSpeaker(); break;
    default: break;
  }
}

// A closed second flap only opens; the corn comes with the next tap, after the potato.
void STAGE_OTUKAI::tapSecondFlap() {
  if (boxState == BOX_CLOSED || boxState == BOX_FIRST_OPEN) {
    playSE("SE_PAKA");
    // With the first flap still closed the box shows frame 3, otherwise frame 4 with both open.
    box->gotoAndStop(boxState == BOX_CLOSED ? 3 : 4);
    boxState = BOX_SECOND_OPEN;
    return;
  }
  // The flap's area stays live after opening, so early taps arrive here and do nothing until the
  // potatoes are in and their clip is done. Taking the corn switches the area off.
  if (otukaiState != CART_POTATO || getchu != 0) return;
  hide({pipoJagaIN_front, cartJagaIN});
  showAndPlay(pipoCornIN);
  showAndPlay(cartCornIN);
  getchu = 1;
  otukaiState = CART_CORN;
  setLive(boxAtari2, false);
}

void STAGE_OTUKAI::tapSpeaker() {
  // The speaker takes two useful taps. The first tears the banner; onGame then counts a wait, lets
  // the banner fall and makes the speaker ready. The second calls the auntie. Taps in between
  // match neither state.
  if (speakerState == SPEAKER_WHOLE) {
    playSE("SE_BIRIBIRI");
    yasaitaremaku->gotoAndStop(2);
    speakerState = SPEAKER_TORN;
  } else if (speakerState == SPEAKER_READY) {
    hide({obachanNor});
    showAndPlay(speakerTap_front);
    showAndPlay(speakerTap_back);
    showAndPlay(obachanTap);
    yasuBeefFlg = AUNTIE_CALLED;
    speakerState = SPEAKER_BUSY;
  }
}

// Several pictures can stand for the protagonist, depending on how far the shopping has got, so
// all are hidden without asking which one shows.
void STAGE_OTUKAI::leaveCart() { hide({pipoOP, pipoBeefIN_front, pipoJagaIN_front, pipoCornIN}); }

void STAGE_OTUKAI::onGame() {
  // Both the potatoes and the corn set getchu, so the end of either clip frees it.
  if (isAtLast(pipoJagaIN_front, 1) || isAtLast(pipoCornIN, 1)) getchu = 0;
  // Only now does the cheap beef become available. The plate and its neighbour change to the
  // pictures used while the auntie is away.
  if (isAt(obachanTap, AUNTIE_GONE_FRAME)) {
    hide({sisyokukNor, plateNor});
    show({sisyokuObanasi, plateObanasi});
    yasuBeefFlg = AUNTIE_GONE;
  }
  // The count rises only while the banner is torn, because the state is tested first. The fall
  // starts on the pass in which dly reaches TORN_WAIT_FRAMES, and leaving the state at once keeps
  // it from starting again.
  if (speakerState == SPEAKER_TORN && ++dly >= TORN_WAIT_FRAMES) {
    yasaitaremaku->gotoAndPlay(BANNER_FALL_FRAME);
    speakerState = SPEAKER_BUSY;
    dly = 0;
  }
  if (isAtLast(yasaitaremaku, 1)) speakerState = SPEAKER_READY;
}

// The ending's step counts nothing; the fade starts at frame 72 of the beef going in.
StageEnding STAGE_OTUKAI::clearEnding() {
  StageEnding e = plainEnding("CLEAR1", 4, 0);
  e.countWhen = [] { return false; };
  e.until = [this] { return isAt(pipoBeefIN_front, CLEAR_FADE_FRAME); };
  e.fade = fadeTo(clearAfterMC, [this] {
    playSE("SE_AGERU");
    for (auto& c : {pipoClear_aft, mamaClear_aft, papaClear_aft}) c->gotoAndPlay(1);
  });
  // fadeTo leaves this field alone, so each ending sets how long its own after-scene lasts: five
  // here, three for the snacks.
  e.fade->afterSeconds = 5;
  return e;
}

// The snack corner counts seconds and ends on a clip frame, so the fade finds its
// hold already counted and swaps on its first black frame.
StageEnding STAGE_OTUKAI::snackEnding() {
  StageEnding e = plainEnding("BAD3", 3, 0);
  e.until = [this] { return isAt(pipoBad3, SNACK_FADE_FRAME); };
  e.fade = fadeTo(bad3AfterMC, [this] {
    for (auto& c : {pipoBad3_aft, mamaBad3_aft}) c->gotoAndPlay(1);
  });
  e.fade->afterSeconds = 3;
  e.fade->cleared = [this] {
    // oneshot keeps the sound to a single play even if this callback runs again.
    if (oneshot != 0) return;
    playSE("SE_BISI");
    oneshot = 100;
  };
  return e;
}

StageFade STAGE_OTUKAI::fadeTo(const Clip& afterScene, std::function<void()> start) {
  StageFade fade;
  fade.picture = fadeMC;
  // At 0.05 a step, a change of alpha from 0 to 1 takes 20 steps.
  fade.inStep = 0.05;
  fade.outStep = 0.05;
  fade.holdSeconds = 1;
  // The scene and the start function are captured by value because the swap runs after this call
  // has returned. The new scene is shown before its clips are started.
  fade.swap = [this, afterScene, start] {
    hide({mainMC});
    show({afterScene});
    start();
  };
  return fade;
}

void STAGE_OTUKAI::_remove() {
  // The base class removes its part first, then every handle is released. A Clip field filled in
  // _start should appear in this list as well.
  PuzzleStage::_remove();
  for (Clip* c : {&mainMC, &clearAfterMC, &bad3AfterMC, &fadeMC, &pipoOP, &pipoJagaIN_back, &pipoJagaIN_front,
                  &pipoCornIN, &pipoBeefIN_back, &pipoBeefIN_front, &pipoBad1, &pipohandBad1, &pipobaBad2, &pipoBad3,
                  &cartNor, &cartJagaIN, &cartCornIN, &cartBeefIN, &box, &yasaitaremaku, &speakerNor,
                  &speakerTap_front, &speakerTap_back, &obachanNor, &obachanTap, &sisyokukNor, &plateNor,
                  &sisyokuObanasi, &plateObanasi, &plateBad2, &beefBad1, &hangakuNor, &hangakuBad1, &beefClear,
                  &snackcornerNor, &snackcornerBad3, &pipoClear_aft, &mamaClear_aft, &papaClear_aft, &pipoBad3_aft,
                  &mamaBad3_aft, &snackAtari, &boxAtari, &boxAtari2, &beefAtari, &plateAtari, &yasuBeefAtari,
                  &jagaAtari, &speakerAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_OTUKAI)
