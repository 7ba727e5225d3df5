// The driver's first half: ad unit ids, the start of the SDK and the loading of videos.
#include "system/Ad/AppLovinMax.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "max/Max.h"
#include "max/MaxAdViewPosition.h"
#include "max/MaxEvent.h"
#include "platform/runtime.h"
#include "system/Ad/AdMaxOwner.h"
#include "system/Ad/UrlVariables.h"
#include "system/Utils/ApiHelper.h"
#include "tessel/utility/Device.h"

namespace {

std::string flagText(bool b) { return b ? "true" : "false"; }
std::string idText(const std::optional<std::string>& id) { return id.value_or("null"); }

// An empty value counts as no id.
std::optional<std::string> idOf(const std::map<std::string, std::string>& pairs, const std::string& key) {
  auto it = pairs.find(key);
  if (it == pairs.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace

// Asks the server for the ad unit ids at once, but the SDK cannot start before setup has also been
// called. On an unsupported platform no request goes out, and initSDK refuses for the same reason
// later.
AppLovinMax::AppLovinMax(AdMaxOwner& adManager, bool enableDebug, std::shared_ptr<tessel::IFLogger> logger)
    : SystemBaseClass("AppLovinMax", enableDebug, std::move(logger)), adManager_(&adManager) {
  logInfo("AppLovinMax() @ VERSION: " + VERSION + ", Extension: " + Max::extensionVersion());
  isSupportedPlatform = tessel::Device::isIos() || tessel::Device::isAndroid() || tessel::Device::isWindows();
  if (!isSupportedPlatform) {
    logInfo("この端末はサポートされていません。");
    return;
  }

  const std::string base = ApiHelper::serverUrl("api_v1/get_max.php");
  if (base.empty() && Max::usesStub()) {
    useStandInUnits();
    return;
  }
  apiHelper_ = std::make_unique<ApiHelper>("AppLovinMax_API", enableDebug, this->logger);
  // Without a main object the request carries app id 0.
  const int appID = main ? main->appID : 0;
  apiHelper_->setUrl(base.empty() ? "" : base + "?app_id=" + std::to_string(appID), true, 10, 5);
  apiHelper_->successHandler = [this](const std::string& reply) { apiSuccessHandler(reply); };
  apiHelper_->sendRequest();
}

AppLovinMax::~AppLovinMax() { dispose(); }

// The game keeps the driver for the whole run; a driver that goes (tests, a new
// run of the program in one process) takes its SDK wrapper with it.
void AppLovinMax::dispose() {
  // The destructor comes through here too, so a driver that was already disposed returns at once.
  if (isDisposed) return;
  // The timers' callbacks hold a bare this, so none may stay pending once the driver goes.
  if (interstitialLoadRetryTimer_) platform::clearTimer(interstitialLoadRetryTimer_);
  if (rewardLoadRetryTimer_) platform::clearTimer(rewardLoadRetryTimer_);
  if (rewardCallbackDelayTimer_) platform::clearTimer(rewardCallbackDelayTimer_);
  interstitialLoadRetryTimer_ = rewardLoadRetryTimer_ = rewardCallbackDelayTimer_ = 0;
  if (apiHelper_) apiHelper_->dispose();
  apiHelper_.reset();
  if (extension_) {
    // Listeners go first: they also hold a bare this, and listen does nothing once extension_ is
    // empty.
    listen(false);
    extension_->dispose();
    extension_.reset();
  }
  SystemBaseClass::dispose();
}

// ---- ad unit ids ----

void AppLovinMax::apiSuccessHandler(const std::string& reply) {
  logDebug("apiSuccessHandler() @ 受信データ: " + reply);
  // These two replies end the matter without a retry; only a reply that cannot be decoded is
  // requested again.
  if (reply.empty() || reply == "&chd=0") {
    logWarning("apiSuccessHandler() @ 取得データが空のため終了。");
    return;
  }
  const auto pairs = decodeUrlVariables(reply);
  if (!pairs) {
    logError("apiSuccessHandler() @ 受信データが不正。リトライします。");
    if (apiHelper_) apiHelper_->retryRequest();
    return;
  }
  const bool ios = tessel::Device::isIos();
  logDebug(std::string("apiSuccessHandler() @ プラットフォーム: ") + (ios ? "iOS" : "Android その他"));
  // Every platform other than iOS, Windows included, reads the "and" keys, for example max_re_and
  // for the rewarded unit.
  const std::string suffix = ios ? "ios" : "and";
  adUnitIdRV_ = idOf(*pairs, "max_re_" + suffix);
  adUnitIdIS_ = idOf(*pairs, "max_in_" + suffix);
  adUnitIdBN_ = idOf(*pairs, "max_ban_" + suffix);
  adUnitIdMR_ = idOf(*pairs, "max_rec_" + suffix);
  // One id is enough to go on. A kind without an id stays empty, and checkReady then refuses each
  // use of it.
  if (!adUnitIdRV_ && !adUnitIdIS_ && !adUnitIdBN_ && !adUnitIdMR_) {
    logWarning("apiSuccessHandler() @ AdUnitId が一つも含まれていないため終了。");
    return;
  }
  isCompletedApi_ = true;
  initSDK();
  if (apiHelper_) {
    // The request is inside its own success handler: release it on the next turn.
    std::shared_ptr<ApiHelper> done(apiHelper_.release());
    done->dispose();
    platform::setTimeout([done] {}, 0);
  }
}

// Without a server no ad unit ids ever come, and the desktop substitute would never
// start: it gets a stand-in rewarded unit, so that a hint's video shows as its
// placeholder. Interstitials, the banner and the rectangle stay off: nobody asked for
// them, and on a desktop their placeholders lie over the stage.
void AppLovinMax::useStandInUnits() {
  logInfo("AppLovinMax() @ サーバーが設定されていないため、デスクトップの代役に仮のリワード AdUnitId を渡します。");
  adUnitIdRV_ = STAND_IN_REWARDED_UNIT;
  // This opens the gate in initSDK that the server's reply would open otherwise; the start still
  // waits for setup.
  isCompletedApi_ = true;
}

// ---- starting the SDK ----

void AppLovinMax::setup(const std::string& idfa, bool canRequestAds) {
  // An empty id is kept as no value, and initSDK waits on that. A later setup call with a real id
  // can still start the SDK.
  idfa_ = idfa.empty() ? std::nullopt : std::optional<std::string>(idfa);
  canRequestAds_ = canRequestAds;
  initSDK();
}

// Run by setup and by the ad-unit reply: whichever comes last starts the SDK.
void AppLovinMax::initSDK() {
  // May be called any number of times: the first check lets a single start through, and each later
  // check leaves the state untouched, so the next call simply tries again.
  if (isInitializingSDK_ || isInitializedSDK_) {
    logInfo("initSDK() @ スキップ: 初期化中または初期化済み (isInitializedSDK: " + flagText(isInitializedSDK_) +
            ", isInitializingSDK: " + flagText(isInitializingSDK_) + ")");
    return;
  }
  if (!isSupportedPlatform) {
    logInfo("initSDK() @ スキップ: この端末はサポートされていません。");
    return;
  }
  if (!idfa_) {
    logInfo("initSDK() @ スキップ: IDFA を取得できていない。");
    return;
  }
  if (!isCompletedApi_) {
    logInfo("initSDK() @ スキップ: サーバーから AdUnitId を取得できていない。");
    return;
  }
  if (!canRequestAds_) {
    logInfo("initSDK() @ スキップ: 広告リクエストが許可されていない。");
    return;
  }
  // The advertising id identifies the player: the log only says that there is one.
  logInfo("initSDK() @ SDK 初期化開始。IDFA: 取得済み, AdUnitId IS: " + idText(adUnitIdIS_) +
          ", RV: " + idText(adUnitIdRV_) + ", BN: " + idText(adUnitIdBN_) + ", MR: " + idText(adUnitIdMR_));
  // Set before the SDK is called, because didInitializeSdk clears it. Set afterwards, it would
  // stay true for good if the completion event came during the call.
  isInitializingSDK_ = true;
  try {
    auto wrapper = Max::service();
    wrapper->setup(platform::Runtime::current().stage());
    // The wrapper is stored only after its setup has succeeded, and the listeners are attached
    // before initializeSdk, so that the completion event cannot be missed.
    extension_ = wrapper;
    listen(true);
    const std::string privacy =
        privacyPolicyUrl.empty() ? ApiHelper::serverUrl("app_p/privacy.html") : privacyPolicyUrl;
    extension_->setConsentFlowSettings(false, privacy, "");
    if (isEnabledDebugLog) extension_->setCreativeDebuggerEnabled(true);
    extension_->initializeSdk(isEnabledDebugLog);
    logInfo("initSDK() @ SDK 初期化開始...");
  } catch (const std::exception& e) {
    // With both start flags false again and no wrapper left, a later setup call may make a new
    // attempt.
    isInitializingSDK_ = false;
    if (extension_) listen(false);
    extension_.reset();
    logError(std::string("initSDK() @ SDK 初期化失敗: ") + e.what());
  }
}

void AppLovinMax::listen(bool on) {
  if (!extension_) return;
  if (!on) {
    // The ids returned on adding are the only way back to these listeners, as each one is a
    // separate lambda.
    for (auto& [type, id] : listeners_) extension_->removeEventListener(type, id);
    listeners_.clear();
    return;
  }
  using Handler = void (AppLovinMax::*)(const MaxEvent&);
  const std::pair<const std::string*, Handler> table[] = {
      {&MaxEvent::DID_INITIALIZE_SDK, &AppLovinMax::didInitializeSdk},
      {&MaxEvent::DID_LOAD, &AppLovinMax::didLoad},
      {&MaxEvent::DID_FAIL_TO_LOAD, &AppLovinMax::didFailToLoad},
      {&MaxEvent::DID_DISPLAY, &AppLovinMax::didDisplay},
      {&MaxEvent::DID_CLICK, &AppLovinMax::didClick},
      {&MaxEvent::DID_HIDE, &AppLovinMax::didHide},
      {&MaxEvent::DID_FAIL_TO_DISPLAY, &AppLovinMax::didFailToDisplay},
      {&MaxEvent::DID_REWARD_USER, &AppLovinMax::didRewardUser},
      {&MaxEvent::DID_AD_EXPANDED, &AppLovinMax::didAdExpanded},
      {&MaxEvent::DID_AD_COLLAPSED, &AppLovinMax::didAdCollapsed},
      {&MaxEvent::DID_PAY_REVENUE, &AppLovinMax::didPayRevenue},
  };
  for (const auto& [type, handler] : table) {
    // The table ends with this call, so the lambda takes the handler by value. An event that is
    // not a MaxEvent is passed over.
    Handler h = handler;
    auto id = extension_->addEventListener(*type, [this, h](platform::Event& e) {
      if (auto* event = e.as<MaxEvent>()) (this->*h)(*event);
    });
    listeners_.emplace_back(*type, id);
  }
}

// A handler must not throw into the SDK's event dispatch; a failing step is logged.
void AppLovinMax::didInitializeSdk(const MaxEvent&) {
  logInfo("didInitializeSdk() @ SDK 初期化完了");
  // Both flags change before any unit is prepared: the load methods ask checkReady, which refuses
  // everything while isInitializedSDK_ is false.
  isInitializingSDK_ = false;
  isInitializedSDK_ = true;
  try {
    if (adUnitIdIS_) {
      extension_->initInterstitialAd(*adUnitIdIS_);
      loadInterstitial();
    }
    if (adUnitIdRV_) {
      extension_->initRewardedAd(*adUnitIdRV_);
      loadRewardedAd();
    }
    // The banner is created only if the owner wants one now, and is hidden straight away, so that
    // it appears no sooner than showBanner asks for it. The rectangle below follows the same rule.
    if (adUnitIdBN_ && adManager_->shouldLoadFooter()) {
      extension_->createBanner(*adUnitIdBN_, MaxAdViewPosition::BOTTOM_CENTER);
      extension_->hideBanner(*adUnitIdBN_);
    }
    if (adUnitIdMR_ && adManager_->shouldLoadRectan()) {
      extension_->createMRec(*adUnitIdMR_);
      extension_->hideMRec(*adUnitIdMR_);
    }
  } catch (const std::exception& e) {
    logError(std::string("didInitializeSdk() @ 広告ユニットの準備に失敗: ") + e.what());
  }
}

// True also means that extension_ and the given id may be dereferenced; callers rely on this and
// do not check again.
bool AppLovinMax::checkReady(const std::optional<std::string>& adUnitId) const {
  return extension_ && isInitializedSDK_ && adUnitId.has_value();
}

// A unit without an id matches no event, not even one whose own id is empty.
bool AppLovinMax::is(const MaxEvent& e, const std::optional<std::string>& unit) const {
  return unit && e.adUnitID() == *unit;
}

// ---- loading ----

void AppLovinMax::loadInterstitial() {
  // The checks make this free to call at any time: it starts a load only if the owner wants one,
  // the SDK is ready, nothing is loaded or loading, no retry is waiting and no interstitial is
  // playing. A load refused during play is made up for by endPlay.
  if (!adManager_->shouldLoadInterstitial()) {
    logDebug("loadInterstitial() @ スキップ: 読み込み不要");
    return;
  }
  if (!checkReady(adUnitIdIS_)) {
    logWarning("loadInterstitial() @ 利用不可");
    return;
  }
  if (extension_->isReadyInterstitialAd()) {
    logDebug("loadInterstitial() @ スキップ: 読み込み済み");
    return;
  }
  if (isLoadingInterstitial_) {
    logDebug("loadInterstitial() @ スキップ: 読み込み中");
    return;
  }
  if (interstitialLoadRetryTimer_) {
    logDebug("loadInterstitial() @ スキップ: 再試行待ち");
    return;
  }
  if (_isPlayingVideoAd && playingVideoAdType_ == Kind::Interstitial) {
    logDebug("loadInterstitial() @ スキップ: 再生中");
    return;
  }
  // Raised before the call, so an answer that arrives during it finds the flag to clear. didLoad
  // and didFailToLoad lower it again; until then further loads are skipped.
  isLoadingInterstitial_ = true;
  extension_->loadInterstitialAd();
}

// Follows the same checks as loadInterstitial with the rewarded kind's own flags and timer, so a
// waiting retry of one kind never holds up the other.
void AppLovinMax::loadRewardedAd() {
  if (!adManager_->shouldLoadRewardedAd()) {
    logDebug("loadRewardedAd() @ スキップ: 読み込み不要");
    return;
  }
  if (!checkReady(adUnitIdRV_)) {
    logWarning("loadRewardedAd() @ 利用不可");
    return;
  }
  if (extension_->isReadyRewardedAd()) {
    logDebug("loadRewardedAd() @ スキップ: 読み込み済み");
    return;
  }
  if (isLoadingReward_) {
    logDebug("loadRewardedAd() @ スキップ: 読み込み中");
    return;
  }
  if (rewardLoadRetryTimer_) {
    logDebug("loadRewardedAd() @ スキップ: 再試行待ち");
    return;
  }
  if (_isPlayingVideoAd && playingVideoAdType_ == Kind::Rewarded) {
    logDebug("loadRewardedAd() @ スキップ: 再生中");
    return;
  }
  isLoadingReward_ = true;
  extension_->loadRewardedAd();
}

void AppLovinMax::logEventBlock(const std::string& method, const MaxEvent& e) const {
  if (!isEnabledDebugLog) return;
  // The error part is added only when the event carries a code or a message.
  logDebug(method + " @ AdUnitID: " + e.adUnitID() + ", AdNetworkName: " + e.adNetworkName() +
           ", DspName: " + e.dspName() + ", CreativeId: " + e.creativeId() + ", Placement: " + e.placement() +
           (e.errorCode().empty() && e.errorMessage().empty()
                ? ""
                : ", ErrorCode: " + e.errorCode() + ", ErrorMessage: " + e.errorMessage()));
}

void AppLovinMax::didLoad(const MaxEvent& e) {
  logEventBlock("didLoad()", e);
  const std::string network = "(AdNetwork: " + e.adNetworkName() + ")";
  if (is(e, adUnitIdIS_)) {
    isLoadingInterstitial_ = false;
    // A success ends the back-off: after failures that had reached 16 s, the next failure waits 2
    // s again. A retry still waiting is cancelled, as its load is no longer needed.
    interstitialLoadRetryAttempt_ = 0;
    if (interstitialLoadRetryTimer_) platform::clearTimer(interstitialLoadRetryTimer_);
    interstitialLoadRetryTimer_ = 0;
    logInfo("didLoad() @ インステ動画のロードが完了した。" + network);
  } else if (is(e, adUnitIdRV_)) {
    isLoadingReward_ = false;
    rewardLoadRetryAttempt_ = 0;
    if (rewardLoadRetryTimer_) platform::clearTimer(rewardLoadRetryTimer_);
    rewardLoadRetryTimer_ = 0;
    logInfo("didLoad() @ リワード動画のロードが完了した。" + network);
  } else if (is(e, adUnitIdBN_)) {
    logDebug("didLoad() @ バナーのロードが完了した。" + network);
  } else if (is(e, adUnitIdMR_)) {
    // The rectangle's readiness is known only from these events; isReadyMRec reads this flag, and
    // a failed load lowers it.
    isLoadedMRec_ = true;
    logDebug("didLoad() @ MRec のロードが完了した。" + network);
    // A rectangle that reloads while it is wanted shows again where it was.
    if (adManager_->isShownRectan() && extension_) {
      extension_->updateMRecPosition(*adUnitIdMR_, pctMrecWidth_, mrecCenterX_, mrecCenterY_);
      extension_->showMRec(*adUnitIdMR_);
    }
  }
}

void AppLovinMax::didFailToLoad(const MaxEvent& e) {
  logEventBlock("didFailToLoad()", e);
  const std::string network = "(AdNetwork: " + e.adNetworkName() + ")";
  if (is(e, adUnitIdIS_)) {
    // Lowered before the retry is planned; otherwise loadInterstitial would take the failed load
    // for one still running and skip every later attempt.
    isLoadingInterstitial_ = false;
    logError("didFailToLoad() @ インステ動画のロードに失敗した。" + network);
    retryLoad(Kind::Interstitial);
  } else if (is(e, adUnitIdRV_)) {
    isLoadingReward_ = false;
    logError("didFailToLoad() @ リワード動画のロードに失敗した。" + network);
    retryLoad(Kind::Rewarded);
  } else if (is(e, adUnitIdBN_)) {
    logError("didFailToLoad() @ バナーの読み込みに失敗した。" + network);
  } else if (is(e, adUnitIdMR_)) {
    isLoadedMRec_ = false;
    logError("didFailToLoad() @ MRec の読み込みに失敗した。" + network);
  }
}

// 2, 4, 8 and 16 s, then 16 s for ever; nothing runs while the game is suspended.
void AppLovinMax::retryLoad(Kind kind) {
  const bool interstitial = kind == Kind::Interstitial;
  // While suspended no timer is set and the attempt is not counted. The load is only noted, and
  // onActivate starts it when the game returns.
  if (main && main->chudanFlg == 1) {
    (interstitial ? isSuspendedInterstitialLoad_ : isSuspendedRewardLoad_) = true;
    return;
  }
  int& attempts = interstitial ? interstitialLoadRetryAttempt_ : rewardLoadRetryAttempt_;
  ++attempts;
  // Only the exponent is capped, while the counter runs on. The third attempt waits 2^3 * 1000 =
  // 8000 ms; the seventh uses 4 in place of 7 and waits 16000 ms.
  const int delay = static_cast<int>(std::pow(2, std::min(4, attempts))) * 1000;
  platform::TimerId& timer = interstitial ? interstitialLoadRetryTimer_ : rewardLoadRetryTimer_;
  if (timer) platform::clearTimer(timer);
  timer = platform::setTimeout([this, kind] { onRetryTimer(kind); }, delay);
  if (interstitial) {
    logInfo("retryLoadInterstitial() @ インタースティシャルの読み込み再試行. (試行回数:" + std::to_string(attempts) +
            ", 遅延:" + std::to_string(delay) + "ミリ秒)");
  } else {
    logInfo("retryLoadRewardedAd() @ リワードの読み込み再試行. (試行回数:" + std::to_string(attempts) +
            ", 遅延:" + std::to_string(delay) + "ミリ秒)");
  }
}

void AppLovinMax::onRetryTimer(Kind kind) {
  // The timer id is zeroed before anything else, because the load methods treat a nonzero id as a
  // retry still waiting and would skip.
  const bool interstitial = kind == Kind::Interstitial;
  (interstitial ? interstitialLoadRetryTimer_ : rewardLoadRetryTimer_) = 0;
  if (!extension_) return;
  if (interstitial ? extension_->isReadyInterstitialAd() : extension_->isReadyRewardedAd()) return;
  // The game may have been suspended after the timer was set, so the question is asked again here
  // and the load handed to onActivate.
  if (main && main->chudanFlg == 1) {
    (interstitial ? isSuspendedInterstitialLoad_ : isSuspendedRewardLoad_) = true;
    return;
  }
  if (interstitial) loadInterstitial();
  else loadRewardedAd();
}

void AppLovinMax::onActivate() {
  SystemBaseClass::onActivate();
  // The note is cleared before the load, so one suspension leads to one new load. The load still
  // passes its usual checks and may be skipped.
  if (isSuspendedInterstitialLoad_) {
    isSuspendedInterstitialLoad_ = false;
    loadInterstitial();
  }
  if (isSuspendedRewardLoad_) {
    isSuspendedRewardLoad_ = false;
    loadRewardedAd();
  }
}

// ---- readiness ----

bool AppLovinMax::isReadyInterstitial() {
  if (!checkReady(adUnitIdIS_)) {
    logWarning("isReadyInterstitial() @ 利用不可");
    return false;
  }
  // Asking has a side effect: with nothing in stock a load is started, so a later question may get
  // a yes.
  if (!extension_->isReadyInterstitialAd()) {
    logWarning("isReadyInterstitial() @ インステ在庫なし");
    loadInterstitial();
    return false;
  }
  return true;
}

bool AppLovinMax::isReadyRewardedAd(bool warnIfUnusable) {
  if (!checkReady(adUnitIdRV_)) {
    if (warnIfUnusable) logWarning("isReadyRewardedAd() @ 利用不可");
    return false;
  }
  // Also starts a load when the stock is empty. Asked every frame, it does not pile up requests,
  // since loadRewardedAd skips while one is loading or a retry is waiting.
  if (!extension_->isReadyRewardedAd()) {
    logDebug("isReadyRewardedAd() @ リワード在庫なし");
    loadRewardedAd();
    return false;
  }
  return true;
}

bool AppLovinMax::isReadyMRec() { return checkReady(adUnitIdMR_) && isLoadedMRec_; }
