// Stage 23: Halloween night at a house door, three tiles wide. The tree's branch takes
// the spider web off the window; the web stops the zombie that the grave lets out; its
// clothes, washed in the washing machine behind the window, make a clean costume, and
// knocking in it brings the sweets (the clear). Knocking with no costume or in the
// unwashed clothes, or letting the zombie reach him, ends badly.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_HALLOWEEN : public PuzzleStage {
 public:
  STAGE_HALLOWEEN();
  void _start() override;
  void _remove() override;

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  enum Button {
    BTN_BOY = 1,
    BTN_DOOR = 2,
    BTN_WINDOW = 3,
    BTN_TREE = 4,
    BTN_GRAVE = 5,
    BTN_SENTAKUKI = 6,
    BTN_TOMOZONBI = 7,
    BTN_PIPO = 8,
  };
  enum Item { ITEM_BRANCH = 1, ITEM_WEB = 2, ITEM_COSTUME = 3, ITEM_ZOMBIE_CLOTHES = 4 };
  // What the protagonist wears.
  enum Wear { WEAR_NOTHING = 0, WEAR_ZOMBIE_CLOTHES = 1, WEAR_COSTUME = 2 };

  void findClips();
  void setDrops();
  void setCues();
  void knock();
  // A wash starts on frame 3 of the washing machine.
  void wash() { sentakuki->gotoAndPlay(3); }
  StageEnding biteEnding();
  bool zombieInReach() const;

  Clip pipoNor, pipoClear, pipoBad1, pipoBad3, doorNor, doorClear, doorBad1, doorBad3;
  Clip tree, boy, window, window_kumonosu, window_op, sentakuki;
  Clip grave, tomozonbi_nor, tomozonbi_kumonosu, tomozonbi_fukunasi, grave_return;
  Clip boyAtari, doorAtari, windowAtari, treeAtari, graveAtari, sentakukiAtari, tomozonbiAtari, pipoAtari;

  int kumonosuGetFlg = 0;
  int tomozonbiGoFlg = 0;    // the zombie walks
  int tomozonbiStopFlg = 0;  // the web holds it
  int sentakukiState = 0;    // 0 lid shut, 1 lid open
  int pipofukuState = WEAR_NOTHING;
  int once = 0;              // the bite's move request is made once
};
