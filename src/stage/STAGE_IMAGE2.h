// Stage 28: a tap-only stage of three tiles. The protagonist stands beside a silhouette
// on the middle tile and follows the view: when it lands on a side tile he walks over,
// when it lands back he walks back. Talking to the silhouette is the clear, with an
// after-scene of the three; talking to the friend or to the heroine ends badly.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_IMAGE2 : public PuzzleStage {
 public:
  STAGE_IMAGE2();
  void _start() override;
  void _remove() override;

 protected:
  void onTap(int button) override;
  void beforeSteps() override;
  void onOpening() override;
  void onOwnStep(int step) override;
  void afterGuard() override;
  // The friend's ending takes only the left arrow, the heroine's only the right one.
  bool keepsArrowInEnding(Arrow arrow, const StageEnding& ending) const override;

 private:
  enum Button { BTN_KAGE = 1, BTN_TOMO = 2, BTN_HEROINE = 3 };
  // Where the protagonist is: on the middle tile, gone right, gone left.
  enum Place { AT_MIDDLE = 0, GONE_RIGHT = 1, GONE_LEFT = 2 };

  void findClips();
  void openPlay();
  StageEnding clearEnding();

  Clip game, after, fadeMC;
  Clip pipoOP, pipoGoR, pipoReturnR, pipoGoL, pipoReturnL, pipoClear, pipoBad1, pipoBad2, tomo, heroine;
  Clip pipoAfter, tomoAfter, kageAfter;
  Clip kageAtari, tomoAtari, heroineAtari;

  int pipoState = AT_MIDDLE;
};
