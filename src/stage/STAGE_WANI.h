// Stage 7, crocodile tank: the protagonist wants to look into the crocodile's mouth.
// Behind a cover at the bottom left a valve drains the tank; the fish and the seaweed
// can then be picked up, and a pair of pliers behind the drain's little door. The
// pliers used on the crocodile open a close-up of its mouth, where a tap pulls the
// decayed tooth (clear). Touching the crocodile, or feeding it the fish or the
// seaweed, ends with a bite.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_WANI : public PuzzleStage {
 public:
  static constexpr int ITEM_SEAWEED = 1;
  static constexpr int ITEM_FISH = 2;
  static constexpr int ITEM_PLIERS = 3;
  static constexpr int BTN_WANI = 1;
  static constexpr int BTN_FISH = 2;
  static constexpr int BTN_COVER = 3;
  static constexpr int BTN_HANDLE = 4;
  static constexpr int BTN_DRAIN = 5;
  static constexpr int BTN_PLIERS = 6;
  static constexpr int BTN_DECAY = 7;
  static constexpr int BTN_SEAWEED = 8;
  // The valve's turn lets the water out here; the tank is dry from the water's frame.
  static constexpr int HANDLE_DRAIN_FRAME = 18;
  static constexpr int WATER_EMPTY_FRAME = 51;
  // The drain door rests open with the pliers, and empty once they are taken.
  static constexpr int DRAIN_PLIERS_FRAME = 20;
  static constexpr int DRAIN_EMPTY_FRAME = 21;
  // The close-up rests open here; the pull plays on from its later frame.
  static constexpr int ZOOM_OPEN_FRAME = 9;
  static constexpr int ZOOM_PULL_FRAME = 24;

  STAGE_WANI() : PuzzleStage("WANI", Style::early().with(Style::Result::SideTagOwn)) {}
  void _start() override;
  void _remove() override;

  int badFlg1 = 0, badFlg2 = 0, badFlg3 = 0;
  int isTurnHandle = 0;
  int isEmptyWater = 0;
  bool drainStarted = false;

 protected:
  void onTap(int button) override;

 private:
  void drainTank();
  void bite(const Clip& pipoBad, const Clip& waniBad, int& flag, const std::string& endTag, int sticker);
  void openMouth();
  void pullTooth();
  bool closeUpShut() const { return !zoom->visible; }

  Clip pipoNor, pipoClear, pipoBad1, pipoBad2, pipoBad3, waniNor, waniClear, waniBad1, waniBad2, waniBad3;
  Clip fish, fishPichiPichi, seaweedNor, seaweedDown, water, drain, cover, coverOP, coverCls, handle, handleAnm, zoom;
  Clip waniPipoAtari, fishAtari, coverAtari, handleAtari, drainAtari, pliersAtari, decayAtari, seaweedAtari;
};
