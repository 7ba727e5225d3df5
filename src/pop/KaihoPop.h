// The unlock dialog of a hint: a video button and a close button. The video button
// only raises adFlg; the owner starts the video and lowers it.
#pragma once

#include <memory>
#include <string>

#include "tessel/pop/BasePop.h"

class KaihoPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "KaihoPop";
  static constexpr int BTN_VIDEO = 1;
  static constexpr int BTN_CLOSE = 2;

  KaihoPop();

  // 1 when the player asked for the video.
  int adFlg = 0;

  void _open();
  void _loop();
  void changeAdBtnEnabled(bool enabled);
  void _remove() override;

  platform::MovieClip* adButton() const { return adBtn_.get(); }
  platform::MovieClip* closeButtonClip() const { return closeBtnMC_.get(); }

 private:
  std::shared_ptr<platform::MovieClip> dialogMC_, adBtn_, closeBtnMC_;
};
