/*
 * Builds the winning panel in one of two forms, bonus game or story stage, chosen once in the
 * constructor. That choice decides which celebration mark becomes effectMC, and the later
 * animation, sound check and compact layout all act on that mark alone. The stars stay hidden
 * until the title animation starts, and the buttons appear when btnVisible is called.
 */
#include "mc/StageClear.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "pop/PopServices.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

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
    // The story mark is held at frame 1 while the bonus mark becomes the effect; the else branch
    // does the reverse.
    setEffect(bonasHanamaru);
    std::string tag = main->tables ? main->tables->getStageTag(stage) : "";
    showBonusScore(bonasScore, tag);
    auto item = bonasItem ? bonasItem->getChild<platform::MovieClip>("item") : nullptr;
    int prize = pro->GetBonasItem;
    // Prizes 1 to 3 have a picture whose name is built from the stage tag: prize 2 gives the tag
    // followed by "_ITEM2_RESULT".
    if (prize == 0 || prize >= 4) setVisible(bonasItem, false);
    else putCentredPicture(item, tag + "_ITEM" + std::to_string(prize) + "_RESULT");
    // The prize block is news only once: the flag is taken here.
    setVisible(bonasItem, pro->newItemFlg);
    pro->newItemFlg = false;
    // This comes after the prize because putCentredPicture empties the holder: the medal replaces
    // the prize picture, and the block is shown even when no new item was flagged.
    if (pro->GetBonasHardClear(stage)) {
      putCentredPicture(item, "BONAS_RESULT_MEDARU");
      setVisible(bonasItem, true);
    }
    setVisible(newRecord, pro->scoreFlag);
  } else {
    setEffect(hanamaru);
    setVisible(bonasScore, false);
    if (bonasHanamaru) bonasHanamaru->gotoAndStop(1);
    setVisible(newRecord, false);
    setVisible(bonasItem, false);
  }
  starLeftMC = part("_starLeftMC");
  starRightMC = part("_starRightMC");
  setVisible(starLeftMC, false);
  setVisible(starRightMC, false);
}

void StageClear::startTitleLogoAnim(const std::string& /*stageTag*/) {
  if (titleMC) {
    titleMC->visible = true;
    McUtil::playAllMovieClips(titleMC.get());
  }
  McUtil::playAllMovieClips(effectMC.get());
  // Both stars restart at frame 1 so that they run in step from the moment they are shown.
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
  for (const char* name : {"_retryBtn", "_stageBtn", "_lineAtBtn", "_shareBtn", "_nextBtn"}) setVisible(part(name), true);
}

void StageClear::sinsaMode() {
  StageResultBase::sinsaMode();
  for (auto& clip : {titleMC, starLeftMC, starRightMC, effectMC}) moveBy(clip, 184);
  moveBy(shMC, 230);
  moveBy(part("_stickerWakuMC"), 279);
  moveBy(part("_trophyMC"), 279);
  for (const char* name : {"_shareBtn", "_lineAtBtn", "_retryBtn", "_stageBtn", "_nextBtn"}) moveBy(part(name), -252);
}
