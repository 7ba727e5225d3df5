// Pages 1 to 6 of the stage-select screen: five stages each, on a backing that opens
// and closes with the frames.
#pragma once

#include "mc/PageBaseMC.h"

class PageMC : public PageBaseMC {
 public:
  static constexpr int FRAME_COUNT = 5;

  PageMC();

  void setWaku(int pageNo) override;
  bool kaihoTaikiCheck() override;
  void _loop() override;

};
