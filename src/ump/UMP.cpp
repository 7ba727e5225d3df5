/*
 * Routes each consent operation to one of two backends: the native extension's context on iOS and
 * Android, or the stub elsewhere. Both report through STATUS events, which one handler converts to
 * typed events and dispatches from this object. The facade sits in a single slot that serviceRef
 * fills and sets up on demand and dispose empties. Each operation checks the stub flag first, then
 * whether there is a context, and only then makes a native call.
 */
#include "ump/UMP.h"

#include <exception>

#include "tessel/utility/Device.h"
#include "ump/ConsentDebugSettings/DebugGeography.h"
#include "ump/ConsentForm/ConsentFormEvent.h"
#include "ump/ConsentForm/ConsentFormLoadEvent.h"
#include "ump/ConsentInformation/ConsentInformation.h"
#include "ump/ConsentInformation/ConsentInformationEvent.h"
#include "ump/ConsentInformation/ConsentStatus.h"
#include "ump/ConsentInformation/PrivacyOptionsRequirementStatus.h"
#include "ump/FormStatus.h"
#include "ump/Log.h"
#include "ump/stub/UMPStub.h"

namespace {

const char* const kNoContext = "Context is null.";

std::shared_ptr<UMP>& umpSlot() {
  static std::shared_ptr<UMP> instance;
  return instance;
}

// "Show" becomes "jp.mirabo.UMP.Show".
std::string native(const std::string& operation) { return UMP::EXTENSION_ID + "." + operation; }

}  // namespace

UMP& UMP::service() { return *serviceRef(); }

std::shared_ptr<UMP> UMP::serviceRef() {
  if (!umpSlot()) {
    // The private constructor rules out make_shared. The slot is filled before setup runs, so a
    // service() call made during setup finds this object instead of making a second one.
    umpSlot() = std::shared_ptr<UMP>(new UMP());
    umpSlot()->setup();
  }
  return umpSlot();
}

// Windows counts although setup gives it the stub, so the constructor logs no error there.
bool UMP::isSupported() { return tessel::Device::isIos() || tessel::Device::isAndroid() || tessel::Device::isWindows(); }

std::string UMP::VERSION() {
  Log::setClassName("UMP");  // asked before the facade exists, too
  try {
    const std::string version = platform::native::ExtensionRegistry::descriptor(EXTENSION_ID).versionNumber;
    // Thrown so that an empty version takes the same path as a failed lookup: two error lines,
    // then "ERROR".
    if (version.empty()) throw platform::native::ExtensionError("the descriptor of " + EXTENSION_ID + " declares no version");
    return version;
  } catch (const platform::native::ExtensionError& e) {
    Log::e("getExtensionVersion() @ " + platform::native::ExtensionError::NAME + ": " + e.what());
    Log::e("getExtensionVersion() @ at UMP.VERSION <- ExtensionRegistry.descriptor(" + EXTENSION_ID + ")");
  }
  return "ERROR";
}

UMP::UMP() {
  // Set first, so the error below is already logged under this name.
  Log::setClassName("UMP");
  if (!isSupported()) Log::e("Unsupported platform. All calls will be ignored.");
}

// The listeners hold a plain pointer to this object, so they must be removed before it goes. After
// dispose both backends are null and nothing is left to do here.
UMP::~UMP() {
  if (stub_) stub_->removeEventListener(platform::native::StatusEvent::STATUS, stubListener_);
  if (context_) {
    context_->removeEventListener(platform::native::StatusEvent::STATUS, contextListener_);
    context_->dispose();
  }
}

void UMP::setup() {
  // A repeated call must not register a second listener on a backend that is already in place.
  if (context_ || (isUseStub_ && stub_)) return;
  // The operations trust this flag to tell which backend to use, so it must be set together with
  // the backend.
  isUseStub_ = !(tessel::Device::isIos() || tessel::Device::isAndroid());
  auto handler = [this](platform::Event& event) { onStatusEventHandler(event); };
  if (isUseStub_) {
    stub_ = std::make_shared<UMPStub>();
    stubListener_ = stub_->addEventListener(platform::native::StatusEvent::STATUS, handler);
    return;
  }
  context_ = platform::native::ExtensionContext::createExtensionContext(EXTENSION_ID);
  // Without a context the facade still stands, and its operations fall back to their answers for
  // that case.
  if (context_) contextListener_ = context_->addEventListener(platform::native::StatusEvent::STATUS, handler);
}

void UMP::dispose() {
  if (stub_) {
    // The listener goes first, so nothing the backend sends while closing reaches this object.
    stub_->removeEventListener(platform::native::StatusEvent::STATUS, stubListener_);
    stub_->dispose();
    stub_.reset();
  }
  if (context_) {
    context_->removeEventListener(platform::native::StatusEvent::STATUS, contextListener_);
    context_->dispose();
    context_.reset();
  }
  // References from getConsentInformation end with the facade.
  ConsentInformation::dispose();
  // Last: this may be the final reference to the facade.
  if (umpSlot().get() == this) umpSlot().reset();
}

// Needs a context: callers return their neutral answer before this when there is none. An
// exception is logged under the short operation name, and the undefined result goes through the
// caller's conversion, so a failed GetConsentStatus ends as "unknown".
platform::Value UMP::call(const std::string& operation) {
  try {
    return context_->call(native(operation));
  } catch (const std::exception& e) {
    Log::e(operation + "() @ " + e.what());
  }
  return platform::Value();
}

platform::Value UMP::call(const std::string& operation, const std::string& argument) {
  try {
    // The argument travels as the one element of the argument list.
    return context_->call(native(operation), {platform::Value(argument)});
  } catch (const std::exception& e) {
    Log::e(operation + "() @ " + e.what());
  }
  return platform::Value();
}

std::string UMP::getDebugGeography() {
  if (isUseStub_) return stub_->getDebugGeography();
  if (!context_) return DebugGeography::DEBUG_GEOGRAPHY_DISABLED;
  return DebugGeography::convert(call("GetDebugGeography"));
}

bool UMP::isTestDevice() {
  if (isUseStub_) return stub_->isTestDevice();
  if (!context_) return false;
  return call("IsTestDevice").toBool();
}

void UMP::_show() {
  if (isUseStub_) return stub_->show();
  if (!context_) return;
  call("Show");
}

bool UMP::_canRequestAds() {
  if (isUseStub_) return stub_->canRequestAds();
  if (!context_) return false;
  return call("CanRequestAds").toBool();
}

std::string UMP::_getConsentStatus() {
  if (isUseStub_) return stub_->getConsentStatus();
  if (!context_) return ConsentStatus::UNKNOWN;
  return ConsentStatus::convert(call("GetConsentStatus"));
}

std::string UMP::_getPrivacyOptionsRequirementStatus() {
  if (isUseStub_) return stub_->getPrivacyOptionsRequirementStatus();
  if (!context_) return PrivacyOptionsRequirementStatus::UNKNOWN;
  return PrivacyOptionsRequirementStatus::convert(call("GetPrivacyOptionsRequirementStatus"));
}

// Android answers with a flag; iOS with the form status, available only when "available".
bool UMP::_isConsentFormAvailable() {
  if (isUseStub_) return stub_->isConsentFormAvailable();
  if (!context_) return false;
  if (tessel::Device::isAndroid()) return call("IsConsentFormAvailable").toBool();
  // A status of 1 gives true; 0 and 2 give false, and so does a number outside the table, after a
  // warning.
  if (tessel::Device::isIos()) return FormStatus::convert(call("GetFormStatus")) == FormStatus::AVAILABLE;
  return false;
}

void UMP::_requestConsentInfoUpdate(const std::string& paramJson) {
  if (isUseStub_) return stub_->requestConsentInfoUpdate(paramJson);
  // No event follows in this case, unlike in the form operations.
  if (!context_) return;
  call("RequestConsentInfoUpdate", paramJson);
}

void UMP::_reset() {
  if (isUseStub_) return stub_->reset();
  if (!context_) return;
  call("Reset");
}

void UMP::loadAndShowConsentFormIfRequired() {
  if (isUseStub_) return stub_->loadAndShowConsentFormIfRequired();
  // The error goes out before this call returns, so the listener must be registered beforehand.
  if (!context_) return dispatchShared(ConsentFormEvent::createErrorEvent(kNoContext));
  call("LoadAndShowConsentFormIfRequired");
}

void UMP::loadConsentForm() {
  if (isUseStub_) return stub_->loadConsentForm();
  // Loading reports through ConsentFormLoadEvent, while the operations that show a form use
  // ConsentFormEvent.
  if (!context_) return dispatchShared(ConsentFormLoadEvent::createErrorEvent(kNoContext));
  call("LoadConsentForm");
}

void UMP::showPrivacyOptionsForm() {
  if (isUseStub_) return stub_->showPrivacyOptionsForm();
  if (!context_) return dispatchShared(ConsentFormEvent::createErrorEvent(kNoContext));
  call("ShowPrivacyOptionsForm");
}

ConsentInformation& UMP::getConsentInformation() { return ConsentInformation::getInstance(); }

void UMP::dispatchShared(const std::shared_ptr<platform::Event>& event) {
  // The converters return null for a code they do not accept, and nothing is sent then.
  if (event) dispatchEvent(*event);
}

void UMP::onStatusEventHandler(platform::Event& event) {
  auto* status = event.as<platform::native::StatusEvent>();
  if (!status || status->code().empty()) return;
  const std::string& code = status->code();
  // Codes are matched by a part of their text, which only picks the converter:
  // "consent_info_update_success" and "consent_info_update_failure" both come here, and the
  // converter then checks the exact code.
  if (code.find("consent_info_") != std::string::npos) {
    dispatchShared(ConsentInformationEvent::convertFromStatusEvent(*status));
  } else if (code.find("consent_form_load_") != std::string::npos) {
    dispatchShared(ConsentFormLoadEvent::convertFromStatusEvent(*status));
  } else if (code.find("consent_form_dismissed") != std::string::npos) {
    dispatchShared(ConsentFormEvent::convertFromStatusEvent(*status));
  } else {
    Log::w("onStatusEventHandler() @ Received unsupported status event. EventCode: " + code);
  }
}
