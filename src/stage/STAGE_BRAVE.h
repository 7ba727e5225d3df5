// Stage 18 BRAVE: a shop in a fantasy town, seen from inside or from the street; the
// door switches the views behind a black fade. The wanted poster from the street,
// shown to the protagonist inside, brings the ruffian in; beaten with the friend's
// wand it is the clear, with the sword BAD7. The sword and the wand swap by drops.
// Before the raid the goods on display end the stage (BAD1 to BAD6).
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_BRAVE : public PuzzleStage {
 public:
  STAGE_BRAVE();
  void _start() override;
  void _remove() override;

  // The two views and the black picture between them.
  Clip insideMC, outsideMC, blackFadeMC;

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void onGame() override;

 private:
  void findClips() override;
  void setUpClips() override;
  void setUpAreas() override;
  void setUpDrops() override;
  void setUpSounds() override;
  void openingOver();
  void changeView();
  void swapViews();
  void viewShown();
  void tapRuffian();
  void touchGoods(const Clip& goodsNor, const Clip& goodsBad, const Clip& pipoWithWand, const Clip& pipoWithSword,
                  const char* withWandTag, const char* withSwordTag);
  void touchPot();
  void showPoster();
  void takeSword();
  void takeWand();
  void raidOver(const Clip& raid, const Clip& pose);
  bool raidDone() const { return flyerHavingFlg == 1 && raidingFlg == 0; }
  Clip& heldPose() { return wandHavingFlg == 1 ? pipoWand : pipoSword; }

  // Inside
  Clip pipoOP, doorOP, pipoSword, pipoWand, pipoFlyerSword, pipoFlyerWand, pipoFlyerSwordNor, pipoFlyerWandNor;
  Clip pipoClear, pipoBad1shield_1, pipoBad1shield_2, pipoBad1arrow_1, pipoBad1arrow_2, pipoBad2sword, pipoBad2wand,
      pipoBad3;
  Clip heroineNor, heroineIN, heroineClear, heroineBad1, heroineBad2, heroineBad3;
  Clip robberIN, robberClear, robberBad3;
  Clip doorNor, doorIN, doorBad1sword, doorBad1wand, doorBad2sword, doorBad2wand;
  Clip shieldNor, shieldBad1, arrowNor, arrowBad1, podNor, podBad2sword, podBad2wand, money;
  Clip doorAtari, robberAtari, shieldAtari, arrowAtari, podAtari, pipoAtari;
  // Outside
  Clip tomo, tomo_, wand, mob, mob2, mob3, doorOut, flyer;
  Clip wandAtari, doorOutAtari, flyerAtari;

  // 0 inside, 1 outside (set when a view change has faded in).
  int outsideFlg = 0;
  int flyerGetFlg = 0;
  int wandGetFlg = 0;
  // 1 while he holds the wand, 0 while he holds the sword.
  int wandHavingFlg = 0;
  // 1 from the poster on: the raid has begun.
  int flyerHavingFlg = 0;
  // 1 from the poster drop until the raid clip has played.
  int raidingFlg = 0;
  // A clip held on a cue frame by a pause sounds once, not on every paused frame.
};
