/*
 * Builds the stage-select screen from its art and then advances it one frame at a time. Until
 * build has succeeded, play_loop does nothing. A frame loops the current page, then lets the
 * arrival machine finish its checks before notices, page moves and header buttons get a turn.
 * Arrow taps arrive through ringBuffer, dot taps through pageJumpFlg and header taps through
 * btnFlg, while the sequel button opens its page directly. pageNo names the page in charge; a
 * nonzero moveFlg diverts the frame to a running page move, whose end sends the machine back to
 * its first check.
 */
#include "SelectScene.h"

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "StickerScene.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "mc/FooterMC.h"
#include "mc/PageBonsMC.h"
#include "mc/PageLstMC.h"
#include "mc/PageMC.h"
#include "mc/SelectClasses.h"
#include "platform/library.h"
#include "pop/AdPop.h"
#include "pop/AllClear.h"
#include "pop/ReviewPop.h"
#include "pop/TrophyPop.h"
#include "pop/bonasPop.h"
#include "system/AdManager.h"
#include "system/BaseSharedObject.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "system/Utils/SysUtil.h"
#include "tessel/core/Log.h"
#include "tessel/utility/Device.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kSelectSceneClass = "SelectScene";
const std::string kArt = "SelectScene";
// Far outside the 640-wide stage; a page that has been left waits here.
constexpr double kSelectParkedX = 2000;
// The sequel's key for the store-redirect page.
const std::string kSequelKey = "pipo2";

// The scene's art, with the code classes it places registered first.
const platform::ClipSymbol* sceneArt() {
  SelectClasses::regist();
  return platform::Library::global().find(kArt);
}

// A null parent, a missing child and a child of another type all give null, so build can chain
// lookups through headerMC and test the results once.
platform::MovieClipPtr clipIn(const platform::DisplayObjectContainer* parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<platform::MovieClip>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

// sceneArt runs in the base initializer, so the placed classes are registered before the clip
// receives its symbol. A missing symbol is dealt with in _start.
SelectScene::SelectScene() : MovieClip(sceneArt()), main(Main::getInstance()) { name = kSelectSceneClass; }

SelectScene::~SelectScene() = default;

// The static local gives the same object on each call, so its address can stand for the scene.
const SceneClass& SelectScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<SelectScene>("SelectScene");
  return cls;
}

PageBaseMC* SelectScene::page(int n) const {
  if (n < 1 || n > PAGE_MAX) return nullptr;
  return PAGE_ARR[static_cast<size_t>(n)].get();
}

// No range or null check: it needs the pages from makePages, which is why play_loop tests built_
// before calling it.
PageBaseMC& SelectScene::current() const { return *PAGE_ARR[static_cast<size_t>(pageNo)]; }

platform::MovieClip* SelectScene::leftArrow() const { return footerMC ? footerMC->leftBtn.get() : nullptr; }

platform::MovieClip* SelectScene::rightArrow() const { return footerMC ? footerMC->rightBtn.get() : nullptr; }

// Turns a stage number into a 1-based page and slot; anything below 1 counts as stage 1. In the
// story range, stage 12 gives 12 / 5 + 1 = page 3, slot 2.
std::pair<int, int> SelectScene::startPageOf(int last) {
  if (last < 1) last = 1;
  int pageOf, slot;
  if (last <= PageLstMC::LAST_STAGE) {
    pageOf = last / ONE_PAGE_MAX + 1;
    slot = last % ONE_PAGE_MAX;
    // An exact multiple belongs to the end of the page before: stage 10 first gives page 3, slot
    // 0, and becomes page 2, slot 5.
    if (slot == 0) {
      pageOf -= 1;
      slot = ONE_PAGE_MAX;
    }
  } else {
    pageOf = PageBonsMC::FIRST_BONUS_PAGE + (last - PageLstMC::LAST_STAGE) / PageBonsMC::FRAME_COUNT;
    slot = (last - PageLstMC::LAST_STAGE) % PageBonsMC::FRAME_COUNT;
    if (slot == 0) {
      pageOf -= 1;
      slot = PageBonsMC::FRAME_COUNT;
    }
  }
  // A number past the last bonus frame falls back to that frame, so the result can index PAGE_ARR.
  if (pageOf > PAGE_MAX) return {PAGE_MAX, PageBonsMC::FRAME_COUNT};
  return {pageOf, slot};
}

// ---- arrival ----

void SelectScene::_start() {
  // The listener is added even if the checks below fail; built_ then keeps play_loop idle.
  addLoop();
  main = Main::getInstance();
  if (!main || !main->pro || !main->tables || !main->buttonManager || !main->myClickManager) {
    tessel::Log::logError(kSelectSceneClass, "_start() @ the application object is not set up; the screen stays empty");
    return;
  }
  if (!symbol()) {
    tessel::Log::logError(kSelectSceneClass, "_start() @ the art has no " + kArt + "; the screen stays empty");
    return;
  }
  try {
    built_ = build();
  } catch (const platform::UnknownSymbolError& e) {
    tessel::Log::logError(kSelectSceneClass, std::string("_start() @ the art is incomplete: ") + e.what());
    built_ = false;
  }
}

bool SelectScene::build() {
  tapArea = getChildByName("tapArea");
  if (auto* area = tapArea ? tapArea->asContainer() : nullptr) tessel::McUtil::disableTap(area);
  footerMC = std::dynamic_pointer_cast<FooterMC>(getChildByName("footerMC"));
  headerMC = clipIn(this, "headerMC");
  seriesBtn = clipIn(headerMC.get(), "seriesBtn");
  soundBtn = clipIn(headerMC.get(), "soundBtn");
  stickerBtn = clipIn(headerMC.get(), "stickerBtn");
  pipoApp = clipIn(headerMC.get(), "pipoApp");
  pipoShadow = getChildByName("pipoShadow");
  bonas_pipoShadow = getChildByName("bonas_pipoShadow");
  // Tested before the first use of these parts, because the rest of build and the frame code use
  // them without null checks.
  if (!footerMC || !footerMC->leftBtn || !footerMC->rightBtn || !seriesBtn || !soundBtn || !stickerBtn || !pipoApp ||
      !pipoShadow || !bonas_pipoShadow) {
    tessel::Log::logError(kSelectSceneClass, "_start() @ the art lacks the footer, a header button or a decoration");
    return false;
  }
  footerMC->leftBtn->visible = false;

  makePages();
  footerMC->setPageDot(PAGE_MAX, [this](platform::MouseEvent& e) { onPageDot(e); });
  // Page 1's untouched position is the resting place of all pages. It must be read before
  // showStartPage, which parks page 1.
  defaultPageX = PAGE_ARR[1]->x;
  defaultPageY = PAGE_ARR[1]->y;
  showStartPage();

  soundBtn->gotoAndStop(main->soundNg() == 0 ? 1 : 2);
  // makePages added the pages on top, so the footer and then the header are brought back in front
  // of them.
  setChildIndex(footerMC.get(), numChildren() - 1);
  setChildIndex(headerMC.get(), numChildren() - 1);
  registerButtons();

  if (main->soundMaster) {
    // The title plays its vocal track as an effect there; it ends here.
    if (tessel::Device::isIos() || tessel::Device::isWindows()) main->soundMaster->stopSEAll();
    main->soundMaster->playBGM("BGM_MAIN_instrument");
  }

  // Half of the correction goes to each edge: a correction of 100 moves the header down 50 and the
  // footer up 50.
  saHeight = main->pro->_MarginCorrection() / 2;
  headerMC->y += saHeight;
  footerMC->y -= saHeight;

  if (main->adManager) {
    main->adManager->showFooter();
    main->adManager->setHouchiOn(true);
    main->adManager->setChudanFukkiOn(true);
  }
  main->pro->setRetryFlg(0);

  pipoShadow->visible = false;
  bonas_pipoShadow->visible = false;
  ringBuffer.fill(0);

  // These three are made now because play_loop loops them every frame, but they join the display
  // only through openNotice. The review request becomes a child at once, hidden.
  _bonasPop = std::make_shared<bonasPop>();
  allclearPop = std::make_shared<AllClear>();
  trophyPop = std::make_shared<TrophyPop>();
  reviewPop = std::make_shared<ReviewPop>();
  reviewPop->x = 0;
  reviewPop->y = 0;
  addChild(reviewPop);
  reviewPop->visible = false;

  main->pro->bonasCheck();
  main->pro->bonas1RetryFood[1] = 0;
  main->pro->bonas1RetryFood[2] = 0;
  applyUnlockRules();
  return true;
}

// Fills PAGE_ARR from index 1 and leaves index 0 empty, so a page number is its own index. Pages 1
// to 6 are PageMC, 7 is PageLstMC and 8 to 10 are PageBonsMC.
void SelectScene::makePages() {
  for (int i = 1; i <= PAGE_MAX; ++i) {
    std::shared_ptr<PageBaseMC> made;
    if (i == PAGE_END)
      made = std::make_shared<PageLstMC>();
    else if (i > PAGE_END)
      made = std::make_shared<PageBonsMC>();
    else
      made = std::make_shared<PageMC>();
    made->name = "page" + std::to_string(i);
    made->listen();
    addChild(made);
    made->setWaku(i);
    if (i != 1) made->visible = false;
    PAGE_ARR[static_cast<size_t>(i)] = made;
  }
  PAGE_ARR[1]->animEnd();
  PAGE_ARR[1]->wakuAnimSet(PageBaseMC::ANIM_OPENING);
}

void SelectScene::showStartPage() {
  auto [start, slot] = startPageOf(main->pro->getLastStageNo());
  PageBaseMC& startPage = *PAGE_ARR[static_cast<size_t>(start)];
  startPage.wakuSelectAnim(slot);
  footerMC->dotAnimEnd(1);
  // Page 1 is put away before the start page is placed. When both are the same page, the lines
  // below undo the parking, so this order matters.
  PAGE_ARR[1]->visible = false;
  PAGE_ARR[1]->x = kSelectParkedX;
  pageNo = start;
  footerMC->dotAnimStart(pageNo);
  startPage.visible = true;
  startPage.x = defaultPageX;
  startPage.y = defaultPageY;
  startPage.animEnd();
  startPage.wakuAnimSet(PageBaseMC::ANIM_OPENING);
  footerMC->leftBtn->visible = pageNo != 1;
  footerMC->rightBtn->visible = pageNo != PAGE_MAX;
}

// The callbacks hold a bare pointer to this scene, so none may run after it is gone.
void SelectScene::registerButtons() {
  ButtonManager& buttons = *main->buttonManager;
  buttons.addEventListenerDownUp(
      footerMC->leftBtn.get(), [this](platform::MouseEvent& e) { onLeft(e); }, ButtonManager::PRESSED_SCALE);
  buttons.addEventListenerDownUp(
      footerMC->rightBtn.get(), [this](platform::MouseEvent& e) { onRight(e); }, ButtonManager::PRESSED_SCALE);
  buttons.addEventListenerDownUp(
      seriesBtn.get(), [this](platform::MouseEvent& e) { onSeries(e); }, ButtonManager::PRESSED_SCALE);
  buttons.addEventListenerDownUp(
      soundBtn.get(), [this](platform::MouseEvent& e) { onSound(e); }, ButtonManager::PRESSED_SCALE);
  buttons.addEventListenerDownUp(
      stickerBtn.get(), [this](platform::MouseEvent& e) { onSticker(e); }, ButtonManager::PRESSED_SCALE);
  buttons.addEventListenerDownUp(
      pipoApp.get(), [this](platform::MouseEvent& e) { onPipo2App(e); }, ButtonManager::PRESSED_SCALE);
}

// Stages the progress may not have opened yet: the last story once 26 of the stages
// before it are cleared, and the bonus games once the last story is cleared.
void SelectScene::applyUnlockRules() {
  Pro& pro = *main->pro;
  const int last = pro.NOMAL_STAGE_MAX;
  // Only a stage still at STEP_MIKAIHO is changed, so a repeat visit cannot set back one that has
  // moved on. The count relies on Tables numbering the cleared states from STEP_CLEAR_TAIKI
  // upwards.
  if (pro.checkStageStat(last) == Tables::STEP_MIKAIHO) {
    int cleared = 0;
    for (int stage = 1; stage < last; ++stage)
      if (pro.checkStageStat(stage) >= Tables::STEP_CLEAR_TAIKI) ++cleared;
    if (cleared >= 26) pro.changeStageStat(last, Tables::STEP_KAIHO_TAIKI);
  }
  for (int bonus : {32, 36, 40}) {
    if (pro.checkStageStat(bonus) == Tables::STEP_MIKAIHO && pro.checkStageStat(last) >= Tables::STEP_CLEAR_TAIKI)
      pro.changeStageStat(bonus, Tables::STEP_KAIHO_TAIKI);
  }
}

// ---- the frame ----

void SelectScene::play_loop(platform::Event&) {
  if (!built_) return;
  bool bonusPage = pageNo > PAGE_END;
  bonas_pipoShadow->visible = bonusPage;
  pipoShadow->visible = !bonusPage;

  current()._loop();
  if (current().touchNo > 0) enterStage(current().touchNo);

  // While the checks run, the frame ends here. Arrow, dot and header taps stay recorded and are
  // handled on the first frame that gets past this point.
  if (!arrivalMachine()) return;
  notices();
  _bonasPop->_loop();
  trophyPop->_loop();
  allclearPop->_loop();

  if (moveFlg > 0) {
    runPageMove();
    return;
  }
  stageNameCheck();
  // The queue goes before the dot tap. The result is passed on so that a jump cannot start a
  // second move in the same frame and overwrite moveFlg and moveFlgOld.
  bool moveStarted = takePageMove();
  pageJump(moveStarted);
  headerButton();
  // Cleared after use, so one press acts once; of several presses before this frame, only the last
  // counts.
  btnFlg = 0;

  reviewPop->_loop();
  if (reviewPop->getIsStat() > 0) return;
  main->pro->_loop();
}

void SelectScene::enterStage(int stageNo) {
  Pro& pro = *main->pro;
  // Stored before the scene change is requested, so the number is already in place for the game
  // scene.
  pro.setStageSelectNo(stageNo);
  if (main->sceneController) main->sceneController->toScene(GameScene::sceneClass());
  // Tells the pages on the next visit whether the game completed the collection.
  pro.sealCmpFlg = true;
  for (int serial = 1; serial <= pro.getStickerMAX(); ++serial) {
    if (pro.getStickerStat(serial) != Tables::STICKER_STEP_KAIHO) {
      pro.sealCmpFlg = false;
      break;
    }
  }
}

bool SelectScene::arrivalMachine() {
  PageBaseMC& page = current();
  // Half a second in frames: at 24 fps this is 12, so the first check happens on the 12th frame.
  const int wait = static_cast<int>(main->fps * 0.5);
  switch (stepStat) {
    case STEP_CLEAR_CHECK:
      // Only the first check of a visit waits; the count is kept across page moves.
      if (++stepDelay < wait) return false;
      if (page.clearTaikiCheck()) {
        stepStat = STEP_CLEAR_TAIKI;
        stepDelay = 0;
      } else {
        stepStat = STEP_KAIHO_CHECK;
      }
      return false;
    case STEP_CLEAR_TAIKI:
      page._loop();
      // The short circuit starts the count only once the page's flag is back at 0, which leaves a
      // pause of 12 frames at 24 fps after the page has finished.
      if (page.selectSceneClearTaikiFlg == 0 && ++stepDelay >= wait) stepStat = STEP_KAIHO_CHECK;
      return false;
    case STEP_KAIHO_CHECK:
      if (page.kaihoTaikiCheck()) {
        stepStat = STEP_KAIHO_TAIKI;
        // The arrows' state is saved once, before they are hidden. Saving again while visibleFlg
        // is 1 would record them as hidden, and endChecks would then restore that.
        if (visibleFlg != 1) {
          leftBtnVisible = footerMC->leftBtn->visible;
          rightBtnVisible = footerMC->rightBtn->visible;
          footerMC->leftBtn->visible = false;
          footerMC->rightBtn->visible = false;
          tessel::McUtil::disableTap(footerMC.get());
          visibleFlg = 1;
        }
      } else {
        endChecks();
      }
      return false;
    case STEP_KAIHO_TAIKI:
      page._loop();
      if (page.selectSceneKaihoTaikiFlg == 0) endChecks();
      return false;
    default:
      // Asked again on every later frame, since either notice may become due after the checks;
      // each method tests its own conditions.
      openadpop();
      openReviewPop();
      return true;
  }
}

// Ends the arrival checks for the current page. It also gives back the taps that startPageMove
// took from an arriving page, and the footer if an unlock animation had locked it.
void SelectScene::endChecks() {
  stepStat = STEP_ALL_CLEAR;
  tessel::McUtil::enableTap(&current());
  current().animEnd();
  // The page looks the same before and after: this line tells a watcher it is ready.
  tessel::Log::logInfo(kSelectSceneClass, "endChecks() @ the page takes touches");
  if (visibleFlg == 1) {
    footerMC->leftBtn->visible = leftBtnVisible;
    footerMC->rightBtn->visible = rightBtnVisible;
    tessel::McUtil::enableTap(footerMC.get());
    visibleFlg = 0;
  }
  openadpop();
  openReviewPop();
}

// ---- notices ----

bool SelectScene::reviewAtRest() const {
  int frame = reviewPop->currentFrame();
  return frame == 1 || frame == tessel::BasePop::CLOSE_END_FRAME;
}

// The first opening adds the notice as a child, later ones only raise it. The index is computed
// after addChild because the child count may have grown.
void SelectScene::openNotice(platform::MovieClip& notice) {
  if (notice.parent() != this) addChild(notice.self());
  setChildIndex(&notice, numChildren() - 1);
}

void SelectScene::openBonasPop() {
  openNotice(*_bonasPop);
  _bonasPop->_open();
  // Cleared at once; otherwise notices would open the explanation again on the next frame.
  main->pro->bonasPopFlg = false;
  if (main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  setChildIndex(_bonasPop.get(), numChildren() - 1);
}

void SelectScene::notices() {
  PageBaseMC& page = current();
  // While the gate is shut, bonasPopFlg and lastAnim keep their values, so a notice that is due is
  // postponed, not lost.
  bool gate = reviewAtRest() && main->pro->getReviewFlg() == ReviewPop::REVIEW_DONE;
  if (gate && main->pro->bonasPopFlg) openBonasPop();
  if (gate && pageNo == PAGE_END && page.lastAnim == PageBaseMC::LAST_ANIM_ENDING_DONE) {
    page.lastAnim = PageBaseMC::LAST_ANIM_ALL_CLEAR;
    openBonasPop();
  }
  // The all-clear and the trophy wait only for the review request to be at rest: both
  // come after the last story, by when the review state has normally become final.
  if (!reviewAtRest()) return;
  auto play = [this](tessel::BasePop& notice) {
    openNotice(notice);
    notice.gotoAndPlay(2);
    if (main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  };
  if (pageNo == PAGE_MAX && page.lastAnim == PageBaseMC::LAST_ANIM_ALL_CLEAR) {
    // The state moves on before the notice plays, so the next frame does not start it again.
    page.lastAnim = PageBaseMC::LAST_ANIM_OPENED;
    play(*allclearPop);
  }
  if (page.lastAnim == PageBaseMC::LAST_ANIM_STICKERS) {
    page.lastAnim = PageBaseMC::LAST_ANIM_OPENED;
    play(*trophyPop);
  }
}

void SelectScene::openadpop() {
  Pro& pro = *main->pro;
  // The review request has priority: while it is due, the ad notice stays closed.
  if (pro.getReviewTiming()) return;
  if (!pro.getadpopOpenTiming()) return;
  if (!adopop) {
    adopop = std::make_shared<AdPop>();
    adopop->x = 0;
    adopop->y = 0;
    addChild(adopop);
  }
  // Stored before it opens, so that it opens once per installation.
  pro.isAdpop = 100;
  if (main->so) {
    main->so->data["isAdpop"] = 100;
    main->so->flush();
  }
  adopop->_open();
  setChildIndex(adopop.get(), numChildren() - 1);
}

void SelectScene::openReviewPop() {
  if (main->adManager && !main->adManager->sinsaCheck()) return;
  if (!main->pro->getReviewTiming()) return;
  // Returns before reviewPopFlg is set, so the request is tried again once the ending is over.
  // After the flag is set, this scene object does not open it a second time.
  if (pageNo == PAGE_END && current().endAnmChu != 0) return;
  if (reviewPopFlg != 0) return;
  reviewPopFlg = 1;
  reviewPop->_open();
  setChildIndex(reviewPop.get(), numChildren() - 1);
}

// ---- page moves ----

int SelectScene::addBufferCrrent(int index) { return (index + 1) % crrentMax; }

// One slot always stays free to tell a full queue from an empty one. With both indexes at 0, two
// taps move addcurrent to 2; a third would bring it round to 0, where reedcurrent stands, and is
// ignored.
void SelectScene::addPageMove(int direction) {
  int next = addBufferCrrent(addcurrent);
  if (next == reedcurrent) return;  // two moves wait already
  ringBuffer[static_cast<size_t>(addcurrent)] = direction;
  addcurrent = next;
}

void SelectScene::emptyMoveQueue() {
  ringBuffer.fill(0);
  addcurrent = 0;
  reedcurrent = 0;
}

bool SelectScene::takePageMove() {
  int direction = ringBuffer[static_cast<size_t>(reedcurrent)];
  if (direction != MOVE_PREV && direction != MOVE_NEXT) return false;
  if (current().endAnmChu != 0) return false;  // waits for the last story's ending
  int edge = direction == MOVE_PREV ? 1 : PAGE_MAX;
  // A move past either end discards the whole queue. Two next taps on page 9 lead to page 10, and
  // the second is then dropped here.
  if (pageNo == edge) {
    emptyMoveQueue();
    return false;
  }
  startPageMove(pageNo, direction == MOVE_PREV ? pageNo - 1 : pageNo + 1);
  // The slot must be zeroed, because takePageMove recognises an empty queue by the 0 it reads, not
  // by comparing the indexes.
  ringBuffer[static_cast<size_t>(reedcurrent)] = 0;
  reedcurrent = addBufferCrrent(reedcurrent);
  return true;
}

void SelectScene::pageJump(bool moveStarted) {
  // Taken and cleared before the tests, so a jump that is refused is forgotten, unlike a queued
  // arrow move.
  int wanted = pageJumpFlg;
  pageJumpFlg = 0;
  if (moveStarted || wanted < 1 || wanted > PAGE_MAX || current().endAnmChu != 0) return;
  if (wanted != pageNo) startPageMove(pageNo, wanted);
}

void SelectScene::startPageMove(int from, int to) {
  PageBaseMC& leaving = *PAGE_ARR[static_cast<size_t>(from)];
  PageBaseMC& arriving = *PAGE_ARR[static_cast<size_t>(to)];
  footerMC->leftBtn->visible = true;
  footerMC->rightBtn->visible = true;
  footerMC->dotAnimEnd(from);
  tessel::McUtil::disableTap(&leaving);
  // pageNo changes when the move starts, so current() is the arriving page for the whole
  // animation.
  pageNo = to;
  footerMC->dotAnimStart(to);
  tessel::McUtil::disableTap(&arriving);
  moveFlg = to;
  moveFlgOld = from;
  arriving.visible = false;
  arriving.x = defaultPageX;
  arriving.y = defaultPageY;
  arriving.animEnd();
  leaving.wakuAnimSet(PageBaseMC::ANIM_CLOSING);
  // Both arrows were shown above; the one that would lead past the end is hidden again, also after
  // a jump such as 3 to 1.
  if (to < from && to == 1) footerMC->leftBtn->visible = false;
  if (to > from && to == PAGE_MAX) footerMC->rightBtn->visible = false;
}

void SelectScene::runPageMove() {
  PageBaseMC& leaving = *PAGE_ARR[static_cast<size_t>(moveFlgOld)];
  PageBaseMC& arriving = *PAGE_ARR[static_cast<size_t>(moveFlg)];
  leaving._loop();
  arriving._loop();
  // The pages take turns: the arriving one appears only when the leaving one has closed. This
  // relies on animEnd taking the leaving page off ANIM_DONE, or the opening would restart every
  // frame.
  if (leaving.getAnimStat() == PageBaseMC::ANIM_DONE) {
    leaving.visible = false;
    leaving.x = kSelectParkedX;
    leaving.animEnd();
    arriving.visible = true;
    arriving.wakuAnimSet(PageBaseMC::ANIM_OPENING);
  }
  if (arriving.getAnimStat() == PageBaseMC::ANIM_DONE) {
    arriving.animEnd();
    moveFlg = 0;
    moveFlgOld = 0;
    stepStat = STEP_CLEAR_CHECK;  // the arriving page gets its own checks
  }
}

// A selection on one page clears the selection on every other.
void SelectScene::stageNameCheck() {
  for (int p = 1; p <= PAGE_MAX; ++p) {
    // Handles one page per frame; a flag on a later page waits for the next frame.
    if (PAGE_ARR[static_cast<size_t>(p)]->touchUpFlg <= 0) continue;
    PAGE_ARR[static_cast<size_t>(p)]->touchUpFlg = 0;
    for (int q = 1; q <= PAGE_MAX; ++q)
      if (q != p) PAGE_ARR[static_cast<size_t>(q)]->wakuAllStop();
    return;
  }
}

// ---- header ----

void SelectScene::headerButton() {
  switch (btnFlg) {
    case BTN_SERIES:
      if (main->adManager) main->adManager->showJishaWall();
      break;
    case BTN_SOUND:
      changeSound();
      break;
    case BTN_STICKER:
      // Leaving is refused while the last story's ending waits or plays.
      if (current().endAnmChu == 0 && main->sceneController) main->sceneController->toScene(StickerScene::sceneClass());
      break;
    default:
      break;
  }
}

// Button frame 1 means sound on and frame 2 off, as in build. The setting is stored even when
// there is no sound master.
void SelectScene::changeSound() {
  SoundMaster* sound = main->soundMaster.get();
  if (main->soundNg() == 1) {
    main->setSoundNg(0);
    if (sound) {
      sound->volOnBGM();
      sound->volOnSE();
    }
    soundBtn->gotoAndStop(1);
  } else {
    main->setSoundNg(1);
    if (sound) {
      sound->volOffBGM();
      sound->volOffSE();
    }
    soundBtn->gotoAndStop(2);
  }
}

void SelectScene::onPageDot(platform::MouseEvent& event) {
  if (main && main->myClickManager) pageJumpFlg = main->myClickManager->getKey(event);
}

void SelectScene::onPipo2App(platform::MouseEvent&) { SysUtil::openUrl(SysUtil::storeRedirectUrl(kSequelKey)); }

// ---- leaving ----

void SelectScene::_remove() {
  if (_bonasPop) _bonasPop->_remove();
  removeLoop();
  if (Main* app = Main::getInstance()) {
    if (app->myClickManager) app->myClickManager->removeEventListenerAll(*this);
    if (app->adManager) app->adManager->closeAllAdsAndJisha();
  }
  tessel::McUtil::stopAllMovieClips(this);
}

// _remove comes first so that the frame loop is off before the pages become null; play_loop would
// dereference them through current().
void SelectScene::_delete() {
  _remove();
  for (auto& made : PAGE_ARR) {
    if (!made) continue;
    made->_remove();
    removeChild(made.get());
    made = nullptr;
  }
  if (footerMC) footerMC->_remove();
  if (reviewPop) {
    reviewPop->_remove();
    removeChild(reviewPop.get());
  }
  // adopop exists only if the ad notice was opened, and the others only after build, hence the
  // null test. _bonasPop was handled in _remove.
  for (tessel::BasePop* other :
       {static_cast<tessel::BasePop*>(adopop.get()), static_cast<tessel::BasePop*>(trophyPop.get()),
        static_cast<tessel::BasePop*>(allclearPop.get())})
    if (other) other->_remove();
  removeChildren();
  built_ = false;
}

void SelectScene::_taiki() {
  removeLoop();
  if (Main* app = Main::getInstance()) {
    if (app->adManager) app->adManager->closeAllAdsAndJisha();
    if (app->soundMaster) app->soundMaster->stopBGM();
  }
}

// Brings back only the frame loop; the music and ads that _taiki ended are not restarted here.
void SelectScene::_fukki() { addLoop(); }

void SelectScene::_chudan() { removeLoop(); }

void SelectScene::_active() {
  removeLoop();
  addLoop();
}

// A loopId_ of 0 means no listener. The guard keeps repeated calls from adding a second one, which
// would run play_loop twice a frame.
void SelectScene::addLoop() {
  if (loopId_ == 0)
    loopId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { play_loop(e); });
}

void SelectScene::removeLoop() {
  if (loopId_ == 0) return;
  removeEventListener(platform::Event::ENTER_FRAME, loopId_);
  loopId_ = 0;
}
