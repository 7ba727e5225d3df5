/*
 * Shows one of two views of a sticker, hint locked or hint unlocked, and runs the steps that lead
 * from the first to the second. The hint button opens the unlock dialog, whose adFlg makes _loop
 * request a video; the result comes back through adCallBack, which stores the unlock and has
 * setHintBox redraw the view. The stored sticker state, not a flag in this class, decides which
 * view appears. Both child popups are made on first use, polled from this _loop and taken down in
 * _remove.
 */
#include "pop/StickerHintPop.h"

#include <utility>

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/library.h"
#include "pop/KaihoPop.h"
#include "pop/NoAdPop.h"
#include "pop/PopServices.h"
#include "system/AdManager.h"
#include "system/SceneController.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

// Runs during static initialisation, so the library knows the class by name before any art that
// uses it is built.
[[maybe_unused]] const bool kStickerHintPopRegistered = [] {
  platform::Library::global().registerClass<StickerHintPop>(StickerHintPop::CLASS_NAME);
  return true;
}();

void showHintPart(platform::DisplayObject* obj, bool shown) {
  if (obj) obj->visible = shown;
}

// Made on first need above the popup's dialog; null (logged) when the art lacks it.
template <class Pop>
std::shared_ptr<Pop> makeChildPop(platform::DisplayObjectContainer& owner) {
  // The constructor throws when the symbol is unknown. That happens before addChild, so a failure
  // leaves nothing on the owner.
  try {
    auto pop = std::make_shared<Pop>();
    owner.addChild(pop);
    return pop;
  } catch (const platform::UnknownSymbolError& e) {
    tessel::Log::logError(StickerHintPop::CLASS_NAME, std::string("no popup art: ") + e.what());
    return nullptr;
  }
}

}  // namespace

StickerHintPop::StickerHintPop() : BasePop(CLASS_NAME) {
  visible = false;
  x = OFF_STAGE_X;
  dialog_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialog_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  hintBtn_ = dialog_->getChild<platform::MovieClip>("_hintBtn");
  gotoStickerBtn_ = dialog_->getChild<platform::MovieClip>("_gotoStickerBtn");
  noTxt_ = dialog_->getChild<platform::TextField>("_noTxt");
  hintTxt_ = dialog_->getChild<platform::TextField>("_hintTxt");
  stageTxt_ = dialog_->getChild<platform::TextField>("_stageTxt");
  // The texts are only for reading; this keeps them from taking taps.
  for (auto* text : {noTxt_.get(), hintTxt_.get(), stageTxt_.get()})
    if (text) text->mouseEnabled = false;
  if (main && main->buttonManager) {
    if (hintBtn_)
      main->buttonManager->addEventListenerDownUp(
          hintBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_HINT; }, ButtonManager::PRESSED_SCALE);
    if (gotoStickerBtn_)
      main->buttonManager->addEventListenerDownUp(
          gotoStickerBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_GO; }, ButtonManager::PRESSED_SCALE);
  }
  addCloseButton(
      dialog_->getChild<platform::MovieClip>("_closeBtn").get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; },
      ButtonManager::PRESSED_SCALE);
}

StickerHintPop::~StickerHintPop() = default;

void StickerHintPop::_open(int serial) {
  openCommon();
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  if (!main || !main->pro || !main->tables) return;
  // Both numbers have to be set before setHintBox, which looks up the sticker's state and the
  // stage's state by them. goToStage and adCallBack use them later too.
  stickerNo = serial;
  stageNo = main->tables->getStickerStageNo(serial);
  if (noTxt_) noTxt_->setText(Pro::hoseiStickerNo(serial));
  if (hintTxt_) hintTxt_->setText(main->tables->getStickerHint(serial));
  if (stageTxt_) stageTxt_->setText("< 第" + std::to_string(Pro::StegeNumSet(stageNo)) + "話 >");
  setHintBox();
}

// Starts from the locked look with the go button off, then changes only what the state calls for.
// It can therefore be called again at any time, as adCallBack does after an unlock. A state that
// matches neither branch keeps the starting look.
void StickerHintPop::setHintBox() {
  showHintPart(hintTxt_.get(), false);
  showHintPart(stageTxt_.get(), false);
  showHintPart(hintBtn_.get(), true);
  tessel::McUtil::disableTap(gotoStickerBtn_.get());
  if (gotoStickerBtn_) gotoStickerBtn_->gotoAndStop(GO_INACTIVE_FRAME);
  if (!main || !main->pro) return;
  int state = main->pro->getStickerStat(stickerNo);
  if (state == Tables::STICKER_STEP_MIKAIHO) {
    tessel::McUtil::enableTap(hintBtn_.get());
  } else if (state == Tables::STICKER_STEP_HINT_KAIHO) {
    tessel::McUtil::disableTap(hintBtn_.get());
    showHintPart(hintBtn_.get(), false);
    showHintPart(hintTxt_.get(), true);
    showHintPart(stageTxt_.get(), true);
    // The stage can be started once it is open on the select page.
    if (main->pro->checkStageStat(stageNo) >= Tables::STEP_NEW) {
      tessel::McUtil::enableTap(gotoStickerBtn_.get());
      if (gotoStickerBtn_) gotoStickerBtn_->gotoAndStop(GO_ACTIVE_FRAME);
    }
  }
}

bool StickerHintPop::_loop() {
  // The child popups are polled only past this point, so they stand still too while this popup is
  // not fully open.
  if (stat != 1) return false;
  if (kaihoPop_) {
    kaihoPop_->_loop();
    if (kaihoPop_->adFlg > 0) {
      // The button must be disabled before the request, because an immediate answer enables it
      // again in adCallBack; the other way round it would stay disabled.
      kaihoPop_->changeAdBtnEnabled(false);
      // The answer may come at once or frames later, after the album is gone.
      PopServices::current().playRewardedAd(VIDEO_EVENT,
                                            lifetime.bind([this](const std::string& result) { adCallBack(result); }));
      // Cleared so that the next frame does not ask for a second video.
      kaihoPop_->adFlg = 0;
    }
  }
  if (noAdPop_) noAdPop_->_loop();
  switch (std::exchange(btnFlg, 0)) {
    case BTN_HINT: openKaihoPop(); break;
    case BTN_CLOSE: closeCommon(); break;
    case BTN_GO: goToStage(); break;
    default: break;
  }
  return true;
}

void StickerHintPop::openKaihoPop() {
  // After a failed creation the pointer is still null, so the next press tries again.
  if (!kaihoPop_) kaihoPop_ = makeChildPop<KaihoPop>(*this);
  if (kaihoPop_) kaihoPop_->_open();
}

void StickerHintPop::openNoAdPop() {
  if (!noAdPop_) noAdPop_ = makeChildPop<NoAdPop>(*this);
  if (noAdPop_) noAdPop_->_open();
}

void StickerHintPop::goToStage() {
  if (!main || !main->pro || !main->sceneController) return;
  // The stage is selected before the scene change, so the game scene finds the right number.
  main->pro->setStageSelectNo(stageNo);
  main->sceneController->toScene(GameScene::sceneClass());
  // The select page shows the completion trophy once the last sticker is won there.
  bool all = true;
  // One sticker at any other step makes the result false. The go button is active only while this
  // sticker is at the hint step, so from there the flag is normally cleared.
  for (int serial = 1; serial <= main->pro->getStickerMAX(); ++serial)
    if (main->pro->getStickerStat(serial) != Tables::STICKER_STEP_KAIHO) all = false;
  main->pro->sealCmpFlg = all;
}

void StickerHintPop::adCallBack(const std::string& result) {
  // Comes first for every result, so that after a cancel the dialog that stays open can be used
  // again.
  if (kaihoPop_) kaihoPop_->changeAdBtnEnabled(true);
  if (result == VideoAdResult::FINISHED) {
    // The unlock is stored before setHintBox runs, because that method reads the state back to
    // choose the view.
    if (main && main->pro) main->pro->setStickerHintKaiho(stickerNo);
    if (kaihoPop_) kaihoPop_->dogaCloseCommon();
    setHintBox();
  } else if (result == VideoAdResult::FAILED || result == VideoAdResult::TIMEOUT) {
    if (kaihoPop_) kaihoPop_->closeCommon();
    openNoAdPop();
  }
  // "canceled": the unlock dialog stays open for another try.
}

void StickerHintPop::_remove() {
  // The children go first, while the shared pointers still keep them alive: each cleans up, then
  // leaves its parent, and only then is released.
  for (tessel::BasePop* pop : {static_cast<tessel::BasePop*>(kaihoPop_.get()), static_cast<tessel::BasePop*>(noAdPop_.get())}) {
    if (!pop) continue;
    pop->_remove();
    if (pop->parent()) pop->parent()->removeChild(pop);
  }
  kaihoPop_.reset();
  noAdPop_.reset();
  // Falls back to the singleton when main is null, so the button listeners, which capture this,
  // are still removed.
  if (Main* owner = main ? main : Main::getInstance(); owner && owner->buttonManager) {
    if (hintBtn_) owner->buttonManager->removeEventListenerSingle(hintBtn_.get());
    if (gotoStickerBtn_) owner->buttonManager->removeEventListenerSingle(gotoStickerBtn_.get());
  }
  hintBtn_.reset();
  gotoStickerBtn_.reset();
  noTxt_.reset();
  hintTxt_.reset();
  stageTxt_.reset();
  dialog_.reset();
  BasePop::_remove();
}
