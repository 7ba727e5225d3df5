// The popup that ends every stage visit. The game scene creates it once the stage's
// end tag has stood for more than 24 frames, fills it with _set(endTag), shows it
// with _open() and then calls _loop() once a frame. It shows the result picture in
// the clear or bad panel, plays the title, slides in the stickers gained and, after
// a wait, shows the panel's buttons. Buttons that lead to another popup of the game
// scene only set openFlg; the sticker viewer and the messaging-account popup live
// inside this popup and are run by its _loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lib/MyMove.h"
#include "mc/StageResultBase.h"
#include "tessel/pop/BasePop.h"

class IFLineAtPop;
class IFStickerViewer;

class ResultPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "ResultPop";
  // Animation steps.
  static constexpr int ANIM_BUTTONS = 0;
  static constexpr int ANIM_INTRO = 1;
  static constexpr int ANIM_TITLE = 2;
  static constexpr int ANIM_DELAY = 3;
  // Buttons, by the numbers they latch.
  static constexpr int BTN_RETRY = 1;
  static constexpr int BTN_STAGE = 2;
  static constexpr int BTN_NEXT = 3;
  static constexpr int BTN_LINE_AT = 10;
  static constexpr int BTN_SHARE = 11;
  static constexpr int BTN_HINT = 12;
  static constexpr int BTN_STICKER = 13;
  static constexpr int BTN_LEVEL = 14;
  // How far right of its rest place the sticker frame starts its slide.
  static constexpr double STICKER_SLIDE_X = 356;

  ResultPop();
  ~ResultPop() override;

  // 1 from _open on; the game scene refuses the snapshot camera meanwhile.
  int resultStartFlg = 0;
  int animStat = ANIM_INTRO;
  int delayCnt = 0;
  int btnDlyMaxClear = 72;
  int btnDlyMaxBad = 24;
  int isClear = 0;
  int isBad = 0;
  std::string stageTag;
  int _tagNo = 0;
  std::vector<int> resultStickerArr;
  std::vector<int> resultnewStickerArr;
  double stickerEndPosX = 0;
  double stickerEndPosY = 0;
  MyMove stickerMove;

  void _set(const std::string& endTag);
  void _open();
  void _loop();
  // Close callback of the popups opened over this one: the rectangle ad comes back.
  void closeCallBack();
  void _remove() override;

  // The end tag's word and number: "CLEAR1" gives "CLEAR" and 1, "BAD12" "BAD" and 12.
  static std::pair<std::string, int> splitEndTag(const std::string& endTag);
  // The bad panel's second title is used for this stage and ending.
  static bool usesSecondBadTitle(const std::string& stageTag, int endingNo);

  StageResultBase* panel() const { return panel_.get(); }
  // The result picture, null when its class is missing.
  platform::MovieClip* resultPicture() const { return picture_.get(); }
  platform::MovieClip* titleClip() const { return title_.get(); }
  platform::MovieClip* stickerFrame() const { return stickerWakuMC_.get(); }
  IFStickerViewer* stickerPop() const { return stickerPop_; }
  IFLineAtPop* lineAtPop() const { return lineAtPop_; }

 private:
  void buildClear();
  void buildBad();
  void putPicture(const std::string& className);
  void takeStickers(int stageNo);
  void showStickerFrame(int stageNo);
  void showStickerRow(int stageNo);
  void registerButton(const std::shared_ptr<platform::MovieClip>& button, int number, const std::string& sound);
  void stepIntro();
  void stepTitle();
  void stepDelay();
  void actOnButton(int button);
  void retry();
  void toStageList();
  void toNextStage();
  void leaveScene();
  void openLineAt();
  void openStickerViewer();
  std::shared_ptr<platform::MovieClip> panelPart(const std::string& name) const;

  std::shared_ptr<platform::MovieClip> dialogMC_, adDummy_;
  std::shared_ptr<StageResultBase> panel_;
  std::shared_ptr<platform::MovieClip> picture_, title_;
  std::shared_ptr<platform::MovieClip> stickerWakuMC_, stickerBox_;
  std::vector<std::shared_ptr<platform::MovieClip>> buttons_;
  std::shared_ptr<platform::DisplayObject> stickerPopObj_, lineAtPopObj_;
  IFLineAtPop* lineAtPop_ = nullptr;
  IFStickerViewer* stickerPop_ = nullptr;
  std::shared_ptr<platform::DisplayObject> stickerBitmap_;
};
