// Page 7 of the stage-select screen: the last story (stage 31) alone, with the
// ending animation that plays once, on the first visit after the stage's first clear.
#pragma once

#include "mc/PageBaseMC.h"

class PageLstMC : public PageBaseMC {
 public:
  static constexpr int LAST_STAGE = 31;
  // Calls of _loop between the start of the wait and the ending animation.
  static constexpr int ENDING_DELAY = 42;

  PageLstMC();

  void setWaku(int pageNo) override;
  void wakuAnimSet(int kind) override;
  void _loop() override;

  platform::MovieClip* ending() const { return endingMC.get(); }

 protected:
  bool openingEnded() const override;

 private:
  void endingSteps();

  platform::MovieClipPtr endingMC;
  int endingAnmMatiFlg = 0;
  int dlyCnt = 0;
};
