/*
 * Runs the frames of a stage-select page: their opening and closing, clear marks, unlocks and
 * touches. The mouse handlers only note the latest event, and framesLoop acts on it once no clear
 * mark, unlock or page animation is under way. A first tap selects a frame through touchCheck,
 * touchKakutei and wakuSelectAnim; a second tap on it puts its stage number in touchNo. bindFrames
 * has to run before the frame methods find anything, and _remove empties the page again.
 */
#include "mc/PageBaseMC.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "mc/SelectWakuBaseMC.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"

namespace {

const std::string kPageBaseMCClass = "PageBaseMC";
// A press counts for a frame within this distance of its hit area's centre, at the
// frame's resting scale (halved: the hit areas are 318 across).
constexpr double kTouchDiameter = 318;

}  // namespace

PageBaseMC::PageBaseMC(const std::string& className) : MovieClip(className), main(Main::getInstance()) {}

PageBaseMC::~PageBaseMC() = default;

// The callbacks hold a bare pointer to the page, so the registration must be taken back by _remove
// before the page goes.
void PageBaseMC::listen() {
  if (!main || !main->myClickManager) return;
  main->myClickManager->addEventListenerDownUp(
      this, [this](platform::MouseEvent& e) { onTouchDown(e); }, [this](platform::MouseEvent& e) { onTouchUp(e); });
  main->myClickManager->addEventListenerOut(this, [this](platform::MouseEvent& e) { onTouchOut(e); });
}

// The position is kept with the flag because the hit test runs later, in framesLoop. While an
// animation holds the page the flag is not cleared, so the latest event waits for the page to
// rest.
void PageBaseMC::onTouchDown(platform::MouseEvent& e) {
  touchFlg = 1;
  touchPos = {e.stageX(), e.stageY()};
}

void PageBaseMC::onTouchUp(platform::MouseEvent&) { touchFlg = 2; }

void PageBaseMC::onTouchOut(platform::MouseEvent&) { touchFlg = 3; }

void PageBaseMC::bindFrames(int count) {
  HITOWAKU_MAX = count;
  // One entry more than there are frames, so that index i matches the art's number i; entry 0
  // stays null.
  WAKU_ARR.assign(static_cast<size_t>(count) + 1, nullptr);
  WAKU_ATARI_ARR.assign(static_cast<size_t>(count) + 1, nullptr);
  for (int i = 1; i <= count; ++i) {
    std::string frameName = "_stageMC" + std::to_string(i);
    auto frame = std::dynamic_pointer_cast<SelectWakuBaseMC>(getChildByName(frameName));
    if (!frame)
      tessel::Log::logError(kPageBaseMCClass, name + " @ the art has no stage frame " + frameName);
    else
      frame->animStop();
    // A missing frame is stored as null and keeps its place, so the numbers of the others do not
    // shift; users of waku(i) must test for null.
    WAKU_ARR[static_cast<size_t>(i)] = frame;
    auto atari = getChildByName("wakuAtari" + std::to_string(i));
    if (!atari)
      tessel::Log::logError(kPageBaseMCClass, name + " @ the art has no hit area wakuAtari" + std::to_string(i));
    WAKU_ATARI_ARR[static_cast<size_t>(i)] = atari;
  }
}

SelectWakuBaseMC* PageBaseMC::waku(int i) const {
  if (i < 1 || i > HITOWAKU_MAX || static_cast<size_t>(i) >= WAKU_ARR.size()) return nullptr;
  return WAKU_ARR[static_cast<size_t>(i)].get();
}

platform::DisplayObject* PageBaseMC::wakuAtari(int i) const {
  if (i < 1 || i > HITOWAKU_MAX || static_cast<size_t>(i) >= WAKU_ATARI_ARR.size()) return nullptr;
  return WAKU_ATARI_ARR[static_cast<size_t>(i)].get();
}

bool PageBaseMC::inService(int i) const {
  SelectWakuBaseMC* frame = waku(i);
  return frame && frame->getUseFlg() == 1;
}

// Without a frame or progress data the stage counts as STEP_MIKAIHO, which wakuSelectAnim refuses
// and which starts no mark or unlock.
int PageBaseMC::stageStateOf(int i) const {
  SelectWakuBaseMC* frame = waku(i);
  if (!frame || !main || !main->pro) return Tables::STEP_MIKAIHO;
  return main->pro->checkStageStat(frame->getStageNo());
}

// The last child index is drawn in front. The parent test keeps setChildIndex from being asked
// about a clip that is not a child of this page.
void PageBaseMC::toTop(platform::DisplayObject* child) {
  if (child && child->parent() == this) setChildIndex(child, numChildren() - 1);
}

void PageBaseMC::setWaku(int) {}

// Any kind but ANIM_CLOSING opens. framesLoop later turns the state into ANIM_DONE, and touches
// are taken again only after animEnd has set ANIM_REST.
void PageBaseMC::wakuAnimSet(int kind) {
  animStat = kind;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    SelectWakuBaseMC* frame = waku(i);
    if (!frame) continue;
    frame->newMarkAnimStop();
    if (kind == ANIM_CLOSING)
      frame->popClose();
    else
      frame->popOpen();
  }
  if (wakuBase) wakuBase->gotoAndPlay(kind == ANIM_CLOSING ? "CLOSE" : "OPEN");
}

void PageBaseMC::animEnd() {
  animStat = ANIM_REST;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    if (!inService(i)) continue;
    int state = stageStateOf(i);
    if (state == Tables::STEP_CLEAR)
      waku(i)->clearMarkAnimStop();
    else if (state == Tables::STEP_NEW)
      waku(i)->newMarkAnimPlay();
  }
}

// The state moves on as the mark starts, so a repeated call does not start it again. If several
// frames qualify, all their marks play but selectSceneClearTaikiNo keeps the last one, and
// framesLoop waits for that one.
bool PageBaseMC::clearTaikiCheck() {
  bool started = false;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    if (!inService(i) || stageStateOf(i) != Tables::STEP_CLEAR_TAIKI) continue;
    started = true;
    selectSceneClearTaikiFlg = 1;
    selectSceneClearTaikiNo = i;
    waku(i)->clearMarkAnimPlay();
    main->pro->changeStageStat(waku(i)->getStageNo(), Tables::STEP_CLEAR);
  }
  return started;
}

// Returns false without side effects unless the stage waits for its unlock. The state changes to
// STEP_NEW at the start of the animation, so a second call does nothing. firstKaihoNo keeps the
// first frame started, selectSceneKaihoTaikiNo the latest: unlocking frames 3 and 5 leaves 3 and 5
// in them.
bool PageBaseMC::startKaiho(int i, bool inServiceTest, bool restOthers) {
  SelectWakuBaseMC* frame = waku(i);
  if (!frame || !main || !main->tables || !main->pro) return false;
  if (inServiceTest && frame->getUseFlg() != 1) return false;
  if (frame->getStageNo() > main->tables->getMaximumStageNum()) return false;
  if (stageStateOf(i) != Tables::STEP_KAIHO_TAIKI) return false;
  touchUpFlg = 1;
  if (restOthers) wakuAllStop();
  selectSceneKaihoTaikiFlg = 1;
  selectSceneKaihoTaikiNo = i;
  if (firstKaihoNo == 0) firstKaihoNo = i;
  frame->kaihoAnimStart();
  toTop(frame);
  main->pro->changeStageStat(frame->getStageNo(), Tables::STEP_NEW);
  return true;
}

bool PageBaseMC::kaihoTaikiCheck() {
  bool started = false;
  // startKaiho stands before the || so that it runs for every frame, even after one has started.
  for (int i = 1; i <= HITOWAKU_MAX; ++i) started = startKaiho(i, true, true) || started;
  return started;
}

void PageBaseMC::_loop() {}

void PageBaseMC::stickerCollectionTest() {
  // sealCmpFlg is set before the count, so the stickers are gone through once until other code
  // clears the flag, whether or not the set is complete.
  if (lastAnim != LAST_ANIM_NONE || !main || !main->pro || main->pro->sealCmpFlg) return;
  Pro& pro = *main->pro;
  pro.sealCmpFlg = true;
  lastAnim = LAST_ANIM_STICKERS;
  for (int serial = 1; serial <= pro.getStickerMAX(); ++serial) {
    if (pro.getStickerStat(serial) != Tables::STICKER_STEP_KAIHO) {
      lastAnim = LAST_ANIM_NONE;
      break;
    }
  }
}

// The first two frames stand for the whole page, and one of them on the label is enough.
bool PageBaseMC::frontFramesOn(const std::string& label) const {
  for (int i = 1; i <= std::min(2, HITOWAKU_MAX); ++i)
    if (waku(i) && waku(i)->currentFrameLabel() == label) return true;
  return false;
}

bool PageBaseMC::openingEnded() const { return frontFramesOn("OPEN_END"); }

// The order is a priority: a clear mark holds back everything else, then an unlock, and only then
// do the page animation and the touches get their turn.
void PageBaseMC::framesLoop() {
  if (selectSceneClearTaikiFlg > 0) {
    SelectWakuBaseMC* frame = waku(selectSceneClearTaikiNo);
    if (!frame || frame->checkClearMartAnimEnd()) {
      selectSceneClearTaikiFlg = 0;
      selectSceneClearTaikiNo = 0;
    }
    return;
  }
  if (selectSceneKaihoTaikiFlg > 0) {
    for (int i = 1; i <= HITOWAKU_MAX; ++i)
      if (inService(i)) waku(i)->_loop();
    SelectWakuBaseMC* frame = waku(selectSceneKaihoTaikiNo);
    if (!frame || frame->checkKaihoMarkAnimEnd()) {
      // The wait was for the last frame started, but the first one gets the selection.
      // firstKaihoNo is cleared only after both calls have used it.
      toTop(waku(firstKaihoNo));
      wakuSelectAnim(firstKaihoNo);
      selectSceneKaihoTaikiFlg = 0;
      selectSceneKaihoTaikiNo = 0;
      firstKaihoNo = 0;
    }
    return;
  }
  for (int i = 1; i <= HITOWAKU_MAX; ++i)
    if (waku(i)) waku(i)->_loop();
  switch (animStat) {
    case ANIM_CLOSING:
      if (frontFramesOn("CLOSE_END")) animStat = ANIM_DONE;
      break;
    case ANIM_OPENING:
      if (openingEnded()) animStat = ANIM_DONE;
      break;
    case ANIM_DONE:
      break;
    default:
      if (touchFlg == 1) {
        touchCheck();
      } else if (touchFlg == 2) {
        touchKakutei();
      } else if (touchFlg == 3 && touchStock > 0) {
        // The finger left the pressed frame: it returns to its normal scale and nothing is
        // selected.
        if (waku(touchStock)) waku(touchStock)->scaleChange();
        touchStock = 0;
      }
      touchFlg = 0;
      break;
  }
}

// Also sets the selection: a positive oldNo becomes touchOld, while the default -1 clears it.
void PageBaseMC::wakuAllStop(double oldNo) {
  touchOld = oldNo > 0 ? static_cast<int>(oldNo) : 0;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    // A frame still unlocking is left to finish.
    if (inService(i) && waku(i)->checkKaihoMarkAnimEnd()) waku(i)->animStop();
  }
}

void PageBaseMC::touchCheck() {
  // The hit areas' positions are relative to the page, so its own position is taken off;
  // hitTestPoint below gets the stage position unchanged.
  double a = touchPos.x - x;
  double b = touchPos.y - y;
  for (int i = 1; i <= HITOWAKU_MAX; ++i) {
    SelectWakuBaseMC* frame = waku(i);
    platform::DisplayObject* atari = wakuAtari(i);
    if (!frame || !atari || frame->getUseFlg() != 1 || !frame->getIsTouch()) continue;
    double halfW = atari->width() / 2;
    double halfH = atari->height() / 2;
    bool inBox = a >= atari->x - halfW && a <= atari->x + halfW && b >= atari->y - halfH && b <= atari->y + halfH;
    bool onShape = atari->hitTestPoint(touchPos.x, touchPos.y, true);
    // Cut to whole pixels: 159 at scale 1, 143 at scale 0.9.
    double reach = static_cast<int>(kTouchDiameter / 2 * frame->scaleX);
    bool near = std::hypot(a - atari->x, b - atari->y) <= reach;
    // One of the three tests is enough, and where areas overlap the lowest frame number wins.
    if (inBox || onShape || near) {
      touchStock = i;
      frame->scaleChange(0.9);
      return;
    }
  }
}

// With nothing selected, a tap on frame 3 makes touchOld 3 through wakuSelectAnim. The next tap on
// 3 finds k equal to touchOld, sets touchNo and clears the selection. A release with no pressed
// frame ends at the null test, since waku(0) is null.
void PageBaseMC::touchKakutei() {
  int k = touchStock;
  touchStock = 0;
  SelectWakuBaseMC* frame = waku(k);
  if (!frame) return;
  frame->scaleChange();
  SoundMaster* sound = main ? main->soundMaster.get() : nullptr;
  if (k != touchOld) {
    if (sound) sound->playSE("SE_BUTTON");
    wakuSelectAnim(k);
  } else {
    if (sound) sound->playSE("SE_STAGE_IN");
    touchOld = 0;
    touchNo = frame->getStageNo();
  }
}

// touchUpFlg is raised even when the frame is refused. The refusal comes before wakuAllStop, so
// the earlier selection then stays as it was.
void PageBaseMC::wakuSelectAnim(int frameNo) {
  touchUpFlg = 1;
  SelectWakuBaseMC* frame = waku(frameNo);
  if (!frame || stageStateOf(frameNo) == Tables::STEP_MIKAIHO) return;
  wakuAllStop(frameNo);
  frame->selectStage();
  toTop(frame);
}

// Listeners go first, while the children are still attached to be found through the page. With
// HITOWAKU_MAX at 0 and the arrays empty, later frame loops and lookups find nothing.
void PageBaseMC::_remove() {
  Main* owner = main ? main : Main::getInstance();
  // The page's own registration and those of everything inside it, its frames included.
  if (owner && owner->myClickManager) owner->myClickManager->removeEventListenerAll(*this);
  for (auto& frame : WAKU_ARR)
    if (frame) frame->_remove();
  WAKU_ARR.clear();
  WAKU_ATARI_ARR.clear();
  HITOWAKU_MAX = 0;
  main = nullptr;
  removeChildren();
}
