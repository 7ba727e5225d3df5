// The one ad facade of the game. Every ad request goes through it: interstitial and
// rewarded videos, the footer banner and the rectangle through the mediation driver,
// the house full-screen ad and the house app wall, the static interstitial clip with
// its idle and resume showings, store-review and no-ads modes, the interstitial
// conditions and view counters, and the network watcher with its error dialog.
//
// Review mode and the no-ads flag ("System.NoAds") hold back interstitial videos, the
// banner, the rectangles and the inter-ad clip; rewarded videos load and play in
// every mode, and the house ads look at neither mode. Around every video the game is
// suspended and resumed through the life cycle, as a system suspension.
//
// The operations are virtual so that a test's ad service can stand in its place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap_data.h"
#include "platform/display_container.h"
#include "platform/geom.h"
#include "platform/timer.h"
#include "system/Ad/AdMaxOwner.h"
#include "system/Ad/AdType.h"
#include "system/Ad/InterAdType.h"
#include "system/Ad/VideoAdResult.h"
#include "system/SystemBaseClass.h"

class ApiHelper;
class AppLovinMax;
class Appjisha;
class INetworkWatcher;
class InterAdMC;
class Zengamen;
struct SceneClass;

namespace tessel {
class BaseVideoLoading;
class DefaultNetworkErrorPop;
}  // namespace tessel

class AdManager : public SystemBaseClass, public AdMaxOwner {
 public:
  using InterAdCallback = std::function<void(bool isVideoAd, const std::string& interAdType)>;
  using VideoCallback = std::function<void(const std::string& result)>;

  static constexpr double REWARD_WAIT_MS = 30000;

  explicit AdManager(const std::string& lang = "ja", bool enableDebugLog = false,
                     std::shared_ptr<tessel::IFLogger> logger = nullptr);
  ~AdManager() override;

  // ---- life cycle ----
  // The advertising id ("" when none was obtained) and whether ads may be requested.
  virtual void setup(const std::string& idfa, bool canRequestAds);
  void onActivate() override;
  void onDeactivate() override;
  virtual void reset();

  // ---- modes ----
  virtual bool isSinsaMode() { return _isSinsaMode; }
  // True when not in store-review mode.
  virtual bool sinsaCheck() { return !isSinsaMode(); }
  virtual bool isNoAdMode();

  // ---- interstitial conditions and view counters ----
  virtual void addSceneChangeCnt() { ++sceneChangeCount; }
  virtual int getLastInterChangeCnt() const { return sceneChangeCount; }
  virtual int getLastInterSec() const;
  virtual int getLastRewardVideoSec() const;
  virtual void resetInterAdCondition();
  int getInterstitialViewsCount() const;
  int getRewardedAdViewsCount() const;
  void resetInterstitialViewsCount();
  void resetRewardedAdViewsCount();

  // ---- house ads ----
  virtual void useJishaZengamen(double haikeiAlpha = 0.6);
  virtual bool isShownJishaZengamen();
  virtual void showJishaZengamen();
  virtual void closeJishaZengamen();
  virtual void useJishaWall(platform::BitmapDataPtr haikei, platform::BitmapDataPtr closeButton,
                            platform::BitmapDataPtr title);
  virtual bool isShownJishaWall();
  virtual void showJishaWall();
  virtual void closeJishaWall();

  // ---- inter-ad clip ----
  virtual void useInterAdMC(InterAdCallback interAdStartCallback = nullptr, InterAdCallback interAdEndCallback = nullptr);
  virtual bool isShownInterAdMC();
  // False, showing nothing, without a clip or in review or no-ads mode.
  virtual bool showInterAdMC(const std::string& interAdType = InterAdType::ANY);
  virtual void closeInterAdMC();
  virtual void keepTopInterAdMC();
  virtual void setHouchiOn(bool on, int sec = -1);
  virtual void setChudanFukkiOn(bool on);
  virtual bool getChudanFukkiOn() const;
  virtual void callInterAdStartCallback(bool isVideoAd, const std::string& interAdType);
  virtual void callInterAdEndCallback();
  virtual void interAdClosedCallback() {}

  // ---- network watcher ----
  virtual void setNetworkWatcher(bool isRegularNetworkCheck, const SceneClass* failedSceneClass,
                                 unsigned int intervalSec = 180);
  virtual bool isNetworkReachable() { return true; }
  virtual bool isRegularNetworkCheck() const { return _isRegularNetworkCheck; }
  virtual const SceneClass* failedSceneClass() const { return _failedSceneClass; }
  virtual bool transitioningFailedScene() const { return _transitioningFailedScene; }
  virtual void openNetworkErrorPop(platform::DisplayObjectContainer& mc_scene, double x = 0, double y = 0);
  virtual bool isOpenNetworkErrorPop();

  // ---- all ads ----
  virtual void hideAllAds();
  virtual void unHideAllAds();
  virtual void closeAllAdsAndJisha();

  // ---- banner ----
  virtual void showFooter();
  virtual void closeFooter();
  bool shouldLoadFooter() override { return !isNoAdMode() && !isSinsaMode(); }

  // ---- rectangle at its own place (the result popup's ad frame) ----
  virtual void showRectan(const platform::DisplayObject* targetObj = nullptr);
  virtual void closeRectan();
  bool isShownRectan() override { return _isShownMRec; }
  bool shouldLoadRectan() override { return !isNoAdMode() && !isSinsaMode(); }

  // ---- rectangle at the inter-ad place (the inter-ad clip's ad frame) ----
  virtual bool isReadyInterAdRectan();
  virtual void showInterAdRectan(const platform::DisplayObject* targetObj = nullptr);
  virtual void closeInterAdRectan();

  // ---- videos ----
  bool shouldLoadInterstitial() override { return !isNoAdMode() && !isSinsaMode(); }
  bool shouldLoadRewardedAd() override { return true; }
  virtual bool isReadyInterstitial();
  virtual bool isReadyRewardedAd();
  virtual bool isPlayingVideoAd();
  virtual bool isPlayingInterstitial();
  virtual void playInterstitial(const std::string& eventName, VideoCallback videoFinishedCallback,
                                const std::string& interAdType = InterAdType::ANY);
  virtual void playRewardedAd(const std::string& eventName, VideoCallback videoFinishedCallback);
  // Gives up a rewarded video still awaited, as when its asker leaves: the overlay
  // closes and the caller hears "canceled". A video already playing goes on.
  virtual void cancelRewardWait();
  void willPlayInterstitialCallback() override { preVideo(); }
  void willPlayRewardedAdCallback() override { preVideo(); }
  void finishedInterstitialCallback(const std::string& result) override;
  void finishedRewardedAdCallback(const std::string& result) override;
  void tapVideoAdCallback() override;

  // ---- superseded names ----
  [[deprecated("2023/11/04: use showJishaZengamen()")]] void _start_jishaZengamen() { showJishaZengamen(); }
  [[deprecated("2023/11/04: use showJishaWall()")]] void _start_jishaWall() { showJishaWall(); }
  [[deprecated("2023/11/04: use isShownInterAdMC")]] bool _is_disp_interAdMC() { return isShownInterAdMC(); }

  // House full-screen shows since start-up or the last reset.
  int zengamenCnt = 0;
  const std::string lang;

  // The parts, for the application and for tests.
  AppLovinMax* maxAd() const { return maxAd_.get(); }
  InterAdMC* interAdMC() const { return interAdMC_.get(); }
  Zengamen* jishaZengamen() const { return jishaZengamen_.get(); }
  Appjisha* jishaWall() const { return jishaWall_.get(); }
  tessel::BaseVideoLoading* videoLoadingPop() const { return videoLoadingPop_.get(); }
  tessel::DefaultNetworkErrorPop* networkErrorPop() const { return _networkErrorPop.get(); }
  INetworkWatcher* networkWatcher() const { return _networkWatcher.get(); }
  bool isShownInterAdMRec() const { return isShownInterAdMRec_; }
  bool isShownFooter() const { return _isShownFooter; }
  bool isWaitingForRewardedAd() const { return rewardPollId_ != 0; }
  const std::string& idfa() const { return idfa_; }
  // Installs a wait overlay in place of the one before.
  void setVideoLoadingPop(std::shared_ptr<tessel::BaseVideoLoading> overlay);
  // The review-mode reply (its success handler).
  void sinsaApiSuccessHandler(const std::string& reply);

 protected:
  static double nowMs();

 private:
  void checkSinsaMode();
  void buildJishaZengamen();
  void buildJishaWall();
  void dropJishaZengamen();
  void dropJishaWall();
  void placeFrom(const platform::DisplayObject* target, platform::Point& center, double& width);
  void preVideo();
  void endVideo();
  void giveResult(const std::string& result);
  void stopRewardWait();
  void pollRewarded();
  void addToCount(const std::string& key);

  bool _isSinsaMode = false;
  std::unique_ptr<ApiHelper> sinsaApi_;
  std::string idfa_;
  std::unique_ptr<AppLovinMax> maxAd_;

  std::unique_ptr<INetworkWatcher> _networkWatcher;
  std::shared_ptr<tessel::DefaultNetworkErrorPop> _networkErrorPop;
  const SceneClass* _failedSceneClass = nullptr;
  bool _isRegularNetworkCheck = false;
  bool _transitioningFailedScene = false;

  std::shared_ptr<Zengamen> jishaZengamen_;
  bool isUseJishaZengamen = false;
  double jishaZengamenHaikeiAlpha = 0;
  std::shared_ptr<Appjisha> jishaWall_;
  bool isUseJishaWall = false;
  platform::BitmapDataPtr jishaWallHaikei, jishaWallCloseButton, jishaWallTitle;

  std::shared_ptr<InterAdMC> interAdMC_;
  InterAdCallback interAdStartCallback_, interAdEndCallback_;
  bool interAdIsVideo = false;
  std::string interAdType_;
  // The resume switch, kept here too so it reads the same before the clip exists.
  bool chudanFukkiOn_ = false;

  int sceneChangeCount = 0;
  long long lastCMTime = 0;
  double lastRewardedVideoAdTime = 0;

  bool _isShownFooter = false;
  bool _isShownMRec = false;
  platform::Point mrecCenterPoint;
  double mrecWidth = 0;
  bool isShownInterAdMRec_ = false;
  platform::Point interAdMRecCenterPoint;
  double interAdMRecWidth = 0;

  std::string eventName_;
  bool hasEventName_ = false;
  VideoCallback videoFinishedCallback_;
  std::shared_ptr<tessel::BaseVideoLoading> videoLoadingPop_;
  platform::TimerId loadingTimeoutTimer_ = 0;
  platform::ListenerId rewardPollId_ = 0;
};
