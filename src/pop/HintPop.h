// The hints of the stage being played, up to three, opened one at a time by
// watching a rewarded video: a tap on the first locked hint opens the unlock dialog
// (KaihoPop); its video button starts the video "StageHint"; a finished video opens
// the hint for good. When no video can be played the notice NoAdPop says so.
#pragma once

#include <memory>
#include <string>

#include "pop/KaihoPop.h"
#include "pop/NoAdPop.h"
#include "tessel/pop/BasePop.h"

class HintPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "HintPop";
  static inline const std::string VIDEO_EVENT = "StageHint";
  static constexpr int HINT_MAX = 3;
  static constexpr int BTN_CLOSE = 4;

  HintPop();
  ~HintPop() override;

  int stageNo = 0;
  int hintNum = 0;
  int saveKanriNo = 0;
  int selectHintNo = 0;
  int hint1Stat = 0, hint2Stat = 0, hint3Stat = 0;

  void _open();
  bool _loop();
  void adCallBack(const std::string& result);
  void _remove() override;

  platform::MovieClip* hintButton(int i) const;
  KaihoPop* kaihoPop() const { return kaihoPop_.get(); }
  NoAdPop* noAdPop() const { return noAdPop_.get(); }

 private:
  void layoutHintButtons();
  void openKaihoPop(int hintNo);
  void openNoAdPop();

  std::shared_ptr<platform::MovieClip> dialogMC_, closeBtnMC_;
  std::shared_ptr<platform::MovieClip> hintBtns_[HINT_MAX + 1];
  std::shared_ptr<KaihoPop> kaihoPop_;
  std::shared_ptr<NoAdPop> noAdPop_;
};
