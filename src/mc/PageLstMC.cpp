#include "mc/PageLstMC.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "mc/SelectWakuBaseMC.h"

PageLstMC::PageLstMC() : PageBaseMC("PageLstMC") {
  endingMC = getChild<platform::MovieClip>("endingMC");
  if (endingMC) endingMC->visible = false;
  bindFrames(1);
}

void PageLstMC::setWaku(int) {
  if (inService(1)) waku(1)->changeStage(LAST_STAGE);
}

void PageLstMC::wakuAnimSet(int kind) {
  PageBaseMC::wakuAnimSet(kind);
  // With the last story cleared its ending stands on the page (still to be seen, it
  // plays from its start once its wait is over).
  if (endingMC && main && main->pro && main->pro->checkStageStat(LAST_STAGE) == Tables::STEP_CLEAR) {
    endingMC->visible = true;
    endingMC->gotoAndPlay(kind == ANIM_CLOSING ? "CLOSE" : "OPEN");
  }
}

// The frame moves on into its select loop (frame 14) as soon as a selected frame's
// opening ends, so that frame counts as the end too.
bool PageLstMC::openingEnded() const {
  SelectWakuBaseMC* frame = waku(1);
  return frame && (frame->currentFrameLabel() == "OPEN_END" || frame->currentFrame() == 14);
}

void PageLstMC::_loop() {
  endingSteps();
  framesLoop();
}

void PageLstMC::endingSteps() {
  if (!main || !main->pro || !endingMC) return;
  Pro& pro = *main->pro;
  // The ending counts as seen only once it has played to its end (below): a visit left
  // during the wait or the animation shows it again on the next one.
  if (pro.checkStageStat(LAST_STAGE) == Tables::STEP_CLEAR && pro.getEndAnmFlg() && endingAnmMatiFlg == 0 &&
      lastAnim == LAST_ANIM_NONE) {
    endingAnmMatiFlg = 1;
    endAnmChu = 1;
  }
  if (endingAnmMatiFlg == 1) ++dlyCnt;
  if (dlyCnt >= ENDING_DELAY) {
    endingMC->visible = true;
    endingMC->gotoAndPlay(2);
    lastAnim = LAST_ANIM_RUNNING;
    if (main->soundMaster) main->soundMaster->playSE("SE_STAGE_KAIHO");
    endingAnmMatiFlg = 0;
    dlyCnt = 0;
  }
  if (endingMC->currentFrameLabel() == "ENDING_ANM_END") {
    if (lastAnim == LAST_ANIM_RUNNING) {
      lastAnim = LAST_ANIM_ENDING_DONE;
      pro.endAnmEnd();
    }
    endAnmChu = 0;
  }
}
