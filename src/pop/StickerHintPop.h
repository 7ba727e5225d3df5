// The hint popup of a sticker not collected yet, opened from the sticker album. While
// the hint is hidden it offers to unlock it by a rewarded video, through the unlock
// dialog and, when no video can be played, the no-video notice; once unlocked it
// shows the hint and the episode of the sticker's stage, with a button that starts
// that stage when it is open.
#pragma once

#include <memory>
#include <string>

#include "platform/movie_clip.h"
#include "platform/text/text_field.h"
#include "tessel/pop/BasePop.h"

class KaihoPop;
class NoAdPop;

class StickerHintPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "StickerHintPop";
  static inline const std::string VIDEO_EVENT = "StickerHint";
  static constexpr int BTN_HINT = 1;
  static constexpr int BTN_CLOSE = 2;
  static constexpr int BTN_GO = 3;
  // Frames of the go button.
  static constexpr int GO_ACTIVE_FRAME = 1;
  static constexpr int GO_INACTIVE_FRAME = 2;

  StickerHintPop();
  ~StickerHintPop() override;

  int stickerNo = 0;
  int stageNo = 0;

  void _open(int serial);
  // True while open; a press latched while it opens or closes waits.
  bool _loop();
  // The rewarded video's result: "finished", "canceled", "failed" or "timeout".
  void adCallBack(const std::string& result);
  void _remove() override;

  KaihoPop* kaihoPop() const { return kaihoPop_.get(); }
  NoAdPop* noAdPop() const { return noAdPop_.get(); }
  platform::MovieClip* hintBtn() const { return hintBtn_.get(); }
  platform::MovieClip* gotoStickerBtn() const { return gotoStickerBtn_.get(); }
  platform::TextField* noTxt() const { return noTxt_.get(); }
  platform::TextField* hintTxt() const { return hintTxt_.get(); }
  platform::TextField* stageTxt() const { return stageTxt_.get(); }

 private:
  void setHintBox();
  void openKaihoPop();
  void openNoAdPop();
  void goToStage();

  std::shared_ptr<platform::MovieClip> dialog_, hintBtn_, gotoStickerBtn_;
  std::shared_ptr<platform::TextField> noTxt_, hintTxt_, stageTxt_;
  std::shared_ptr<KaihoPop> kaihoPop_;
  std::shared_ptr<NoAdPop> noAdPop_;
};
