// Stage 1, the new pupil: the teacher is introducing a new pupil when the protagonist
// turns up outside the classroom window; once he has climbed in, the chalk from the
// teacher's desk makes him write his name on the blackboard ("CLEAR1").
//
// It is also the first-run tutorial: two hint bands, pointing fingers after three idle
// seconds, the title music near the end, and instead of the result an after-tutorial
// start screen whose button leads to the stage list; the completion is stored and
// counts as the first clear of stage 1, without a sticker.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_TENKOUSEI : public PuzzleStage {
 public:
  static constexpr int ITEM_CHALK = 1;
  static constexpr int BTN_CHALK = 1;
  static constexpr int BTN_WINDOW = 2;
  static constexpr int BTN_DOOR = 3;
  static constexpr int BTN_BAND1 = 4;
  static constexpr int BTN_BAND2 = 5;
  static constexpr int BTN_START = 6;
  static constexpr int BTN_PIPO = 7;
  // The opening's teacher hands the view over to tile 2, then holds while it slides.
  static constexpr int OP_HANDOVER_FRAME = 381;
  static constexpr int OP_HOLD_FRAME = 382;
  static constexpr double SLIDE_STEP = 9;
  // pipoMado: the chalk appears and the view goes back; he stands in class; his gag.
  static constexpr int MADO_CHALK_FRAME = 138;
  static constexpr int MADO_IN_CLASS_FRAME = 241;
  static constexpr int MADO_GAG_END_FRAME = 270;
  // Tutorial bands: fully open, closed.
  static constexpr int BAND_OPEN_FRAME = 10;
  static constexpr int BAND_CLOSED_FRAME = 26;
  static constexpr int FINGER_IDLE_SECONDS = 3;
  // Seconds counters park here once they have done their work.
  static constexpr int PARKED = 100;

  STAGE_TENKOUSEI() : PuzzleStage("TENKOUSEI", Style::early()) {}
  void _start() override;
  void _remove() override;

  int asobichu = 0;
  int once = 0;
  int tutorialObiDisplayFrame = 0, tutorialObiDisplayTime = 0;
  int tutorialNoTouchFrame = 0, tutorialNoTouchTime = 0;

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void onGame() override;
  void onOwnStep(int step) override;
  void reportResult() override;
  void afterGuard() override;

 private:
  void dropChalk();
  void fingerHints();
  void resetIdle();
  bool band1Closed() const { return isAtLast(tutoroal1MC); }
  void startTitleMusic();
  void afterTutorialFadeIn();

  Clip zenbu, senseiOP, aisatuOP, chalkOP, mobOP, mobBackOP, door, pipoMado, senseiKyoutaku, chalk;
  Clip pipoChalk, senseiChalk, mobChalk, mobBackChalk;
  Clip madoAtari, doorAtari, chalkAtari, pipoAtari;
  Clip tutoroal1MC, tutoroal2MC, tutorialFinger1MC, tutorialFinger2MC, tutorialFinger3MC;
  Clip haikei, titleNormal, pipoTutoAto, startBtnTutoAto, startObiTutoAto;
};
