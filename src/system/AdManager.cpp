#include "system/AdManager.h"

#include <cmath>
#include <utility>

#include "platform/runtime.h"

AdManager::AdManager(const std::string& /*lang*/) : SystemBaseClass("AdManager") {
  lastInterMs_ = lastRewardVideoMs_ = nowMs();
}

double AdManager::nowMs() { return platform::Runtime::current().clock().epochMs(); }

void AdManager::setup(const std::string& /*idfa*/, bool /*canRequestAds*/) {}

void AdManager::onActivate() { SystemBaseClass::onActivate(); }

void AdManager::onDeactivate() { SystemBaseClass::onDeactivate(); }

void AdManager::reset() {
  jishaZengamenCnt = 0;
  resetInterAdCondition();
}

void AdManager::useJishaZengamen(double /*alpha*/) {}

void AdManager::useJishaWall(platform::BitmapDataPtr, platform::BitmapDataPtr, platform::BitmapDataPtr) {}

void AdManager::useInterAdMC(InterAdCallback startCallback, InterAdCallback endCallback) {
  interAdStartCallback_ = std::move(startCallback);
  interAdEndCallback_ = std::move(endCallback);
}

void AdManager::setHouchiOn(bool on, int /*seconds*/) { houchiOn_ = on; }

void AdManager::setNetworkWatcher(bool regularCheck, const SceneClass* failedSceneClass, unsigned int /*intervalSec*/) {
  regularNetworkCheck_ = regularCheck;
  failedSceneClass_ = failedSceneClass;
}

bool AdManager::showInterAdMC(const std::string& /*kind*/) { return false; }

void AdManager::playInterstitial(const std::string& /*eventName*/, VideoCallback callback, const std::string& /*kind*/) {
  if (callback) callback(VideoAdResult::FAILED);
}

void AdManager::callInterAdEndCallback() {
  if (interAdEndCallback_) interAdEndCallback_(lastInterWasVideo_, lastInterKind_);
  lastInterKind_.clear();
}

void AdManager::resetInterAdCondition() {
  logInfo("resetInterAdCondition() @ インステ条件をリセットしました。");
  sceneChangeCnt_ = 0;
  lastInterMs_ = nowMs();
}

int AdManager::getLastInterSec() const { return static_cast<int>(std::floor((nowMs() - lastInterMs_) / 1000)); }

int AdManager::getLastRewardVideoSec() const {
  return static_cast<int>(std::floor((nowMs() - lastRewardVideoMs_) / 1000));
}
