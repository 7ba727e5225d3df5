// The difficulty level of a bonus game. Levels 1 and 2 are always open; level 3 once
// all three prizes of the game are owned. The close button confirms: closing on
// another open level saves it and restarts the bonus game at that level.
#pragma once

#include <memory>
#include <string>

#include "tessel/pop/BasePop.h"

class StageLvSelPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "StageLvSelPop";
  static constexpr int BTN_CLOSE = 4;

  StageLvSelPop();

  int setLevel = 0;
  int level3flg = 0;

  void _open();
  bool _loop();
  void _remove() override;

  platform::MovieClip* part(const std::string& name) const;

 private:
  void choose(int level);
  void confirm();

  std::shared_ptr<platform::MovieClip> dialogMC_, level1_, level2_, level3_, nowLevel_, levelSel_, leveltext_,
      closeBtnMC_;
};
