// Stage 20 WORK: the last day of the summer holidays and the homework is still blank.
// The beetle goes on the desk before the pencil goes to the protagonist, so that he
// draws it; then the door, the mother's box and the smartphone inside finish the job.
// The door opened before he draws brings his mother in; the pencil without the beetle
// makes him scribble the homework for his teacher.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_WORK : public PuzzleStage {
 public:
  // Tap numbers of the areas.
  static constexpr int TAP_HOMEWORK = 1, TAP_DOOR = 2, TAP_BEETLE = 3, TAP_BAG = 4, TAP_FIRST_BOX = 5,
                       TAP_MAMA_BOX = 6, TAP_ZOOM_CLOSE = 7;
  // Items.
  static constexpr int ITEM_PENCIL = 1, ITEM_BEETLE = 2, ITEM_PHONE = 3;
  // The zoom's resting frames: closed, open.
  static constexpr int ZOOM_CLOSED = 1, ZOOM_OPEN = 9;

  STAGE_WORK();
  void _start() override;
  void _remove() override;

  // The containers of the art: the room, the two after-scenes, the black fade.
  Clip mainMC, clearAfterMC, badAfterMC, fadeMC;

  // 1 once the beetle stands on the desk.
  int kabuFlg = 0;
  // 1 once he draws the beetle: the door leads to the boxes, the zoom stays shut.
  int clearFlg = 0;
  // 1 while the zoom is open; pencil and beetle wait for it to close.
  int zoomingFlg = 0;
  int bagState = 0;  // 0 closed, 1 open
  int boxState = 0;  // the mother's box: 0 closed, 1 opened

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void findClips() override;
  void setUpClips() override;
  void setUpAreas() override;
  void setUpDrops() override;
  void setUpSounds() override;
  void openDoor();
  void tapMamaBox();
  void handPencil();
  void putBeetle();
  void handPhone();
  void showAfterScene();
  StageEnding clearEnding();
  StageEnding bad1Ending();
  StageEnding bad2Ending();

  Clip pipoNor, pipoNor_, kabu_pipo, pipo_kabuPencil, pipoHand_kabuPencil, pipoBad2, pipoHandBad2, pipoBad1,
      pipoClear;
  Clip workNor, work_kabuPencil, workBad2, workZoom;
  Clip doorNor, doorBad1, mamaBad1, door_enikki, door_mama, door_mama_;
  Clip kabu, kabu_desk, bag, phoneClear, phoneClear_;
  Clip pipoClearAfter, pipoClearAfter_hand, tomoClearAfter, tomo2ClearAfter, tomo2ClearAfter_hand, mamaClearAfter;
  Clip pipoBadAfter, workBadAfter, teacherBadAfter;
  Clip workAtari, doorAtari, kabuAtari, bagAtari, boxAtari1, boxAtari2, workZoomClsAtari, pipoAtari, kabuPutAtari;

  // A clip held on a cue frame by a pause sounds once, not on every paused frame.
};
