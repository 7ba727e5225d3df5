// Stage 37, a sleepy lesson: the hero nods at his desk while the sleep devil creeps up
// on him; once the devil is close enough he falls asleep. The eraser rolls to the left
// classmate, whose stir lets the bag be opened; a comic from the bag hidden in the
// textbook keeps the hero awake and, through black, on into the break. The chalk, the
// bread or the bare comic in his hands bring the teacher's chalk flying instead.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_SLEEP : public PuzzleStage {
 public:
  static constexpr int ITEM_CHALK = 1;
  static constexpr int ITEM_COMIC = 2;      // the bag's second thing
  static constexpr int ITEM_HIDDEN_COMIC = 3;  // the comic inside the textbook
  static constexpr int ITEM_BREAD = 4;      // the bag's first thing
  static constexpr int ITEM_BOOK = 5;

  static constexpr int BTN_BAG = 1;
  static constexpr int BTN_BOOK = 2;
  static constexpr int BTN_ERASER = 3;
  static constexpr int BTN_CHALK = 4;

  // The devil from this frame on puts the hero to sleep; at the later one he drops off.
  static constexpr int DEVIL_SLEEP_FRAME = 406;
  static constexpr int DEVIL_DOZE_FRAME = 443;
  // The left classmate has stirred: the bag can be opened from here on.
  static constexpr int CLASSMATE_STIRRED_FRAME = 24;
  static constexpr int BOOK_REST_FRAME = 57;
  // The clear's hero is wide awake: the black comes down.
  static constexpr int CLEAR_FADE_FRAME = 70;
  static constexpr double FADE_STEP = 0.02;
  static constexpr double DEVIL_FADE_STEP = 0.2;

  // clearflg
  static constexpr int CLEAR_NONE = 0;
  static constexpr int CLEAR_GIVEN = 1;
  static constexpr int CLEAR_PLAYING = 2;
  static constexpr int CLEAR_FADING_IN = 3;
  static constexpr int CLEAR_FADING_OUT = 4;
  static constexpr int CLEAR_AFTER = 5;

  STAGE_SLEEP() : PuzzleStage("SLEEP", Style::B()) {}
  void _start() override;
  void _remove() override;
  void callBackItemGet(int itemNo = 1) override;

  int clearflg = CLEAR_NONE;
  bool bookflg = true;  // the hero holds his textbook
  int randFlg = 0;      // the bag: 0 shut, 1 open, 2 one thing left, 3 empty, 4 empty and shut

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void tapBag();
  void dropOff(const Clip& area);
  void itemEnding(int bad, const Clip& shown);
  void stepClear();
  StageEnding badEnding(int bad);
  StageEnding clearEnding();
  int itemCount(int n) const;
  void fadeDevil();

  Clip afterScene, kesigomu, mob_migi, mob_hidari_kesigomu, mob_hidari;
  Clip pipo_clear, pipo_bad4, pipo_bad1, pipo_bad3, pipo_bad2_1, pipo_bad2_2, pipo_normal;
  Clip chalk, rand, mob_back, devil, fade;
  Clip normalBook, bad1Book, bad3Book, bad4Book, clearPipo;
  Clip atari_rand, atari_book, atari_kesi, atari_chalk, atari_pipo;
};
