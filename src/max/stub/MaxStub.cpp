/*
 * Plays the ad SDK's part with placeholder views on one stage layer. An init or create call makes
 * the view, a show call adds it to the layer, and a hide, close or destroy call takes it off; most
 * steps answer through raise. Interstitial and rewarded ads share a single video view, whose close
 * callback is set anew at each showing. The rewarded load alone runs over time, driven by the
 * stage's frame event. State is changed before an event is raised, because a listener may call
 * straight back into this object.
 */
#include "max/stub/MaxStub.h"

#include <stdexcept>

#include "max/MaxAdViewPosition.h"
#include "max/MaxEvent.h"
#include "max/stub/MaxStubAdView.h"
#include "max/stub/MaxStubBannerAdView.h"
#include "max/stub/MaxStubVideoAdView.h"
#include "platform/native/extension_context.h"

// The stage is held weakly, so the substitute does not keep it alive. Its size and frame rate are
// read once, here: at 60 frames a second a delay of 5 seconds becomes 300 frames, and a later
// change of either is not followed.
MaxStub::MaxStub(platform::Stage& stage, double stubRVDelaySec, double adScale)
    : stage_(stage.weak_from_this()),
      stageWidth_(stage.stageWidth()),
      stageHeight_(stage.stageHeight()),
      adScale_(adScale),
      rvDelayFrames_(static_cast<int>(stage.frameRate * stubRVDelaySec)) {
  // A layer left by an earlier substitute is taken over.
  adLayer_ = std::dynamic_pointer_cast<platform::Sprite>(stage.getChildByName(AD_LAYER_NAME));
  if (!adLayer_) {
    adLayer_ = std::make_shared<platform::Sprite>();
    adLayer_->name = AD_LAYER_NAME;
    adLayer_->mouseEnabled = false;
    stage.addChild(adLayer_);
  }
  frameId_ = stage.addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { onFrame(); });
}

MaxStub::~MaxStub() { dispose(); }

// A unit that was never set is sent as the text "AdUnitID:null". The event is a local object and
// ends with this call, so a listener that needs it longer must copy it.
void MaxStub::raise(const std::string& code, const std::optional<std::string>& adUnitId) {
  platform::native::StatusEvent event(code, "AdUnitID:" + adUnitId.value_or("null"));
  dispatchEvent(event);
}

void MaxStub::stageEvent(const std::string& type) {
  if (auto stage = stage_.lock()) {
    platform::Event event(type);
    stage->dispatchEvent(event);
  }
}

void MaxStub::initialize() {
  // Set before the event, so that a listener asking isInitialized() at once gets true.
  isInitialized_ = true;
  raise(MaxEvent::DID_INITIALIZE_SDK, std::nullopt);
}

void MaxStub::ensureVideoView() {
  if (!videoView_) videoView_ = std::make_shared<MaxStubVideoAdView>(stageWidth_, stageHeight_);
}

void MaxStub::initInterstitialAd(const std::string& adUnitID) {
  interstitialUnit_ = adUnitID;
  ensureVideoView();
}

void MaxStub::loadInterstitialAd() { raise(MaxEvent::DID_LOAD, interstitialUnit_); }

bool MaxStub::showInterstitialAd() { return showVideo(false); }

void MaxStub::initRewardedAd(const std::string& adUnitID) {
  rewardedUnit_ = adUnitID;
  ensureVideoView();
}

void MaxStub::loadRewarded() {
  // A new request makes the ad unready until its wait is over. The frame count is left alone, so
  // asking again during a wait does not lengthen it.
  rewardedLoaded_ = false;
  rewardedLoadRequested_ = true;
}

bool MaxStub::showRewardedAd() { return showVideo(true); }

// The rewarded "load" takes a few seconds of frames, as a real one would.
void MaxStub::onFrame() {
  if (rewardedLoaded_ || !rewardedLoadRequested_) return;
  // With a delay of 300 the first 299 frames return here and the 300th completes the load. A delay
  // of 0 completes on the first frame after the request.
  if (++rvWaitCount_ < rvDelayFrames_) return;
  // All three are settled before the event. A listener then sees the ad as ready, and a load it
  // requests itself is not wiped out afterwards.
  rvWaitCount_ = 0;
  rewardedLoadRequested_ = false;
  rewardedLoaded_ = true;
  raise(MaxEvent::DID_LOAD, rewardedUnit_);
}

bool MaxStub::showVideo(bool rewarded) {
  // There is no video view until one of the two init calls has made it, nor after dispose; the
  // answer is then false and no event is sent.
  if (!adLayer_ || !videoView_) return false;
  videoView_->setTitle(rewarded ? "ダミー動画リワード" : "ダミー動画インタースティシャル");
  videoView_->setAdUnitId((rewarded ? rewardedUnit_ : interstitialUnit_).value_or("null"));
  if (rewarded) videoView_->setUseRewardAndCancelButton();
  else videoView_->setUseCloseButton();
  // The view is shared, so the callback of the previous showing must be replaced, or a rewarded ad
  // could close as an interstitial.
  if (rewarded) {
    videoView_->setCloseEventCallback([this](bool gotReward, bool failed) { closeRewarded(gotReward, failed); });
  } else {
    videoView_->setCloseEventCallback([this](bool, bool failed) { closeInterstitial(failed); });
  }
  adLayer_->addChild(videoView_);
  raise(MaxEvent::DID_DISPLAY, rewarded ? rewardedUnit_ : interstitialUnit_);
  stageEvent(platform::Event::DEACTIVATE);
  return true;
}

void MaxStub::closeInterstitial(bool failed) {
  if (!adLayer_ || !videoView_) return;
  // The view leaves the layer and the stage is reactivated before the ad event. If a listener
  // shows the next ad from the hide event, that ad's view stays on the layer and its DEACTIVATE
  // comes after this ACTIVATE.
  adLayer_->removeChild(videoView_.get());
  stageEvent(platform::Event::ACTIVATE);
  raise(failed ? MaxEvent::DID_FAIL_TO_DISPLAY : MaxEvent::DID_HIDE, interstitialUnit_);
}

// The reward comes after the hide, as the SDK sends it; the driver waits for it.
void MaxStub::closeRewarded(bool rewarded, bool failed) {
  // One load serves one showing. Clearing the flag first also keeps a load requested by a hide
  // listener from being undone here.
  rewardedLoaded_ = false;
  if (!adLayer_ || !videoView_) return;
  adLayer_->removeChild(videoView_.get());
  stageEvent(platform::Event::ACTIVATE);
  // A failed showing sends neither hide nor reward, even if the reward flag is set.
  if (failed) {
    raise(MaxEvent::DID_FAIL_TO_DISPLAY, rewardedUnit_);
    return;
  }
  raise(MaxEvent::DID_HIDE, rewardedUnit_);
  if (rewarded) raise(MaxEvent::DID_REWARD_USER, rewardedUnit_);
}

void MaxStub::createMRec(const std::string& adUnitId) {
  mrecUnit_ = adUnitId;
  // Created once and kept until destroyMRec; at scale 2 the area is 600 by 500.
  if (!mrecView_) mrecView_ = std::make_shared<MaxStubAdView>("ダミーレクタン広告", adUnitId, 300, 250, adScale_);
  raise(MaxEvent::DID_LOAD, mrecUnit_);
}

// The place comes as a width fraction of the stage and a centre; the 300:250 shape holds.
void MaxStub::updateMRecPosition(const std::string& /*adUnitId*/, double pctWidth, int centerX, int centerY) {
  if (!mrecView_) return;
  // Example: on a stage 1200 wide, a fraction of 0.25 asks for 300 pixels, so a 600 by 500 view
  // gets factor 0.5 and is drawn 300 by 250. Centred on (600, 400), its corner lies at (450, 275).
  const double factor = stageWidth_ * pctWidth / mrecView_->adWidth();
  mrecView_->scaleX = mrecView_->scaleY = factor;
  mrecView_->x = centerX - mrecView_->adWidth() * factor / 2;
  mrecView_->y = centerY - mrecView_->adHeight() * factor / 2;
}

void MaxStub::showMRec(const std::string& /*adUnitId*/) {
  if (!adLayer_ || !mrecView_) return;
  adLayer_->addChild(mrecView_);
  raise(MaxEvent::DID_AD_EXPANDED, mrecUnit_);
}

void MaxStub::hideMRec(const std::string& /*adUnitId*/) {
  if (!adLayer_ || !mrecView_) return;
  // The view may be created but not on the layer; the collapse event is sent in both cases.
  if (mrecView_->parent() == adLayer_.get()) adLayer_->removeChild(mrecView_.get());
  raise(MaxEvent::DID_AD_COLLAPSED, mrecUnit_);
}

void MaxStub::destroyMRec(const std::string& /*adUnitId*/) {
  if (!mrecView_) return;
  if (adLayer_ && mrecView_->parent() == adLayer_.get()) adLayer_->removeChild(mrecView_.get());
  mrecView_->dispose();
  mrecView_.reset();
}

void MaxStub::createBanner(const std::string& adUnitId, const MaxAdViewPosition& adPosition) {
  bannerUnit_ = adUnitId;
  if (!bannerView_) bannerView_ = std::make_shared<MaxStubBannerAdView>("ダミーバナー広告", adUnitId, adScale_);
  bannerView_->x = 0;
  // Positions are unique objects, so addresses are compared. On a stage 1000 high, a banner 100
  // high gets y 0, 450 or 900. Any other position throws before the load event is sent.
  if (&adPosition == &MaxAdViewPosition::TOP_CENTER) {
    bannerView_->y = 0;
  } else if (&adPosition == &MaxAdViewPosition::CENTERED) {
    bannerView_->y = (stageHeight_ - bannerView_->adHeight()) / 2;
  } else if (&adPosition == &MaxAdViewPosition::BOTTOM_CENTER) {
    bannerView_->y = stageHeight_ - bannerView_->adHeight();
  } else {
    throw std::invalid_argument("Not supported ad position. adPosition: " + adPosition.getPosition());
  }
  raise(MaxEvent::DID_LOAD, bannerUnit_);
}

void MaxStub::showBanner(const std::string& /*adUnitId*/) {
  if (!adLayer_ || !bannerView_) return;
  adLayer_->addChild(bannerView_);
  bannerView_->startAutoRefresh();
  raise(MaxEvent::DID_AD_EXPANDED, bannerUnit_);
}

void MaxStub::hideBanner(const std::string& /*adUnitId*/) {
  if (!adLayer_ || !bannerView_) return;
  if (bannerView_->parent() == adLayer_.get()) {
    adLayer_->removeChild(bannerView_.get());
    // The refresh runs only while the banner is shown; showBanner starts it again.
    bannerView_->stopAutoRefresh();
  }
  raise(MaxEvent::DID_AD_COLLAPSED, bannerUnit_);
}

void MaxStub::destroyBanner(const std::string& /*adUnitId*/) {
  if (!bannerView_) return;
  if (adLayer_ && bannerView_->parent() == adLayer_.get()) adLayer_->removeChild(bannerView_.get());
  bannerView_->dispose();
  bannerView_.reset();
}

// The layer stays on the stage, where a later substitute finds it by name.
void MaxStub::dispose() {
  // The frame listener captures this object and must be gone before it dies. The zeroed id and the
  // emptied pointers make a second call harmless, which matters because the destructor calls
  // dispose again.
  if (frameId_) {
    if (auto stage = stage_.lock()) stage->removeEventListener(platform::Event::ENTER_FRAME, frameId_);
    frameId_ = 0;
  }
  destroyMRec("");
  destroyBanner("");
  if (videoView_) {
    if (adLayer_ && videoView_->parent() == adLayer_.get()) adLayer_->removeChild(videoView_.get());
    videoView_->dispose();
    videoView_.reset();
  }
}
