#include "mc/StageBad.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/text/text_field.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

namespace {

void showBadPart(const std::shared_ptr<platform::MovieClip>& clip, bool visible) {
  if (clip) clip->visible = visible;
}

void shiftBadPartDown(const std::shared_ptr<platform::MovieClip>& clip, double dy) {
  if (clip) clip->y += dy;
}

}  // namespace

StageBad::StageBad() : StageResultBase(CLASS_NAME) {
  setSh(part("_shMC"));
  setAdWaku(part("_adwakuMC"));
  setEffect(part("_effectMC"));
  effectAnimMC = part("_effectAnimMC");
  haikeiMC = part("_haikeiMC");
  auto bonasScore = part("_bonasScore");
  auto newRecord = part("_newRecordMC");
  int stage = stageNo();
  Pro* pro = main ? main->pro.get() : nullptr;
  if (isBonusStage(stage) && pro) {
    std::string tag = main->tables ? main->tables->getStageTag(stage) : "";
    if (bonasScore) {
      if (auto count = bonasScore->getChild<platform::TextField>("_eatCount")) count->setText(std::to_string(pro->BonasScore));
      putCentredPicture(bonasScore->getChild<platform::MovieClip>("waku"), tag + "_SCORE_RESULT");
    }
    showBadPart(newRecord, pro->scoreFlag);
  } else {
    showBadPart(newRecord, false);
    showBadPart(bonasScore, false);
  }
}

void StageBad::startTitleLogoAnim(const std::string& /*stageTag*/) {
  for (auto& effect : {effectMC, effectAnimMC}) {
    if (!effect) continue;
    effect->visible = true;
    effect->gotoAndStop(2);
    McUtil::playAllMovieClips(effect.get());
  }
}

void StageBad::btnVisible() {
  for (const char* name : {"_retryBtn", "_stageBtn", "pipoApp"}) showBadPart(part(name), true);
  int last = main && main->pro ? main->pro->getLastStageNo() : 0;
  bool story = Pro::BonasStegeNumSet(last) == last;
  showBadPart(part(story ? "_hintBtn" : "levelSelBtn"), true);
}

void StageBad::sinsaMode() {
  StageResultBase::sinsaMode();
  shiftBadPartDown(shMC, 79);
  shiftBadPartDown(effectMC, 93);
  shiftBadPartDown(part("_stickerWakuMC"), 279);
  for (const char* name : {"_siroObiMC", "_hintBtn", "levelSelBtn", "_retryBtn", "_stageBtn"})
    shiftBadPartDown(part(name), -253);
}
