/*
 * Fills or hides the bonus blocks of a losing result when the panel is built, depending on the
 * selected stage. Later calls start the two effect clips from frame 2 and reveal the buttons. Art
 * is looked up by name and may be absent, so null clips are skipped.
 */
#include "mc/StageBad.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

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
    showBonusScore(bonasScore, tag);
    setVisible(newRecord, pro->scoreFlag);
  } else {
    setVisible(newRecord, false);
    setVisible(bonasScore, false);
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
  for (const char* name : {"_retryBtn", "_stageBtn", "pipoApp"}) setVisible(part(name), true);
  int last = main && main->pro ? main->pro->getLastStageNo() : 0;
  // A number that BonasStegeNumSet returns unchanged counts as a story stage and gets the hint
  // button. The test uses the last stage number, not the selected one.
  bool story = Pro::BonasStegeNumSet(last) == last;
  setVisible(part(story ? "_hintBtn" : "levelSelBtn"), true);
}

// The offsets are added to the current y, so a second call would shift the parts again.
void StageBad::sinsaMode() {
  StageResultBase::sinsaMode();
  moveBy(shMC, 79);
  moveBy(effectMC, 93);
  moveBy(part("_stickerWakuMC"), 279);
  for (const char* name : {"_siroObiMC", "_hintBtn", "levelSelBtn", "_retryBtn", "_stageBtn"}) moveBy(part(name), -253);
}
