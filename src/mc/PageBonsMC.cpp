#include "mc/PageBonsMC.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "mc/SelectWakuBaseMC.h"

PageBonsMC::PageBonsMC() : PageBaseMC("PageBonsMC") {
  bindFrames(FRAME_COUNT);
  wakuBase = getChild<platform::MovieClip>("wakuBase");
}

void PageBonsMC::setWaku(int pageNo) {
  for (int i = 1; i <= HITOWAKU_MAX; ++i)
    if (inService(i)) waku(i)->changeStage((pageNo - FIRST_BONUS_PAGE) * FRAME_COUNT + 31 + i);
}

void PageBonsMC::_loop() {
  allClearTest();
  stickerCollectionTest();
  if (lastAnim == LAST_ANIM_NONE) countTest();
  framesLoop();
}

int PageBonsMC::finalStagesAt(int state) const {
  if (!main || !main->pro) return 0;
  int count = 0;
  for (int stage = FINAL_FIRST; stage <= FINAL_LAST; ++stage)
    if (main->pro->checkStageStat(stage) == state) ++count;
  return count;
}

// All three final stages stamped, and no "new" mark still running.
void PageBonsMC::allClearTest() {
  for (int i = 1; i <= HITOWAKU_MAX; ++i)
    if (waku(i) && waku(i)->newMarkMC && waku(i)->newMarkMC->isPlaying()) return;
  if (finalStagesAt(Tables::STEP_CLEAR) != FINAL_LAST - FINAL_FIRST + 1) return;
  if (lastAnim == LAST_ANIM_RUNNING) lastAnim = LAST_ANIM_ALL_CLEAR;
}

// The last of the final three has just been cleared and waits for its stamp.
void PageBonsMC::countTest() {
  if (finalStagesAt(Tables::STEP_CLEAR) == 2 && finalStagesAt(Tables::STEP_CLEAR_TAIKI) == 1)
    lastAnim = LAST_ANIM_RUNNING;
}
