// The sticker viewer: one collected sticker shown large, paged left and right through
// a list with a short slide, and a share button that asks the owner to open the
// sticker share popup. The sticker album lists every collected sticker and follows
// the viewer to the page of the sticker it slides to (moveNo); the result popup lists
// the stickers of the play just ended, the new ones marked "new" (it makes the viewer
// from the library by the class name "StickerPop").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mc/StickerPopWakuMC.h"
#include "platform/movie_clip.h"
#include "pop/ResultGuestPops.h"
#include "tessel/pop/BasePop.h"

class StickerPop : public tessel::BasePop, public IFStickerViewer {
 public:
  static inline const std::string CLASS_NAME = "StickerPop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_LEFT = 2;
  static constexpr int BTN_RIGHT = 3;
  static constexpr int BTN_SHARE = 4;
  // Where the incoming frame starts its slide, left or right of the centre.
  static constexpr double SLIDE_FROM_X = 690;

  StickerPop();

  // Serials at 1..stickerNum (index 0 unused).
  std::vector<int> STICKER_NO_ARR;
  int stickerNum = 0;
  int stickerIndex = 1;
  std::vector<int> newMackList;
  int moveFlg = 0;  // 0 idle, 1 sliding to the previous sticker, 2 to the next
  int moveCnt = 0;
  int moveCntMax = 7;
  double moveSpeedX = 0;
  // The serial the viewer has just begun to slide to, 0 none; the owner may clear it.
  int moveNo = 0;
  // The serial whose sharing is asked for, 0 none; the owner clears it.
  int openShareFlg = 0;

  // With a list: those serials in their order; without: every collected sticker.
  void setStickerArr(const std::vector<int>* list = nullptr, const std::vector<int>* newList = nullptr) override;
  void _open(int serial) override;
  void _loop() override;
  int getOpenShareFlg() const override { return openShareFlg; }
  void setOpenShareFlg(int serial) override { openShareFlg = serial; }
  void setCallBackFunction(std::function<void()> callback) override {
    BasePop::setCallBackFunction(std::move(callback));
  }
  void _remove() override;

  void hideNewMarks();

  StickerPopWakuMC* centreFrame() const { return wakuCenterMC_.get(); }
  StickerPopWakuMC* nextFrame() const { return wakuNextMC_.get(); }
  platform::MovieClip* leftBtn() const { return leftBtn_.get(); }
  platform::MovieClip* rightBtn() const { return rightBtn_.get(); }
  platform::MovieClip* shareBtn() const { return shareBtn_.get(); }
  platform::MovieClip* closeHitArea() const { return closeHitAreaMC_.get(); }

 private:
  bool isNew(int serial) const;
  void setArrows();
  void startSlide(int direction);
  void stepSlide();

  std::shared_ptr<platform::MovieClip> dialog_, leftBtn_, rightBtn_, shareBtn_, closeHitAreaMC_;
  std::shared_ptr<StickerPopWakuMC> wakuCenterMC_, wakuNextMC_;
  int shownSerial_ = 0;
};
