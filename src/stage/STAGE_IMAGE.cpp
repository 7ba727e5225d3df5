/*
 * Runs a stage played in two layers: the scene itself and a close-up reached through the window.
 * Taps arrive in onTap as button numbers and item drops call the give and dig methods directly,
 * and both are gated by the frame on which the zoom clip stands. Opening and closing the close-up
 * switches its tap areas as a group, while small flags remember what has already been dug, taken
 * or granted. Giving the tulip, giving the candy, tapping the friends and tapping him empty-handed
 * each hide idle figures, start result clips and hand over to beginEnding.
 */
#include "stage/STAGE_IMAGE.h"

#include "Main.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "system/MyClickManager.h"
#include "tessel/utility/McUtil.h"

// The base start runs first and fetchClips second, because every call below works on the clip
// handles that fetchClips fills.
void STAGE_IMAGE::_start() {
  PuzzleStage::_start();
  fetchClips();

  animate({pipoNor, tomoNor, tomo2Nor, imagePipo});
  prepare({pipoScoop, pipoClear, pipoBad1, pipoBad3, tomoClear, tomoBad1, tomoBad2, tomoBad3, tomo2Clear, tomo2Bad1,
           tomo2Bad2, tomo2Bad3, chouClear, ariBad3, tulipAfter, ariAfter});
  // The window and the close-up rest on frame 1. Stopped here, not only by their own
  // frame-1 scripts, which run after a cut-in's pause has noted them as playing.
  registerForPause({window, zoom});
  hold({window, zoom, chou, tulipPink, tulipWhite, tulipYellow});
  picturesTapsOff(this);
  scoop->gotoAndStop(2);  // half buried
  hide({tulipPink, tulipWhite, tulipYellow});

  tapArea(madoAtari, BTN_WINDOW);
  tapArea(pipoAtari, BTN_PIPO);
  tapArea(tomoAtari, BTN_TOMO);
  // The areas marked Later wait for setLive: this one is switched on when the window opens, the
  // others when the close-up does.
  tapArea(chouAtari, BTN_CHOU_MADO, Live::Later);
  tapArea(wakugaiAtari, BTN_OUTSIDE, Live::Later);
  tapArea(ameAtari, BTN_AME, Live::Later);
  tapArea(pinkAtari, BTN_PINK, Live::Later);
  tapArea(whiteAtari, BTN_WHITE, Live::Later);
  tapArea(yellowAtari, BTN_YELLOW, Live::Later);
  tapArea(chouTapAtari, BTN_CHOU, Live::Later);
  // The scoop's number depends on how far it has been dug out; once taken it gives none.
  if (main && main->myClickManager) {
    // The number is chosen at the moment of the tap. With scoopState at 1 the tap latches 10 and
    // digs, the next one finds 2 and latches 11, and at 100 neither branch matches.
    main->myClickManager->addEventListener(scoopAtari.get(), [this](platform::MouseEvent&) {
      if (scoopState == SCOOP_BURIED) latchTap(BTN_SCOOP_DIG);
      else if (scoopState == SCOOP_FREE) latchTap(BTN_SCOOP_TAKE);
    });
  }
  // The close-up's own area has no handler: it only keeps taps off the scene below.
  tessel::McUtil::disableTap(scoopAtari.get());
  tessel::McUtil::disableTap(wakuAtari.get());

  // While the close-up is moving both tests fail: at frame 12 it is neither on 20 nor on 1, so
  // neither group of drops below has its condition met.
  auto zoomOpen = [this] { return isAt(zoom, ZOOM_OPEN); };
  auto zoomClosed = [this] { return isAt(zoom, ZOOM_CLOSED); };
  onDrop(ITEM_SCOOP, pinkAtari, [this] { digTulip(); }, zoomOpen);
  onDrop(ITEM_SCOOP, whiteAtari, [this] { digTulip(); }, zoomOpen);
  onDrop(ITEM_SCOOP, yellowAtari, [this] { digTulip(); }, zoomOpen);
  onDrop(ITEM_SCOOP, pipoAtari, [this] { giveScoop(); }, zoomClosed);
  onDrop(ITEM_TULIP, pipoAtari, [this] { giveTulip(); }, zoomClosed);
  onDrop(ITEM_CANDY, pipoAtari, [this] { giveCandy(); }, zoomClosed);

  // The laugh needs once to be 0, and the watch on the same frame 27 sets it to 100, so a clip
  // held there does not laugh again. The cue has to be tested before the watch runs, or the laugh
  // would never sound.
  setSoundCues({
      {"chouClear", 100, "SE_KIRARIN"},
      {"pipoBad1", 27, "SE_WARA", CueIf::Always, [this] { return once == 0; }},
      {"tomoClear", 136, "SE_CHARATAP"},
      {"tomoBad1", 60, "SE_CHARATAP"},
      {"tomoBad3", 92, "SE_CHARATAP"},
  });
  // "At or past" the frame: a pause that lands on the frame must not lose the tulip.
  setWatches({
      {"zoom._zoom.tulipAfter", CueAt::from(TULIP_DUG_FRAME), [this] { tulipDug(); }, CueIf::Always,
       [this] { return tulipComing; }},
      {"chouClear", CueAt::from(25), [this] { hide({chouMado}); }},
      {"pipoBad1", 27, [this] { once = 100; }},
  });
  _step = STEP_OP;
}

// Dotted names reach into nested clips. The tap areas are looked up at the top level, not inside
// zoom, so hiding the close-up does not switch them off. A handle added here also belongs in the
// list in _remove.
void STAGE_IMAGE::fetchClips() {
  pipoNor = clip("pipoNor");
  pipoScoop = clip("pipoScoop");
  pipoClear = clip("pipoClear");
  pipoBad1 = clip("pipoBad1");
  pipoBad3 = clip("pipoBad3");
  tomoNor = clip("tomoNor");
  tomoClear = clip("tomoClear");
  tomoBad1 = clip("tomoBad1");
  tomoBad2 = clip("tomoBad2");
  tomoBad3 = clip("tomoBad3");
  tomo2Nor = clip("tomo2Nor");
  tomo2Clear = clip("tomo2Clear");
  tomo2Bad1 = clip("tomo2Bad1");
  tomo2Bad2 = clip("tomo2Bad2");
  tomo2Bad3 = clip("tomo2Bad3");
  imagePipo = clip("imagePipo");
  chouClear = clip("chouClear");
  ariBad3 = clip("ariBad3");
  window = clip("window");
  chouMado = clip("window.chouMado");
  zoom = clip("zoom");
  scoop = clip("zoom._zoom.scoop");
  tulipNor = clip("zoom._zoom.tulipNor");
  tulipPink = clip("zoom._zoom.tulipPink");
  tulipWhite = clip("zoom._zoom.tulipWhite");
  tulipYellow = clip("zoom._zoom.tulipYellow");
  tulipAfter = clip("zoom._zoom.tulipAfter");
  ame = clip("zoom._zoom.ame");
  ari = clip("zoom._zoom.ari");
  ariAfter = clip("zoom._zoom.ariAfter");
  chou = clip("zoom._zoom.chou");
  wakugaiAtari = clip("wakugaiAtari");
  madoAtari = clip("madoAtari");
  chouAtari = clip("chouAtari");
  ameAtari = clip("ameAtari");
  pinkAtari = clip("pinkAtari");
  whiteAtari = clip("whiteAtari");
  yellowAtari = clip("yellowAtari");
  chouTapAtari = clip("chouTapAtari");
  scoopAtari = clip("scoopAtari");
  pipoAtari = clip("pipoAtari");
  tomoAtari = clip("tomoAtari");
  wakuAtari = clip("wakuAtari");
}

void STAGE_IMAGE::onTap(int button) {
  switch (button) {
    case BTN_OUTSIDE:
      // A tap outside counts only at frame 20. During the opening, frames 2 to 19, it is dropped,
      // so the closing part never starts from a half-open picture.
      if (isAt(zoom, ZOOM_OPEN)) closeZoom();
      break;
    case BTN_WINDOW:
      playSE("SE_MADO_OP");
      window->gotoAndPlay(1);
      // The window's area gives way to the butterfly's. Nothing in this class turns the window's
      // area back on, so the window opens once.
      setLive(madoAtari, false);
      setLive(chouAtari, true);
      break;
    case BTN_CHOU_MADO:
      if (isAt(zoom, ZOOM_CLOSED)) openZoom();
      break;
    case BTN_AME:
      // The candy's area goes live again with each opening of the close-up, so this flag is what
      // keeps the candy from being granted twice.
      if (ameGetFlg != 0) break;
      hide({ame, ari});
      showAndPlay(ariAfter);
      grant(ITEM_CANDY);
      ameGetFlg = 1;
      break;
    case BTN_PINK: swayTulip(tulipPink); break;
    case BTN_WHITE: swayTulip(tulipWhite); break;
    case BTN_YELLOW: swayTulip(tulipYellow); break;
    case BTN_CHOU:
      playSE("SE_KIDUKU");
      chou->gotoAndPlay(1);
      break;
    case BTN_SCOOP_DIG:
      playSE("SE_HORU");
      scoop->gotoAndStop(3);
      scoopState = SCOOP_FREE;
      break;
    case BTN_SCOOP_TAKE:
      hide({scoop});
      grant(ITEM_SCOOP);
      scoopState = SCOOP_TAKEN;
      break;
    case BTN_PIPO: tapPipo(); break;
    case BTN_TOMO:
      playSE("SE_CHARATAP");
      // Only the friends change here; his own clip is left as it stands.
      hide({tomoNor, tomo2Nor});
      showAndPlay(tomoBad2);
      showAndPlay(tomo2Bad2);
      beginEnding(plainEnding("BAD2", 2, 5));
      break;
    default: break;
  }
}

void STAGE_IMAGE::afterGuard() {
  // During play the two areas belong to closeUpAreas. In any other step they are forced off, even
  // if the close-up was open when play ended.
  if (_step == STEP_GAME) return;
  tessel::McUtil::disableTap(wakuAtari.get());
  tessel::McUtil::disableTap(scoopAtari.get());
}

// Holding the scoop he hands it back; empty-handed he is caught talking to nobody.
void STAGE_IMAGE::tapPipo() {
  // The visibility of pipoScoop is the only record that he holds the scoop. giveScoop sets it and
  // this branch clears it, so the scoop can go back and forth without ending the stage.
  if (pipoScoop->visible) {
    show({pipoNor});
    hide({pipoScoop});
    grant(ITEM_SCOOP);
    return;
  }
  playSE("SE_KIDUKU");
  hideIdleFigures();
  showAndPlay(pipoBad1);
  showAndPlay(tomoBad1);
  showAndPlay(tomo2Bad1);
  beginEnding(plainEnding("BAD1", 1, 7));
}

void STAGE_IMAGE::openZoom() {
  playSE("SE_BUTTON");
  // Frame 1 is the hidden rest, so opening starts at 2. The areas go live at once, before frame 20
  // is reached.
  zoom->gotoAndPlay(2);
  closeUpAreas(true);
}

void STAGE_IMAGE::closeZoom() {
  // The areas go dead immediately, but the butterfly at the window and drops on him must wait
  // until the clip is back on frame 1.
  zoom->gotoAndPlay(ZOOM_CLOSING);
  closeUpAreas(false);
}

// The tulips open with the close-up only until one has been dug up.
void STAGE_IMAGE::closeUpAreas(bool live) {
  for (const Clip& area : {wakuAtari, wakugaiAtari, ameAtari, scoopAtari, chouTapAtari}) setLive(area, live);
  // After a dig digFlg is 1, so even closeUpAreas(true) passes false here and the tulips stay
  // untappable.
  tulipAreas(live && digFlg == 0);
}

void STAGE_IMAGE::tulipAreas(bool live) {
  for (const Clip& area : {pinkAtari, whiteAtari, yellowAtari}) setLive(area, live);
}

void STAGE_IMAGE::swayTulip(const Clip& tulip) {
  playSE("SE_GASAGASA");
  // All of them are hidden, the tapped one included, so that swaying pink and then white never
  // leaves two pictures up. The show must therefore come second.
  hide({tulipNor, tulipPink, tulipWhite, tulipYellow});
  showAndPlay(tulip, 2);
}

// The close-up stays open until the tulip is out of the ground.
void STAGE_IMAGE::digTulip() {
  playSE("SE_HORU");
  hide({tulipNor, tulipPink, tulipWhite, tulipYellow});
  showAndPlay(tulipAfter);
  setLive(wakugaiAtari, false);
  tulipAreas(false);
  // digFlg stays 1 for good, while tulipComing lasts only until tulipDug runs.
  digFlg = 1;
  tulipComing = true;
}

void STAGE_IMAGE::tulipDug() {
  // The watch matches every frame from 17 on, so the flag must drop here or the tulip would be
  // granted again on frame 18.
  tulipComing = false;
  grant(ITEM_TULIP);
  setLive(wakugaiAtari, true);
}

void STAGE_IMAGE::giveScoop() {
  playSE("SE_PAKA");
  hide({pipoNor});
  showAndPlay(pipoScoop);
}

void STAGE_IMAGE::giveTulip() {
  playSE("SE_PAKA");
  hideIdleFigures();
  showAndPlay(pipoClear);
  showAndPlay(tomoClear);
  showAndPlay(tomo2Clear);
  chouClear->gotoAndPlay(1);  // it shows itself when it flies in
  beginEnding(plainEnding("CLEAR1", 4, 10));
}

void STAGE_IMAGE::giveCandy() {
  playSE("SE_PAKA");
  hideIdleFigures();
  // He may be holding the scoop when the candy comes, and hideIdleFigures does not cover that
  // picture.
  hide({pipoScoop});
  showAndPlay(pipoBad3);
  showAndPlay(tomoBad3);
  showAndPlay(tomo2Bad3);
  ariBad3->gotoAndPlay(1);  // it shows itself from its second frame
  beginEnding(plainEnding("BAD3", 3, 7));
}

void STAGE_IMAGE::hideIdleFigures() { hide({pipoNor, tomoNor, tomo2Nor}); }

void STAGE_IMAGE::_remove() {
  // The base clean-up runs before the handles are released, so it still finds them filled.
  PuzzleStage::_remove();
  for (Clip* c : {&pipoNor, &pipoScoop, &pipoClear, &pipoBad1, &pipoBad3, &tomoNor, &tomoClear, &tomoBad1, &tomoBad2,
                  &tomoBad3, &tomo2Nor, &tomo2Clear, &tomo2Bad1, &tomo2Bad2, &tomo2Bad3, &imagePipo, &chouClear,
                  &ariBad3, &window, &chouMado, &zoom, &scoop, &tulipNor, &tulipPink, &tulipWhite, &tulipYellow,
                  &tulipAfter, &ame, &ari, &ariAfter, &chou, &wakugaiAtari, &madoAtari, &chouAtari, &ameAtari,
                  &pinkAtari, &whiteAtari, &yellowAtari, &chouTapAtari, &scoopAtari, &pipoAtari, &tomoAtari,
                  &wakuAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_IMAGE)
