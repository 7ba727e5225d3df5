// Stage 34, two kids are fighting. Tile 1 holds the kids, a tall boy, the paint can
// and the hero; tile 2 a crane game with a dinosaur head inside and a manhole that
// hides a helmet. With the helmet on, the hero wins the head at the crane game; once
// the tall boy has had his turn he takes the head, the hero notices what to do, and
// the paint on the hero or the tall boy ends the fight. Tapping the kids, handing the
// hero the head, or the paint before he has noticed, ends badly.
//
// The hero follows the view: a scroll starts his walk to the other tile, and the
// stage runs the right and left arrows itself.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_KENKA : public PuzzleStage {
 public:
  static constexpr int ITEM_HEAD = 1;
  static constexpr int ITEM_HELMET = 2;
  static constexpr int ITEM_PAINT = 3;
  static constexpr int BTN_MACHINE = 1;
  static constexpr int BTN_MANHOLE = 2;
  static constexpr int BTN_PAINT = 3;
  static constexpr int BTN_KIDS = 4;
  static constexpr int BTN_LONG = 5;
  static constexpr int BTN_HEAD = 6;
  // helFlg
  static constexpr int HELMET_IN_MANHOLE = 0;
  static constexpr int HELMET_TAKEN = 1;
  static constexpr int HELMET_ON = 2;
  // manholle_normal shows the helmet in reach on these frames.
  static constexpr int HELMET_FIRST_FRAME = 28;
  static constexpr int HELMET_LAST_FRAME = 55;
  // The helmet walk-back and pipo_left stop on this frame.
  static constexpr int WALK_BACK_LAST_FRAME = 13;

  STAGE_KENKA() : PuzzleStage("KENKA", Style::B()) {}
  void _start() override;
  void _remove() override;
  // Back on tile 1 the way right is the stage's own.
  bool hidesArrowAfterScroll(Arrow arrow, int tile) const override { return arrow == Arrow::Right && tile == 1; }

  int helFlg = HELMET_IN_MANHOLE;
  bool helGetFlg = false;
  bool dragonFlg = false;  // the crane game with the helmet is over: the head can be taken
  bool clearFlg = false;   // the hero has noticed: the paint clears
  bool longFlg = false;    // the tall boy's turn has reached "end"
  bool sealFlg = false;    // the crane game was played without the helmet

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void onGame() override;
  void onViewLeftTile(int fromTile, int toTile) override;

 private:
  void tapMachine();
  void tapManhole();
  void tapKids();
  void tapLongBoy();
  void tapHead();
  static void walkFromStart(const Clip& walker);
  bool rightArrowMayShow() const;
  void requestRightArrow();
  void headOnHero();
  void headOnLongBoy();
  void helmetOnHeroTile1();
  void helmetOnHeroTile2();
  void paintTooEarly();
  void clear();
  void hideHeroOnTile1();
  void markSeal();

  Clip pipo_op, pipo_right, pipo_left, right_met, left_hel, pipo_nugi, pipo_machine_non, pipo_machine_normal,
      pipo_kiduku, pipo_bad1, pipo_bad2, pipo_bad3, pipo_Clear;
  Clip kidsIdle, kidsBad1, kidsBad2, kidsBad3, kidsClear;
  Clip longBoy, penki, manholle_normal, manhole_non, machine, machine_crane, machine_normal, machine_crane_normal,
      dina_ruri, dina_non;
  Clip kikai_atari, manhole_atari, penki_atari, kids_atari, long_atari, dinoHead_atari, hidari_atari, migi_atari;
};
