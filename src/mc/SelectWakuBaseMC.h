// A stage frame of the stage-select screen: the tile that stands for one stage on a
// select page. It shows the stage's thumbnail, title, number, sticker checks, "new"
// mark and clear stamp (or, on a bonus game's frame, its best score, prize items and
// medal), opens and closes with its page, loops a selection animation while selected,
// stamps a first clear and plays the unlock of a newly opened stage.
//
// The frame only reads the progress; the page that holds it moves the stage states
// and decides when each operation runs. The ten frame classes of the three page kinds
// (SelectWakuAnims.h) only set the two flags and their timeline's stop frames.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/movie_clip.h"
#include "platform/text/text_field.h"

class Main;
class TextWrite;

class SelectWakuBaseMC : public platform::MovieClip {
 public:
  static constexpr int SEAL_STAGE_MAX = 6;
  static constexpr int itemMax = 3;
  // Every 7th call of _loop steps the thumbnail of a selected frame.
  static constexpr int SAMUNE_STEP_CALLS = 7;

  ~SelectWakuBaseMC() override;

  // The frame's "new" mark, read by the page while it waits for the all-clear.
  platform::MovieClipPtr newMarkMC;

  void _loop();
  void changeStage(int stageNo);
  void animStop();
  void popOpen();
  void popClose();
  void newMarkAnimPlay();
  void newMarkAnimStop();
  void clearMarkAnimPlay();
  void clearMarkAnimStop();
  bool checkClearMartAnimEnd();
  void kaihoAnimStart();
  bool checkKaihoMarkAnimEnd();
  void selectStage();
  void notSelectStage();
  void scaleChange(double scale = 0);
  int getUseFlg() const { return useFlg; }
  int getStageNo() const { return stageNo; }
  bool getIsTouch() const;
  void _remove();

  bool hasStickers() const { return sealFlag; }
  bool isNormalStage() const { return normalStageFlg; }
  bool isUnlocking() const { return kaihoAnimFlg == 1; }
  bool isSelected() const { return selectAnimFlg == 1; }
  // The picture the thumbnail shows now (null when the art lacks it).
  platform::BitmapDataPtr shownThumbnail() const;
  // The picture the title shows now (null when none).
  platform::BitmapDataPtr shownTitle() const;

 protected:
  // sealFlag false: the bonus game's frame; normalStageFlg false: a prize stage's frame.
  SelectWakuBaseMC(const std::string& className, bool sealFlag, bool normalStageFlg, int closeStopFrame,
                   int kaihoStopFrame);
  void _init(const platform::MovieClipPtr& dialog);

 private:
  int stageState() const;
  bool hasClearedThumbnails() const;
  int stickerCount() const;
  void showThumbnail(int index);
  void stepThumbnail();
  void loadTitles();
  void putCentred(platform::DisplayObjectContainer* holder, platform::BitmapDataPtr picture) const;

  Main* main = nullptr;
  bool sealFlag = true;
  bool normalStageFlg = true;

  int stageNo = 0;
  int useFlg = 1;
  int kaihoAnimFlg = 0;
  int selectAnimFlg = 0;

  platform::MovieClipPtr _dialogMC;
  platform::MovieClipPtr commonMC;
  platform::MovieClipPtr kaihoAnimFudeMC;
  platform::MovieClipPtr stageNoMC;
  platform::TextFieldPtr stageNoTxt;
  platform::MovieClipPtr stageTitleMC;
  platform::MovieClipPtr selectedWakuMC;
  platform::MovieClipPtr unSelectedWakuMC;
  platform::MovieClipPtr clearMarkMC;
  platform::MovieClipPtr sealMarkMC;
  platform::MovieClipPtr stageSamuneMC;
  platform::MovieClipPtr kaihoAnimMC;
  platform::MovieClipPtr kaihoColourMC;
  platform::MovieClipPtr kaihoGreyMC;
  platform::BitmapPtr titleBmp;
  platform::BitmapPtr samuneBmp;
  platform::BitmapPtr kaihoColourBmp;
  platform::BitmapPtr kaihoGreyBmp;

  std::array<platform::MovieClipPtr, SEAL_STAGE_MAX + 1> SEAL_CHECK_ARR{};
  std::array<platform::MovieClipPtr, SEAL_STAGE_MAX + 1> SEAL_CHECK_ARR_SELECT{};

  double stdScaleX = 1;
  double stdScaleY = 1;

  // The bonus game's frame.
  platform::TextFieldPtr bonasScoreText;
  std::array<platform::MovieClipPtr, itemMax + 1> items{};
  std::unique_ptr<TextWrite> scoreWriter;
  platform::MovieClipPtr wakuOff;
  platform::MovieClipPtr wakuOn;
  platform::MovieClipPtr scoreWakuMC;
  platform::MovieClipPtr medaru;

  int samuneAnmCnt = 0;
  int samuneAnmState = 0;
  int eggSamuneAnmCnt = 0;
  int shownSamune = -1;  // index into samuneBmpVec, -1 the grey picture

  std::array<platform::BitmapDataPtr, 2> stageTitleBmpVec{};
  std::array<platform::BitmapDataPtr, 5> samuneBmpVec{};
  platform::BitmapDataPtr greyBmp;
};
