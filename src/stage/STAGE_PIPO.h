// Stage 31, the last story: the protagonist paints at his easel with the heroine and
// two friends beside him. The dropper takes a colour from the sky, one from a leaf and
// one from a tulip (which blooms only with what the heroine's bag holds); each colour
// dropped on him paints the next part of the picture, the third the closing scene.
// Seventeen seconds later the last sticker is his, the clear is recorded (it opens the
// bonus games) and a button leads back to the stage list; no result popup follows.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_PIPO : public PuzzleStage {
 public:
  static constexpr int ITEM_BAG = 1;      // what the heroine's bag holds
  static constexpr int ITEM_SKY = 2;
  static constexpr int ITEM_TULIP = 3;
  static constexpr int ITEM_DROPPER = 4;
  static constexpr int ITEM_LEAF = 5;
  static constexpr int BTN_BAG = 1;
  static constexpr int BTN_DROPPER = 2;
  static constexpr int BTN_SELECT = 3;
  // The finale's wait after the last paint.
  static constexpr int STEP_FINALE = 3190;
  static constexpr int FINALE_SECONDS = 17;
  static constexpr int DIP_FRAME = 34;     // a dipping clip has taken its colour
  static constexpr int PAINTED_FRAME = 53; // a paint is done: the dropper comes back
  // bagState
  static constexpr int BAG_CLOSED = 0;
  static constexpr int BAG_OPEN = 1;
  static constexpr int BAG_EMPTY = 100;
  // enoguGetState: the colours taken so far
  static constexpr int COLOURS_NONE = 0;
  static constexpr int COLOURS_SKY = 1;
  static constexpr int COLOURS_LEAF = 2;
  static constexpr int COLOURS_TULIP = 100;

  STAGE_PIPO() : PuzzleStage("PIPO", Style::A()) {}
  void _start() override;
  void _remove() override;
  // The last stage opens straight on its own scene.
  bool playsCutIn() const override { return false; }

  int bagState = BAG_CLOSED;
  int enoguGetState = COLOURS_NONE;
  int bloomFlg = 0;
  // The sticker, the clear and the button have been given.
  bool finaleDone() const { return finaleDone_; }

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void onGame() override;
  void onOwnStep(int step) override;

 private:
  void tapBag();
  void dip(const Clip& dipping, int coloursAfter);
  void pourOnTulip();
  void firstPaint();
  void secondPaint();
  void lastPaint();
  void finale();

  bool finaleDone_ = false;
  Clip pipoOP, kokubanOP, filterOP;
  Clip pipoEnogu1, pipoEnogu2, pipoEnogu3, easelEnogu1, easelEnogu2, easelEnogu3, easel;
  Clip heroineEnogu1, heroineEnogu3, bag, tomo2Enogu2, tomo2Enogu3, tomoEnogu3, textEnogu3;
  Clip tulipNor, tulipBloom, spuit, spuit_skyR, spuit_skyL, spuit_leaf, spuit_tulip, stgBtn;
  Clip bagAtari, spuitAtari, pipoAtari, pourAtari, tulipAtari, leafAtari, skyRAtari, skyLAtari;
};
