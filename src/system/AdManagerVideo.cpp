// The ad manager's banner, rectangles and video ads. The mediation driver loads and
// shows; this side decides what is wanted, keeps the places and the shown flags,
// suspends and resumes the game around every video, counts views and sends the events.
#include "Main.h"
#include "lib/SoundMaster.h"
#include "platform/display_object.h"
#include "system/Ad/AppLovinMax.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/Utils/SysUtil.h"
#include "tessel/pop/BaseVideoLoading.h"

namespace {

bool counted(const std::string& result) {
  return result == VideoAdResult::FINISHED || result == VideoAdResult::CANCELED;
}

MainShori* lifeCycle(Main* main) {
  if (main && main->mainShori) return main->mainShori.get();
  return MainShori::instance();
}

}  // namespace

// ---- places ----

// The place is the target's own area on the stage, wherever its art has its origin
// (the result's ad frame has it at the centre).
void AdManager::placeFrom(const platform::DisplayObject* target, platform::Point& center, double& width) {
  const platform::Rect area = target->getBounds(nullptr);
  center = {area.x + area.width / 2, area.y + area.height / 2};
  width = area.width;
}

// ---- banner ----

void AdManager::showFooter() {
  if (isSinsaMode() || isNoAdMode()) return;
  _isShownFooter = true;
  // The clip's close shows it, through unHideAllAds.
  if (isShownInterAdMC()) return;
  maxAd_->showBanner();
}

void AdManager::closeFooter() {
  _isShownFooter = false;
  maxAd_->hideBanner();
}

// ---- rectangles ----

void AdManager::showRectan(const platform::DisplayObject* targetObj) {
  if (isSinsaMode() || isNoAdMode()) return;
  if (targetObj) placeFrom(targetObj, mrecCenterPoint, mrecWidth);
  _isShownMRec = true;
  maxAd_->showMRec(mrecWidth, static_cast<int>(mrecCenterPoint.x), static_cast<int>(mrecCenterPoint.y));
}

// While the inter-ad clip shows its rectangle, the one native rectangle stays there.
void AdManager::closeRectan() {
  _isShownMRec = false;
  if (isShownInterAdMRec_) {
    maxAd_->showMRec(interAdMRecWidth, static_cast<int>(interAdMRecCenterPoint.x),
                     static_cast<int>(interAdMRecCenterPoint.y));
  } else {
    maxAd_->hideMRec();
  }
}

bool AdManager::isReadyInterAdRectan() { return maxAd_->isReadyMRec(); }

void AdManager::showInterAdRectan(const platform::DisplayObject* targetObj) {
  if (isSinsaMode() || isNoAdMode()) return;
  if (targetObj) placeFrom(targetObj, interAdMRecCenterPoint, interAdMRecWidth);
  isShownInterAdMRec_ = true;
  maxAd_->showMRec(interAdMRecWidth, static_cast<int>(interAdMRecCenterPoint.x),
                   static_cast<int>(interAdMRecCenterPoint.y));
}

void AdManager::closeInterAdRectan() {
  isShownInterAdMRec_ = false;
  if (_isShownMRec) {
    maxAd_->showMRec(mrecWidth, static_cast<int>(mrecCenterPoint.x), static_cast<int>(mrecCenterPoint.y));
  } else {
    maxAd_->hideMRec();
  }
}

// ---- videos ----

bool AdManager::isReadyInterstitial() { return maxAd_->isReadyInterstitial(); }

bool AdManager::isReadyRewardedAd() { return maxAd_->isReadyRewardedAd(); }

bool AdManager::isPlayingVideoAd() { return maxAd_->isPlayingVideoAd(); }

bool AdManager::isPlayingInterstitial() { return maxAd_->isPlayingVideoAd(); }

void AdManager::giveResult(const std::string& result) {
  auto callback = std::move(videoFinishedCallback_);
  videoFinishedCallback_ = nullptr;
  if (callback) callback(result);
}

void AdManager::playInterstitial(const std::string& eventName, VideoCallback videoFinishedCallback,
                                 const std::string& interAdType) {
  logInfo("playInterstitial() @ インステ再生開始。Event:" + eventName);
  // The playing video keeps its own caller; the new request fails on its own.
  if (maxAd_->isPlayingVideoAd() || isWaitingForRewardedAd()) {
    logWarning("playInterstitial() @ 動画広告の再生中または待機中のため再生できません。");
    if (videoFinishedCallback) videoFinishedCallback(VideoAdResult::FAILED);
    return;
  }
  eventName_ = eventName;
  hasEventName_ = true;
  videoFinishedCallback_ = std::move(videoFinishedCallback);
  if (!maxAd_->isReadyInterstitial()) {
    finishedInterstitialCallback(VideoAdResult::FAILED);
    return;
  }
  callInterAdStartCallback(true, interAdType);
  if (!maxAd_->playInterstitial()) finishedInterstitialCallback(VideoAdResult::FAILED);
}

void AdManager::playRewardedAd(const std::string& eventName, VideoCallback videoFinishedCallback) {
  logInfo("playRewardedAd() @ リワード再生開始。Event:" + eventName);
  if (maxAd_->isPlayingVideoAd() || isWaitingForRewardedAd()) {
    logWarning("playRewardedAd() @ 動画広告の再生中または待機中のため再生できません。");
    if (videoFinishedCallback) videoFinishedCallback(VideoAdResult::FAILED);
    return;
  }
  eventName_ = eventName;
  hasEventName_ = true;
  videoFinishedCallback_ = std::move(videoFinishedCallback);
  if (maxAd_->isReadyRewardedAd()) {
    if (!maxAd_->playRewardedAd()) finishedRewardedAdCallback(VideoAdResult::FAILED);
    return;
  }
  // Nothing loaded yet: wait for one, at most 30 s, with a way out for the player.
  if (videoLoadingPop_) videoLoadingPop_->show();
  if (loadingTimeoutTimer_) platform::clearTimer(loadingTimeoutTimer_);
  loadingTimeoutTimer_ = platform::setTimeout([this] {
    loadingTimeoutTimer_ = 0;
    stopRewardWait();
    hasEventName_ = false;
    giveResult(VideoAdResult::TIMEOUT);
  }, REWARD_WAIT_MS);
  if (!rewardPollId_ && videoLoadingPop_) {
    rewardPollId_ = videoLoadingPop_->addEventListener(platform::Event::ENTER_FRAME,
                                                       [this](platform::Event&) { pollRewarded(); });
  }
}

void AdManager::cancelRewardWait() {
  if (!loadingTimeoutTimer_ && !rewardPollId_) return;
  logInfo("cancelRewardWait() @ リワード待機を取り消し。Event:" + eventName_);
  stopRewardWait();
  hasEventName_ = false;
  giveResult(VideoAdResult::CANCELED);
}

void AdManager::stopRewardWait() {
  if (loadingTimeoutTimer_) platform::clearTimer(loadingTimeoutTimer_);
  loadingTimeoutTimer_ = 0;
  if (videoLoadingPop_) {
    videoLoadingPop_->close();
    if (rewardPollId_) videoLoadingPop_->removeEventListener(platform::Event::ENTER_FRAME, rewardPollId_);
  }
  rewardPollId_ = 0;
}

void AdManager::pollRewarded() {
  if (videoLoadingPop_ && videoLoadingPop_->isCancel()) {
    stopRewardWait();
    hasEventName_ = false;
    giveResult(VideoAdResult::CANCELED);
    return;
  }
  // The request's own question has said so if the kind cannot be used: once a wait.
  if (!maxAd_->isReadyRewardedAd(false)) return;
  stopRewardWait();
  if (!maxAd_->playRewardedAd()) finishedRewardedAdCallback(VideoAdResult::FAILED);
}

void AdManager::preVideo() {
  logInfo("-------------------- VIDEO AD START --------------------");
  closeJishaZengamen();
  closeJishaWall();
  closeInterAdMC();
  if (main && main->soundMaster && main->soundMaster->sm) main->soundMaster->sm->mute(true);
  if (MainShori* life = lifeCycle(main)) life->deactivate(true);
}

void AdManager::endVideo() {
  logInfo("-------------------- VIDEO AD END --------------------");
  if (MainShori* life = lifeCycle(main)) life->activate(true);
  if (main && main->soundMaster && main->soundMaster->sm) main->soundMaster->sm->unMute(true);
}

// Counters reach the database at the next flush by any writer.
void AdManager::addToCount(const std::string& key) {
  setForDB(key, static_cast<long long>(getFromDB(key, 0).toInt() + 1));
}

void AdManager::finishedInterstitialCallback(const std::string& result) {
  logInfo("finishedInterstitialCallback() @ インステ終了。Result: " + result);
  if (counted(result)) addToCount("System.ISCount");
  endVideo();
  if (hasEventName_ && counted(result)) SysUtil::sendEvent("IS-" + eventName_);
  hasEventName_ = false;
  eventName_.clear();
  giveResult(result);
}

void AdManager::finishedRewardedAdCallback(const std::string& result) {
  logInfo("finishedRewardedAdCallback() @ リワード終了。Result: " + result);
  if (result == VideoAdResult::FINISHED) {
    lastRewardedVideoAdTime = nowMs();
    addToCount("System.RVCount");
  }
  endVideo();
  if (hasEventName_ && result == VideoAdResult::FINISHED) SysUtil::sendEvent("RV-" + eventName_);
  hasEventName_ = false;
  eventName_.clear();
  giveResult(result);
}

void AdManager::tapVideoAdCallback() { logInfo("-------------------- VIDEO AD TAP --------------------"); }
