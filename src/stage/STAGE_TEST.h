// Stage 11, cheering up after the test: a classroom on one tile, the friend down about
// his test. On the desk lie three papers with a poster under them, and there are
// scissors and a pencase. A paper shown to the friend comes back (and the visit earns
// sticker 1); the three papers held together combine into one. The poster, revealed
// by a desk tap once the papers are taken, is the clear; the combined papers, the
// pencase's item and the scissors bring the teacher in (bad 1 to 3). The stage counts
// what it hands out and holds back at five, the size of the item box.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_TEST : public PuzzleStage {
 public:
  static constexpr int ITEM_PAPER_1 = 3;  // the papers are items 3, 4 and 5
  static constexpr int ITEM_PAPER_3 = 5;
  static constexpr int ITEM_POSTER = 6;
  static constexpr int ITEM_PENCASE = 7;
  static constexpr int ITEM_PAPERS = 8;  // the three combined
  static constexpr int ITEM_SCISSORS = 9;

  static constexpr int BTN_SCISSORS = 1;
  static constexpr int BTN_PAPER = 2;
  static constexpr int BTN_PENCASE = 3;

  static constexpr int ITEM_CAP = 5;
  // The desk stays deaf this long after each accepted tap.
  static constexpr int REPEAT_GUARD_FRAMES = 12;
  static constexpr int POSTER_GRANT_FRAME = 49;

  STAGE_TEST() : PuzzleStage("TEST", Style::early().with(Style::Cues::BeforeGuard)) {}
  void _start() override;
  void _remove() override;
  // The item-get popup has closed: the three papers held make the combination.
  void callBackItemGet(int itemNo = 1) override;

  int heldItems() const { return ownedItemNum; }

  int miseringFlg = 0;     // 1 while a paper is being shown
  int handOverFlg = 0;     // the paper shown: 1, 2, 3 for items 3, 4, 5
  int paperNum = 1;        // the frame of the paper stack
  int pencaseState = 0;    // 0 item not taken, then 1 and 2 in turn
  int posterGetFlg = 0;    // 1 once the poster was revealed
  int sticker1GetFlg = 0;  // a paper was shown

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void fetchClips();
  void tapScissors();
  void tapDesk();
  void tapPencase();
  bool full() const { return ownedItemNum >= ITEM_CAP; }
  void itemsFullNotice();
  void showPaper(int paper);
  void paperBack();
  void posterOut();
  // The two at rest give way to an ending's clips, all started from `from`.
  void endWith(std::initializer_list<Clip> clips, int from, StageEnding ending);

  Clip pipoNor, tomoNor, pipoMiseru, tomoMiserareru, paper, poster, scissors, pencase, itemMax;
  Clip pipoClear, tomoClear, pipoBad1, tomoBad1, senseiBad1, pipoBad2, tomoBad2, senseiBad2, pipoBad3, tomoBad3,
      senseiBad3;
  Clip scissorsAtari, paperAtari, pencaseAtari, pipoAtari, tomoAtari;
};
