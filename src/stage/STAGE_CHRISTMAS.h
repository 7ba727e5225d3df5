// Stage 24: a couple poses for a Christmas photo beside the protagonist. The couple
// changes pose on a tap; in the third pose the man's phone can be taken. His phone
// shown to the woman, then hers shown to him, leaves the man alone: the shutter then
// takes the protagonist's two-shot with him (the clear). The shutter pressed earlier,
// or a phone given to the protagonist, ends badly.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_CHRISTMAS : public PuzzleStage {
 public:
  STAGE_CHRISTMAS();
  void _start() override;
  void _remove() override;

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  enum Button { BTN_PAIR = 1, BTN_MAN_SMAPHO = 2, BTN_WOMAN_SMAPHO = 3, BTN_CAMERA = 4 };
  enum Item { ITEM_MAN_SMAPHO = 1, ITEM_WOMAN_SMAPHO = 2 };
  // What the shutter does.
  enum Shutter { SHUTTER_POSE = 0, SHUTTER_BAD5 = 1, SHUTTER_CLEAR = 2, SHUTTER_NONE = 100 };
  enum Bag { BAG_CLOSED = 0, BAG_OPEN = 1, BAG_EMPTY = 100 };

  void findClips();
  void setDrops();
  void setCues();
  void tapPair();
  void tapWomanBag();
  void pressShutter();
  // The protagonist's normal pose gives way to the ending's clips, played from frame 1.
  void endWith(const StageEnding& ending, std::initializer_list<Clip> clips, const Clip& replaced = nullptr);

  Clip pipoNor, pipoBad1, pipoBad2, pipoBad3, pipoBad3_2, pipoClear;
  Clip pair1, pair2, pair3, pairBad1, pairBad1_2, pairBad1_3, pairBad1_3_2, pairBad3;
  Clip womanSmapho, womanSmaphoTake, manSmapho, manAlone;
  Clip pairAtari, manSmaphoAtari, womanSmaphoAtari, cameraAtari, pipoAtari, womanAtari, manAtari;

  int poseState = 0;  // 0, 1, 2: pair1, pair2, pair3 shown
  int womanBagState = BAG_CLOSED;
  int shutterFlg = SHUTTER_POSE;
};
