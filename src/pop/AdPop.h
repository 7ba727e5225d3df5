// The ad notice of the stage-select screen, shown once per installation once three
// stages are cleared. Its text and picture are art; its only control closes it.
#pragma once

#include <string>

#include "tessel/pop/BasePop.h"

class AdPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "AdPop";

  AdPop();

  void _open();
  void _remove() override;

 private:
  platform::MovieClipPtr dialogMC_;
};
