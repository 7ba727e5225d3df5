/*
 * Changes scenes behind the loading curtain. A request such as toScene or addScene only arranges
 * target_, old_ and the waiting slots taiki1_ and taiki2_, and beginChange then closes the curtain
 * and hooks onChangeFrame to the frame event. That handler swaps the scenes once the curtain is
 * shut, waits for the frame rate, the network and a possible ad, and ends in finishChange, which
 * opens the curtain and starts the target. changeDiv_ tells the swap whether to create, park or
 * bring back scenes. Scene classes must be registered before they are requested.
 */
#include "system/SceneController.h"

#include <exception>
#include <utility>

#include "Main.h"
#include "lib/Loading.h"
#include "lib/SoundMaster.h"
#include "platform/bitmap.h"
#include "platform/runtime.h"
#include "platform/text/text_field.h"
#include "platform/timer.h"
#include "pop/DataIkouPop.h"
#include "system/AdManager.h"
#include "system/BaseSharedObject.h"
#include "system/MainShori.h"
#include "system/MyClickManager.h"
#include "system/MySqlLite.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

const char* const kSceneControllerClass = "SceneController";
// Children stripped from one container before the strip gives up.
constexpr int kStripLimit = 500;

std::string notRegisteredText(const SceneClass& cls) {
  return "★ERROR:" + cls.name + "はシーンコントローラーに登録されていません！！";
}

// The frame-rate monitor of the debug switch: frames counted over each second.
class FpsMonitor : public platform::Sprite {
 public:
  FpsMonitor() {
    graphics.beginFill(0x000000, 0.6);
    graphics.drawRect(0, 0, 160, 28);
    graphics.endFill();
    text_ = std::make_shared<platform::TextField>();
    text_->defaultTextFormat.color = 0x00ff00;
    text_->setWidth(160);
    text_->setHeight(28);
    text_->setText("FPS: -");
    addChild(text_);
    windowStart_ = platform::getTimer();
    addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) {
      ++frames_;
      int now = platform::getTimer();
      // The count is not scaled to the true length of the window: 30 frames in 1040 ms still show
      // as 30.
      if (now - windowStart_ >= 1000) {
        text_->setText("FPS: " + std::to_string(frames_));
        frames_ = 0;
        windowStart_ = now;
      }
    });
  }

 private:
  std::shared_ptr<platform::TextField> text_;
  int frames_ = 0;
  int windowStart_ = 0;
};

}  // namespace

SceneController::SceneController(Main* main, AdManager* adManager, InterAdCheck interAdCheck)
    : main_(main), adManager_(adManager), interAdCheck_(std::move(interAdCheck)) {
  name = kSceneControllerClass;
  loading = std::make_shared<Loading>();
  loading->changeToLoading();
  // sqlStore_ is taken only when the save object is a MySqlLite; swapScenes makes its backup only
  // then. A null main_->so simply fails the cast.
  if (main_ && dynamic_cast<MySqlLite*>(main_->so)) sqlStore_ = MySqlLite::getInstance();
  blackObiDisplay();
  networkCheckId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { networkCheck(); });
}

SceneController::~SceneController() = default;

void SceneController::set_fps_ok_per(int percent) { def_fps_ok_per_ = percent / 100.0; }

void SceneController::set_fps_ok_sec(double seconds) { def_fps_ok_sec_ = seconds; }

// Counts for one change: beginChange prefers it to the default when it is above 0, and
// finishChange sets it back to 0. Set it before asking for the change, since a value set midway is
// wiped at the end.
void SceneController::onetime_set_fps_ok_per(int percent) { onetime_fps_ok_per_ = percent / 100.0; }

void SceneController::onetime_set_fps_ok_sec(double seconds) { onetime_fps_ok_sec_ = seconds; }

void SceneController::set_debug_on(double x, double y) {
  debugFlg_ = true;
  // A second call leaves the monitor where it is and ignores the new position.
  if (monitor_) return;
  monitor_ = std::make_shared<FpsMonitor>();
  monitor_->x = x;
  monitor_->y = y;
  addOnTop(monitor_);
}

// Keeps the address, not a copy, so the descriptor must outlive the controller. isRegistered
// compares addresses too, so an equal copy of a descriptor does not count as registered.
void SceneController::registScence(const SceneClass& cls) { registry_.push_back(&cls); }

bool SceneController::isRegistered(const SceneClass* cls) const {
  for (const SceneClass* c : registry_)
    if (c == cls) return true;
  return false;
}

// ---- starting a change ----

// A class that is not registered could never be created at the swap; refusing it here
// keeps the running scene instead of leaving the player behind a closed curtain.
void SceneController::toScene(const SceneClass& cls, const platform::Value&) {
  if (!isRegistered(&cls)) {
    tessel::Log::logError(kSceneControllerClass, notRegisteredText(cls));
    return;
  }
  trace("toScene() @ " + cls.name);
  changeDiv_ = CHANGE_PLAIN;
  if (target_) {
    // A scene made by a swap but not yet started has never had its _start, so it is thrown away at
    // once, without _remove or _delete. A started one stays in old_ until the swap deletes it
    // behind the curtain.
    if (!target_.started) {
      disposeUnstarted(target_);
    } else {
      old_ = target_;
      if (!toFailedScene_) old_.scene->_remove();
    }
  }
  if (!toFailedScene_) {
    if (taiki1_ && taiki1_.started) taiki1_.scene->_remove();
    if (taiki2_ && taiki2_.started) taiki2_.scene->_remove();
  }
  // Only the class is known for now; createTarget makes the scene itself.
  target_ = Held{nullptr, &cls, false};
  // toFailedScene_ is set by onChangeFrame while the curtain is shut. That change is still
  // running, so the new scene is made right away under the curtain and the same frame handler goes
  // on to finish it.
  if (!toFailedScene_) {
    beginChange();
  } else {
    createTarget();
    raiseCurtain();
  }
}

void SceneController::addScene(const SceneClass& cls, const platform::Value&) {
  if (!isRegistered(&cls)) {
    tessel::Log::logError(kSceneControllerClass, notRegisteredText(cls));
    return;
  }
  if (taiki1_ && taiki2_) {
    tessel::Log::logError(kSceneControllerClass, "★ERROR:addSceneは二回まで！！！");
    return;
  }
  trace("addScene() @ " + cls.name);
  changeDiv_ = CHANGE_ADD;
  if (target_ && !target_.started) disposeUnstarted(target_);
  // Only a scene that exists moves along the waiting line; during a closing there is
  // none, and the line stays as it is.
  if (target_) {
    // taiki1_ is the scene left last. With B running and A waiting, adding C gives target_ C,
    // taiki1_ B and taiki2_ A.
    if (taiki1_) taiki2_ = std::move(taiki1_);
    taiki1_ = target_;
    taiki1_.scene->_taiki();
    // Just the class, for the ad check and the title test in swapScenes; the scene itself lives on
    // in taiki1_.
    old_.cls = target_.cls;
  }
  target_ = Held{nullptr, &cls, false};
  beginChange();
}

void SceneController::leaveForWaiting() {
  // Callers have made sure that target_ holds a scene.
  if (!target_.started) {
    disposeUnstarted(target_);
  } else {
    old_ = target_;
    old_.scene->_remove();
  }
}

void SceneController::toTaikiFukki(const platform::Value&) {
  if (!target_ || !taiki1_) return;
  trace("toTaikiFukki() @ " + sceneClassName(taiki1_.cls));
  changeDiv_ = CHANGE_RETURN;
  leaveForWaiting();
  target_ = std::move(taiki1_);
  taiki1_ = std::move(taiki2_);
  // Moving a Held copies its plain class pointer and leaves the source's as it was, so the slot
  // has to be emptied by hand.
  taiki2_ = Held{};
  beginChange();
}

// Goes back two steps: with C over B over A, A returns. B gets its _remove here but stays in
// taiki1_ until deleteOldScenes deletes it at the swap.
void SceneController::toTaikiAndTaikiFukki(const platform::Value&) {
  if (!target_ || !taiki2_) return;
  trace("toTaikiAndTaikiFukki() @ " + sceneClassName(taiki2_.cls));
  changeDiv_ = CHANGE_RETURN;
  leaveForWaiting();
  if (taiki1_) taiki1_.scene->_remove();
  target_ = std::move(taiki2_);
  taiki2_ = Held{};
  beginChange();
}

// May run again while a change is under way, so every counter and flag of the wait is set anew
// here. The caller must have filled target_ first, because the ad check reads its class.
void SceneController::beginChange() {
  cm_disp_checkFlg_ = true;
  eventTag_ = InterAdType::SCENE_CHANGE;
  is_start_ = false;
  if (old_.cls) adManager_->addSceneChangeCnt();
  // Decided before the curtain moves, because the look of the curtain depends on it. Whether an ad
  // is still ready is asked again in askForAd.
  showInterFlg_ = interAdCheck_ && interAdCheck_(old_.cls, target_.cls) && interstitialMayShow();
  // A rewarded video still awaited was asked for in the scene being left.
  adManager_->cancelRewardWait();
  adManager_->closeAllAdsAndJisha();

  fpsCheckTime_ = platform::getTimer();
  fpsCnt_ = 0;
  slowWindows_ = 0;
  perInUse_ = onetime_fps_ok_per_ > 0 ? onetime_fps_ok_per_ : def_fps_ok_per_;
  secInUse_ = onetime_fps_ok_sec_ > 0 ? onetime_fps_ok_sec_ : def_fps_ok_sec_;
  // A change begun again after its gate has passed waits for its ad afresh.
  inter_hairu_flg_ = 0;
  inter_hairu_cnt_ = 0;

  // The id guards against a second handler, which would run onChangeFrame twice per frame and
  // count each frame double.
  if (changeHandlerId_ == 0) {
    changeHandlerId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { onChangeFrame(); });
  }
  fps_ok_flg_ = 0;

  if (showInterFlg_) loading->changeToPreInter();
  else loading->changeToLoading();
  addOnTop(loading);
  loading->startFadeOut();
  if (main_->soundMaster) main_->soundMaster->sm->no_play_del_all();
  blackObiDisplay();
}

bool SceneController::interstitialMayShow() {
  // No ad in these two modes, nor while one is already on display. Otherwise either kind will do,
  // the same two that askForAd tries.
  if (adManager_->isSinsaMode() || adManager_->isNoAdMode()) return false;
  if (adManager_->isShownInterAdMC()) return false;
  if (adManager_->isReadyInterstitial()) return true;
  return adManager_->isReadyInterAdRectan();
}

// ---- the change, frame by frame ----

void SceneController::onChangeFrame() {
  // While this flag is 1 the change stands still, and no frames are counted.
  if (main_->chudanFlg == 1) return;
  ++fpsCnt_;
  if (loading->isFadingOut()) return;
  // The keepFadeOut at the end of the swap has to end this state; if it lasted, each later frame
  // would swap again.
  if (loading->isFinishedFadeOut()) swapScenes();

  // Even when the gate passes, the steps below wait for the next frame.
  if (!fps_ok_flg_) {
    fpsGate();
    return;
  }
  // Holds the curtain shut while an ad is up. Once it closes, the frames run on past this point to
  // finishChange.
  if (adManager_->isShownInterAdMC() || adManager_->isPlayingInterstitial()) {
    loading->keepFadeOut();
    return;
  }
  // The failed scene is exempt because it is where a lost connection leads; checking it too would
  // open the pop-up over it again.
  if (!toFailedScene_ && !adManager_->isNetworkReachable() && target_.cls != adManager_->failedSceneClass()) {
    adManager_->openNetworkErrorPop(*main_, 320, 480);
    toFailedScene_ = true;
    return;
  }
  if (adManager_->isOpenNetworkErrorPop()) {
    loading->keepFadeOut();
    return;
  }
  if (showInterFlg_) {
    // A pause before the ad: 0 starts the count, 2 counts frames and 3 asks. At 30 fps the count
    // ends at 30 / 2.5 = 12 frames. cm_disp_checkFlg_ allows one request per change, so after the
    // ad, or with none ready, control falls through to finishChange.
    if (inter_hairu_flg_ == 0) {
      inter_hairu_flg_ = 2;
      inter_hairu_cnt_ = 0;
      return;
    }
    if (inter_hairu_flg_ == 2) {
      if (++inter_hairu_cnt_ >= main_->fps / 2.5) inter_hairu_flg_ = 3;
      return;
    }
    if (inter_hairu_flg_ == 3 && cm_disp_checkFlg_) {
      cm_disp_checkFlg_ = false;
      if (askForAd()) {
        loading->keepFadeOut();
        return;
      }
    }
  }
  finishChange();
}

void SceneController::swapScenes() {
  trace("swap @ " + sceneClassName(old_.cls) + " -> " + sceneClassName(target_.cls));
  // The old scenes go before the new one is created. createTarget puts the new scene on top of
  // everything, so the curtain, the bands and a shown ad have to be raised again after it.
  deleteOldScenes();
  createTarget();
  if (sqlStore_) sqlStore_->backupEXE();
  raiseCurtain();
  blackObiDisplay();
  loading->keepFadeOut();
  if (adManager_->isShownInterAdMC()) adManager_->keepTopInterAdMC();
  // Testing old_.cls first keeps a missing old class from matching an unset title class.
  if (old_.cls && old_.cls == main_->titleSceneClass) {
    if (MainShori* life = MainShori::instance(); life && life->optIn) life->optIn->call();
  }
  if (debugFlg_ && monitor_) addOnTop(monitor_);
}

// The first window also holds the closing and the new scene's creation; when that
// made it too slow, a fresh window is measured. On the real clock a machine that
// cannot reach the rate at all passes after a few such windows.
bool SceneController::fpsGate() {
  // With fps 30, 0.5 seconds and 0.8 this is int(15) * 0.8 = 12 frames, which must arrive within
  // 500 ms. Until that many have been counted nothing is judged.
  const double threshold = static_cast<int>(main_->fps * secInUse_) * perInUse_;
  if (fpsCnt_ < threshold) return false;
  const int now = platform::getTimer();
  if (now - fpsCheckTime_ <= 1000 * secInUse_) {
    fps_ok_flg_ = 1;
    trace("fps gate passed @ " + std::to_string(fpsCnt_) + " frames in " + std::to_string(now - fpsCheckTime_) + " ms");
    return true;
  }
  if (usesRealTime() && ++slowWindows_ >= MAX_SLOW_WINDOWS) {
    fps_ok_flg_ = 1;
    tessel::Log::logWarning(kSceneControllerClass, "fpsGate() @ フレームレートが上がらないため、待たずに進みます。");
    return true;
  }
  fpsCnt_ = 0;
  fpsCheckTime_ = now;
  return false;
}

// True means an ad was asked for, not that it has been seen; the caller keeps the curtain shut and
// watches the ad manager on later frames. A ready interstitial goes first and the rectangle is the
// fallback.
bool SceneController::askForAd() {
  if (adManager_->isReadyInterstitial()) {
    adManager_->playInterstitial(
        eventTag_, [this](const std::string& result) { interstitialFinishedCallback(result); },
        InterAdType::SCENE_CHANGE);
    eventTag_.clear();
    return true;
  }
  if (adManager_->isReadyInterAdRectan()) {
    adManager_->showInterAdMC(InterAdType::SCENE_CHANGE);
    return true;
  }
  return false;
}

void SceneController::finishChange() {
  inter_hairu_flg_ = 0;
  inter_hairu_cnt_ = 0;
  AdManager* ads = adManager_;
  loading->startFadeIn([ads] { ads->unHideAllAds(); });
  // Taken off before the scene starts, so a scene that asks for another change in its _start gets
  // a fresh handler from beginChange.
  removeEventListener(platform::Event::ENTER_FRAME, changeHandlerId_);
  changeHandlerId_ = 0;

  bool transferPending = false;
  if (BaseSharedObject* so = main_->so) {
    // find, not [], so that looking does not add an entry to the save data.
    auto it = so->data.find("dataikou");
    transferPending = so->torikomiSaikidou || (it != so->data.end() && it->second.toInt() == 1);
  }
  if (transferPending) DataIkouPop::show();
  else DataIkouPop::close();

  is_start_ = true;
  if (target_) {
    // Set before the call below, so that a change asked for inside it treats the scene as running
    // and not as unstarted.
    target_.started = true;
    trace("start @ " + target_.cls->name);
    if (changeDiv_ == CHANGE_RETURN) target_.scene->_fukki();
    else target_.scene->_start();
  }
  onetime_fps_ok_per_ = 0;
  onetime_fps_ok_sec_ = 0;
  toFailedScene_ = false;
}

void SceneController::interstitialFinishedCallback(const std::string& result) {
  // A video that failed or timed out is replaced by the rectangle if one is ready. The end
  // callback is called from here only when there is none, or when the video finished or was
  // canceled; only those last two reset the ad condition.
  if (result == VideoAdResult::FAILED || result == VideoAdResult::TIMEOUT) {
    if (adManager_->isReadyInterAdRectan()) adManager_->showInterAdMC(InterAdType::SCENE_CHANGE);
    else adManager_->callInterAdEndCallback();
  } else if (result == VideoAdResult::FINISHED || result == VideoAdResult::CANCELED) {
    adManager_->callInterAdEndCallback();
    adManager_->resetInterAdCondition();
  }
}

// ---- creating and deleting scenes ----

void SceneController::createTarget() {
  // A returning scene already exists, so it is only put back on display and keeps its state.
  if (changeDiv_ == CHANGE_RETURN) {
    if (target_) addOnTop(sceneDisplay(target_.scene));
    blackObiDisplay();
    return;
  }
  if (!target_.cls || !isRegistered(target_.cls)) {
    if (target_.cls) tessel::Log::logError(kSceneControllerClass, notRegisteredText(*target_.cls));
    return;
  }
  // Runs the app start callback once, just before the very first scene is created.
  if (firstCreationFlg_ == 0) {
    firstCreationFlg_ = 1;
    main_->appStartCallback();
  }
  target_.scene = target_.cls->create();
  target_.started = false;
  addOnTop(sceneDisplay(target_.scene));
  blackObiDisplay();
}

// Waiting scenes go with a plain change whether or not an old scene is on the screen:
// a scene left waiting after its _remove would never be reached again.
void SceneController::deleteOldScenes() {
  switch (changeDiv_) {
    case CHANGE_PLAIN:
      if (old_) deleteHeld(old_);
      if (taiki1_) {
        deleteHeld(taiki1_);
        // The slot is emptied entirely, class included, because getBeforeClass looks at
        // taiki1_.cls before old_.cls. deleteHeld alone would leave the class behind.
        taiki1_ = Held{};
      }
      if (taiki2_) {
        deleteHeld(taiki2_);
        taiki2_ = Held{};
      }
      break;
    case CHANGE_ADD:
      // The parked scene only leaves the display; nothing is deleted, so that it can come back
      // later.
      if (taiki1_) takeOff(taiki1_);
      break;
    case CHANGE_RETURN:
      if (old_) deleteHeld(old_);
      if (taiki1_) {
        deleteHeld(taiki1_);
        taiki1_ = Held{};
      }
      break;
    default:
      break;
  }
}

// The class stays (getBeforeClass reads it); the scene itself is dropped.
void SceneController::deleteHeld(Held& held) {
  ScenePtr scene = held.scene;
  // _delete comes first, while the scene still has its children; forget may strip them. The local
  // pointer keeps the scene alive to the end of the function.
  if (held.started) scene->_delete();
  forget(*scene);
  takeOff(held);
  held.scene.reset();
  held.started = false;
}

void SceneController::disposeUnstarted(Held& held) {
  ScenePtr scene = held.scene;
  trace("dispose unstarted @ " + sceneClassName(held.cls));
  forget(*scene);
  if (auto display = sceneDisplay(scene)) {
    // Needed here as well because forget returns before stopping the clips when autoDelFlg is off.
    if (auto* container = display->asContainer()) tessel::McUtil::stopAllMovieClips(container);
  }
  takeOff(held);
  held = Held{};
}

void SceneController::forget(IFScene& scene) {
  auto* display = dynamic_cast<platform::DisplayObject*>(&scene);
  auto* container = display ? display->asContainer() : nullptr;
  if (!container) return;
  // Click listeners go even when autoDelFlg is off; only the stopping and stripping below depend
  // on it.
  if (main_->myClickManager) main_->myClickManager->removeEventListenerAll(*container);
  if (!autoDelFlg) return;
  tessel::McUtil::stopAllMovieClips(container);
  // An exception while stripping is logged and dropped, so the scene is still taken off and
  // released.
  try {
    strip(*container);
  } catch (const std::exception& e) {
    trace(std::string("strip @ ") + e.what());
  }
}

void SceneController::strip(platform::DisplayObjectContainer& container) {
  // Child 0 is taken each time because removing it moves the rest down. The limit also ends the
  // loop if a removal does not lower the count, and it counts afresh for every nested container.
  for (int n = 0; n < kStripLimit && container.numChildren() > 0; ++n) {
    platform::DisplayObjectPtr child = container.getChildAt(0);
    if (auto* clip = child->asMovieClip()) clip->stop();
    if (auto* bitmap = dynamic_cast<platform::Bitmap*>(child.get())) {
      // dispose acts on the picture itself, which others may hold too; the reset below only drops
      // this bitmap's own reference.
      if (disposeFlg && bitmap->bitmapData) bitmap->bitmapData->dispose();
      bitmap->bitmapData.reset();
    }
    if (auto* inner = child->asContainer()) strip(*inner);
    container.removeChild(child.get());
  }
}

void SceneController::takeOff(const Held& held) {
  auto display = sceneDisplay(held.scene);
  // A scene that is not on display, or sits under another parent, is left alone.
  if (display && display->parent() == main_) main_->removeChild(display.get());
}

void SceneController::addOnTop(const platform::DisplayObjectPtr& obj) {
  // Adding a child that is already there moves it to the front, which is how the curtain and the
  // bands are raised again and again.
  if (obj) main_->addChild(obj);
}

void SceneController::raiseCurtain() { addOnTop(loading); }

// ---- queries ----

const SceneClass* SceneController::getStartClass() const { return is_start_ ? target_.cls : nullptr; }

// Null while a change runs: beginChange clears is_start_ and finishChange sets it, so a scene that
// is made but not started is not handed out.
ScenePtr SceneController::getStartScene() const { return is_start_ ? target_.scene : nullptr; }

// A waiting scene takes precedence; without one it is the class left last, which deleteHeld keeps
// in old_.
const SceneClass* SceneController::getBeforeClass() const { return taiki1_.cls ? taiki1_.cls : old_.cls; }

platform::DisplayObjectPtr SceneController::getParentScene(const platform::DisplayObject& object) const {
  // Also covers a null class, which is not found in the registry, so target_.cls can be used
  // below. The walk starts at the parent; the object itself is not tested.
  if (!isRegistered(target_.cls)) return nullptr;
  for (platform::DisplayObjectContainer* p = object.parent(); p; p = p->parent()) {
    auto* scene = dynamic_cast<IFScene*>(p);
    if (scene && target_.cls->isInstance(*scene)) return p->self();
  }
  return nullptr;
}

// ---- suspend and resume ----

void SceneController::_chudan() {
  if (networkCheckId_) {
    removeEventListener(platform::Event::ENTER_FRAME, networkCheckId_);
    networkCheckId_ = 0;
  }
  if (!is_start_ || !target_) return;
  // Remembers which scene was suspended, so that _active resumes that one and no other. The
  // reference is weak and does not keep a deleted scene alive.
  suspended_ = target_.scene;
  try {
    target_.scene->_chudan();
  } catch (...) {
    trace("_chudan() @ the scene's own suspend failed; ignored");
  }
}

void SceneController::_active() {
  if (networkCheckId_ == 0) {
    networkCheckId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { networkCheck(); });
  }
  // If the scene was replaced or deleted in the meantime, its successor never had _chudan and so
  // gets no _active.
  if (!is_start_ || !target_ || target_.scene != suspended_.lock()) return;
  try {
    target_.scene->_active();
  } catch (...) {
    trace("_active() @ the scene's own resume failed; ignored");
  }
}

void SceneController::networkCheck() {
  if (!adManager_->isRegularNetworkCheck() || adManager_->isNetworkReachable()) return;
  if (toFailedScene_ || target_.cls == adManager_->failedSceneClass()) return;
  // During a change the curtain is shown and onChangeFrame makes its own check, so this one stays
  // out of the way.
  if (loading->isShown() || adManager_->transitioningFailedScene()) return;
  adManager_->openNetworkErrorPop(*main_, 320, 480);
}

// ---- an interstitial outside a change ----

void SceneController::showInterNow(const std::string& eventName) {
  if (!interstitialMayShow()) return;
  cm_disp_checkFlg_ = true;
  eventTag_ = eventName;
  loading->changeToShowInterNow();
  addOnTop(loading);
  adManager_->hideAllAds();
  loading->startFadeOut();
  // Calling again while the handler is hooked up does not add a second one.
  if (showInterNowId_ == 0) {
    showInterNowId_ =
        addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { onShowInterNowFrame(); });
  }
}

void SceneController::onShowInterNowFrame() {
  if (main_->chudanFlg == 1) return;
  if (loading->isFadingOut()) return;
  if (loading->isFinishedFadeOut()) {
    raiseCurtain();
    loading->keepFadeOut();
  }
  if (adManager_->isShownInterAdMC() || adManager_->isPlayingInterstitial()) {
    loading->keepFadeOut();
    return;
  }
  if (inter_hairu_flg_ == 0) {
    inter_hairu_flg_ = 2;
    inter_hairu_cnt_ = 0;
    return;
  }
  if (inter_hairu_flg_ == 2) {
    // The same steps as in onChangeFrame but with a longer pause, 30 / 1.2 = 25 frames at 30 fps,
    // and the request follows on the very frame the count ends.
    if (++inter_hairu_cnt_ < main_->fps / 1.2) return;
    inter_hairu_flg_ = 3;
  }
  if (inter_hairu_flg_ == 3 && cm_disp_checkFlg_) {
    cm_disp_checkFlg_ = false;
    if (askForAd()) {
      loading->keepFadeOut();
      return;
    }
  }
  // Back to 0 so that the next call starts its pause from the beginning.
  inter_hairu_flg_ = 0;
  inter_hairu_cnt_ = 0;
  AdManager* ads = adManager_;
  loading->startFadeIn([ads] { ads->unHideAllAds(); });
  removeEventListener(platform::Event::ENTER_FRAME, showInterNowId_);
  showInterNowId_ = 0;
}

// ---- black bands ----

void SceneController::blackObiDisplay() {
  if (!MainShori::kuroobiFlg || !main_) return;
  if (blackMCAddFlg == 0) {
    const std::uint32_t rgb = blackTest == 1 ? 0xCCFF00 : 0x000000;
    // With displayHeight 176 above stageHeight, d is 88: the top band covers y -237 to -87 and the
    // bottom one starts at stageHeight + 87. Each reaches one unit past its edge at -d or
    // stageHeight + d, so no gap is left there.
    const int d = (main_->displayHeight - Main::stageHeight) / 2;
    auto band = [&](platform::BitmapDataPtr& picture, platform::MovieClipPtr& clip, double y) {
      picture = std::make_shared<platform::BitmapData>(50, 50, false, 0xff000000 | rgb);
      clip = std::make_shared<platform::MovieClip>();
      clip->addChild(std::make_shared<platform::Bitmap>(picture));
      // Stretches the 50 by 50 picture to 640 by 150.
      clip->scaleX = 640.0 / 50;
      clip->scaleY = 150.0 / 50;
      clip->x = 0;
      clip->y = y;
      main_->addChild(clip);
    };
    band(blackTopB, blackTopMC, -d - 150 + 1);
    band(blackBottomB, blackBottomMC, Main::stageHeight + d - 1);
    blackMCAddFlg = 1;
  }
  // Done on every call, not just the first, since each scene or curtain added later would cover
  // the bands.
  addOnTop(blackTopMC);
  addOnTop(blackBottomMC);
}

void SceneController::trace(const std::string& text) const {
  if (USE_TRACE_FLG) tessel::Log::logInfo(kSceneControllerClass, text);
}

// Under a virtual clock fpsGate does not count slow windows and keeps measuring until one is fast
// enough.
bool SceneController::usesRealTime() const { return platform::Runtime::current().virtualClock() == nullptr; }
