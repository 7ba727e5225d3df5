// The all-clear notice: the last of the three final stages has been stamped. The
// stage-select scene adds it on its last page, shows it by playing its timeline from
// frame 2 and calls _loop once a frame. It stays at state 0 while open.
#pragma once

#include <string>

#include "tessel/pop/BasePop.h"

class AllClear : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "AllClear";
  static constexpr int BTN_CLOSE = 1;

  AllClear();

  // Closes on a latched close; always answers true.
  bool _loop();
};
