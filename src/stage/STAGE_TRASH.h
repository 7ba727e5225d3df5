// Stage 9, litter picking, over two tiles. The player holds the trash tongs from the
// start and decides who gets them: handed to the bad boy on tile 2 they make him join
// in (and he hands them back once he has finished), handed to the protagonist they
// make him pick up litter on tile 1, which ends the stage: the clear when the bad boy
// has had the tongs before, bad ending 1 when not. The truck (bad 2) and the vending
// machine (bad 3, only while the bad boy never had the tongs) wait on tile 2. The
// protagonist follows the view: he walks over whenever it comes to rest on tile 2 and
// back whenever it rests on tile 1.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_TRASH : public PuzzleStage {
 public:
  static constexpr int ITEM_TONGS = 1;

  static constexpr int BTN_TONGS_BACK = 2;
  static constexpr int BTN_JIHANKI = 6;
  static constexpr int BTN_TRUCK = 7;

  // A handover on tile 2: the view is sent back on this value of dly (the 25th frame).
  static constexpr int HANDOVER_BACK_AT = 26;
  static constexpr int DLY_WALKING_BACK = -1;
  static constexpr int DLY_ENDING_RUNS = -2;

  STAGE_TRASH() : PuzzleStage("TRASH", Style::early().with(Style::Cues::BeforeGuard)) {}
  void _start() override;
  void _remove() override;

  int hasaminasiFlg = 1;    // 1 while the protagonist has no tongs
  int badboyHasamiFlg = 0;  // 1 once the bad boy has had the tongs
  int posState = 0;         // the protagonist: 0 on tile 1, 1 on tile 2
  int dly = 0;              // the handover on tile 2: 1 to 25 counting, -1 walking back, -2 ending

 protected:
  void onTap(int button) override;
  void beforeSteps() override;
  void onGame() override;
  void reportResult() override;

 private:
  void fetchClips();
  void walkOver();
  void walkBack();
  void handover();
  void giveBadboy();
  void giveOnTile1();
  void giveOnTile2();
  void tile1EndingClips();
  StageEnding pickingEnding() const;
  StageEnding ending(const char* tag, int sticker, int seconds) const;

  Clip pipoHasamiNasi, pipoGoRight, pipoGoRight_, pipoHasamiNasi_back, pipoHasamiAri_back;
  Clip badboy, badboyHasami1, badboyHasami2, truck, jihanki, gomi, gomi1;
  Clip pipoClear1, kirakiraClear, pipoBad1_1, truckBad2, pipoBad3, badboyBad3, jihankiBad3;
  Clip hasamiAtari2, jihankiAtari, truckAtari, badboyAtari, pipoAtari, pipoAtari_R;
};
