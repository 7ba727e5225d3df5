// The in-game menu of a bonus game: close, bonus level, retry, stage list and share.
// The bonus-level button asks the game scene for the level popup (openFlg 3).
#pragma once

#include "pop/InGameMenuPop.h"

class BonasMenuPop : public InGameMenuPop {
 public:
  static inline const std::string CLASS_NAME = "BonasMenuPop";

  BonasMenuPop();
};
