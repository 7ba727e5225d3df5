// The bad-ending panel: two title animations (the result popup picks one), two
// effect animations, the bonus score and new-record blocks, and the buttons retry,
// stage list, sequel link, hint (story stages) and bonus level (bonus games).
#pragma once

#include "mc/StageResultBase.h"

class StageBad : public StageResultBase {
 public:
  static inline const std::string CLASS_NAME = "StageBad";

  StageBad();

  void startTitleLogoAnim(const std::string& stageTag) override;
  void btnVisible() override;
  void sinsaMode() override;

  std::shared_ptr<platform::MovieClip> effectAnimMC, haikeiMC;
};
