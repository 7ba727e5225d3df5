// The bonus explanation: two pages that introduce the bonus games, opened by the
// stage-select scene when the bonus games have newly opened or after the last story's
// ending has played there.
#pragma once

#include <string>

#include "tessel/pop/BasePop.h"

class bonasPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "bonasPop";
  static constexpr int BTN_NEXT = 1;
  static constexpr int BTN_OK = 2;

  bonasPop();

  // Opens on page 1.
  void _open();
  // False while not open (a latched press waits); otherwise acts on it and answers true.
  bool _loop();
  void _remove() override;

  platform::MovieClip* page1() const { return page1_.get(); }
  platform::MovieClip* page2() const { return page2_.get(); }

 private:
  platform::MovieClipPtr page1_;
  platform::MovieClipPtr page2_;
  platform::MovieClipPtr nextBtn_;
  platform::MovieClipPtr okBtn_;
};
