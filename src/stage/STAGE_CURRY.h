// Stage 4, school-lunch curry: the protagonist eats beside a friend, and his plate is
// the stage's clock. Left alone he finishes and wipes his mouth on the curtain. The
// front desk's chair pulled out uncovers a pair of scissors; they cut a scrap off the
// uneven curtain, and the scrap given to him in time is tucked in as a napkin (clear).
// The scissors given to him set him snipping, his mouth clean or already smeared.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_CURRY : public PuzzleStage {
 public:
  static constexpr int ITEM_SCISSORS = 1;
  static constexpr int ITEM_SCRAP = 2;
  static constexpr int BTN_CURTAIN = 1;
  static constexpr int BTN_SCISSORS = 2;
  static constexpr int BTN_CHAIR = 3;
  static constexpr int BTN_SCRAP = 4;
  // The curtain rests open here and closes on from the next frame back to frame 1.
  static constexpr int CURTAIN_OPEN_FRAME = 28;
  // The cut clips come to rest with the scrap hanging (closed and open version); the
  // open one shows the scrap taken one frame on.
  static constexpr int CUT_CLOSED_REST = 81;
  static constexpr int CUT_OPEN_REST = 53;
  // The last spoonful with a clean mouth: the one after it smears it.
  static constexpr int CLEAN_MOUTH_LAST_FRAME = 224;
  // The deadline lies one second before the plate is empty.
  static constexpr int DEADLINE_BEFORE_END = 24;

  STAGE_CURRY() : PuzzleStage("CURRY", Style::early()) {}
  void _start() override;
  void _remove() override;

  int curtainFlgOP = 0;    // 1 open or opening: chooses the cut
  int curtainFlgCut = 0;
  int getKirehasiFlg = 0;
  int badFlg1 = 0, badFlg2 = 0, badFlg3 = 0;
  int dlyFlg = 0;          // the plate has emptied and the ending's scene runs
  int chairPulled = 0;     // the chair has uncovered the scissors

 protected:
  void onTap(int button) override;
  void onGame() override;
  void afterGuard() override;

 private:
  void toggleCurtain(const Clip& curtainClip);
  void takeScrap();
  void cutCurtain();
  void giveScissors();
  void giveScrap();
  // The ending waits for the plate to empty before its scene and its count start.
  StageEnding afterThePlate(const std::string& endTag, int sticker, std::function<void()> scene);
  void clearScene();
  void bad1Scene();
  // The cue run of the spoonfuls and the snips, appended to the stage's cues.
  void renzokuSE(std::vector<SoundCue>& cues);

  Clip pipoNormal, tablewarePip, pipoNapkin, pipoClear, pipoBad1, pipoBad2, pipoBad2Kuchiyogore;
  Clip tomoNormal, tomoUdeNormal, tomoClear, tomoUdeClear, tomoBad1, tomoUdeBad1, tomoBad2, tomoUdeBad2, tomoChair;
  Clip milkBad1, mobNormal, mobBad2, curtain, curtainCls_cut, curtain_cut, curtain_cutAft, chair, spoon, scissors;
  Clip pipoAtari, curtainAtari, chairAtari, scissorsAtari, kirehasiAtari;
};
