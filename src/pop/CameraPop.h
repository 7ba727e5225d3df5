// Shows the snapshot of the stage that the player has just taken with the camera
// button, with a ready-made share text, and shares both through the share sheet as
// often as the player asks. Its close callback hears the tile the photo shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "tessel/pop/BasePop.h"

class CameraPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "CameraPop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_SHARE = 2;

  CameraPop();
  ~CameraPop() override;

  // The stage tile shown in the photo.
  int tileNo = 0;
  std::string shareStr;

  void setCallBackFunction(std::function<void(int tileNo)> callback) { tileCallBack = std::move(callback); }
  void _open(platform::BitmapDataPtr photo, int tileNo);
  bool _loop();
  void frameEnd() override;
  void _remove() override;

  // "第" + the episode number + "話 - " + the stage title, the app link, the hashtag.
  static std::string shareTextOf(int stageNo);

  platform::Bitmap* photo() const { return photo_.get(); }

 private:
  std::shared_ptr<platform::MovieClip> dialogMC, photoMC, shareBtn, closeBtnMC;
  std::shared_ptr<platform::Bitmap> photo_;
  std::function<void(int)> tileCallBack;
};
