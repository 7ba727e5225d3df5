// The clear panel: title, celebration mark (story stage or bonus game), two stars,
// the bonus score, prize and new-record blocks, and the buttons retry, stage list,
// messaging account, share and next.
#pragma once

#include "mc/StageResultBase.h"

class StageClear : public StageResultBase {
 public:
  static inline const std::string CLASS_NAME = "StageClear";

  StageClear();

  void startTitleLogoAnim(const std::string& stageTag) override;
  // Plays "SE_PON" on every frame of the effect labelled so.
  void soundLabelCheck() override;
  void btnVisible() override;
  void sinsaMode() override;

 private:
  std::shared_ptr<platform::MovieClip> starLeftMC, starRightMC;
};
