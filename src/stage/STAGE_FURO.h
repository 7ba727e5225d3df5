// Stage 5, bath: the protagonist cannot be bothered to bathe and stands dressed in the
// bathroom while his mother keeps watch behind the door. The towel given first has
// him scrub himself over his clothes, and the shampoo after it passes for a real wash
// when she comes in (clear). The door opened on him, or the shampoo given first, gives
// him away.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_FURO : public PuzzleStage {
 public:
  static constexpr int ITEM_TOWEL = 1;
  static constexpr int ITEM_SHAMPOO = 2;
  static constexpr int BTN_TOWEL = 1;
  static constexpr int BTN_SHAMPOO = 2;
  static constexpr int BTN_DOOR = 3;
  // The towel's clip: frame 2 shows the empty rail.
  static constexpr int TOWEL_TAKEN_FRAME = 2;

  STAGE_FURO() : PuzzleStage("FURO", Style::early().with(Style::Result::SideTagOwn)) {}
  void _start() override;
  void _remove() override;

  // The towel has been given to him (only a given towel counts at the door).
  bool towelFlg = false;
  bool badFlg1 = false, badFlg2 = false, badFlg3 = false;

 protected:
  void onTap(int button) override;

 private:
  void openDoor();
  void giveTowel();
  void giveShampoo();

  Clip towel, shampoo, pipoNormal, pipoTowel, pipoClear, pipoBad1, pipoBad2, pipoBad3;
  Clip mamaNormal, mamaClear, mamaBad;
  Clip towelAtari, shampooAtari, doorAtari;
};
