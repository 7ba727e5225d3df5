/*
 * Lets the player prepare a cinema visit with taps and drops, then plays the film whose outcome
 * those preparations chose. Tickets won from the seats and from another guest are exchanged at the
 * counter for juice or popcorn, and giving one of these to the protagonist sets _end. The start
 * button calls goToStartGame, which begins the ending for _end, and afterGuard holds the film back
 * for a second before startScreening plays the matching clips. RseatState and LseatState record
 * where the pole is, and the toilet ending alone goes on through a fade to a second scene.
 */
#include "stage/STAGE_CINEMA.h"

#include "Main.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {
// Played when the toilet replaces the cinema, in place of the film's music.
const std::string kCinemaMainTrack = "BGM_MAIN_instrument";
}

void STAGE_CINEMA::_start() {
  PuzzleStage::_start();
  mainMC = clip("mainMC");
  toiletEndMC = clip("toiletEndMC");
  fadeMC = clip("fadeMC");
  // These clips are all children of mainMC, so hiding mainMC in the toilet fade takes the whole
  // cinema away at once.
  auto in = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoNor = in("pipoNor");
  pipoClear = in("pipoClear");
  pipoBad1 = in("pipoBad1");
  pipoBad2 = in("pipoBad2");
  tomoNor = in("tomoNor");
  tomoClear = in("tomoClear");
  tomoBad1 = in("tomoBad1");
  tomo2Nor = in("tomo2Nor");
  tomo2Clear = in("tomo2Clear");
  kyakuNor = in("kyakuNor");
  kyakuLogout = in("kyakuLogout");
  door = in("door");
  doorAfter = in("doorAfter");
  clerkNor = in("clerkNor");
  clerkJuice = in("clerkJuice");
  clerkPopcorn = in("clerkPopcorn");
  pole = in("pole");
  poleAfter = in("poleAfter");
  backseatNor = in("backseatNor");
  backseatLeftTap = in("backseatLeftTap");
  backseatRightTap = in("backseatRightTap");
  backseatRPole = in("backseatRPole");
  backseatRPoleLTap = in("backseatRPoleLTap");
  backseatRPoleLTapAfter = in("backseatRPoleLTapAfter");
  backseatLPole = in("backseatLPole");
  backseatLPoleRTap = in("backseatLPoleRTap");
  popcornTicket = in("popcornTicket");
  movie = in("movie");
  frontseat = in("frontseat");
  LSeatAtari = in("LSeatAtari");
  RSeatAtari = in("RSeatAtari");
  popcornticketAtari = in("popcornticketAtari");
  poleAtari = in("poleAtari");
  poleAtari2 = in("poleAtari2");
  juiceAtari = in("juiceAtari");
  popcornAtari = in("popcornAtari");
  juiceticketAtari = in("juiceticketAtari");
  juiceAtari_set = in("juiceAtari_set");
  pipoAtari = in("pipoAtari");
  kyakuAtari = in("kyakuAtari");
  clerkAtari = in("clerkAtari");

  animate({pipoClear, pipoBad1, pipoBad2, tomoClear, tomoBad1, tomo2Clear, kyakuLogout, clerkJuice, clerkPopcorn,
           doorAfter, backseatLeftTap, backseatRightTap, backseatLPoleRTap, backseatRPoleLTap, backseatRPoleLTapAfter,
           movie});
  tessel::McUtil::playAllMovieClips(pipoNor.get());
  tessel::McUtil::playAllMovieClips(pole.get());
  picturesTapsOff(this);
  for (auto* dropOnly : {pipoAtari.get(), kyakuAtari.get(), clerkAtari.get()}) tessel::McUtil::disableTap(dropOnly);
  hide({pipoClear, pipoBad1, pipoBad2, tomoClear, tomoBad1, tomo2Clear, kyakuLogout, clerkJuice, clerkPopcorn,
        poleAfter, doorAfter, backseatLeftTap, backseatRightTap, backseatLPoleRTap, backseatRPoleLTap,
        backseatRPoleLTapAfter, backseatRPole, backseatLPole, toiletEndMC, fadeMC});
  // pole is held as well, until the first tap plays it from frame 1. backseatRPole is held because
  // its frames are states: play sets frame 2 when the juice ticket is taken.
  hold({toiletEndMC, pipoClear, pipoBad1, pipoBad2, tomoClear, tomoBad1, tomo2Clear, kyakuLogout, clerkJuice,
        clerkPopcorn, doorAfter, backseatLeftTap, backseatRightTap, backseatLPoleRTap, backseatRPoleLTap,
        backseatRPoleLTapAfter, backseatRPole, pole, movie});
  // Starts fully transparent, so startScreening can make it visible without darkening the film.
  fadeMC->alpha = 0;

  tapArea(LSeatAtari, BTN_LEFT_SEAT);
  tapArea(RSeatAtari, BTN_RIGHT_SEAT);
  tapArea(popcornticketAtari, BTN_POPCORN_TICKET, Live::Later);
  // The pole takes two taps on two areas: the first loosens it and switches to poleAtari2, the
  // second takes it.
  tapArea(poleAtari, BTN_POLE);
  tapArea(poleAtari2, BTN_POLE_LOOSE, Live::Later);
  // The counter's orders are switched by the clerk and by their own taps alone.
  tapArea(juiceAtari, BTN_JUICE, Live::Later, false);
  tapArea(popcornAtari, BTN_POPCORN, Live::Later, false);
  tapArea(juiceticketAtari, BTN_JUICE_TICKET, Live::Later);
  // Live from the start, although there is nothing to take back yet; onTap ignores it unless
  // juiceSetFlg is 1.
  tapArea(juiceAtari_set, BTN_JUICE_IN_HAND);

  // Wraps a drop's effect so that the same sound comes before it, and returns the handler that
  // onDrop expects.
  auto paka = [this](std::function<void()> effect) {
    return [this, effect] {
      playSE("SE_PAKA");
      effect();
    };
  };
  // The drop only starts the clerk's clip. The watch on SERVED_FRAME then makes the juice area
  // live, and the tap there grants the juice and brings the idle clerk back. Popcorn takes the
  // same route.
  onDrop(ITEM_JUICE_TICKET, clerkAtari, paka([this] {
           hide({clerkNor});
           showAndPlay(clerkJuice);
         }));
  onDrop(ITEM_POPCORN_TICKET, clerkAtari, paka([this] {
           hide({clerkNor});
           showAndPlay(clerkPopcorn);
         }));
  onDrop(ITEM_JUICE, pipoAtari, paka([this] {
           hide({pipoNor});
           // Shown but not played: the clip waits on its held frame until startScreening runs it.
           // _end can still change until the start button is pressed.
           show({pipoBad2});
           juiceSetFlg = 1;
           _end = END_TOILET;
         }));
  onDrop(ITEM_JUICE, kyakuAtari, paka([this] {
           hide({kyakuNor});
           showAndPlay(kyakuLogout);
           showAndPlay(doorAfter);
           // The right arrow is off while the guest leaves; onGame turns it on again when
           // kyakuLogout nears its end.
           rightBtnOffFlg = 1;
         }));
  onDrop(ITEM_POPCORN, pipoAtari, paka([this] {
           hide({pipoNor});
           show({pipoClear});
           _end = END_POPCORN;
         }));
  // Where the two seats overlap the pole goes into the right one.
  onDrop(ITEM_POLE, RSeatAtari, paka([this] { dropPoleRight(); }));
  onDrop(ITEM_POLE, LSeatAtari, paka([this] { dropPoleLeft(); }));

  // Effects tied to clip frames. Those on the clerk and the guest make the next thing in the chain
  // tappable, so without them neither the juice, the popcorn nor the popcorn ticket could be
  // taken.
  setWatches({
      {"mainMC.clerkJuice", SERVED_FRAME, [this] { setLive(juiceAtari, true); }},
      {"mainMC.clerkPopcorn", SERVED_FRAME, [this] { setLive(popcornAtari, true); }},
      {"mainMC.kyakuLogout", TICKET_LEFT_FRAME, [this] { setLive(popcornticketAtari, true); }},
      {"mainMC.pipoBad2", SEAT_KNOCKED_FRAME, [this] { frontseat->gotoAndStop(2); }},
      {"mainMC.movie", FILM_MUSIC_FRAME, [this] {
         if (main && main->soundMaster) main->soundMaster->playBGM("BGM_CINEMA");
       }},
  });
  setSoundCues({
      {"mainMC.kyakuLogout", 8, "SE_BUTYU"},
      {"mainMC.kyakuLogout", 16, "SE_GOKURI"},
      {"mainMC.kyakuLogout", 28, "SE_GOKURI"},
      {"mainMC.kyakuLogout", 57, "SE_CHARATAP"},
      {"mainMC.kyakuLogout", 93, "SE_RUN"},
      {"mainMC.doorAfter", 123, "SE_DOOR_CLS_STRONG"},
      {"mainMC.pipoBad1", 83, "SE_PAKU"},
      {"mainMC.pipoBad1", 131, "SE_PAKU"},
      {"mainMC.pipoBad1", 179, "SE_PAKU"},
      {"mainMC.pipoBad2", 95, "SE_BUTYU"},
      {"mainMC.pipoBad2", 112, "SE_GOKURI"},
      {"mainMC.pipoBad2", 128, "SE_GOKURI"},
      {"mainMC.pipoBad2", SEAT_KNOCKED_FRAME, "SE_ISU"},
      {"mainMC.pipoClear", 86, "SE_PAKU"},
      {"mainMC.pipoClear", 136, "SE_PAKU"},
      {"mainMC.tomoClear", 107, "SE_PAKU"},
      {"mainMC.tomoClear", 160, "SE_PAKU"},
      {"mainMC.tomoClear", 196, "SE_ZONBI"},
      {"mainMC.tomoClear", 222, "SE_GOKURI"},
      {"mainMC.tomoClear", 222, "SE_CHARATAP"},
      {"mainMC.tomoBad1", 275, "SE_KIDUKU"},
      {"mainMC.tomoBad1", 329, "SE_BISI_2"},
      {"mainMC.clerkJuice", SERVED_FRAME, "SE_OKU"},
      {"mainMC.clerkPopcorn", SERVED_FRAME, "SE_OKU"},
  });

  leftBtnOffFlg = 1;
  startMusic(Music::Handshake);
  _step = STEP_OP;
}

void STAGE_CINEMA::onTap(int button) {
  switch (button) {
    case BTN_LEFT_SEAT: tapLeftSeat(); break;
    case BTN_RIGHT_SEAT: tapRightSeat(); break;
    case BTN_POPCORN_TICKET:
      setLive(popcornticketAtari, false);
      hide({popcornTicket});
      grant(ITEM_POPCORN_TICKET);
      break;
    case BTN_POLE:
      playSE("SE_CHARIN");
      pole->gotoAndPlay(1);
      // The two areas change over in one step, so the next tap takes the pole instead of replaying
      // its clip.
      setLive(poleAtari, false);
      setLive(poleAtari2, true);
      break;
    case BTN_POLE_LOOSE:
      setLive(poleAtari2, false);
      hide({pole});
      show({poleAfter});
      grant(ITEM_POLE);
      break;
    case BTN_JUICE:
      // Goes dead until the clerk serves again, so one ticket gives one juice.
      setLive(juiceAtari, false);
      hide({clerkJuice});
      show({clerkNor});
      grant(ITEM_JUICE);
      break;
    case BTN_POPCORN:
      setLive(popcornAtari, false);
      hide({clerkPopcorn});
      show({clerkNor});
      grant(ITEM_POPCORN);
      break;
    case BTN_JUICE_TICKET:
      // Frame 2 replaces the picture that still has the ticket. The rocking clip must go too,
      // since it may be showing if the left seat was tapped just before.
      backseatRPole->visible = true;
      backseatRPole->gotoAndStop(2);
      hide({backseatRPoleLTap});
      setLive(juiceticketAtari, false);
      grant(ITEM_JUICE_TICKET);
      // State 2 means pole in place and ticket gone; from now on tapLeftSeat plays the clip that
      // goes with it.
      RseatState = 2;
      break;
    case BTN_JUICE_IN_HAND:
      // He gives the juice back; the start button plays the first film again.
      if (juiceSetFlg != 1) break;
      show({pipoNor});
      hide({pipoBad2});
      grant(ITEM_JUICE);
      juiceSetFlg = 0;
      // Resetting _end matters as much as the picture, or the start button would still lead to the
      // toilet ending.
      _end = END_FRIENDS_POPCORN;
      break;
    default: break;
  }
}

// The left seat rocks; with the pole in it, the pole comes back.
void STAGE_CINEMA::tapLeftSeat() {
  playSE("SE_ISU");
  if (RseatState == 0) {
    showAndPlay(backseatLeftTap);
    hide({backseatRightTap, backseatNor});
  } else {
    // The right seat holds the pole here, so its picture gives way to a clip of the left seat
    // rocking: one version for state 1, with the ticket, and another for state 2, after it was
    // taken.
    hide({backseatRPole, backseatRightTap, backseatNor});
    showAndPlay(RseatState == 1 ? backseatRPoleLTap : backseatRPoleLTapAfter);
  }
  if (LseatState == 1) {
    grant(ITEM_POLE);
    // Undoes the rocking started above, because this tap takes the pole out instead. The seat
    // sound is stopped for the same reason.
    hide({backseatLPole, backseatRightTap, backseatLeftTap, backseatLPoleRTap});
    show({backseatNor});
    stopSE("SE_ISU");
    LseatState = 0;
  }
}

void STAGE_CINEMA::tapRightSeat() {
  // RseatState needs no test: dropPoleRight switches this seat's area off, so no tap arrives once
  // the pole is in it.
  if (LseatState == 0) {
    showAndPlay(backseatRightTap);
  } else {
    hide({backseatRightTap, backseatLPole});
    showAndPlay(backseatLPoleRTap);
  }
  playSE("SE_ISU");
  hide({backseatNor, backseatLeftTap});
}

// The right seat held for good: its ticket can be taken.
void STAGE_CINEMA::dropPoleRight() {
  // The pole never comes back from this seat, unlike the left one, where a tap returns it.
  setLive(RSeatAtari, false);
  setLive(juiceticketAtari, true);
  hide({backseatNor, backseatRightTap, backseatLeftTap});
  show({backseatRPole});
  RseatState = 1;
}

void STAGE_CINEMA::dropPoleLeft() {
  hide({backseatNor, backseatRightTap, backseatLeftTap});
  show({backseatLPole});
  // Makes the next tap on the left seat return the pole, and a tap on the right seat play the
  // version with the pole in view.
  LseatState = 1;
}

void STAGE_CINEMA::onGame() {
  // Pairs with the arrow switched off when the guest got his juice.
  if (isAtLast(kyakuLogout, 1)) rightBtnOnFlg = 1;
}

// Taken in any step: the press hides the button at once, so it comes only once.
bool STAGE_CINEMA::goToStartGame() {
  if (main && main->soundMaster) main->soundMaster->stopFadeBGM(1000);
  if (main && main->pro) main->pro->setChangeBGMFlg(1);
  // Set along with the ending, so that afterGuard starts its count. The outcome is fixed here, as
  // chosenEnding reads _end at the press.
  _screening = SCREENING_WAITING;
  beginEnding(chosenEnding());
  return true;
}

StageEnding STAGE_CINEMA::chosenEnding() {
  switch (_end) {
    case END_TOILET: return toiletEnding();
    // Sticker 3 and 13 seconds, measured from the start of the film, because startScreening clears
    // the counters.
    case END_POPCORN: return plainEnding("CLEAR1", 3, 13);
    default: return plainEnding("BAD1", 1, 16);
  }
}

// He leaves for the toilet; at full black the toilet replaces the cinema and the
// main track comes back. Its clip starts once the black has gone.
StageEnding STAGE_CINEMA::toiletEnding() {
  // Zero seconds, since this ending is timed by pipoBad2 reaching TOILET_FRAME and not by the
  // clock.
  StageEnding e = plainEnding("BAD2", 2, 0);
  e.until = [this] { return isAt(pipoBad2, TOILET_FRAME); };
  StageFade fade;
  fade.picture = fadeMC;
  fade.inStep = 0.03;
  fade.outStep = 0.02;
  fade.holdSeconds = 1;  // already counted by the film: the swap comes on the first black frame
  fade.swap = [this] {
    hide({mainMC});
    show({toiletEndMC});
    if (main && main->soundMaster) {
      // Ends the film's music, which the watch on the movie clip started.
      main->soundMaster->stopBGM();
      main->soundMaster->playBGM(kCinemaMainTrack);
    }
    // Takes back the flag that goToStartGame set to 1, now that the main track is playing again.
    if (main && main->pro) main->pro->setChangeBGMFlg(0);
  };
  fade.cleared = [this] { toiletEndMC->gotoAndPlay(1); };
  fade.afterSeconds = 0;
  // Leads to the stage's own step, where onOwnStep waits ten seconds on the toilet scene before
  // the result.
  fade.nextStep = STEP_AFTER_SCENE;
  e.fade = fade;
  return e;
}

// The screening counts on the ending's counters as well, so they run at double pace
// until it starts: one second after the press.
void STAGE_CINEMA::afterGuard() {
  if (_screening != SCREENING_WAITING) return;
  // This extra count on top of the ending's own makes dlyTime reach 2 after one real second.
  countFrame();
  if (dlyTime >= 2) startScreening();
}

void STAGE_CINEMA::startScreening() {
  switch (_end) {
    case END_FRIENDS_POPCORN:
      hide({pipoNor, tomoNor});
      showAndPlay(pipoBad1);
      showAndPlay(tomoBad1);
      break;
    case END_TOILET:
      // Visible from here on but still transparent, ready for the fade that follows when he
      // leaves.
      fadeMC->visible = true;
      pipoBad2->gotoAndPlay(1);
      break;
    case END_POPCORN:
      // pipoClear has been on screen since the popcorn drop, so it only needs starting, whereas
      // the friends' clips must be swapped in.
      pipoClear->gotoAndPlay(1);
      hide({tomoNor, tomo2Nor});
      showAndPlay(tomoClear);
      showAndPlay(tomo2Clear);
      break;
    default: break;
  }
  // Common to all outcomes. Running this clip also brings in the film music through its watch.
  movie->gotoAndPlay(1);
  playSE("SE_EISHAKI");
  playSE("SE_BUZZER");
  // Without this reset the second spent waiting would count as two seconds of the ending and cut
  // the film short.
  dlyFrame = 0;
  dlyTime = 0;
  // Stops afterGuard from counting, so the ending goes on at its normal pace.
  _screening = SCREENING_STARTED;
}

void STAGE_CINEMA::onOwnStep(int step) {
  if (step == STEP_AFTER_SCENE && waitSeconds(10)) _step = STEP_BAD_RESULT;
}

void STAGE_CINEMA::_remove() {
  PuzzleStage::_remove();
  // Has to match the lookups in _start, children of mainMC included, so that no handle outlives
  // the stage's removal.
  for (Clip* c :
       {&mainMC, &toiletEndMC, &fadeMC, &pipoNor, &pipoClear, &pipoBad1, &pipoBad2, &tomoNor, &tomoClear, &tomoBad1,
        &tomo2Nor, &tomo2Clear, &kyakuNor, &kyakuLogout, &door, &doorAfter, &clerkNor, &clerkJuice, &clerkPopcorn,
        &pole, &poleAfter, &backseatNor, &backseatLeftTap, &backseatRightTap, &backseatRPole, &backseatRPoleLTap,
        &backseatRPoleLTapAfter, &backseatLPole, &backseatLPoleRTap, &popcornTicket, &movie, &frontseat, &LSeatAtari,
        &RSeatAtari, &popcornticketAtari, &poleAtari, &poleAtari2, &juiceAtari, &popcornAtari, &juiceticketAtari,
        &juiceAtari_set, &pipoAtari, &kyakuAtari, &clerkAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_CINEMA)
