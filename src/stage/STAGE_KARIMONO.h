// Stage 33 KARIMONO: the borrowed-item race on sports day. The protagonist stands
// before three task cards on the middle tile. The woman on the left tile shows up the
// bald man, whose wig comes off as a pompom; cheered on with it on the right tile, the
// friend wins his cavalry battle, and the pink card then asks for him: the clear. The
// yellow and the blue card, and the pink one before the win, end badly. Cheering on
// the middle tile earns the seal.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_KARIMONO : public PuzzleStage {
 public:
  // Latch numbers of the tap areas.
  static constexpr int TAP_BLUE = 1, TAP_YELLOW = 2, TAP_PINK = 3, TAP_ONEESAN = 4, TAP_HAGE_HEAD = 5;
  static constexpr int ITEM_PONPON = 1;
  // Stickers: one for each bad ending (its number), the seal, the clear.
  static constexpr int STICKER_SEAL = 4, STICKER_CLEAR = 5;

  STAGE_KARIMONO();
  void _start() override;
  void _remove() override;

  // Parts of the scene the tests reach.
  Clip fadeMC;

  // badFlg (the frame's) marks the bad ending: 1 yellow card, 2 blue card, 3 pink card
  // before the win.
  // 1 once the pink card is picked after the friend's win.
  int clearFlg = 0;
  // 1 once the cheered friend has been seen winning.
  int tomodatiWinFlg = 0;
  // True once the pompom cheered on the middle tile: the seal goes with every ending.
  bool sealGetFlg = false;

  // An ending is decided (a card picked): nothing may start over it.
  bool endingMarked() const { return badFlg != 0 || clearFlg != 0; }

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void onGame() override;
  void onOwnStep(int step) override;
  void onViewLeftTile(int fromTile, int toTile) override;
  void reportResult() override;

 private:
  void findClips() override;
  void setUpClips() override;
  void setUpAreas() override;
  void setUpSounds() override;
  void skipOpening();
  void pickCard(const Clip& cardClip, const Clip& area, int bad);
  void pickPink();
  void cheerInTheMiddle();
  void cheerOnTheRight();
  void cheeringEnds();
  void beats();
  // The black cover faded out over an in-stage result scene, which then plays; true
  // once it plays.
  bool showResultScene(const Clip& scene);
  void arrowsOn() { leftBtnOnFlg = rightBtnOnFlg = 1; }
  void arrowsOff() { leftBtnOffFlg = rightBtnOffFlg = 1; }
  static bool atLabel(const Clip& c, const char* label) { return c && c->currentFrameLabel() == label; }

  Clip mobhukei, hukei, mobkankyaku, chia, kibasenIdle, odai_y, odai_b, odai_p, desk;
  Clip duoCameo_op, pipo_op, hakkusi, rightMove, leftMove, oneesan, ponpon;
  Clip ouenmannaka, ouenmigi, ouenTomodati, tomodatiWon, tomodatiKami, tomodatiWin, bad1, bad2, bad3;
  Clip reclear, reclearPipo, kirakira, rebad1, rebad1Sensei, rebad2, rebad2Sensei, resultBack;
  Clip atari_blue, atari_yellow, atari_pink, atari_oneesan, hage_head, atari_pipoCenter, atari_pipoRight;

  // The result scene has been put up behind the black; the black has gone.
  bool resultShown = false;
  bool fadeGone = false;

  // A clip held on a cue frame by a pause sounds once, not on every paused frame.
};
