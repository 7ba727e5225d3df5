// What the mediation driver asks of its owner, the ad manager: whether a kind of ad
// is wanted, and the calls around a video. The driver is built before the manager and
// knows it only through this.
#pragma once

#include <string>

class AdMaxOwner {
 public:
  virtual ~AdMaxOwner() = default;

  virtual bool shouldLoadFooter() = 0;
  virtual bool shouldLoadRectan() = 0;
  virtual bool shouldLoadInterstitial() = 0;
  virtual bool shouldLoadRewardedAd() = 0;
  virtual bool isShownRectan() = 0;

  virtual void willPlayInterstitialCallback() = 0;
  virtual void willPlayRewardedAdCallback() = 0;
  virtual void finishedInterstitialCallback(const std::string& result) = 0;
  virtual void finishedRewardedAdCallback(const std::string& result) = 0;
  virtual void tapVideoAdCallback() = 0;
};
