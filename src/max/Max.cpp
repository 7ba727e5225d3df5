/*
 * Puts one interface in front of two ad back ends: a native extension context on iOS and Android,
 * and a MaxStub elsewhere. service() hands out the shared instance, setup() then chooses and
 * creates the back end, and each ad call goes to whichever exists. Status events from either one
 * come back through onStatus(), which sends them on to this object's listeners as MaxEvent. Calls
 * made before setup() or after dispose() find no back end and do nothing.
 */
#include "max/Max.h"

#include <stdexcept>

#include "max/MaxAdViewPosition.h"
#include "max/MaxEvent.h"
#include "max/stub/MaxStub.h"
#include "platform/device_facts.h"
#include "platform/stage.h"
#include "platform/trace.h"

namespace {

// Holds the shared instance inside a function, so it is created on first use whatever the order in
// which other globals are initialised.
std::shared_ptr<Max>& instanceSlot() {
  static std::shared_ptr<Max> instance;
  return instance;
}

// The match is case-sensitive and may be anywhere in the text.
bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

Max::Max() = default;

// The listeners capture a plain `this`, so each is removed before its back end is disposed and
// cannot call into an object that is being destroyed.
Max::~Max() {
  if (stub_) {
    stub_->removeEventListener(platform::native::StatusEvent::STATUS, stubStatusId_);
    stub_->dispose();
  }
  if (context_) {
    context_->removeEventListener(platform::native::StatusEvent::STATUS, contextStatusId_);
    context_->dispose();
  }
}

void Max::trace(const std::string& text) { platform::trace("[" + CLASS_NAME + "] " + text); }

std::shared_ptr<Max> Max::service() {
  auto& slot = instanceSlot();
  if (!slot) {
    slot.reset(new Max());
    // Traced once per new instance, not on each call. The instance is handed out either way.
    if (!isSupported()) trace("Unsupported platform. All calls will be ignored.");
  }
  return slot;
}

bool Max::isSupported() {
  const std::string& maker = platform::deviceFacts().manufacturer;
  return contains(maker, "iOS") || contains(maker, "Android") || contains(maker, "Windows");
}

// Does not throw for errors derived from std::exception: a failed lookup and an empty version
// number both end in two trace lines and the text "ERROR", which callers have to tell from a real
// version.
std::string Max::extensionVersion() {
  try {
    const std::string version = platform::native::ExtensionRegistry::descriptor(EXTENSION_ID).versionNumber;
    if (version.empty()) throw platform::native::ExtensionError("the descriptor has no versionNumber element");
    return version;
  } catch (const std::exception& e) {
    trace("<ERROR> getExtensionVersion() @ " + platform::native::ExtensionError::NAME + ": " + e.what());
    trace("<ERROR> getExtensionVersion() @ at Max.extensionVersion <- ExtensionRegistry.descriptor(" + EXTENSION_ID + ")");
    return "ERROR";
  }
}

// Windows counts as supported in isSupported() but has the stub as its back end, so the two tests
// are not opposites.
bool Max::usesStub() {
  const std::string& maker = platform::deviceFacts().manufacturer;
  return !contains(maker, "iOS") && !contains(maker, "Android");
}

void Max::setup(platform::Stage& stage, double stubRVDelaySec, double stubAdScale) {
  // A second call changes nothing, not even the stub's delay or scale; new values need dispose()
  // first.
  if (context_ || stub_) return;
  isUseStub_ = usesStub();
  if (isUseStub_) {
    stub_ = std::make_unique<MaxStub>(stage, stubRVDelaySec, stubAdScale);
    // The id is kept because both dispose() and the destructor need it to remove the listener.
    stubStatusId_ = stub_->addEventListener(platform::native::StatusEvent::STATUS,
                                            [this](platform::Event& e) { onStatus(e); });
    return;
  }
  auto context = platform::native::ExtensionContext::createExtensionContext(EXTENSION_ID, "");
  // Thrown before context_ is set, so the object still has no back end and setup() can be tried
  // again.
  if (!context) throw platform::native::ExtensionError("the native extension " + EXTENSION_ID + " is not available");
  context_ = std::move(context);
  contextStatusId_ = context_->addEventListener(platform::native::StatusEvent::STATUS,
                                                [this](platform::Event& e) { onStatus(e); });
}

// Holders of the old wrapper keep a dead one; the next service() is a fresh wrapper.
void Max::dispose() {
  if (stub_) {
    stub_->removeEventListener(platform::native::StatusEvent::STATUS, stubStatusId_);
    stub_->dispose();
    stub_.reset();
  }
  if (context_) {
    context_->removeEventListener(platform::native::StatusEvent::STATUS, contextStatusId_);
    context_->dispose();
    context_.reset();
  }
  auto& slot = instanceSlot();
  // Only the current instance may empty the slot. A holder of an older wrapper that calls
  // dispose() again must not remove the fresh one made since.
  if (slot.get() == this) {
    // The slot may hold the last reference. Moving it to a local keeps this object from being
    // destroyed while the slot is being emptied.
    auto keep = std::move(slot);  // lives until this call returns
    slot.reset();
  }
}

void Max::onStatus(platform::Event& event) {
  auto* status = event.as<platform::native::StatusEvent>();
  // Events of another type and status events without a code are dropped, as the code is what a
  // MaxEvent is made from.
  if (!status || status->code().empty()) return;
  MaxEvent maxEvent = MaxEvent::fromLevel(status->code(), status->level());
  dispatchEvent(maxEvent);
}

// Names are sent with the extension id in front, such as EXTENSION_ID + ".ShowBanner". The
// compiler checks neither the name nor the argument list, so both must match what the extension
// expects. Without a context the answer is an empty value.
platform::Value Max::callNative(const std::string& name, const std::vector<platform::Value>& args) {
  if (!context_) return platform::Value();
  return context_->call(EXTENSION_ID + "." + name, args);
}

void Max::initializeSdk(bool enableVerboseLogging) {
  // The stub is not given the logging flag.
  if (stub_) stub_->initialize();
  else callNative("InitializeSdk", {enableVerboseLogging});
}

bool Max::isInitializedSdk() {
  if (stub_) return stub_->isInitialized();
  return callNative("IsInitializedSdk").toBool();
}

void Max::setHasUserConsent(bool hasUserConsent) {
  // Consent and privacy settings reach only the native side; with the stub they are dropped
  // without a trace.
  if (!stub_) callNative("SetHasUserConsent", {hasUserConsent});
}

void Max::setIsAgeRestrictedUser(bool isAgeRestrictedUser) {
  if (!stub_) callNative("SetIsAgeRestrictedUser", {isAgeRestrictedUser});
}

void Max::setDoNotSell(bool doNotSell) {
  if (!stub_) callNative("SetDoNotSell", {doNotSell});
}

void Max::setConsentFlowSettings(bool showFlow, const std::string& privacyPolicyUrl,
                                 const std::string& termsOfServiceUrl) {
  if (!stub_) callNative("SetConsentFlowSettings", {showFlow, privacyPolicyUrl, termsOfServiceUrl});
}

void Max::setDebugUserGeographyGDPR() {
  if (!stub_) callNative("SetDebugUserGeographyGDPR");
}

bool Max::isMuted() {
  // setMute() does not reach the stub, so the answer here is false even after setMute(true).
  if (stub_) return false;
  return callNative("IsMuted").toBool();
}

void Max::setMute(bool enable) {
  if (!stub_) callNative("SetMute", {enable});
}

void Max::showMediationDebugger() {
  if (!stub_) callNative("ShowMediationDebugger");
}

void Max::setCreativeDebuggerEnabled(bool enable) {
  if (!stub_) callNative("SetCreativeDebuggerEnabled", {enable});
}

void Max::initInterstitialAd(const std::string& adUnitID) {
  if (stub_) stub_->initInterstitialAd(adUnitID);
  else callNative("InitInterstitialAd", {adUnitID});
}

bool Max::isReadyInterstitialAd() {
  if (stub_) return stub_->isReadyInterstitialAd();
  return callNative("IsReadyInterstitialAd").toBool();
}

void Max::loadInterstitialAd() {
  if (stub_) stub_->loadInterstitialAd();
  else callNative("LoadInterstitialAd");
}

bool Max::showInterstitialAd() {
  if (stub_) {
    stub_->showInterstitialAd();
    // The stub's show call gives no result to pass on, so true means only that it was asked. On a
    // device the extension's own answer is returned.
    return true;
  }
  return callNative("ShowInterstitialAd").toBool();
}

void Max::initRewardedAd(const std::string& adUnitID) {
  if (stub_) stub_->initRewardedAd(adUnitID);
  else callNative("InitRewardedAd", {adUnitID});
}

bool Max::isReadyRewardedAd() {
  if (stub_) return stub_->isReadyRewardedAd();
  return callNative("IsReadyRewardedAd").toBool();
}

void Max::loadRewardedAd() {
  if (stub_) stub_->loadRewarded();
  else callNative("LoadRewardedAd");
}

bool Max::showRewardedAd() {
  if (stub_) {
    stub_->showRewardedAd();
    // Reported in the same way as for the interstitial: true with the stub, whatever
    // isReadyRewardedAd() says.
    return true;
  }
  return callNative("ShowRewardedAd").toBool();
}

void Max::createBanner(const std::string& adUnitId, const MaxAdViewPosition& bannerPosition) {
  // The stub takes the position object itself, while the extension gets the plain value from
  // getPosition().
  if (stub_) stub_->createBanner(adUnitId, bannerPosition);
  else callNative("CreateBanner", {adUnitId, bannerPosition.getPosition()});
}

void Max::showBanner(const std::string& adUnitId) {
  if (stub_) stub_->showBanner(adUnitId);
  else callNative("ShowBanner", {adUnitId});
}

void Max::hideBanner(const std::string& adUnitId) {
  if (stub_) stub_->hideBanner(adUnitId);
  else callNative("HideBanner", {adUnitId});
}

void Max::destroyBanner(const std::string& adUnitId) {
  if (stub_) stub_->destroyBanner(adUnitId);
  else callNative("DestroyBanner", {adUnitId});
}

void Max::createMRec(const std::string& adUnitId) {
  if (stub_) stub_->createMRec(adUnitId);
  else callNative("CreateMRec", {adUnitId});
}

// The size and centre are passed on unchanged to both back ends, with no range check here.
void Max::updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY) {
  if (stub_) stub_->updateMRecPosition(adUnitId, pctWidth, centerX, centerY);
  else callNative("UpdateMRecPosition", {adUnitId, pctWidth, centerX, centerY});
}

void Max::showMRec(const std::string& adUnitId) {
  if (stub_) stub_->showMRec(adUnitId);
  else callNative("ShowMRec", {adUnitId});
}

void Max::hideMRec(const std::string& adUnitId) {
  if (stub_) stub_->hideMRec(adUnitId);
  else callNative("HideMRec", {adUnitId});
}

void Max::destroyMRec(const std::string& adUnitId) {
  if (stub_) stub_->destroyMRec(adUnitId);
  else callNative("DestroyMRec", {adUnitId});
}
