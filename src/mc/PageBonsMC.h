// Pages 8 to 10 of the stage-select screen: a bonus game and the three stages its
// prizes open. The last of them also waits for the final three stages to be stamped,
// for the all-clear notice.
#pragma once

#include "mc/PageBaseMC.h"

class PageBonsMC : public PageBaseMC {
 public:
  static constexpr int FRAME_COUNT = 4;
  static constexpr int FIRST_BONUS_PAGE = 8;
  // The final three stages, whose stamps make the all-clear.
  static constexpr int FINAL_FIRST = 41;
  static constexpr int FINAL_LAST = 43;

  PageBonsMC();

  void setWaku(int pageNo) override;
  void _loop() override;

 private:
  void allClearTest();
  void countTest();
  int finalStagesAt(int state) const;

};
