// Stage 2, road crossing: the protagonist strides onto the crossing against the signal
// while a police officer watches. Left alone he is arrested; a cone on the road makes
// him hop over it and be arrested all the same; the magic hand from under the signal,
// dropped on him, holds him back until the signal turns green.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_OUDAN : public PuzzleStage {
 public:
  static constexpr int ITEM_MAGICHAND = 1;
  static constexpr int ITEM_CONE = 2;
  static constexpr int BTN_MAGICHAND = 1;
  // The walk reaches the police at this frame when nothing is done.
  static constexpr int WALK_CAUGHT_FRAME = 155;
  // The cone course's officer starts running here; the cone ending counts from it.
  static constexpr int CONE_RUN_FRAME = 176;
  static constexpr int SIGNAL_GREEN_FRAME = 241;

  STAGE_OUDAN() : PuzzleStage("OUDAN", Style::early()) {}
  void _start() override;
  void _remove() override;

  int badFlg1 = 0;  // the police ending after doing nothing
  int badFlg2 = 0;  // the cone ending

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void dropMagicHand();
  void dropCone();
  StageEnding clearEnding();

  Clip pipoClear1, pipoClear2, pipoBad1, pipoBad2, poliBad1, poliBad2, singouki, magichand, cone;
  Clip magichandAtari, coneAtari;
};
