#include "mc/StageClear.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/text/text_field.h"
#include "pop/PopServices.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

namespace {

void showClearPart(const std::shared_ptr<platform::MovieClip>& clip, bool visible) {
  if (clip) clip->visible = visible;
}

void shiftClearPartDown(const std::shared_ptr<platform::MovieClip>& clip, double dy) {
  if (clip) clip->y += dy;
}

}  // namespace

StageClear::StageClear() : StageResultBase(CLASS_NAME) {
  setTitle(part("_titleMC"));
  setSh(part("_shMC"));
  setAdWaku(part("_adwakuMC"));
  auto hanamaru = part("_hanamaruMC");
  auto bonasHanamaru = part("_BonashanamaruMC");
  auto bonasScore = part("_bonasScore");
  auto bonasItem = part("_bonasItem");
  auto newRecord = part("_newRecordMC");
  int stage = stageNo();
  Pro* pro = main ? main->pro.get() : nullptr;
  if (isBonusStage(stage) && pro) {
    if (hanamaru) hanamaru->gotoAndStop(1);
    setEffect(bonasHanamaru);
    std::string tag = main->tables ? main->tables->getStageTag(stage) : "";
    if (bonasScore) {
      if (auto count = bonasScore->getChild<platform::TextField>("_eatCount")) count->setText(std::to_string(pro->BonasScore));
      putCentredPicture(bonasScore->getChild<platform::MovieClip>("waku"), tag + "_SCORE_RESULT");
    }
    auto item = bonasItem ? bonasItem->getChild<platform::MovieClip>("item") : nullptr;
    int prize = pro->GetBonasItem;
    if (prize == 0 || prize >= 4)
      showClearPart(bonasItem, false);
    else putCentredPicture(item, tag + "_ITEM" + std::to_string(prize) + "_RESULT");
    // The prize block is news only once: the flag is taken here.
    showClearPart(bonasItem, pro->newItemFlg);
    pro->newItemFlg = false;
    if (pro->GetBonasHardClear(stage)) {
      putCentredPicture(item, "BONAS_RESULT_MEDARU");
      showClearPart(bonasItem, true);
    }
    showClearPart(newRecord, pro->scoreFlag);
  } else {
    setEffect(hanamaru);
    showClearPart(bonasScore, false);
    if (bonasHanamaru) bonasHanamaru->gotoAndStop(1);
    showClearPart(newRecord, false);
    showClearPart(bonasItem, false);
  }
  starLeftMC = part("_starLeftMC");
  starRightMC = part("_starRightMC");
  showClearPart(starLeftMC, false);
  showClearPart(starRightMC, false);
}

void StageClear::startTitleLogoAnim(const std::string& /*stageTag*/) {
  if (titleMC) {
    titleMC->visible = true;
    McUtil::playAllMovieClips(titleMC.get());
  }
  McUtil::playAllMovieClips(effectMC.get());
  for (auto& star : {starLeftMC, starRightMC}) {
    if (!star) continue;
    star->visible = true;
    star->gotoAndPlay(1);
  }
}

void StageClear::soundLabelCheck() {
  if (effectMC && effectMC->currentFrameLabel() == "SE_PON") PopServices::current().playSE("SE_PON");
}

void StageClear::btnVisible() {
  for (const char* name : {"_retryBtn", "_stageBtn", "_lineAtBtn", "_shareBtn", "_nextBtn"})
    showClearPart(part(name), true);
}

void StageClear::sinsaMode() {
  StageResultBase::sinsaMode();
  for (auto& clip : {titleMC, starLeftMC, starRightMC, effectMC}) shiftClearPartDown(clip, 184);
  shiftClearPartDown(shMC, 230);
  shiftClearPartDown(part("_stickerWakuMC"), 279);
  shiftClearPartDown(part("_trophyMC"), 279);
  for (const char* name : {"_shareBtn", "_lineAtBtn", "_retryBtn", "_stageBtn", "_nextBtn"})
    shiftClearPartDown(part(name), -252);
}
