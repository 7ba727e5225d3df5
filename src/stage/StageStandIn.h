// The stage shown for a stage tag that has no stage class yet: one panel per tile
// with the stage's title, and a button back to the stage list. It keeps the whole
// contract (steps, tiles, arrows), so the game scene runs around it as usual.
#pragma once

#include <memory>
#include <string>

#include "stage/STAGE_BASE.h"

class StageStandIn : public STAGE_BASE {
 public:
  static constexpr int BTN_BACK = 1;

  StageStandIn(std::string title, int tiles, bool vertical, int homeTile);

  void _start() override;
  void play_loop() override;
  void _remove() override;

  platform::MovieClip* backButton() const { return backBtn.get(); }

 private:
  void placeBackButton();

  std::shared_ptr<platform::MovieClip> backBtn;
  int homeTile;
  bool vertical;
};
