// The notice that no video can be played now; only a close button.
#pragma once

#include <memory>
#include <string>

#include "tessel/pop/BasePop.h"

class NoAdPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "NoAdPop";
  static constexpr int BTN_CLOSE = 1;

  NoAdPop();

  void _open();
  void _loop();
  void _remove() override;

  platform::MovieClip* closeButtonClip() const { return closeBtnMC_.get(); }

 private:
  std::shared_ptr<platform::MovieClip> dialogMC_, closeBtnMC_;
};
