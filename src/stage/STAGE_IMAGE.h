// Stage 8, the imaginary friend: the protagonist chats with empty air while his two
// friends look on. Something real has to come to him: the window opens onto the
// flowerbed, whose close-up holds a scoop, three tulips, a half-eaten candy and a
// butterfly. A dug-up tulip given to him draws the butterfly (clear); tapping him or
// the friends, or giving him the candy, ends badly. The close-up decides what can be
// tapped and where items may be dropped.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_IMAGE : public PuzzleStage {
 public:
  static constexpr int ITEM_SCOOP = 1;
  static constexpr int ITEM_TULIP = 2;
  static constexpr int ITEM_CANDY = 3;

  enum Button {
    BTN_OUTSIDE = 1,
    BTN_WINDOW = 2,
    BTN_CHOU_MADO = 3,
    BTN_AME = 4,
    BTN_PINK = 5,
    BTN_WHITE = 6,
    BTN_YELLOW = 7,
    BTN_CHOU = 8,
    BTN_SCOOP_DIG = 10,
    BTN_SCOOP_TAKE = 11,
    BTN_PIPO = 12,
    BTN_TOMO = 13,
  };

  // The close-up's timeline: hidden at 1, opening 2 to 19, open at 20, closing from 21.
  static constexpr int ZOOM_CLOSED = 1;
  static constexpr int ZOOM_OPEN = 20;
  static constexpr int ZOOM_CLOSING = 21;
  // The dug tulip comes out of the ground here.
  static constexpr int TULIP_DUG_FRAME = 17;

  static constexpr int SCOOP_BURIED = 1;
  static constexpr int SCOOP_FREE = 2;
  static constexpr int SCOOP_TAKEN = 100;

  STAGE_IMAGE() : PuzzleStage("IMAGE", Style::early().with(Style::Result::TagThenStickers)) {}
  void _start() override;
  void _remove() override;

  int scoopState = SCOOP_BURIED;
  int digFlg = 0;
  int ameGetFlg = 0;
  int once = 0;  // 100 once the laugh of bad ending 1 has played

 protected:
  void onTap(int button) override;
  // The step guard for the two areas the frame does not hold (no handler, or a
  // handler of their own).
  void afterGuard() override;

 private:
  void fetchClips();
  void openZoom();
  void closeZoom();
  void closeUpAreas(bool live);
  void tulipAreas(bool live);
  void swayTulip(const Clip& tulip);
  void tapPipo();
  void digTulip();
  void tulipDug();
  void giveScoop();
  void giveTulip();
  void giveCandy();
  void hideIdleFigures();

  Clip pipoNor, pipoScoop, pipoClear, pipoBad1, pipoBad3;
  Clip tomoNor, tomoClear, tomoBad1, tomoBad2, tomoBad3;
  Clip tomo2Nor, tomo2Clear, tomo2Bad1, tomo2Bad2, tomo2Bad3;
  Clip imagePipo, chouClear, ariBad3, window, chouMado, zoom;
  // The close-up's content (zoom._zoom).
  Clip scoop, tulipNor, tulipPink, tulipWhite, tulipYellow, tulipAfter, ame, ari, ariAfter, chou;
  Clip wakugaiAtari, madoAtari, chouAtari, ameAtari, pinkAtari, whiteAtari, yellowAtari, chouTapAtari, scoopAtari,
      pipoAtari, tomoAtari, wakuAtari;
  // A dug tulip not yet granted (the grant waits for the tulip clip's frame).
  bool tulipComing = false;
};
