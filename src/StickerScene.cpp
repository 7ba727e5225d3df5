/*
 * Runs the sticker album: _start builds the pages and wires the buttons, and a frame step does
 * most of the rest. The arrows, the back button and the page dots just latch a number in
 * pageMoveFlg or pageJumpFlg; play_loop acts on it once no slide is running, so a page change
 * never starts inside a tap callback. A page change is a slide of two pages, described by moveFlg,
 * moveFlgOld and moveSpeedX and advanced once a frame until the incoming page rests. Missing art
 * or parts are logged and then tolerated, hence the null checks around the parts.
 */
#include "StickerScene.h"

#include <algorithm>
#include <utility>

#include "ButtonManager.h"
#include "Main.h"
#include "SelectScene.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "mc/FooterMC.h"
#include "platform/library.h"
#include "platform/text/text_field.h"
#include "pop/SharePop.h"
#include "pop/StickerHintPop.h"
#include "pop/StickerPop.h"
#include "pop/TrophyPop.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "tessel/core/Log.h"
#include "tessel/pop/BasePop.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kStickerSceneClass = "StickerScene";
constexpr int kTrophyStartFrame = 2;

// A null result goes on to the MovieClip base; findParts and makeSharePop test symbol() for that
// case and leave at once.
const platform::ClipSymbol* albumArt() {
  const platform::ClipSymbol* art = platform::Library::global().find(StickerScene::ART_CLASS);
  if (!art)
    tessel::Log::logError(kStickerSceneClass,
                          "the art " + StickerScene::ART_CLASS + " is missing; the album stays empty");
  return art;
}

void show(platform::DisplayObject* obj, bool shown) {
  if (obj) obj->visible = shown;
}

// The album's art places its footer by this class name; the footer's code lays out
// the page dots on it.
[[maybe_unused]] const bool kStickerSceneRegistered = [] {
  // Runs during static initialization, so the footer class is known before a scene builds its art
  // and looks its footer up as a FooterMC. The flag exists to give this call a place to run.
  platform::Library::global().registerClass(StickerScene::FOOTER_ART_CLASS, [] {
    return std::static_pointer_cast<platform::DisplayObject>(std::make_shared<FooterMC>(StickerScene::FOOTER_ART_CLASS));
  });
  return true;
}();

}  // namespace

StickerScene::StickerScene() : platform::MovieClip(albumArt()), main(Main::getInstance()) {
  name = kStickerSceneClass;
  findParts();
  makeSharePop();
}

StickerScene::~StickerScene() = default;

const SceneClass& StickerScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<StickerScene>("StickerScene");
  return cls;
}

// Rounds up: with 16 to a page, 32 stickers give 47 / 16 = 2 pages and 33 give 48 / 16 = 3. A
// total of 0 still gives one page.
int StickerScene::pageCount(int total) {
  return std::max(1, (total + StickerListMC::ONE_LIST_STICKER_MAX - 1) / StickerListMC::ONE_LIST_STICKER_MAX);
}

// Null for 0, for numbers past the end, and for any number after makePages has failed or _delete
// has cleared the list.
StickerListMC* StickerScene::page(int n) const {
  return n >= 1 && n < static_cast<int>(pages.size()) ? pages[n].get() : nullptr;
}

// The arrows belong to the footer, so without a footer they stay null as well.
void StickerScene::findParts() {
  if (!symbol()) return;
  footer_ = getChild<FooterMC>("_footerMC");
  if (footer_) {
    leftBtn_ = footer_->leftBtn;
    rightBtn_ = footer_->rightBtn;
  }
  backBtn_ = getChild<platform::MovieClip>("_backBtn");
  compMC_ = getChild<platform::MovieClip>("_compMC");
  trophyIcon_ = getChild<platform::MovieClip>("trophy_icon");
  trophyText_ = getChild<platform::MovieClip>("trophy_text");
  stickerPop_ = getChild<StickerPop>("_stickerPop");
  stickerHintPop_ = getChild<StickerHintPop>("_stickerHintPop");
  if (!footer_ || !backBtn_ || !compMC_ || !trophyIcon_ || !trophyText_ || !stickerPop_ || !stickerHintPop_)
    tessel::Log::logError(kStickerSceneClass, "the art lacks one of its parts; the album works without it");
}

// Unlike the viewer and the hint popup, this one is built in code and not placed by the art. It
// waits hidden and off stage until play_loop opens it; if its art is missing, sharePop_ stays
// empty and share requests are dropped.
void StickerScene::makeSharePop() {
  if (!symbol()) return;
  try {
    sharePop_ = std::make_shared<SharePop>();
  } catch (const platform::UnknownSymbolError& e) {
    tessel::Log::logError(kStickerSceneClass, std::string("no share popup: ") + e.what());
    return;
  }
  sharePop_->name = "_sharePop";
  sharePop_->visible = false;
  sharePop_->x = tessel::BasePop::OFF_STAGE_X;
  addChild(sharePop_);
}

// ---- start ----

void StickerScene::_start() {
  if (!main) main = Main::getInstance();
  // Called for its effect: the first call parses the stage and sticker tables and runs the parsed
  // hook, before pro is asked for counts and states below.
  if (main && main->tables) main->tables->getStageNum();
  addLoop();
  tessel::McUtil::disableTap(compMC_.get());
  if (stickerPop_) {
    stickerPop_->hideNewMarks();
    stickerPop_->setStickerArr();
  }
  registerButtons();
  // Sets stickerMax, which the page count on the next line is computed from.
  showCounts();
  listMax = pageCount(stickerMax);
  makePages();
  // The album opens on page 1, with nothing to its left; a single page has nothing to its right
  // either.
  show(leftBtn_.get(), false);
  if (listMax == 1) show(rightBtn_.get(), false);
  if (footer_ && main && main->myClickManager) {
    MyClickManager* clicks = main->myClickManager.get();
    footer_->setStickerPageDot(listMax, [this, clicks](platform::MouseEvent& e) { pageJumpFlg = clicks->getKey(e); });
  }
  // makePages has just added the pages above the parts placed by the art, so these are lifted over
  // them again. The order matters: the one raised last, the share popup, ends on top.
  raiseToTop(footer_.get());
  raiseToTop(stickerPop_.get());
  raiseToTop(stickerHintPop_.get());
  raiseToTop(sharePop_.get());
  if (main && main->adManager) main->adManager->showFooter();
  showTrophy();
}

// The arrows and the back button share one latch, so of several taps before play_loop reads it,
// the last one counts.
void StickerScene::registerButtons() {
  ButtonManager* buttons = main ? main->buttonManager.get() : nullptr;
  if (!buttons) return;
  auto latch = [this](int request) { return [this, request](platform::MouseEvent&) { pageMoveFlg = request; }; };
  if (leftBtn_) buttons->addEventListenerDownUp(leftBtn_.get(), latch(MOVE_PREV), ButtonManager::PRESSED_SCALE);
  if (rightBtn_) buttons->addEventListenerDownUp(rightBtn_.get(), latch(MOVE_NEXT), ButtonManager::PRESSED_SCALE);
  if (backBtn_) buttons->addEventListenerDownUp(backBtn_.get(), latch(MOVE_BACK), ButtonManager::PRESSED_SCALE);
  // The one handler that acts at once: the trophy popup opens in the callback itself.
  if (trophyIcon_)
    buttons->addEventListenerDownUp(
        trophyIcon_.get(), [this](platform::MouseEvent&) { openTrophyPop(); }, ButtonManager::PRESSED_SCALE);
}

void StickerScene::showCounts() {
  stickerMax = main && main->pro ? main->pro->getStickerMAX() : 0;
  int owned = main && main->pro ? main->pro->getStickerGetMAX() : 0;
  if (!compMC_) return;
  if (auto per = compMC_->getChild<platform::TextField>("_perTxt")) per->setText(std::to_string(owned));
  if (auto nokori = compMC_->getChild<platform::TextField>("_nokoriTxt"))
    nokori->setText(owned == stickerMax ? std::string("COMPLETE!") : "残り " + std::to_string(stickerMax - owned) + "枚");
}

// Slot 0 stays null so that a page number is its own index. If a page cannot be built the list
// shrinks to that slot, page() then answers null and startSlide does nothing.
void StickerScene::makePages() {
  pages.assign(static_cast<size_t>(listMax) + 1, nullptr);
  for (int n = 1; n <= listMax; ++n) {
    try {
      pages[n] = std::make_shared<StickerListMC>();
    } catch (const platform::UnknownSymbolError& e) {
      tessel::Log::logError(kStickerSceneClass, std::string("no album page: ") + e.what());
      pages.assign(1, nullptr);
      return;
    }
    pages[n]->setFirstStat(n);
    addChild(pages[n]);
  }
  pages[listMax]->listEnd();
}

// Shows exactly one of the two parts once pro is there: the icon if no serial from 1 to stickerMax
// is short of the owned state, else the text.
void StickerScene::showTrophy() {
  show(trophyIcon_.get(), false);
  show(trophyText_.get(), false);
  if (!main || !main->pro) return;
  bool complete = true;
  for (int serial = 1; serial <= stickerMax; ++serial)
    if (main->pro->getStickerStat(serial) != Tables::STICKER_STEP_KAIHO) complete = false;
  show(complete ? trophyIcon_.get() : trophyText_.get(), true);
}

// An object whose parent is not this scene is left alone, since the index refers to this scene's
// own children.
void StickerScene::raiseToTop(platform::DisplayObject* obj) {
  if (obj && obj->parent() == this) setChildIndex(obj, numChildren() - 1);
}

void StickerScene::openTrophyPop() {
  // A new popup for each tap, on top of everything in the album.
  if (trophyPop_) {
    trophyPop_->_remove();
    removeChild(trophyPop_.get());
    trophyPop_.reset();
  }
  try {
    trophyPop_ = std::make_shared<TrophyPop>();
  } catch (const platform::UnknownSymbolError& e) {
    tessel::Log::logError(kStickerSceneClass, std::string("openTrophyPop @ ") + e.what());
    return;
  }
  addChild(trophyPop_);
  trophyPop_->gotoAndPlay(kTrophyStartFrame);
}

// ---- frame step ----

void StickerScene::play_loop(platform::Event&) {
  if (trophyPop_) trophyPop_->_loop();
  if (stickerPop_) stickerPop_->_loop();
  if (stickerHintPop_) stickerHintPop_->_loop();
  if (sharePop_) sharePop_->_loop();

  if (stickerPop_ && stickerPop_->openShareFlg > 0) {
    if (sharePop_) {
      sharePop_->_open();
      sharePop_->setSticker(stickerPop_->openShareFlg);
    }
    stickerPop_->openShareFlg = 0;
  }
  followViewer();

  // Nothing below is read during a slide: taps made meanwhile stay latched and are acted on after
  // the page has arrived.
  if (slideRuns()) {
    stepSlide();
    return;
  }
  // A sticker tap goes before paging; an arrow or dot request stays latched for the next frame.
  if (StickerListMC* current = page(pageNo); current && current->stickerPopCallFlg > 0) {
    openSticker(current->stickerPopCallFlg);
    current->stickerPopCallFlg = 0;
    return;
  }

  // The latch is emptied even when the request cannot be met, so a step back asked for on page 1
  // is not kept.
  int request = std::exchange(pageMoveFlg, 0);
  if (request == MOVE_PREV && pageNo > 1) startSlide(pageNo - 1, defaultPageX - ARROW_SLIDE_FROM);
  else if (request == MOVE_NEXT && pageNo < listMax) startSlide(pageNo + 1, defaultPageX + ARROW_SLIDE_FROM);
  else if (request == MOVE_BACK && main && main->sceneController)
    main->sceneController->toScene(SelectScene::sceneClass());
  // A dot tap in the frame of an arrow step is dropped.
  if (slideRuns()) pageJumpFlg = 0;

  int jump = std::exchange(pageJumpFlg, 0);
  if (jump < 1 || jump > listMax || jump == pageNo) return;
  // Up: from the right, as an arrow step; down: from -320, so that the pages adjoin.
  startSlide(jump, jump > pageNo ? defaultPageX + ARROW_SLIDE_FROM : -defaultPageX);
}

// Turns the viewer's sticker number into a page, 16 to a page: 16 gives 15 / 16 + 1 = 1, 17 gives
// 16 / 16 + 1 = 2. The page change goes through pageJumpFlg like a dot tap, so it also waits for a
// running slide.
void StickerScene::followViewer() {
  if (!stickerPop_ || stickerPop_->moveNo <= 0) return;
  int target = std::clamp((stickerPop_->moveNo - 1) / StickerListMC::ONE_LIST_STICKER_MAX + 1, 1, listMax);
  if (target != pageNo) {
    pageJumpFlg = target;
    // The viewer waits until the album shows the page of its sticker.
    tessel::McUtil::disableTap(stickerPop_.get());
  }
  stickerPop_->moveNo = 0;
}

// States 0 and 1 both lead to the hint popup; the viewer needs at least STICKER_STEP_KAIHO.
void StickerScene::openSticker(int serial) {
  if (!main || !main->pro) return;
  if (main->pro->getStickerStat(serial) >= Tables::STICKER_STEP_KAIHO) {
    if (stickerPop_) stickerPop_->_open(serial);
  } else if (stickerHintPop_) {
    stickerHintPop_->_open(serial);
  }
}

// Puts the incoming page at startX and sets a speed that covers the distance in half a second.
// With the outgoing page at 320 and 24 frames a second, a step forward starts at 1080 and moves
// 760 / 12 = 63.3 a frame; a step back starts at -440 and gets -63.3, which stepSlide subtracts,
// so the pages move right.
void StickerScene::startSlide(int target, double startX) {
  StickerListMC* incoming = page(target);
  StickerListMC* outgoing = page(pageNo);
  if (!incoming || !outgoing) return;
  show(leftBtn_.get(), true);
  show(rightBtn_.get(), true);
  // Needs the old page number, so it comes before pageNo changes.
  if (footer_) footer_->dotAnimEnd(pageNo);
  moveFlgOld = pageNo;
  pageNo = target;
  if (footer_) footer_->dotAnimStart(pageNo);
  moveFlg = target;
  incoming->visible = true;
  incoming->x = startX;
  incoming->y = StickerListMC::REST_Y;
  double fps = main ? main->fps : 24;
  moveSpeedX = (startX - outgoing->x) / (fps / 2);
  tessel::McUtil::disableTap(incoming);
  tessel::McUtil::disableTap(outgoing);
  if (target == 1) show(leftBtn_.get(), false);
  if (target == listMax) show(rightBtn_.get(), false);
}

// Moves both pages by the same amount, so their distance stays fixed. The page numbers give the
// direction, and arrival means having passed the rest position: a page that lands exactly on it
// takes one more frame and is then set back to it.
void StickerScene::stepSlide() {
  StickerListMC* incoming = page(moveFlg);
  StickerListMC* outgoing = page(moveFlgOld);
  if (!incoming || !outgoing) {
    moveFlg = moveFlgOld = 0;
    return;
  }
  incoming->x -= moveSpeedX;
  outgoing->x -= moveSpeedX;
  bool arrived = moveFlg < moveFlgOld ? incoming->x > defaultPageX : incoming->x < defaultPageX;
  if (!arrived) return;
  incoming->x = defaultPageX;
  tessel::McUtil::enableTap(incoming);
  outgoing->x = StickerListMC::WAIT_X;
  outgoing->visible = false;
  tessel::McUtil::enableTap(outgoing);
  moveFlg = 0;
  moveFlgOld = 0;
  // Undoes the block that followViewer put on the viewer; after a slide started by an arrow or a
  // dot it is called just the same.
  tessel::McUtil::enableTap(stickerPop_.get());
}

// ---- life cycle ----

void StickerScene::_remove() {
  removeLoop();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  closeAds();
  tessel::McUtil::stopAllMovieClips(this);
}

// The button callbacks capture this, so the listeners go before the parts are released. Each popup
// gets its _remove while its pointer is still set.
void StickerScene::_delete() {
  tessel::McUtil::stopAllMovieClips(this);
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  if (main && main->buttonManager) main->buttonManager->removeEventListenerAll(this);
  for (auto& p : pages) {
    if (!p) continue;
    p->_remove();
    removeChild(p.get());
  }
  pages.clear();
  if (footer_) footer_->_remove();
  if (stickerPop_) stickerPop_->_remove();
  if (stickerHintPop_) stickerHintPop_->_remove();
  if (sharePop_) sharePop_->_remove();
  if (trophyPop_) trophyPop_->_remove();
  stickerPop_.reset();
  stickerHintPop_.reset();
  sharePop_.reset();
  trophyPop_.reset();
  footer_.reset();
  leftBtn_.reset();
  rightBtn_.reset();
  backBtn_.reset();
  compMC_.reset();
  trophyIcon_.reset();
  trophyText_.reset();
  // Everything above goes with its last reference; the runtime frees it at once.
  removeChildren();
}

void StickerScene::_taiki() {
  removeLoop();
  closeAds();
  if (main && main->soundMaster) main->soundMaster->stopBGM();
}

// Brings back the frame loop alone; the music and ads ended by _taiki are not started again here.
void StickerScene::_fukki() { addLoop(); }

void StickerScene::_chudan() { removeLoop(); }

void StickerScene::_active() {
  removeLoop();
  addLoop();
}

// A loopId_ of 0 means no listener, so a repeated call cannot make play_loop run twice a frame.
void StickerScene::addLoop() {
  if (loopId_ == 0) loopId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { play_loop(e); });
}

void StickerScene::removeLoop() {
  if (loopId_ == 0) return;
  removeEventListener(platform::Event::ENTER_FRAME, loopId_);
  loopId_ = 0;
}

void StickerScene::closeAds() {
  if (main && main->adManager) main->adManager->closeAllAdsAndJisha();
}
