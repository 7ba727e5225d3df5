// The desktop substitute of the ad-mediation SDK. It draws placeholder ads into a
// layer of its own on top of the stage and answers with the same status events (a
// code and a level "AdUnitID:<id>") that the native SDK sends, so that the whole ad
// flow runs without the SDK: initialise, load, show, reward, close, banner and
// rectangle. Almost every event is raised inside the call that causes it; only the
// rewarded video's load waits, counted in frames.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/sprite.h"
#include "platform/stage.h"

class MaxAdViewPosition;
class MaxStubAdView;
class MaxStubBannerAdView;
class MaxStubVideoAdView;

class MaxStub : public platform::EventDispatcher {
 public:
  static inline const std::string AD_LAYER_NAME = "Max_AdLayer";

  MaxStub(platform::Stage& stage, double stubRVDelaySec = 5, double adScale = 2);
  ~MaxStub() override;

  void initialize();
  bool isInitialized() const { return isInitialized_; }

  void initInterstitialAd(const std::string& adUnitID);
  bool isReadyInterstitialAd() const { return isInitialized_; }
  void loadInterstitialAd();
  bool showInterstitialAd();

  void initRewardedAd(const std::string& adUnitID);
  bool isReadyRewardedAd() const { return isInitialized_ && rewardedLoaded_; }
  void loadRewarded();
  bool showRewardedAd();

  void createMRec(const std::string& adUnitId);
  void updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY);
  void showMRec(const std::string& adUnitId);
  void hideMRec(const std::string& adUnitId);
  void destroyMRec(const std::string& adUnitId);

  // Throws std::invalid_argument for positions other than top centre, centred and bottom centre.
  void createBanner(const std::string& adUnitId, const MaxAdViewPosition& adPosition);
  void showBanner(const std::string& adUnitId);
  void hideBanner(const std::string& adUnitId);
  void destroyBanner(const std::string& adUnitId);

  void dispose();

  // What is drawn, for tests and the developer's scripts.
  platform::Sprite* adLayer() const { return adLayer_.get(); }
  MaxStubVideoAdView* videoView() const { return videoView_.get(); }
  MaxStubAdView* mrecView() const { return mrecView_.get(); }
  MaxStubBannerAdView* bannerView() const { return bannerView_.get(); }
  int rewardedLoadDelayFrames() const { return rvDelayFrames_; }

 private:
  void raise(const std::string& code, const std::optional<std::string>& adUnitId);
  void onFrame();
  void ensureVideoView();
  bool showVideo(bool rewarded);
  void closeInterstitial(bool failed);
  void closeRewarded(bool rewarded, bool failed);
  void stageEvent(const std::string& type);

  std::weak_ptr<platform::EventDispatcher> stage_;
  double stageWidth_, stageHeight_;
  std::shared_ptr<platform::Sprite> adLayer_;
  double adScale_;
  bool isInitialized_ = false;
  std::shared_ptr<MaxStubVideoAdView> videoView_;
  std::shared_ptr<MaxStubAdView> mrecView_;
  std::shared_ptr<MaxStubBannerAdView> bannerView_;
  std::optional<std::string> interstitialUnit_, rewardedUnit_, mrecUnit_, bannerUnit_;
  bool rewardedLoaded_ = false;
  bool rewardedLoadRequested_ = false;
  int rvDelayFrames_ = 0;
  int rvWaitCount_ = 0;
  platform::ListenerId frameId_ = 0;
};
