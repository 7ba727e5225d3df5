#include "GameScene.h"

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/bitmap.h"
#include "platform/library.h"
#include "pop/ResultPop.h"
#include "stage/STAGE_BASE.h"
#include "stage/StageRegistry.h"
#include "stage/StageStandIn.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/Utils/SysUtil.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

int GameScene::tutorialObiDisplayFlg = 0;
int GameScene::tutorialObiUpFlg = 0;

namespace {

const std::string kGameSceneClass = "GameScene";

// The middle of tile 2 on the arrows' line, where the picture start button stands.
constexpr double kPictureStartX = 960;
constexpr double kPictureStartY = 838;

}  // namespace

// The item cells in the art are ItemMC objects: their class is known before the art is made.
const platform::ClipSymbol* GameScene::artSymbol() {
  ItemMC::registerArtClass();
  const platform::ClipSymbol* symbol = platform::Library::global().find(ART_CLASS);
  return symbol && symbol->kind == platform::ClipSymbol::Kind::Clip ? symbol : nullptr;
}

GameScene::GameScene() : platform::MovieClip(artSymbol()), main(Main::getInstance()), popups_(*this, tiles_, itemBox_) {
  name = kGameSceneClass;
}

GameScene::~GameScene() = default;

const SceneClass& GameScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<GameScene>("GameScene");
  return cls;
}

std::shared_ptr<platform::MovieClip> GameScene::placed(const std::string& childName) {
  auto clip = getChild<platform::MovieClip>(childName);
  if (clip) return clip;
  // A piece the art lacks is an error; an empty clip stands in so that the visit goes on.
  tessel::Log::logError(kGameSceneClass, "the art has no " + childName);
  clip = std::make_shared<platform::MovieClip>();
  clip->name = childName;
  clip->visible = false;
  addChild(clip);
  return clip;
}

// ---- set-up ----

void GameScene::_start() {
  if (!main) main = Main::getInstance();
  if (!main || !main->pro || !main->tables) {
    tessel::Log::logError(kGameSceneClass, "_start @ no application object");
    return;
  }
  if (!symbol()) tessel::Log::logError(kGameSceneClass, "the art has no clip " + ART_CLASS);
  Pro& pro = *main->pro;
  Tables& tables = *main->tables;

  tapArea = placed("tapArea");
  headerPop = placed("headerPop");
  itemBoxPop = placed("itemBoxPop");
  cameraBtn = placed("cameraBtn");
  rightBtn = placed("rightBtn");
  leftBtn = placed("leftBtn");
  upBtn = placed("upBtn");
  downBtn = placed("downBtn");
  startBtn = placed("startBtn");
  cutInMC = placed("cutInMC");

  // 1.
  addLoop();
  tessel::McUtil::disableTap(tapArea.get());

  // The tutorial's band flags speak of this visit only: a drag or a popup of an
  // earlier visit must not open or close stage 1's bands.
  tutorialObiDisplayFlg = 0;
  tutorialObiUpFlg = 0;

  // 2. The first run is the tutorial: no music of the scene, no camera, no cut-in.
  firstRun = pro.getTutorialFlg();
  if (firstRun) {
    if (main->soundMaster) main->soundMaster->stopBGM();
    cameraBtn->visible = false;
    cutIn_.cutInFlg = 0;
  }

  // 3.
  stgNo = pro.getStageSelectNo();
  stgTag = tables.getStageTag(stgNo);
  bonasflag = stgTag.find("BONAS") != std::string::npos;

  // 4.
  header_.setup(headerPop.get());
  header_.setTexts(stgNo, stgTag, tables.getStageName(stgNo));
  if (bonasflag) cameraBtn->visible = false;

  // 5. and 6.
  const bool retry = pro.getRetryFlg() == 1;
  if (retry) cutIn_.cutInFlg = 0;
  TileScroller::Layout layout;
  layout.tileMax = std::max(1, tables.getStageTile(stgNo));
  layout.homeTile = retry ? tables.getStageTileRetry(stgNo) : tables.getStageTileStandard(stgNo);
  layout.homeTile = std::clamp(layout.homeTile, 1, layout.tileMax);
  layout.isMoveBtn = tables.getStageIsMoveBtn(stgNo);
  layout.isUpDown = tables.getStageIsUpDownBtn(stgNo) > 0;
  const int startType = tables.getStageIsStartBtn(stgNo);
  isStartBtn = startType > 0;

  // 7. and 8.
  createStage();
  if (!stage_->playsCutIn()) cutIn_.cutInFlg = 0;
  stage_->x = 0;
  stage_->y = 0;
  addChild(stage_);
  popups_.setVisit({stage_, stgNo, stgTag, isStartBtn ? startBtn.get() : nullptr});
  stage_->_start();
  if (cutIn_.running()) stage_->mcAllStop();

  // 9. The start button scrolls with the stage.
  stage_->addChild(startBtn);

  // 10.
  tiles_.setup(*stage_, layout,
               TileScroller::Arrows{rightBtn.get(), leftBtn.get(), upBtn.get(), downBtn.get()},
               [this](int value) { pressArrow(value); });

  // 11.
  setupStartButton(startType);

  // 12. to 15.
  cutIn_.setup(cutInMC.get());
  if (bonasflag) {
    cutIn_.setTexts(true, 0, GameHeader::bonusDigit(stgTag));
    header_.hideStickerBox();
  } else {
    cutIn_.setTexts(false, Pro::StegeNumSet(stgNo), 0);
    header_.fillStickerBox(pro.getLastStageNo());
  }
  cutIn_.setPicture(main->bitmapDataMaster ? main->bitmapDataMaster->getCutInStageBmp(stgNo) : nullptr);

  // 16.
  bringLayersToTop();

  // 17. The dragged copy goes on top of every layer so far; popups come above it.
  itemBox_.setup(itemBoxPop.get(), *this, stgTag);

  // 18.
  tiles_.placeAtHome();

  // 19.
  registerTouches();

  // 20. The safe area: c is negative on screens taller than the stage.
  const int c = pro._MarginCorrection();
  headerPop->y += c;
  itemBoxPop->y -= c;
  cameraBtn->y += c;

  // 21.
  if (!cutIn_.running()) {
    cutIn_.switchOff();
    _step = STEP_IN;
  }

  // 22. The banner, except on the first run.
  if (!firstRun && main && main->adManager) main->adManager->showFooter();

  // 23.
  SysUtil::sendStageStartEvent(stgNo, pro.isCleared(stgNo));
}

void GameScene::createStage() {
  const std::string className = "STAGE_" + stgTag;
  try {
    stage_ = StageRegistry::create(className);
  } catch (const std::exception& e) {
    tessel::Log::logError(kGameSceneClass, className + " could not be made: " + e.what());
    stage_.reset();
  }
  if (stage_) return;
  // A stage that is not built yet: the visit goes on around a stand-in.
  if (!StageRegistry::has(className))
    tessel::Log::logError(kGameSceneClass, "no stage class " + className + " for stage " + std::to_string(stgNo) +
                                               "; a stand-in stage is shown");
  Tables& tables = *main->tables;
  stage_ = std::make_shared<StageStandIn>(tables.getStageName(stgNo), tables.getStageTile(stgNo),
                                          tables.getStageIsUpDownBtn(stgNo) > 0, tables.getStageTileStandard(stgNo));
}

void GameScene::setupStartButton(int type) {
  if (type <= 0) {
    startBtn->visible = false;
    return;
  }
  stage_->setStartBtn(startBtn);
  if (type == 2) {
    auto picture = main->bitmapDataMaster ? main->bitmapDataMaster->startBtneBmp() : nullptr;
    if (picture) {
      startBtn->removeChildren();
      startBtn->graphics.clear();
      auto bitmap = std::make_shared<platform::Bitmap>(picture, true);
      bitmap->x = -picture->width() / 2.0;
      bitmap->y = -picture->height() / 2.0;
      startBtn->addChild(bitmap);
    } else {
      tessel::Log::logError(kGameSceneClass, "the art has no START_BTN_SANPAI; the start button keeps its own look");
    }
    startBtn->x = kPictureStartX;
    startBtn->y = kPictureStartY;
  }
  if (main->buttonManager) {
    main->buttonManager->addEventListenerDownUp(startBtn.get(), [this](platform::MouseEvent&) { press(BTN_START); }, 0.9, 0);
    // The start plays its own sound when the stage takes the press.
    main->buttonManager->changeSoundEfect(startBtn.get(), "");
  }
  if (stage_->getNoStartBtnFlg()) startBtn->visible = false;
  tiles_.setStartButton(startBtn.get());
}

void GameScene::bringLayersToTop() {
  for (auto& layer : {headerPop, itemBoxPop, cameraBtn, rightBtn, leftBtn, cutInMC, downBtn, upBtn})
    if (layer) addChild(layer);
}

void GameScene::registerTouches() {
  if (main->myClickManager) {
    main->myClickManager->addEventListenerDownUp(
        this,
        [this](platform::MouseEvent& e) {
          mouseFlg = TOUCH_DOWN;
          mousePoint = {e.stageX(), e.stageY() - DRAG_LIFT};
        },
        [this](platform::MouseEvent&) { mouseFlg = TOUCH_UP; });
    main->myClickManager->addEventListenerMove(this, [this](platform::MouseEvent& e) {
      mouseFlg = TOUCH_MOVE;
      mousePoint = {e.stageX(), e.stageY() - DRAG_LIFT};
    });
  }
  header_.registerButtons([this](int value) { press(value); });
  if (main->buttonManager) {
    main->buttonManager->addEventListenerDownUp(cameraBtn.get(), [this](platform::MouseEvent&) { press(BTN_CAMERA); }, 0.9, 0);
    // The snapshot plays "SE_CAMERA" itself.
    main->buttonManager->changeSoundEfect(cameraBtn.get(), "");
  }
}

// ---- the frame ----

// The order of one game-scene frame, in one place (the runtime's per-frame event calls
// it, step 8 of platform/frame_loop.cpp):
//   1. Tiles: a running scroll moves on; the stage's move requests are taken into the
//      move mailbox (the last one wins); its slow move and arrow requests, then the
//      arrows it keeps hidden.
//   2. Cut-in: while it runs, the frame ends here. The presses and touches of the gap
//      are lost, the stage's move waits in the mailbox. The stage was paused when the
//      cut-in began (mcAllStop) and is resumed on its last step (mcMove).
//   3. Presses: the move in the mailbox first (it hides the arrows, so an arrow tapped
//      in the same gap scrolls no further), then the button pressed, then the touch
//      (a release is the stage's hitCheck, a move drags the caught item).
//   4. Grants: the stage's grant queue (STAGE_BASE::getItemNo) hands out one a frame,
//      unless the menu or the snapshot stands, the stage is paused, or the box moves
//      or is full. An announced grant opens the item-get popup, which pauses the stage.
//   5. Combination: once every ingredient granted has reached the box.
//   6. Item box: lowered when asked or when an ending begins.
//   7. Result: the header slides out at STEP_END; the end tag goes to the progress
//      and, once the stage is not paused, to the result popup.
//   8. The stage's frame (STAGE_BASE::play_loop), then the progress's flush (Pro::_loop).
//   9. Drag: the caught item follows the finger.
//  10. Popups: the open popups' own frame work.
// Pausing and resuming: the cut-in, and the pausing popups (menu, snapshot, item-get).
// A pausing popup pauses the stage as it opens; the stage resumes when the last one
// has closed, through a close callback that does nothing once the scene or the stage
// is gone.
void GameScene::play_loop(platform::Event&) {
  if (!stage_) return;
  const int button = btnFlg;
  const int touch = mouseFlg;
  const bool arrowTap = arrowTapFlg == 1;
  const int stageMove = stageMoveFlg;
  btnFlg = 0;
  mouseFlg = 0;
  arrowTapFlg = 0;
  stageMoveFlg = 0;

  tiles_.tileMove();
  takeMoveRequests();
  if (stage_->rightSlowMoveFlg != 0) {
    tiles_.slowMoveRight();
    stage_->rightSlowMoveFlg = 0;
  }
  tiles_.applyArrowRequests();
  tiles_.applyStageRules();

  // While the cut-in runs, the player's presses and touches are lost; the stage's
  // move request waits for the first frame after it.
  if (cutIn_.running()) {
    if (stageMoveFlg == 0) stageMoveFlg = stageMove;
    stepCutIn();
    return;
  }

  if (_step == STEP_IN) {
    if (!firstRun) header_.slideIn();
    _step = STEP_GAME;
  }
  // The stage's move first: it hides the arrows, so that an arrow the player tapped
  // in the same gap scrolls nothing more.
  if (stageMove != 0) tiles_.press(stageMove);
  doButton(button, arrowTap);
  doTouch(touch);
  // A grant waits while the menu or the snapshot stands: its popup would open over it.
  if (!popups_.pauseStands()) {
    ItemBox::Announce announce = [this](int itemNo) { popups_.announceItem(itemNo); };
    itemBox_.startPair(*stage_, announce);
    if (!stage_->getItemNo.empty()) itemBox_.grant(*stage_, announce);
  }
  popups_.checkItemGetClose();
  // Ingredients granted but still on their way to the box get there first (unless the
  // box is full: the combination is what makes room).
  const bool grantsOnTheWay = !stage_->getItemNo.empty() && itemBox_.itemNum < ItemBox::itemMax;
  if (stage_->GOSEI_ARR && !grantsOnTheWay) {
    itemBox_.gosei(*stage_);
    stage_->GOSEI_ARR.reset();
  }
  itemBox_.lowerCheck(*stage_);
  if (stage_->_step == STAGE_BASE::STEP_END && !headerDownFlg) {
    header_.slideOut();
    headerDownFlg = true;
  }
  resultHandOff();
  if (stage_->_step == STAGE_BASE::STEP_CLEAR_RESULT || stage_->_step == STAGE_BASE::STEP_BAD_RESULT)
    cameraBtn->visible = false;
  header_.showSoundState(main->soundNg());
  stage_->play_loop();
  if (main->pro) main->pro->_loop();
  itemBox_.startDrag(mousePoint);
  popups_.popLoop();
}

// Each request replaces the one before: only the last in this order is carried out.
void GameScene::takeMoveRequests() {
  auto take = [this](int& flag, int value) {
    if (flag == 0) return;
    stageMoveFlg = value;
    flag = 0;
  };
  take(stage_->rightMoveFlg, BTN_RIGHT);
  take(stage_->leftMoveFlg, BTN_LEFT);
  take(stage_->downMoveFlg, BTN_DOWN);
  take(stage_->upMoveFlg, BTN_UP);
}

void GameScene::stepCutIn() {
  if (cutIn_.step(stgTag, main->fps) == CutIn::Step::ResumeStage) {
    stage_->mcMove();
    _step = STEP_IN;
  }
}

void GameScene::doButton(int value, bool arrowTap) {
  switch (value) {
    case BTN_MENU: popups_.openMenu(); break;
    case BTN_RIGHT:
    case BTN_LEFT:
    case BTN_DOWN:
    case BTN_UP:
      // An arrow tapped in the frame the stage took it away (an ending began) is
      // dropped: the player must not scroll away from an ending under way.
      if (arrowTap && !tiles_.arrowShown(value)) break;
      tiles_.press(value);
      break;
    case BTN_SOUND: changeSound(); break;
    case BTN_CAMERA: popups_.takeSnapshot(); break;
    case BTN_START: pressStart(); break;
    default: break;
  }
}

void GameScene::doTouch(int value) {
  if (value == TOUCH_UP) itemBox_.release(*stage_);
  else if (value == TOUCH_MOVE) itemBox_.drag(mousePoint);
}

void GameScene::pressStart() {
  if (!isStartBtn || !stage_->goToStartGame()) return;
  if (main->soundMaster) main->soundMaster->playSE("SE_START_BTN");
  tiles_.hideAllArrows();
  startBtn->visible = false;
}

void GameScene::changeSound() {
  SoundMaster* sound = main->soundMaster.get();
  if (sound) sound->playSE("SE_BUTTON");
  if (main->soundNg() == 1) {
    main->setSoundNg(0);
    if (sound) {
      sound->volOnBGM();
      sound->volOnSE();
    }
  } else {
    main->setSoundNg(1);
    if (sound) {
      sound->volOffBGM();
      sound->volOffSE();
    }
  }
  header_.showSoundState(main->soundNg());
}

// From the first frame with an end tag the progress records it (once, however often
// it hears it); the result popup follows once the tag has stood for RESULT_DELAY frames.
void GameScene::resultHandOff() {
  if (stage_->endTag.empty()) return;
  if (main->pro) main->pro->setEndFlg(stage_->endTag);
  // The result popup waits for the popup that paused the stage to close (the
  // ending is recorded all the same, should the player leave through the menu).
  if (stage_->isPaused()) return;
  ++resultDly;
  if (resultDly > RESULT_DELAY && !popups_.resultPop()) popups_.openResult(stage_->endTag);
}

// ---- life cycle ----

void GameScene::addLoop() {
  if (loopId_ == 0) loopId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { play_loop(e); });
}

void GameScene::removeLoop() {
  if (loopId_ == 0) return;
  removeEventListener(platform::Event::ENTER_FRAME, loopId_);
  loopId_ = 0;
}

void GameScene::_remove() {
  removeLoop();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  if (main && main->adManager) main->adManager->closeAllAdsAndJisha();
  tessel::McUtil::stopAllMovieClips(this);
}

void GameScene::_delete() {
  tessel::McUtil::stopAllMovieClips(this);
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  header_.removeButtons();
  if (main && main->buttonManager) {
    if (cameraBtn) main->buttonManager->removeEventListenerAll(cameraBtn.get());
    if (startBtn) main->buttonManager->removeEventListenerAll(startBtn.get());
  }
  tiles_.removeButtons();
  if (stage_) {
    stage_->_remove();
    removeChild(stage_.get());
    stage_.reset();
  }
  itemBox_.remove();
  popups_.removeAll();
  tapArea.reset();
  headerPop.reset();
  itemBoxPop.reset();
  cameraBtn.reset();
  rightBtn.reset();
  leftBtn.reset();
  upBtn.reset();
  downBtn.reset();
  startBtn.reset();
  cutInMC.reset();
  removeChildren();
}

void GameScene::_taiki() {
  removeLoop();
  if (main && main->adManager) main->adManager->closeAllAdsAndJisha();
  if (main && main->soundMaster) main->soundMaster->stopBGM();
}

void GameScene::_fukki() { addLoop(); }

void GameScene::_chudan() { removeLoop(); }

void GameScene::_active() {
  removeLoop();
  addLoop();
}
