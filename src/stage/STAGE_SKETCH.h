// Stage 3, art lesson: whatever the protagonist draws turns into a horror picture,
// and the heroine beside him reacts to each one. Swapping the two panels of the
// blackboard changes the lesson's subject; the pencil (held from the start) or the
// paints (taken from the desk) then give a clear after the swap and a bad ending
// without it, one ending per item either way.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_SKETCH : public PuzzleStage {
 public:
  static constexpr int ITEM_PENCIL = 1;
  static constexpr int ITEM_PAINTS = 2;
  static constexpr int BTN_PAINTS = 1;
  static constexpr int BTN_DOOR = 2;
  static constexpr int BTN_BLACKBOARD = 3;
  // The door rests open here; closing plays on from the next frame back to frame 1.
  static constexpr int DOOR_OPEN_FRAME = 14;

  STAGE_SKETCH() : PuzzleStage("SKETCH", Style::early()) {}
  void _start() override;
  void _remove() override;

  int kokubanTapFlg = 0;
  int clear1Flg = 0, clear2Flg = 0, bad1Flg = 0, bad2Flg = 0;

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  // The pencil or the paints given to the protagonist.
  void draw(int item);

  Clip pipo, pipoClear1, pipoClear2, pipoBad1, pipoBad2;
  Clip heroine, heroineKokubanTap, heroineClear1, heroineClear2, heroineBad1, heroineBad2, heroineChair;
  Clip mobRight, mobLeft, mobClear1, mobClear2, kokuban, door, enogu;
  Clip pipoAtari, enoguAtari, doorAtari, kokubanAtari;
  bool once = false;
};
