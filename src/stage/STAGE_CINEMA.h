// Stage 12, the cinema: the protagonist sits between two friends before the film. A
// juice ticket sticks in a back seat that only holds still under the barrier pole;
// the clerk turns tickets into juice and popcorn; the customer given the juice runs
// off and leaves his popcorn ticket. What the protagonist holds when the start button
// is pressed decides the film: nothing (he eats his friend's popcorn), the juice (he
// spends the film in the toilet) or the popcorn (the clear).
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_CINEMA : public PuzzleStage {
 public:
  // Tap areas.
  static constexpr int BTN_LEFT_SEAT = 1;
  static constexpr int BTN_RIGHT_SEAT = 2;
  static constexpr int BTN_POPCORN_TICKET = 3;
  static constexpr int BTN_POLE = 4;
  static constexpr int BTN_POLE_LOOSE = 5;
  static constexpr int BTN_JUICE = 6;
  static constexpr int BTN_POPCORN = 7;
  static constexpr int BTN_JUICE_TICKET = 8;
  static constexpr int BTN_JUICE_IN_HAND = 9;
  // Items.
  static constexpr int ITEM_JUICE_TICKET = 1;
  static constexpr int ITEM_POPCORN_TICKET = 2;
  static constexpr int ITEM_JUICE = 3;
  static constexpr int ITEM_POPCORN = 4;
  static constexpr int ITEM_POLE = 5;
  // The film the start button will play (`_end`).
  static constexpr int END_FRIENDS_POPCORN = 1;
  static constexpr int END_TOILET = 2;
  static constexpr int END_POPCORN = 3;
  // `_screening`.
  static constexpr int SCREENING_WAITING = 1;
  static constexpr int SCREENING_STARTED = 100;
  // Own step: the toilet after-scene waits here before the result.
  static constexpr int STEP_AFTER_SCENE = 100;
  // Frames the logic watches.
  static constexpr int SERVED_FRAME = 62;         // the clerk puts the order on the counter
  static constexpr int TICKET_LEFT_FRAME = 99;    // the running customer has left his ticket
  static constexpr int FILM_MUSIC_FRAME = 45;     // of the screen picture
  static constexpr int SEAT_KNOCKED_FRAME = 189;  // the juice drinker bumps the seat in front
  static constexpr int TOILET_FRAME = 234;        // he leaves for the toilet: the fade begins

  STAGE_CINEMA() : PuzzleStage("CINEMA", Style::A().with(Style::Cues::AfterGuard)) {}
  void _start() override;
  void _remove() override;
  // The start button: the screening begins a second later with the film chosen now.
  bool goToStartGame() override;

  // Read by the checks.
  int _end = END_FRIENDS_POPCORN;
  int RseatState = 0;  // 0 free, 1 held by the pole with the ticket, 2 held, ticket taken
  int LseatState = 0;  // 0 free, 1 held by the pole
  int juiceSetFlg = 0;
  int _screening = 0;

 protected:
  void onTap(int button) override;
  void onGame() override;
  void onOwnStep(int step) override;
  void afterGuard() override;

 private:
  void tapLeftSeat();
  void tapRightSeat();
  void dropPoleRight();
  void dropPoleLeft();
  void startScreening();
  StageEnding chosenEnding();
  StageEnding toiletEnding();

  Clip mainMC, toiletEndMC, fadeMC;
  Clip pipoNor, pipoClear, pipoBad1, pipoBad2, tomoNor, tomoClear, tomoBad1, tomo2Nor, tomo2Clear;
  Clip kyakuNor, kyakuLogout, door, doorAfter, clerkNor, clerkJuice, clerkPopcorn, pole, poleAfter;
  Clip backseatNor, backseatLeftTap, backseatRightTap, backseatRPole, backseatRPoleLTap, backseatRPoleLTapAfter,
      backseatLPole, backseatLPoleRTap, popcornTicket, movie, frontseat;
  Clip LSeatAtari, RSeatAtari, popcornticketAtari, poleAtari, poleAtari2, juiceAtari, popcornAtari,
      juiceticketAtari, juiceAtari_set, pipoAtari, kyakuAtari, clerkAtari;
};
