// The ad manager's set-up, modes, interstitial conditions, house ads, inter-ad clip,
// network watcher and the operations on all ads. Banners, rectangles and videos are
// in AdManagerVideo.cpp.
#include "system/AdManager.h"

#include <cmath>

#include "Appjisha.h"
#include "Main.h"
#include "Zengamen.h"
#include "lib/InterAdMC.h"
#include "platform/runtime.h"
#include "system/Ad/AppLovinMax.h"
#include "system/Ad/Common/DummyNetworkWatcher.h"
#include "system/BaseSharedObject.h"
#include "system/MainShori.h"
#include "system/SceneController.h"
#include "system/Utils/ApiHelper.h"
#include "tessel/pop/DefaultNetworkErrorPop.h"
#include "tessel/pop/DefaultVideoLoading.h"
#include "tessel/utility/Device.h"

// One clock reading starts both intervals: lastCMTime in whole seconds, lastRewardedVideoAdTime in
// milliseconds. Until a first ad or reset, getLastInterSec() and getLastRewardVideoSec() therefore
// count from construction.
AdManager::AdManager(const std::string& language, bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger)
    : SystemBaseClass("AdManager", enableDebugLog, std::move(logger)), lang(language) {
  const double now = nowMs();
  lastCMTime = static_cast<long long>(now / 1000);
  lastRewardedVideoAdTime = now;
  // The logger parameter was moved into the base class, so the member is passed on here; the
  // parameter is empty by now.
  maxAd_ = std::make_unique<AppLovinMax>(*this, enableDebugLog, this->logger);
  checkSinsaMode();
  setVideoLoadingPop(std::make_shared<tessel::DefaultVideoLoading>(lang));
}

// The parts go with the manager; the application object may be gone already.
AdManager::~AdManager() {
  // The wait's timer and frame listener hold this manager's address, as does the request's success
  // handler, so they are stopped before the members go.
  stopRewardWait();
  if (sinsaApi_) sinsaApi_->dispose();
  if (_networkWatcher) _networkWatcher->dispose();
}

double AdManager::nowMs() { return platform::Runtime::current().clock().epochMs(); }

// ---- life cycle ----

void AdManager::setup(const std::string& idfa, bool canRequestAds) {
  logDebug("setup()");
  idfa_ = idfa;
  maxAd_->setup(idfa, canRequestAds);
}

void AdManager::onActivate() {
  SystemBaseClass::onActivate();
  maxAd_->onActivate();
  if (_networkWatcher) _networkWatcher->dispatchEvent("Start");
}

void AdManager::onDeactivate() {
  SystemBaseClass::onDeactivate();
  if (_networkWatcher) _networkWatcher->dispatchEvent("Stop");
}

// Clears the full-screen show count and the interstitial conditions only. The view counters in the
// database, the shown flags and the time of the last rewarded video stay.
void AdManager::reset() {
  logDebug("reset()");
  zengamenCnt = 0;
  resetInterAdCondition();
  if (_networkWatcher) _networkWatcher->dispatchEvent("Reset");
}

// ---- store-review mode ----

void AdManager::checkSinsaMode() {
  // Off iOS no request is made and _isSinsaMode keeps its initial false.
  if (!tessel::Device::isIos()) {
    logInfo("CheckSinsaMode() @ iOS ではないので審査モード OFF にします。");
    return;
  }
  sinsaApi_ = std::make_unique<ApiHelper>("SinsaCheckApi", true, logger);
  const std::string base = ApiHelper::serverUrl("api_v1/get_shinsei.php");
  const int appID = main ? main->appID : 0;
  sinsaApi_->setUrl(base.empty() ? "" : base + "?app_id=" + std::to_string(appID), true, 30, 30);
  // The handler is set before the request goes out. Until it runs, isSinsaMode() answers false.
  sinsaApi_->successHandler = [this](const std::string& reply) { sinsaApiSuccessHandler(reply); };
  sinsaApi_->sendRequest();
}

// A reply that is not the expected one counts as review mode: better no ads than ads
// under review.
void AdManager::sinsaApiSuccessHandler(const std::string& reply) {
  static const std::string kKey = "sinsei_v_no=";
  const size_t at = reply.find(kKey);
  if (at == std::string::npos) {
    logWarning("sinsaApiSuccessHandler() @ 受信データが不正です。");
    _isSinsaMode = true;
  } else {
    // The key is cut out and all the remaining text must equal the running version. With vNo
    // "1.2.0", the reply "sinsei_v_no=1.2.0" turns the mode on; "sinsei_v_no=1.1.0" turns it off,
    // and so does any extra text before or after.
    const std::string version = reply.substr(0, at) + reply.substr(at + kKey.size());
    _isSinsaMode = version == MainShori::vNo;
  }
  logInfo(std::string("sinsaApiSuccessHandler() @ 審査モードは ") + (_isSinsaMode ? "ON" : "OFF") + " です。");
  // The clip may have been set watching for an idle player before this reply came, so its idle
  // showing is switched off now.
  if ((_isSinsaMode || isNoAdMode()) && interAdMC_) interAdMC_->setHouchi(false);
  if (sinsaApi_) {
    // The request is inside its own handler: let it go on the next turn.
    std::shared_ptr<ApiHelper> done(sinsaApi_.release());
    // The member is already null here, so neither the destructor nor a second reply disposes of
    // the request again.
    done->dispose();
    platform::setTimeout([done] {}, 0);
  }
}

bool AdManager::isNoAdMode() {
  // A missing entry reads as false. A text counts as set when it is "true" or a number other than
  // zero, so "1" is set and "0" is not.
  const platform::Value value = getFromDB("System.NoAds", false);
  // Stored as a flag, and as the text "true" after a restart.
  if (value.isString()) return value.stringValue() == "true" || value.toInt() != 0;
  return value.toBool();
}

// ---- interstitial conditions and view counters ----

int AdManager::getLastInterSec() const {
  // Both times are cut to whole seconds before the subtraction, so the answer can run ahead: from
  // 10.9 s to 12.1 s gives 12 - 10 = 2, though only 1.2 s have passed.
  return static_cast<int>(static_cast<long long>(nowMs() / 1000) - lastCMTime);
}

int AdManager::getLastRewardVideoSec() const {
  // Here the difference is taken in milliseconds and cut afterwards, so 1200 ms gives 1. The
  // starting time moves only when a rewarded video ends as finished, not when it is canceled or
  // fails.
  const long long ms = static_cast<long long>(nowMs() - lastRewardedVideoAdTime);
  return static_cast<int>(ms / 1000);
}

// Scene changes, elapsed time and the clip's idle time restart together; the rewarded video's time
// is left alone.
void AdManager::resetInterAdCondition() {
  logInfo("resetInterAdCondition() @ インステ条件をリセットしました。");
  sceneChangeCount = 0;
  lastCMTime = static_cast<long long>(nowMs() / 1000);
  if (interAdMC_) interAdMC_->resetHouchiTime();
}

int AdManager::getInterstitialViewsCount() const {
  // Reads 0 before the first count. finishedInterstitialCallback adds one for a finished or
  // canceled interstitial, while the rewarded counter below takes finished videos only.
  return static_cast<int>(getFromDB("System.ISCount", 0).toInt());
}

int AdManager::getRewardedAdViewsCount() const { return static_cast<int>(getFromDB("System.RVCount", 0).toInt()); }

void AdManager::resetInterstitialViewsCount() { setForDB("System.ISCount", 0); }

void AdManager::resetRewardedAdViewsCount() { setForDB("System.RVCount", 0); }

// ---- house full-screen ad ----

void AdManager::buildJishaZengamen() {
  jishaZengamen_ = std::make_shared<Zengamen>(main, ApiHelper::serverDomain(), main ? main->appID : 0, MainShori::vNo,
                                              lang);
  // Every close drops the view, so the remembered alpha has to be given to each new one.
  jishaZengamen_->set_alpha(jishaZengamenHaikeiAlpha);
  // Counterpart of the hideAllAds() call in showJishaZengamen(): the ads come back when the view
  // stops.
  jishaZengamen_->setStopCallback([this](int) { unHideAllAds(); });
}

// Builds the view at once, unlike useJishaWall(), which leaves that to the first show. A view that
// exists only takes the new alpha.
void AdManager::useJishaZengamen(double haikeiAlpha) {
  isUseJishaZengamen = true;
  jishaZengamenHaikeiAlpha = haikeiAlpha;
  if (jishaZengamen_) jishaZengamen_->set_alpha(haikeiAlpha);
  else buildJishaZengamen();
}

bool AdManager::isShownJishaZengamen() { return jishaZengamen_ && jishaZengamen_->isStart(); }

void AdManager::showJishaZengamen() {
  if (!isUseJishaZengamen) return;
  if (!jishaZengamen_) buildJishaZengamen();
  closeInterAdMC();
  closeJishaWall();
  // Must follow the closing of the wall: stopping a wall runs its callback, which shows the ads
  // again, and they would then lie over the full-screen ad.
  hideAllAds();
  ++zengamenCnt;
  jishaZengamen_->_start();
}

// Each close drops the view, so that the next show builds a fresh one.
void AdManager::closeJishaZengamen() {
  if (!jishaZengamen_) return;
  // This second reference keeps the view alive while its stop callback runs and its parent lets go
  // of it.
  auto view = jishaZengamen_;
  if (view->isStart()) view->call_zengamen_stop(0);
  if (auto* owner = view->parent()) owner->removeChild(view.get());
  dropJishaZengamen();
}

// A dropped view takes its web view with it; the web-view service goes with the last one.
void AdManager::dropJishaZengamen() {
  if (!jishaZengamen_) return;
  // The member is emptied before the view is torn down, so a call coming back in from the teardown
  // finds no view and returns early.
  auto view = std::move(jishaZengamen_);
  jishaZengamen_.reset();
  view->_remove();
  view->releaseWebView();
}

// ---- house app wall ----

void AdManager::useJishaWall(platform::BitmapDataPtr haikei, platform::BitmapDataPtr closeButton,
                             platform::BitmapDataPtr title) {
  // Only stores the art, which is kept because each close drops the wall and the next show builds
  // another. Art given while a wall exists appears from the next build on.
  isUseJishaWall = true;
  jishaWallHaikei = std::move(haikei);
  jishaWallCloseButton = std::move(closeButton);
  jishaWallTitle = std::move(title);
}

void AdManager::buildJishaWall() {
  jishaWall_ = Appjisha::create(main, ApiHelper::serverDomain(), main ? main->appID : 0, MainShori::vNo, 1,
                                jishaWallHaikei, jishaWallCloseButton, jishaWallTitle, lang);
  jishaWall_->setStopCallback([this](int) { unHideAllAds(); });
}

bool AdManager::isShownJishaWall() { return jishaWall_ && jishaWall_->isStart(); }

void AdManager::showJishaWall() {
  if (!isUseJishaWall) return;
  if (!jishaWall_) buildJishaWall();
  closeInterAdMC();
  closeJishaZengamen();
  // As in showJishaZengamen(), hiding comes after the other house ad's close, whose stop callback
  // would bring the ads back.
  hideAllAds();
  jishaWall_->_start();
}

void AdManager::closeJishaWall() {
  if (!jishaWall_) return;
  auto wall = jishaWall_;
  if (wall->isStart()) wall->call_stop(0);
  if (auto* owner = wall->parent()) owner->removeChild(wall.get());
  dropJishaWall();
}

void AdManager::dropJishaWall() {
  if (!jishaWall_) return;
  auto wall = std::move(jishaWall_);
  jishaWall_.reset();
  wall->_remove();
  wall->releaseWebView();
}

// ---- inter-ad clip ----

void AdManager::useInterAdMC(InterAdCallback interAdStartCallback, InterAdCallback interAdEndCallback) {
  // A clip made before goes, so that only one watches for an idle player.
  if (interAdMC_) {
    interAdMC_->close();
    interAdMC_->setHouchi(false);
    if (auto* owner = interAdMC_->parent()) owner->removeChild(interAdMC_.get());
  }
  interAdMC_ = InterAdMC::create();
  // A new clip knows nothing of an earlier setChudanFukkiOn(), so the remembered switch is handed
  // over.
  interAdMC_->setChudanFukki(chudanFukkiOn_);
  interAdStartCallback_ = std::move(interAdStartCallback);
  interAdEndCallback_ = std::move(interAdEndCallback);
}

bool AdManager::isShownInterAdMC() { return interAdMC_ && interAdMC_->isShown(); }

bool AdManager::showInterAdMC(const std::string& interAdType) {
  if (!interAdMC_ || isSinsaMode() || isNoAdMode()) return false;
  interAdMC_->show(interAdType);
  return true;
}

void AdManager::closeInterAdMC() {
  if (interAdMC_ && interAdMC_->isShown()) interAdMC_->close();
}

void AdManager::keepTopInterAdMC() {
  if (interAdMC_) interAdMC_->keepTop();
}

// Unlike the resume switch, the idle setting is not remembered here. Without a clip the call has
// no effect, and a clip made later needs it again.
void AdManager::setHouchiOn(bool on, int sec) {
  if (interAdMC_) interAdMC_->setHouchi(on, sec);
}

void AdManager::setChudanFukkiOn(bool on) {
  chudanFukkiOn_ = on;
  if (interAdMC_) interAdMC_->setChudanFukki(on);
}

bool AdManager::getChudanFukkiOn() const { return interAdMC_ ? interAdMC_->isEnabledChudanFukki() : chudanFukkiOn_; }

// Kind and type are remembered even without a callback, because callInterAdEndCallback() takes no
// arguments and reports these.
void AdManager::callInterAdStartCallback(bool isVideoAd, const std::string& interAdType) {
  interAdIsVideo = isVideoAd;
  interAdType_ = interAdType;
  if (interAdStartCallback_) interAdStartCallback_(isVideoAd, interAdType);
}

void AdManager::callInterAdEndCallback() {
  if (interAdEndCallback_) interAdEndCallback_(interAdIsVideo, interAdType_);
  // Cleared only after the callback, which receives this very string by reference.
  interAdType_.clear();
}

// ---- network watcher ----

void AdManager::setNetworkWatcher(bool isRegularNetworkCheck, const SceneClass* failedSceneClass,
                                  unsigned int /*intervalSec*/) {
  if (_networkWatcher) _networkWatcher->dispose();
  _isRegularNetworkCheck = isRegularNetworkCheck;
  // The probing watcher is not used: the game takes the network as always there.
  _networkWatcher = std::make_unique<DummyNetworkWatcher>();
  // Only the pointer is kept, so the scene class must outlive its use by the dialog's close
  // function.
  _failedSceneClass = failedSceneClass;
  _networkErrorPop = std::make_shared<tessel::DefaultNetworkErrorPop>();
  _networkErrorPop->addOnCloseFunction(std::make_shared<std::function<void()>>([this] {
    // Changing the scene may close the dialog again; the flag makes such a nested call return
    // instead of starting a second change.
    if (_transitioningFailedScene) return;
    _transitioningFailedScene = true;
    if (main && main->sceneController && _failedSceneClass) main->sceneController->toScene(*_failedSceneClass);
    if (_networkWatcher) _networkWatcher->sendRequest();
    _transitioningFailedScene = false;
  }));
}

void AdManager::openNetworkErrorPop(platform::DisplayObjectContainer& mc_scene, double x, double y) {
  if (!_networkErrorPop) return;
  // An open dialog is not opened twice and ignores the new x and y. In the same scene it is raised
  // to the top, index 4 of 5 children; open in another container, it stays there.
  if (_networkErrorPop->isOpen()) {
    if (_networkErrorPop->parent() == &mc_scene) mc_scene.setChildIndex(_networkErrorPop.get(), mc_scene.numChildren() - 1);
    return;
  }
  mc_scene.addChild(_networkErrorPop);
  _networkErrorPop->open(static_cast<int>(x), static_cast<int>(y));
}

bool AdManager::isOpenNetworkErrorPop() { return _networkErrorPop && _networkErrorPop->isOpen(); }

// ---- all ads ----

void AdManager::hideAllAds() {
  maxAd_->hideBanner();
  maxAd_->hideMRec();
}

// While the inter-ad clip is up only its rectangle shows; the banner waits for its close.
void AdManager::unHideAllAds() {
  if (isShownInterAdMRec_) {
    maxAd_->showMRec(interAdMRecWidth, static_cast<int>(interAdMRecCenterPoint.x),
                     static_cast<int>(interAdMRecCenterPoint.y));
    return;
  }
  // Only what was asked for and not closed since comes back, the rectangle at its last stored
  // place.
  if (_isShownFooter) maxAd_->showBanner();
  if (_isShownMRec) maxAd_->showMRec(mrecWidth, static_cast<int>(mrecCenterPoint.x), static_cast<int>(mrecCenterPoint.y));
}

// The house ads go first because their stop callbacks show banner and rectangle again; the last
// two calls then clear those flags.
void AdManager::closeAllAdsAndJisha() {
  closeJishaZengamen();
  closeJishaWall();
  closeInterAdMC();
  closeFooter();
  closeRectan();
}

// A wait under way goes on with the new overlay.
void AdManager::setVideoLoadingPop(std::shared_ptr<tessel::BaseVideoLoading> overlay) {
  // The poll id belongs to the old overlay's listener, so it is read first, removed there, and
  // replaced by an id from the new overlay. The timeout timer is not touched: a swap after 12 s
  // leaves 18 s of the 30.
  const bool waiting = rewardPollId_ != 0;
  if (videoLoadingPop_) {
    if (waiting) videoLoadingPop_->removeEventListener(platform::Event::ENTER_FRAME, rewardPollId_);
    videoLoadingPop_->close();
    if (auto* owner = videoLoadingPop_->parent(); owner && owner == main) owner->removeChild(videoLoadingPop_.get());
  }
  rewardPollId_ = 0;
  videoLoadingPop_ = std::move(overlay);
  if (!videoLoadingPop_) return;
  if (main) main->addChild(videoLoadingPop_);
  if (waiting) {
    videoLoadingPop_->show();
    rewardPollId_ = videoLoadingPop_->addEventListener(platform::Event::ENTER_FRAME,
                                                       [this](platform::Event&) { pollRewarded(); });
  }
}
