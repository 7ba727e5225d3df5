// The sticker trophy: every sticker is collected. It offers a share of the
// achievement, a way back to the title (where the crowned protagonist and the trophy
// now stand) and a close button. The owner (the stage-select scene, or the sticker
// album from its trophy icon) adds it, shows it by playing its timeline from frame 2
// and calls _loop once a frame. It stays at state 0 while open.
#pragma once

#include <string>

#include "platform/bitmap_data.h"
#include "tessel/pop/BasePop.h"

class TrophyPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "TrophyPop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_TITLE = 2;
  static constexpr int BTN_SHARE = 3;
  static constexpr int SHARE_WIDTH = 584;
  static constexpr int SHARE_HEIGHT = 709;
  static inline const std::string SHARE_SUBJECT = "シール★コンプリート＾▽＾";

  TrophyPop();

  // Acts on the latched button; always answers true.
  bool _loop();
  void _remove() override;

  // The three-line share text: the subject, the app link, the app's hashtag.
  static std::string shareText();
  // The share picture drawn from the share set.
  platform::BitmapDataPtr sharePicture() const;
  platform::MovieClip* shareSet() const { return shearSet_.get(); }

 private:
  platform::MovieClipPtr dialogMC_;
  platform::MovieClipPtr shearSet_;
  platform::MovieClipPtr closeBtn_;
  platform::MovieClipPtr titleBtn_;
  platform::MovieClipPtr shareBtn_;
};
