// The in-game menu of a story stage: close, hint, retry, stage list and share.
// Retry and stage list change the scene at once; hint and share are requests to
// the game scene (openFlg 1 and 2).
#pragma once

#include "pop/InGameMenuPop.h"

class MenuPop : public InGameMenuPop {
 public:
  static inline const std::string CLASS_NAME = "MenuPop";

  MenuPop();
};
