// The driver's second half: playing videos, the SDK's events with the reward rule,
// revenue, and the banner and the rectangle.
#include <cmath>

#include "Main.h"
#include "max/Max.h"
#include "max/MaxEvent.h"
#include "platform/runtime.h"
#include "system/Ad/AdMaxOwner.h"
#include "system/Ad/AppLovinMax.h"
#include "system/Ad/VideoAdResult.h"
#include "system/MainShori.h"
#include "system/MyFirebase.h"
#include "system/MyTenjin.h"
#include "tessel/utility/Device.h"

namespace {

// The services get the revenue once they offer these calls.
template <class Firebase>
void logImpression(Firebase* firebase, const std::string& unit, const std::string& format,
                   const std::string& network, double revenue) {
  // The test works only inside a template: for a type without this call the branch is dropped at
  // compile time, where in a plain function it would not compile. A null service is skipped at run
  // time.
  if constexpr (requires { firebase->logAdImpression(unit, format, network, revenue); }) {
    if (firebase) firebase->logAdImpression(unit, format, network, revenue);
  }
}

// Same pattern as logImpression, for the attribution service.
template <class Tenjin>
void addRevenue(Tenjin* tenjin, double revenue, const std::string& currency) {
  if constexpr (requires { tenjin->addAdRevenue(revenue, currency); }) {
    if (tenjin) tenjin->addAdRevenue(revenue, currency);
  }
}

}  // namespace

AppLovinMax::RevenueSinks AppLovinMax::defaultRevenueSinks() {
  RevenueSinks sinks;
  sinks.logAdImpression = [](const std::string& unit, const std::string& format, const std::string& network,
                             double revenue) {
    // The life cycle is looked up at each impression and not when the sinks are made, so a driver
    // may be built before it exists. Revenue that arrives without one goes nowhere.
    if (MainShori* life = MainShori::instance()) logImpression(life->firebase.get(), unit, format, network, revenue);
  };
  sinks.addAdRevenue = [](double revenue, const std::string& currency) {
    if (MainShori* life = MainShori::instance()) addRevenue(life->tenjin.get(), revenue, currency);
  };
  return sinks;
}

// ---- playing ----

bool AppLovinMax::playInterstitial() {
  if (_isPlayingVideoAd) {
    logWarning("playInterstitial() @ 既に再生中のため再生不可");
    return false;
  }
  if (!checkReady(adUnitIdIS_)) {
    logWarning("playInterstitial() @ 利用不可");
    return false;
  }
  if (!extension_->isReadyInterstitialAd()) {
    logWarning("playInterstitial() @ インステ在庫なし");
    return false;
  }
  // The kind is recorded before the owner is told, and every refusal comes earlier, so the owner
  // hears of a play only when the show call follows.
  playingVideoAdType_ = Kind::Interstitial;
  adManager_->willPlayInterstitialCallback();
  // The reward mark of the previous play is cleared before the show call. Cleared later, it could
  // wipe a mark set by an event that arrives during the call.
  isGiveReward_ = false;
  _isPlayingVideoAd = true;
  extension_->showInterstitialAd();  // the outcome comes as events
  return true;
}

bool AppLovinMax::playRewardedAd() {
  if (_isPlayingVideoAd) {
    logWarning("playRewardedAd() @ 既に再生中のため再生不可");
    return false;
  }
  if (!checkReady(adUnitIdRV_)) {
    logWarning("playRewardedAd() @ 利用不可");
    return false;
  }
  if (!extension_->isReadyRewardedAd()) {
    logWarning("playRewardedAd() @ リワード在庫なし");
    return false;
  }
  playingVideoAdType_ = Kind::Rewarded;
  adManager_->willPlayRewardedAdCallback();
  isGiveReward_ = false;
  _isPlayingVideoAd = true;
  // The 15 seconds count from the request to show, not from the event that the video is on screen.
  rewardStartTime_ = platform::getTimer();
  extension_->showRewardedAd();
  return true;
}

// Exactly one result per play: a play that is no longer recorded ends nothing.
void AppLovinMax::endPlay(const std::string& result) {
  // The record is cleared before the owner is called, so the owner may start another play from
  // inside its callback. The load afterwards gets the next video ready, and skips itself if the
  // same kind is already playing again.
  _isPlayingVideoAd = false;
  const auto kind = playingVideoAdType_;
  playingVideoAdType_.reset();
  if (kind == Kind::Interstitial) {
    adManager_->finishedInterstitialCallback(result);
    loadInterstitial();
  } else if (kind == Kind::Rewarded) {
    adManager_->finishedRewardedAdCallback(result);
    loadRewardedAd();
  }
}

void AppLovinMax::checkForceGiveReward() {
  // Started at 10000 ms, a video closed at 25000 ms has run exactly 15000 ms and earns the reward;
  // closed at 24999 ms it does not. A start time of -1 means that no rewarded play is being timed,
  // as during an interstitial.
  if (rewardStartTime_ >= 0 && platform::getTimer() - rewardStartTime_ >= FORCE_REWARDED_SEC * 1000) {
    logInfo("checkForceGiveReward() @ 再生開始から" + std::to_string(FORCE_REWARDED_SEC) +
            "秒経過していたのでリワード報酬を付与した。");
    isGiveReward_ = true;
  }
  // The start time is used once, so a second closing event cannot earn a reward from it.
  rewardStartTime_ = -1;
}

// ---- events ----

void AppLovinMax::didDisplay(const MaxEvent& e) {
  logEventBlock("didDisplay()", e);
  const std::string network = "(AdNetwork: " + e.adNetworkName() + ")";
  if (is(e, adUnitIdIS_)) logInfo("didDisplay() @ インステ動画が表示された。" + network);
  else if (is(e, adUnitIdRV_)) logInfo("didDisplay() @ リワード動画が表示された。" + network);
}

void AppLovinMax::didClick(const MaxEvent& e) {
  logEventBlock("didClick()", e);
  const bool rewarded = is(e, adUnitIdRV_);
  if (!is(e, adUnitIdIS_) && !rewarded) return;
  logInfo("didClick() @ 広告がクリックされた。(AdNetwork: " + e.adNetworkName() + ")");
  // A click on a rewarded video earns the reward however long it has run. Clicks on other units,
  // such as the banner, have already returned above.
  isGiveReward_ = rewarded;
  adManager_->tapVideoAdCallback();
}

void AppLovinMax::didHide(const MaxEvent& e) {
  logEventBlock("didHide()", e);
  // Comes first, because the result chosen below depends on the mark it may set.
  checkForceGiveReward();
  const std::string network = "(AdNetwork: " + e.adNetworkName() + ")";
  if (is(e, adUnitIdIS_)) {
    logInfo("didHide() @ インステ動画が閉じられた。" + network);
    // The recorded kind is gone after endPlay, so a repeated closing event for the same play sends
    // no second result.
    if (playingVideoAdType_ == Kind::Interstitial) endPlay(VideoAdResult::FINISHED);
  } else if (is(e, adUnitIdRV_)) {
    logInfo("didHide() @ リワード動画が閉じられた。" + network);
    if (playingVideoAdType_ != Kind::Rewarded) return;
    // A reward that comes within the second after the close still counts.
    if (rewardCallbackDelayTimer_) platform::clearTimer(rewardCallbackDelayTimer_);
    // Closed after 5 s, a video whose reward event comes 400 ms later ends as FINISHED; with no
    // such event it ends as CANCELED. The play still counts as running during this second, so a
    // new one is refused.
    rewardCallbackDelayTimer_ = platform::setTimeout([this] {
      rewardCallbackDelayTimer_ = 0;
      if (playingVideoAdType_ == Kind::Rewarded)
        endPlay(isGiveReward_ ? VideoAdResult::FINISHED : VideoAdResult::CANCELED);
    }, 1000);
  }
}

void AppLovinMax::didFailToDisplay(const MaxEvent& e) {
  logEventBlock("didFailToDisplay()", e);
  checkForceGiveReward();
  const bool interstitial = is(e, adUnitIdIS_);
  if (!interstitial && !is(e, adUnitIdRV_)) return;
  logError("didFailToDisplay() @ 動画の表示に失敗した。(AdNetwork: " + e.adNetworkName() + ")");
  // A failure for a play that has already ended, or for the other kind, is logged but gives no
  // result.
  if (playingVideoAdType_ != (interstitial ? Kind::Interstitial : Kind::Rewarded)) return;
  // A result still waiting from didHide is dropped, so this failure gives the only one. A reward
  // already earned turns it into FINISHED.
  if (rewardCallbackDelayTimer_) platform::clearTimer(rewardCallbackDelayTimer_);
  rewardCallbackDelayTimer_ = 0;
  endPlay(isGiveReward_ ? VideoAdResult::FINISHED : VideoAdResult::FAILED);
}

void AppLovinMax::didRewardUser(const MaxEvent& e) {
  logEventBlock("didRewardUser()", e);
  logInfo("didRewardUser() @ リワード報酬が付与された。");
  // Only marks the reward. The owner hears of it with the play's result, from didHide's timer or
  // from didFailToDisplay.
  isGiveReward_ = true;
}

void AppLovinMax::didAdExpanded(const MaxEvent& e) { logEventBlock("didAdExpanded()", e); }

void AppLovinMax::didAdCollapsed(const MaxEvent& e) { logEventBlock("didAdCollapsed()", e); }

void AppLovinMax::didPayRevenue(const MaxEvent& e) {
  const double revenue = e.revenue();
  logDebug("didPayRevenue() @ AdUnitID: " + e.adUnitID() + ", AdFormat: " + e.adFormat() + ", Revenue: " +
           e.revenueText());
  // The analytics sink gets every impression, even one whose amount is rejected below; only the
  // attribution sink is filtered.
  if (revenueSinks.logAdImpression) revenueSinks.logAdImpression(e.adUnitID(), e.adFormat(), e.adNetworkName(), revenue);
  // The attribution total is saved and only ever grows: a revenue that is no number,
  // endless or below zero would pin or shrink it, and the conversion value with it.
  if (!std::isfinite(revenue) || revenue < 0) {
    logWarning("didPayRevenue() @ 収益が有効な数値ではないため加算しません: " + e.revenueText());
    return;
  }
  if (revenueSinks.addAdRevenue) revenueSinks.addAdRevenue(revenue, "USD");
}

// ---- banner and rectangle ----

void AppLovinMax::showBanner() {
  // A request that comes too early is dropped, not kept: nothing shows the banner later unless the
  // caller asks again.
  if (!checkReady(adUnitIdBN_)) {
    logWarning("showBanner() @ 利用不可");
    return;
  }
  extension_->showBanner(*adUnitIdBN_);
}

void AppLovinMax::hideBanner() {
  if (!checkReady(adUnitIdBN_)) {
    logWarning("hideBanner() @ 利用不可");
    return;
  }
  extension_->hideBanner(*adUnitIdBN_);
}

void AppLovinMax::toScreenPixels(int& x, int& y) {
  const double scale = MainShori::screenScale;
  // On iOS the centring offset is added in stage units and then scaled. With a display 700 wide, a
  // stage 640 wide and a scale of 2, x 320 becomes 350 and then 700.
  if (tessel::Device::isIos()) {
    const platform::Stage& stage = platform::Runtime::current().stage();
    x = static_cast<int>(x + (MainShori::originalDisplayWidth - stage.stageWidth()) / 2);
    y = static_cast<int>(y + (MainShori::originalDisplayHeight - stage.stageHeight()) / 2);
    x = static_cast<int>(x * scale);
    y = static_cast<int>(y * scale);
    return;
  }
  // Elsewhere the point is scaled first and then moved by two offsets. With a scale of 1.5, a
  // screen 1080 wide and both stage widths 640, x 320 becomes 480, then 540, then 320. Each step
  // cuts off fractions, so merging or reordering them can shift the result by a pixel.
  x = static_cast<int>(x * scale);
  y = static_cast<int>(y * scale);
  x = static_cast<int>(x + (MainShori::screenResolutionX - Main::stageWidth * scale) / 2);
  y = static_cast<int>(y + (MainShori::screenResolutionY - Main::stageHeight * scale) / 2);
  x = static_cast<int>(x - (MainShori::screenResolutionX - MainShori::STAGE_WIDTH) / 2);
  y = static_cast<int>(y - (MainShori::screenResolutionY - MainShori::STAGE_HEIGHT) / 2);
}

void AppLovinMax::showMRec(double width, int centerX, int centerY) {
  if (!checkReady(adUnitIdMR_)) {
    logWarning("showMRec() @ 利用不可");
    return;
  }
  const int displayWidth = main && main->displayWidth > 0 ? main->displayWidth : Main::stageWidth;
  // The SDK gets the width as a share of the display: 320 on a display of 640 gives 0.5. Without a
  // known display width the stage width stands in, which also avoids a division by zero.
  pctMrecWidth_ = width / displayWidth;
  toScreenPixels(centerX, centerY);
  // The converted place is kept because didLoad puts a reloaded rectangle back there; it must not
  // be converted a second time.
  mrecCenterX_ = centerX;
  mrecCenterY_ = centerY;
  extension_->updateMRecPosition(*adUnitIdMR_, pctMrecWidth_, mrecCenterX_, mrecCenterY_);
  extension_->showMRec(*adUnitIdMR_);
}

void AppLovinMax::hideMRec() {
  if (!checkReady(adUnitIdMR_)) {
    logWarning("hideMRec() @ 利用不可");
    return;
  }
  extension_->hideMRec(*adUnitIdMR_);
}
