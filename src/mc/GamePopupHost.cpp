/*
 * Makes the popups of a stage visit when first needed, opens them and runs them frame by frame
 * through popLoop. The menu, camera and item popups stop the stage and enter pauseHolders_; their
 * closing goes through afterLastPause, which holds back the stage's callback until no holder is
 * left. The menu and result popups ask for further popups by a number in openFlg, which popLoop
 * carries out after their own loop. removeAll takes the popups down and empties both pause lists.
 */
#include "mc/GamePopupHost.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "mc/ItemBox.h"
#include "mc/TileScroller.h"
#include "platform/bitmap_data.h"
#include "pop/BaseMenuPop.h"
#include "pop/BonasMenuPop.h"
#include "pop/CameraPop.h"
#include "pop/HintPop.h"
#include "pop/ItemGetPop.h"
#include "pop/MenuPop.h"
#include "pop/ResultPop.h"
#include "pop/SharePop.h"
#include "pop/StageLvSelPop.h"
#include "pop/StageSharePop.h"
#include "stage/STAGE_BASE.h"
#include "tessel/core/Log.h"

namespace {

// The share popup of a sticker is asked for with 100 + its serial.
constexpr int STICKER_SHARE_REQUEST = 100;

// A popup whose art is missing is an error line, not the end of the visit.
template <class Popup>
std::shared_ptr<Popup> makePopup() {
  // Callers must check for null. Their pointer then stays empty, so the next request tries again,
  // except for the result popup, where resultFailed prevents it.
  try {
    return std::make_shared<Popup>();
  } catch (const std::exception& e) {
    tessel::Log::logError("GamePopupHost", std::string("a popup could not be made: ") + e.what());
    return nullptr;
  }
}

}  // namespace

std::function<void()> GamePopupHost::toResultOnClose() {
  // resultPop_ is looked up when the popup closes, not when the callback is made, so a result
  // popup removed by then is passed over.
  return lifetime_.bind([this] {
    if (resultPop_) resultPop_->closeCallBack();
  });
}

// Made on first use: from the result popup with its closeCallBack, from the menu
// without a callback.
template <class Popup>
bool GamePopupHost::makeOnFirstUse(std::shared_ptr<Popup>& popup, bool fromResult) {
  if (popup) return true;
  popup = makePopup<Popup>();
  if (!popup) return false;
  if (fromResult && resultPop_) popup->setCallBackFunction(toResultOnClose());
  layer.addChild(popup);
  return true;
}

void GamePopupHost::playSE(const std::string& name) {
  Main* main = Main::getInstance();
  if (main && main->soundMaster) main->soundMaster->playSE(name);
}

void GamePopupHost::pauseStage() {
  // The stage is held weakly here, so one that is already gone is skipped.
  if (auto stage = visit_.stage.lock()) stage->mcAllStop();
}

void GamePopupHost::holdPause(const platform::DisplayObject* popup) {
  // A popup is entered only once however often it is opened, so a single release is enough.
  if (std::find(pauseHolders_.begin(), pauseHolders_.end(), popup) == pauseHolders_.end())
    pauseHolders_.push_back(popup);
}

void GamePopupHost::releasePause(const platform::DisplayObject* popup, std::function<void()> resume) {
  // If the item popup closes while the camera still holds the pause, its resume waits in
  // heldResumes_. When the camera closes too, both run in the order of closing, the item's first.
  pauseHolders_.erase(std::remove(pauseHolders_.begin(), pauseHolders_.end(), popup), pauseHolders_.end());
  heldResumes_.push_back(std::move(resume));
  if (!pauseHolders_.empty()) return;
  // Moved out before the loop, because a resume may open or close a popup and so change
  // heldResumes_ while it is being walked.
  auto resumes = std::move(heldResumes_);
  heldResumes_.clear();
  for (auto& r : resumes) r();
}

// Wraps a stage callback for a popup's closing. The values the popup passes, such as the camera's
// tile number, are copied into the waiting resume, since it may run much later. popup serves only
// as a key in pauseHolders_, and the stage is locked again just before the call.
template <class Resume>
auto GamePopupHost::afterLastPause(const platform::DisplayObject* popup, Resume resume) {
  std::weak_ptr<STAGE_BASE> stage = visit_.stage;
  return lifetime_.bind([this, stage, popup, resume](auto... args) {
    releasePause(popup, [stage, resume, args...] {
      if (auto s = stage.lock()) resume(*s, args...);
    });
  });
}

void GamePopupHost::bringToTop(platform::DisplayObject& popup) { layer.addChild(popup.self()); }

bool GamePopupHost::pauseStands() const { return !pauseHolders_.empty(); }

void GamePopupHost::openMenu() {
  // Also refuses while the menu itself is open, because it is then a pause holder.
  if (resultPop_ || pauseStands()) return;
  if (!menuPop_) {
    // The bonus games have a menu of their own (with the level instead of the hint).
    bool bonus = Pro::BonasStegeNumSet(visit_.stgNo) != visit_.stgNo;
    // One pointer serves both kinds of menu, so the kind is settled at the first opening and kept
    // until removeAll.
    if (bonus) menuPop_ = makePopup<BonasMenuPop>();
    else menuPop_ = makePopup<MenuPop>();
    if (!menuPop_) return;
    menuPop_->setCallBackFunction(afterLastPause(menuPop_.get(), [](STAGE_BASE& s) { s.callBackClosePop(); }));
    layer.addChild(menuPop_);
  }
  pauseStage();
  holdPause(menuPop_.get());
  playSE("SE_BUTTON");
  menuPop_->_open();
}

platform::BitmapDataPtr GamePopupHost::snapshotPicture() {
  // Starts out opaque white; without a stage it is returned like that.
  auto picture = std::make_shared<platform::BitmapData>(640, 1120, false, 0xffffffff);
  auto stage = visit_.stage.lock();
  if (!stage) return picture;
  platform::MovieClip* startBtn = visit_.startButton;
  bool startShown = startBtn && startBtn->visible;
  // Hidden while the stage is drawn, so that it does not get into the picture.
  if (startBtn) startBtn->visible = false;
  // The stage is drawn whole first and the tile cut out of it, so that no part of the
  // stage's drawing falls outside the picture it is drawn into.
  platform::Point at = tiles.tilePosition();
  // The tile in the stage's own coordinates: a stage shifted to x -640 shows the tile that starts
  // at x 640.
  platform::Rect tile{-at.x, -at.y, 640, 1120};
  platform::Rect all = stage->getBounds(stage.get()).united(tile);
  // Rounded up, so a fractional size does not lose its last column or row.
  int wholeWidth = static_cast<int>(std::ceil(all.width));
  int wholeHeight = static_cast<int>(std::ceil(all.height));
  platform::BitmapData whole(wholeWidth, wholeHeight, true, 0x00000000);
  platform::Matrix toWhole;
  toWhole.tx = -all.x;
  toWhole.ty = -all.y;
  whole.draw(*stage, toWhole);
  platform::Matrix cut;
  // With all.x at -50 and the tile at 640, the stage is drawn 50 to the right, which puts the
  // tile's left edge at 690 in the whole. A shift of -50 - 640 = -690 brings it to 0 in the
  // picture.
  cut.tx = all.x - tile.x;
  cut.ty = all.y - tile.y;
  picture->draw(whole, cut);
  // Comes back only if it was shown before and the stage does not ask for it to stay hidden.
  if (startBtn) startBtn->visible = startShown && !stage->getNoStartBtnFlg();
  return picture;
}

void GamePopupHost::takeSnapshot() {
  // Once there is a result popup, the camera opens only while its resultStartFlg is 0.
  if (resultPop_ && resultPop_->resultStartFlg != 0) return;
  if (pauseStands()) return;
  if (!cameraPop_) {
    cameraPop_ = makePopup<CameraPop>();
    if (!cameraPop_) return;
    cameraPop_->setCallBackFunction(
        afterLastPause(cameraPop_.get(), [](STAGE_BASE& s, int tileNo) { s.callBackClosePop(tileNo); }));
    layer.addChild(cameraPop_);
  }
  auto picture = snapshotPicture();
  pauseStage();
  holdPause(cameraPop_.get());
  playSE("SE_CAMERA");
  cameraPop_->_open(picture, tiles.tileNo());
}

// Unlike the menu and the camera, this does not ask pauseStands, so it can open while another
// popup holds the pause. That is how pauseHolders_ comes to hold more than one.
void GamePopupHost::announceItem(int itemNo) {
  if (!itemGetPop_) {
    itemGetPop_ = makePopup<ItemGetPop>();
    if (!itemGetPop_) return;  // the item is in the box all the same
    itemGetPop_->setCallBackFunction(
        afterLastPause(itemGetPop_.get(), [](STAGE_BASE& s, int shown) { s.callBackItemGet(shown); }));
    layer.addChild(itemGetPop_);
  }
  pauseStage();
  holdPause(itemGetPop_.get());
  itemGetPop_->_open(visit_.stgTag, itemNo);
}

void GamePopupHost::checkItemGetClose() {
  if (itemGetPop_) itemBox.itemGetPopClosing(itemGetPop_->closeFlg);
}

void GamePopupHost::openResult(const std::string& endTag) {
  // Opens at most one result popup; after a failure resultFailed keeps later calls from trying and
  // logging again.
  if (resultPop_ || resultFailed) return;
  resultPop_ = makePopup<ResultPop>();
  if (!resultPop_) {
    resultFailed = true;
    return;
  }
  layer.addChild(resultPop_);
  resultPop_->_set(endTag);
  // A popup first opened from the menu ends, from now on, like one opened from the result.
  auto closeCallBack = toResultOnClose();
  // These three may exist already, made from the menu without a callback. Any made later from the
  // result get theirs in makeOnFirstUse.
  if (hintPop_) hintPop_->setCallBackFunction(closeCallBack);
  if (stageSharePop_) stageSharePop_->setCallBackFunction(closeCallBack);
  if (stageLvSelPop_) stageLvSelPop_->setCallBackFunction(closeCallBack);
  resultPop_->_open();
}

void GamePopupHost::popLoop() {
  // The order sets who goes first: a popup whose _loop returns true takes the frame, and those
  // further down wait. The menu's turn comes only while there is no result popup.
  if (itemGetPop_ && itemGetPop_->_loop()) return;
  if (cameraPop_ && cameraPop_->_loop()) return;
  if (hintPop_ && hintPop_->_loop()) return;
  if (stageSharePop_ && stageSharePop_->_loop()) return;
  if (sharePop_ && sharePop_->_loop()) return;
  if (stageLvSelPop_ && stageLvSelPop_->_loop()) return;
  if (resultPop_) {
    resultPop_->_loop();
    carryOutResultRequest();
    return;
  }
  if (menuPop_) {
    menuPop_->_loop();
    carryOutMenuRequest();
  }
}

void GamePopupHost::carryOutResultRequest() {
  if (!resultPop_) return;
  int request = resultPop_->openFlg;
  // Cleared before the request is carried out, so one request opens a popup once and not again on
  // each frame.
  resultPop_->openFlg = 0;
  if (request == 1) openHint(From::Result);
  else if (request == 2) openStageShare(From::Result);
  else if (request == 3) openLevelSelect(From::Result);
  else if (request > STICKER_SHARE_REQUEST) openStickerShare(request - STICKER_SHARE_REQUEST);
}

void GamePopupHost::carryOutMenuRequest() {
  if (!menuPop_) return;
  int request = menuPop_->openFlg;
  // Taken and cleared as for the result popup, but the menu has no sticker request: numbers above
  // 3 do nothing here.
  menuPop_->openFlg = 0;
  if (request == 1) openHint(From::Menu);
  else if (request == 2) openStageShare(From::Menu);
  else if (request == 3) openLevelSelect(From::Menu);
}

void GamePopupHost::openHint(From from) {
  if (!makeOnFirstUse(hintPop_, from == From::Result)) return;
  // Stops the stage without entering pauseHolders_, so an open hint does not hold back the resume
  // of another popup.
  if (from == From::Menu) pauseStage();
  hintPop_->_open();
  bringToTop(*hintPop_);
}

void GamePopupHost::openStageShare(From from) {
  if (!makeOnFirstUse(stageSharePop_, from == From::Result)) return;
  stageSharePop_->_open(visit_.stgNo);
  bringToTop(*stageSharePop_);
  playSE("SE_BUTTON");
}

void GamePopupHost::openLevelSelect(From from) {
  if (!makeOnFirstUse(stageLvSelPop_, from == From::Result)) return;
  // Stops the stage from either side, while the hint does so only from the menu; this popup is not
  // a pause holder either.
  pauseStage();
  stageLvSelPop_->_open();
  bringToTop(*stageLvSelPop_);
  playSE("SE_BUTTON");
}

void GamePopupHost::openStickerShare(int serial) {
  if (!sharePop_) {
    sharePop_ = makePopup<SharePop>();
    if (!sharePop_) return;
    layer.addChild(sharePop_);
  }
  sharePop_->_open();
  sharePop_->delateCallBackFunction();
  sharePop_->setSticker(serial);
  bringToTop(*sharePop_);
}

void GamePopupHost::removeAll() {
  // Takes the member by reference, so the reset empties the member itself and a later request
  // would make a new popup. _remove runs while the popup is still on its parent.
  auto takeOff = [this](auto& popup) {
    if (!popup) return;
    popup->_remove();
    if (auto* parent = popup->parent()) parent->removeChild(popup.get());
    popup.reset();
  };
  takeOff(menuPop_);
  takeOff(itemGetPop_);
  takeOff(resultPop_);
  takeOff(cameraPop_);
  takeOff(hintPop_);
  takeOff(stageSharePop_);
  takeOff(sharePop_);
  takeOff(stageLvSelPop_);
  // Resumes still waiting are dropped without being run, so no stage callback follows from them
  // after the popups are gone.
  pauseHolders_.clear();
  heldResumes_.clear();
}
