// The ad manager as the shell uses it: interstitials, rewarded videos, banners, the
// house ads, the idle and resume interstitials and the network watcher.
//
// For now a neutral stand-in: no ad is ever ready or shown, review mode and no-ads
// mode are off, the network is always reachable. It keeps the counters the shell
// reads (scene changes and seconds since the last interstitial or rewarded video)
// and the settings it is given. The operations are virtual so that the real ad
// service, or a test's, can stand in its place behind the same calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap_data.h"
#include "platform/display_container.h"
#include "system/SystemBaseClass.h"

struct SceneClass;

// Kinds of interstitial.
struct InterAdType {
  static inline const std::string HOUCHI = "Houchi";  // idle
  static inline const std::string CHUDAN = "Chudan";  // on resume
  static inline const std::string SCENE_CHANGE = "SceneChange";
  static inline const std::string ANY = "Any";
};

// How a video ad ended.
struct VideoAdResult {
  static inline const std::string FINISHED = "finished";
  static inline const std::string CANCELED = "canceled";
  static inline const std::string FAILED = "failed";
  static inline const std::string TIMEOUT = "timeout";
};

class AdManager : public SystemBaseClass {
 public:
  using InterAdCallback = std::function<void(bool isVideoAd, const std::string& kind)>;
  using VideoCallback = std::function<void(const std::string& result)>;

  explicit AdManager(const std::string& lang = "ja");

  virtual void setup(const std::string& idfa, bool canRequestAds);
  void onActivate() override;
  void onDeactivate() override;

  virtual void hideAllAds() {}
  virtual void unHideAllAds() {}
  virtual void closeAllAdsAndJisha() {}
  virtual void reset();

  virtual void useJishaZengamen(double alpha = 0.6);
  virtual void useJishaWall(platform::BitmapDataPtr background, platform::BitmapDataPtr closeButton,
                            platform::BitmapDataPtr title);
  virtual void useInterAdMC(InterAdCallback startCallback, InterAdCallback endCallback);
  virtual void setHouchiOn(bool on, int seconds = -1);
  virtual void setChudanFukkiOn(bool on) { chudanFukkiOn_ = on; }
  virtual bool getChudanFukkiOn() const { return chudanFukkiOn_; }

  virtual void setNetworkWatcher(bool regularCheck, const SceneClass* failedSceneClass, unsigned int intervalSec = 180);
  virtual bool isNetworkReachable() { return true; }
  virtual bool isRegularNetworkCheck() const { return regularNetworkCheck_; }
  virtual const SceneClass* failedSceneClass() const { return failedSceneClass_; }
  virtual bool transitioningFailedScene() const { return false; }
  virtual bool isOpenNetworkErrorPop() { return false; }
  virtual void openNetworkErrorPop(platform::DisplayObjectContainer& /*container*/, double /*x*/, double /*y*/) {}

  virtual bool isSinsaMode() { return false; }
  virtual bool isNoAdMode() { return false; }
  virtual bool isReadyInterstitial() { return false; }
  virtual bool isReadyInterAdRectan() { return false; }
  virtual bool isPlayingInterstitial() { return false; }
  virtual bool isPlayingVideoAd() { return false; }
  virtual bool isShownInterAdMC() { return false; }
  virtual void closeInterAdMC() {}
  virtual void keepTopInterAdMC() {}
  // Refuses: there is no interstitial clip yet.
  virtual bool showInterAdMC(const std::string& kind = InterAdType::ANY);
  // No video is ever ready: the callback hears "failed" at once.
  virtual void playInterstitial(const std::string& eventName, VideoCallback callback,
                                const std::string& kind = InterAdType::ANY);
  virtual void callInterAdEndCallback();
  virtual void resetInterAdCondition();
  virtual void addSceneChangeCnt() { ++sceneChangeCnt_; }
  virtual int getLastInterChangeCnt() const { return sceneChangeCnt_; }
  virtual int getLastInterSec() const;
  virtual int getLastRewardVideoSec() const;

  virtual bool isShownJishaZengamen() { return false; }
  virtual void closeJishaZengamen() {}
  virtual bool isShownJishaWall() { return false; }
  virtual void closeJishaWall() {}

  // The house full-screen ad's count of showings.
  int jishaZengamenCnt = 0;

 protected:
  // Milliseconds since the epoch on the runtime's wall clock.
  static double nowMs();

  double lastInterMs_ = 0;
  double lastRewardVideoMs_ = 0;
  int sceneChangeCnt_ = 0;
  bool chudanFukkiOn_ = false;
  bool houchiOn_ = false;
  bool regularNetworkCheck_ = false;
  const SceneClass* failedSceneClass_ = nullptr;
  InterAdCallback interAdStartCallback_;
  InterAdCallback interAdEndCallback_;
  bool lastInterWasVideo_ = false;
  std::string lastInterKind_;
};
