// The driver of the ad-mediation SDK, reached only by the ad manager. It fetches the
// four ad unit ids from the maker's server, starts the SDK once the advertising id,
// the ids and the consent answer are all there, loads interstitial and rewarded
// videos with retries that back off, plays them and turns the SDK's events into
// exactly one result per play, forwards ad revenue, and shows, hides and places the
// banner and the rectangle. All SDK calls go through the wrapper Max.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/timer.h"
#include "system/SystemBaseClass.h"

class AdMaxOwner;
class ApiHelper;
class Max;
class MaxEvent;

class AppLovinMax : public SystemBaseClass {
 public:
  static inline const std::string VERSION = "2.0.0.0";
  // The rewarded unit the desktop substitute plays when no server is set.
  static inline const std::string STAND_IN_REWARDED_UNIT = "desktop-stand-in-rewarded";
  // Seconds of rewarded play after which closing it earns the reward.
  static constexpr int FORCE_REWARDED_SEC = 15;

  // Where paid impressions go: the analytics SDK and the attribution service. The
  // defaults reach the life cycle's services; tests put their own in.
  struct RevenueSinks {
    std::function<void(const std::string& adUnitId, const std::string& adFormat, const std::string& adNetworkName,
                       double revenue)>
        logAdImpression;
    std::function<void(double revenue, const std::string& currency)> addAdRevenue;
  };
  static RevenueSinks defaultRevenueSinks();

  // The privacy page handed to the SDK's consent-flow settings; empty: the page on the
  // maker's server.
  static inline std::string privacyPolicyUrl;

  AppLovinMax(AdMaxOwner& adManager, bool enableDebug = false, std::shared_ptr<tessel::IFLogger> logger = nullptr);
  ~AppLovinMax() override;

  // The advertising id ("" for none) and whether ads may be requested; may start the SDK.
  void setup(const std::string& idfa, bool canRequestAds);
  // Restarts the loads held back while the game was suspended.
  void onActivate() override;
  void dispose() override;

  bool isReadyInterstitial();
  // warnIfUnusable false: a question asked again every frame of a wait, which has
  // said once already that the kind cannot be used.
  bool isReadyRewardedAd(bool warnIfUnusable = true);
  bool isReadyMRec();

  bool isPlayingVideoAd() const { return _isPlayingVideoAd; }
  // False when the play is refused (one is playing, the kind is unusable, nothing is loaded).
  bool playInterstitial();
  bool playRewardedAd();

  void showBanner();
  void hideBanner();
  // The place's width in stage units and its centre in stage coordinates.
  void showMRec(double width, int centerX, int centerY);
  void hideMRec();

  RevenueSinks revenueSinks = defaultRevenueSinks();

  // State, for the ad manager's questions and for tests.
  bool isCompletedApi() const { return isCompletedApi_; }
  bool isInitializingSDK() const { return isInitializingSDK_; }
  bool isInitializedSDK() const { return isInitializedSDK_; }
  bool isLoadingInterstitial() const { return isLoadingInterstitial_; }
  bool isLoadingReward() const { return isLoadingReward_; }
  int interstitialLoadRetryAttempt() const { return interstitialLoadRetryAttempt_; }
  int rewardLoadRetryAttempt() const { return rewardLoadRetryAttempt_; }
  bool isInterstitialRetryWaiting() const { return interstitialLoadRetryTimer_ != 0; }
  bool isRewardRetryWaiting() const { return rewardLoadRetryTimer_ != 0; }
  const std::optional<std::string>& adUnitIdIS() const { return adUnitIdIS_; }
  const std::optional<std::string>& adUnitIdRV() const { return adUnitIdRV_; }
  const std::optional<std::string>& adUnitIdBN() const { return adUnitIdBN_; }
  const std::optional<std::string>& adUnitIdMR() const { return adUnitIdMR_; }
  double pctMrecWidth() const { return pctMrecWidth_; }
  int mrecCenterX() const { return mrecCenterX_; }
  int mrecCenterY() const { return mrecCenterY_; }
  ApiHelper* apiHelper() const { return apiHelper_.get(); }

  // The reply of the ad-unit request (its success handler).
  void apiSuccessHandler(const std::string& reply);

  // A centre in stage coordinates as the SDK's screen pixels on this device.
  static void toScreenPixels(int& x, int& y);

 private:
  enum class Kind { Interstitial, Rewarded };

  void useStandInUnits();
  void initSDK();
  void listen(bool on);
  bool checkReady(const std::optional<std::string>& adUnitId) const;
  void loadInterstitial();
  void loadRewardedAd();
  void retryLoad(Kind kind);
  void onRetryTimer(Kind kind);
  void endPlay(const std::string& result);
  void checkForceGiveReward();
  void logEventBlock(const std::string& method, const MaxEvent& e) const;

  void didInitializeSdk(const MaxEvent& e);
  void didLoad(const MaxEvent& e);
  void didFailToLoad(const MaxEvent& e);
  void didDisplay(const MaxEvent& e);
  void didClick(const MaxEvent& e);
  void didHide(const MaxEvent& e);
  void didFailToDisplay(const MaxEvent& e);
  void didRewardUser(const MaxEvent& e);
  void didAdExpanded(const MaxEvent& e);
  void didAdCollapsed(const MaxEvent& e);
  void didPayRevenue(const MaxEvent& e);

  bool is(const MaxEvent& e, const std::optional<std::string>& unit) const;

  AdMaxOwner* adManager_;
  std::shared_ptr<Max> extension_;
  std::vector<std::pair<std::string, platform::ListenerId>> listeners_;
  std::optional<std::string> idfa_;
  bool canRequestAds_ = false;
  std::optional<std::string> adUnitIdIS_, adUnitIdRV_, adUnitIdBN_, adUnitIdMR_;
  bool isCompletedApi_ = false;
  bool isInitializingSDK_ = false;
  bool isInitializedSDK_ = false;
  bool isLoadingInterstitial_ = false, isLoadingReward_ = false;
  bool isSuspendedInterstitialLoad_ = false, isSuspendedRewardLoad_ = false;
  int interstitialLoadRetryAttempt_ = 0, rewardLoadRetryAttempt_ = 0;
  platform::TimerId interstitialLoadRetryTimer_ = 0, rewardLoadRetryTimer_ = 0;
  bool isLoadedMRec_ = false;
  std::unique_ptr<ApiHelper> apiHelper_;

  bool _isPlayingVideoAd = false;
  std::optional<Kind> playingVideoAdType_;
  bool isGiveReward_ = false;
  int rewardStartTime_ = -1;
  platform::TimerId rewardCallbackDelayTimer_ = 0;
  double pctMrecWidth_ = 1;
  int mrecCenterX_ = 0, mrecCenterY_ = 0;
};
