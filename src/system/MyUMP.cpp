/*
 * Turns the SDK's events into plain callbacks. requestConsentInfoUpdate() sends the request, and
 * its handlers then either call the callback or, when the network failed, start a timer that sends
 * the same request again. The form operations end in finishForm(), whether the form was dismissed,
 * failed to load or was not available. Listeners are kept in three lists, one per stage, and
 * listen() and stop() tie them to the facade they were registered on. The status questions keep
 * nothing here and ask the SDK directly.
 */
#include "system/MyUMP.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tessel/utility/Device.h"
#include "ump/ConsentDebugSettings/ConsentDebugSettingsBuilder.h"
#include "ump/ConsentDebugSettings/DebugGeography.h"
#include "ump/ConsentForm/ConsentFormEvent.h"
#include "ump/ConsentForm/ConsentFormLoadEvent.h"
#include "ump/ConsentInformation/ConsentInformation.h"
#include "ump/ConsentInformation/ConsentInformationEvent.h"
#include "ump/ConsentInformation/ConsentStatus.h"
#include "ump/ConsentInformation/PrivacyOptionsRequirementStatus.h"
#include "ump/ConsentRequestParameters/ConsentRequestParametersBuilder.h"
#include "ump/FormErrorCode.h"
#include "ump/RequestErrorCode.h"
#include "ump/UMP.h"

namespace {

// Shared by all instances. An empty optional means ordinary updates, while a list, even one with
// no ids, means debug updates, so "no list" and "empty list" must stay distinct.
std::optional<std::vector<std::string>>& testDeviceIds() {
  static std::optional<std::vector<std::string>> ids;
  return ids;
}

const char* const kUnknownWarning = "同意ステータスが Unknown でした。セットアップが未完了の可能性があります。";

std::string umpFlagText(bool b) { return b ? "true" : "false"; }

// Without an error the labels stay and their values are left blank, so the log line keeps its
// shape.
std::string details(const std::optional<FormError>& error) {
  if (!error) return "ErrorCode: , Message: , OriginalCode: ";
  return "ErrorCode: " + error->getErrorCode() + ", Message: " + error->getMessage() +
         ", OriginalCode: " + std::to_string(error->getOriginalErrorCode());
}

}  // namespace

void MyUMP::setTestDeviceIds(const std::optional<std::vector<std::string>>& hashIds) {
  testDeviceIds() = hashIds.value_or(std::vector<std::string>{});
}

void MyUMP::DEBUG_clearTestDeviceIds() { testDeviceIds().reset(); }

// Retry 1 waits 2 * 500 = 1000 ms and retry 6 waits 64 * 500 = 32000 ms; from there on min() holds
// the exponent at 6, so the delay stays at 32000 ms.
double MyUMP::retryDelayMs(int retry) { return std::pow(2.0, std::min(RETRY_MAX_EXPONENT, retry)) * RETRY_BASE_MS; }

MyUMP::MyUMP(bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger)
    : SystemBaseClass("MyUMP", enableDebugLog, std::move(logger)) {
  logInfo("UMP.VERSION: " + UMP::VERSION());
}

// The timer and the listeners capture this, so they must be gone before the object is. A timer id
// of 0 means that none is pending.
MyUMP::~MyUMP() {
  if (retryTimer_) platform::clearTimer(retryTimer_);
  stop(infoListeners_);
  stop(loadListeners_);
  stop(dismissListeners_);
}

// Registers on the current facade and notes the id for stop(). The ids in the lists belong to
// source_, so when the facade has changed all three lists are emptied first; otherwise stop()
// would hand old ids to the new facade. On the first call source_ is empty and the same branch
// sets it.
void MyUMP::listen(std::vector<Subscription>& into, const std::string& type, platform::Listener listener) {
  std::shared_ptr<UMP> facade = UMP::serviceRef();
  if (source_.lock() != facade) {
    // A fresh facade: whatever was registered went with the old one.
    infoListeners_.clear();
    loadListeners_.clear();
    dismissListeners_.clear();
    source_ = facade;
  }
  into.push_back({type, facade->addEventListener(type, std::move(listener))});
}

// When the facade is gone there is nothing to unregister from, and the ids are just forgotten. An
// empty list is fine, so callers need not check.
void MyUMP::stop(std::vector<Subscription>& subscriptions) {
  if (auto facade = source_.lock())
    for (const Subscription& s : subscriptions) facade->removeEventListener(s.type, s.id);
  subscriptions.clear();
}

// ---- consent information ----

void MyUMP::requestConsentInfoUpdate(std::function<void(bool success)> callback) {
  logInfo("requestConsentInfoUpdate() @ セットアップ開始");
  setupCompletionCallback_ = std::move(callback);
  ConsentRequestParametersBuilder params;
  if (testDeviceIds()) {
    // In debug mode the stored consent is dropped first, so each test update starts as if the
    // player had never answered.
    UMP::service().getConsentInformation().reset();
    ConsentDebugSettingsBuilder debug;
    debug.setDebugGeography(DebugGeography::DEBUG_GEOGRAPHY_EEA);
    for (const std::string& id : *testDeviceIds()) debug.addTestDeviceHashedId(id);
    params.setConsentDebugSettings(debug.build());
  }
  // Kept in a member because a retry sends it from a timer, after this function has returned.
  requestParams_ = params.build();
  // The old pair goes before the new one is added; with both in place one result would run the
  // handlers twice.
  stop(infoListeners_);
  listen(infoListeners_, ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS,
         [this](platform::Event&) { consentInfoUpdateSuccessHandler(); });
  listen(infoListeners_, ConsentInformationEvent::CONSENT_INFO_UPDATE_FAILURE,
         [this](platform::Event& e) { consentInfoUpdateFailureHandler(e); });
  requestUpdate();
}

void MyUMP::requestUpdate() { UMP::service().getConsentInformation().requestConsentInfoUpdate(requestParams_); }

void MyUMP::consentInfoUpdateSuccessHandler() {
  writeStatusBlock(true);
  stop(infoListeners_);
  // The callback is taken out and the member cleared before the call, because the callback may
  // start another update. Clearing afterwards would wipe the callback of that new update.
  auto done = std::move(setupCompletionCallback_);
  setupCompletionCallback_ = nullptr;
  if (done) done(true);
}

void MyUMP::consentInfoUpdateFailureHandler(platform::Event& e) {
  auto* event = e.as<ConsentInformationEvent>();
  const std::optional<FormError> error = event ? event->error : std::nullopt;
  logError("consentInfoUpdateFailureHandler() @ 同意情報の更新に失敗。" + details(error));
  const std::string code = error ? error->getErrorCode() : "";
  // The code that stands for a network failure comes from a different set on each platform: the
  // request codes on iOS, the form codes elsewhere.
  const bool network =
      tessel::Device::isIos() ? code == RequestErrorCode::NETWORK : code == FormErrorCode::INTERNET_ERROR;
  if (network) {
    // Neither the callback nor the listeners are touched on this path: the pair registered by
    // requestConsentInfoUpdate() also receives the result of the retry.
    retryConsentInfoUpdate();
    return;
  }
  stop(infoListeners_);
  auto done = std::move(setupCompletionCallback_);
  setupCompletionCallback_ = nullptr;
  if (done) done(false);
}

// The listeners stay; the same parameters go again after the delay.
void MyUMP::retryConsentInfoUpdate() {
  // Counted before the delay is worked out, so the first wait is that of retry 1, not of retry 0.
  ++retryCount_;
  const double delay = retryDelayMs(retryCount_);
  logInfo("retryConsentInfoUpdate() @ リトライ待機中... (試行回数:" + std::to_string(retryCount_) +
          ", 遅延:" + platform::Value::numberToString(delay) + "ミリ秒)");
  if (retryTimer_) platform::clearTimer(retryTimer_);
  retryTimer_ = platform::setTimeout([this] {
    // The timer has fired, so its id is spent; 0 keeps the destructor and the next retry from
    // clearing it.
    retryTimer_ = 0;
    logInfo("retryConsentInfoUpdate() @ リトライ開始");
    requestUpdate();
  }, delay);
}

// ---- statuses ----

bool MyUMP::isConsentObtained() const {
  const std::string status = consentStatus();
  // UNKNOWN gives false here and in isConsentRequired() too, so neither answer is the negation of
  // the other.
  if (status == ConsentStatus::UNKNOWN) {
    logWarning(std::string("isConsentObtained() @ ") + kUnknownWarning);
    return false;
  }
  return status != ConsentStatus::REQUIRED;
}

std::string MyUMP::consentStatus() const { return UMP::service().getConsentInformation().getConsentStatus(); }

bool MyUMP::isConsentRequired() const {
  const std::string status = consentStatus();
  if (status == ConsentStatus::UNKNOWN) {
    logWarning(std::string("isConsentRequired() @ ") + kUnknownWarning);
    return false;
  }
  return status == ConsentStatus::REQUIRED;
}

bool MyUMP::isPrivacyOptionsRequired() const {
  return UMP::service().getConsentInformation().getPrivacyOptionsRequirementStatus() ==
         PrivacyOptionsRequirementStatus::REQUIRED;
}

bool MyUMP::canRequestAds() const { return UMP::service().getConsentInformation().canRequestAds(); }

void MyUMP::resetConsentStatus() { UMP::service().getConsentInformation().reset(); }

// ---- consent form ----

void MyUMP::showConsentForm(std::function<void()> callback) {
  logInfo("showConsentForm() @ 同意フォームのロード開始...");
  formDismissedCallback_ = std::move(callback);
  stop(loadListeners_);
  listen(loadListeners_, ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS,
         [this](platform::Event& e) { consentFormLoadSuccessHandler(e); });
  listen(loadListeners_, ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE,
         [this](platform::Event& e) { consentFormLoadFailureHandler(e); });
  UMP::service().loadConsentForm();
}

void MyUMP::consentFormLoadSuccessHandler(platform::Event& e) {
  const bool available = UMP::service().getConsentInformation().isConsentFormAvailable();
  logInfo("consentFormLoadSuccessHandler() @ 同意フォームのロード成功。 isConsentFormAvailable: " +
          umpFlagText(available));
  stop(loadListeners_);
  auto* event = e.as<ConsentFormLoadEvent>();
  // A successful load can still bring no form to show. The operation ends here as after a load
  // failure, so the caller goes on.
  if (!available || !event || !event->consentForm) {
    logError("consentFormLoadSuccessHandler() @ 同意フォーム利用不可");
    finishForm();
    return;
  }
  stop(dismissListeners_);
  // Registered before show(), so that the dismissal cannot come before its listener.
  listen(dismissListeners_, ConsentFormEvent::CONSENT_FORM_DISMISSED,
         [this](platform::Event& dismissed) { consentFormDismissedHandler(dismissed); });
  std::shared_ptr<ConsentForm> form = event->consentForm;
  form->show();
}

void MyUMP::consentFormLoadFailureHandler(platform::Event& e) {
  auto* event = e.as<ConsentFormLoadEvent>();
  logError("consentFormLoadFailureHandler() @ 同意フォームのロード失敗。\n" + details(event ? event->error : std::nullopt));
  stop(loadListeners_);
  finishForm();
}

void MyUMP::consentFormDismissedHandler(platform::Event& e) {
  auto* event = e.as<ConsentFormEvent>();
  // An error on the dismissed event means that the form could not be shown. It changes the log and
  // nothing else: both cases end the operation in the same way.
  if (event && event->error) {
    logError("consentFormDismissedHandler() @ 同意フォームの表示エラー。\n" + details(event->error));
  } else {
    logInfo("consentFormDismissedHandler() @ 同意フォームが閉じられた。");
  }
  writeStatusBlock(false);
  stop(dismissListeners_);
  finishForm();
}

// The SDK loads and shows in one step here, so no load listeners are needed and the dismissed
// event alone ends the operation.
void MyUMP::loadAndShowConsentFormIfRequired(std::function<void()> callback) {
  logInfo("loadAndShowConsentFormIfRequired() @ 同意フォームのロード＆表示開始...");
  formDismissedCallback_ = std::move(callback);
  stop(dismissListeners_);
  listen(dismissListeners_, ConsentFormEvent::CONSENT_FORM_DISMISSED,
         [this](platform::Event& dismissed) { consentFormDismissedHandler(dismissed); });
  UMP::service().loadAndShowConsentFormIfRequired();
}

// The common end of both form operations; a second call finds no callback and does nothing.
void MyUMP::finishForm() {
  auto done = std::move(formDismissedCallback_);
  formDismissedCallback_ = nullptr;
  if (done) done();
}

void MyUMP::writeStatusBlock(bool withDeviceItems) const {
  // Leaves before the SDK is asked anything, so the block costs nothing when debug logging is off.
  if (!isEnabledDebugLog) return;
  UMP& facade = UMP::service();
  ConsentInformation& info = facade.getConsentInformation();
  const std::string bar(40, '=');
  logDebug(bar);
  if (withDeviceItems) {
    logDebug("isTestDevice => " + umpFlagText(facade.isTestDevice()));
    logDebug("debugGeography => " + facade.getDebugGeography());
  }
  logDebug("consentStatus => " + info.getConsentStatus());
  logDebug("isConsentRequired => " + umpFlagText(info.getConsentStatus() == ConsentStatus::REQUIRED));
  logDebug("isConsentFormAvailable => " + umpFlagText(info.isConsentFormAvailable()));
  logDebug("privacyOptionsRequirementStatus => " + info.getPrivacyOptionsRequirementStatus());
  logDebug("canRequestAds => " + umpFlagText(info.canRequestAds()));
  logDebug(bar);
}

void MyUMP::dispose() {
  requestParams_.reset();
  SystemBaseClass::dispose();
}
