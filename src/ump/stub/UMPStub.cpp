/*
 * Answers consent calls with fixed values and reports each request or form operation as finished
 * at once. It sends the status codes that UMP's handler expects, so listeners on the facade get
 * the same typed events as with the native extension. It keeps no state of its own between calls,
 * so a form can be shown without being loaded first.
 */
#include "ump/stub/UMPStub.h"

#include "platform/native/extension_context.h"
#include "ump/ConsentDebugSettings/DebugGeography.h"
#include "ump/ConsentForm/ConsentFormEvent.h"
#include "ump/ConsentForm/ConsentFormLoadEvent.h"
#include "ump/ConsentInformation/ConsentInformationEvent.h"
#include "ump/ConsentInformation/ConsentStatus.h"
#include "ump/ConsentInformation/PrivacyOptionsRequirementStatus.h"

std::string UMPStub::getDebugGeography() const { return DebugGeography::DEBUG_GEOGRAPHY_DISABLED; }
std::string UMPStub::getConsentStatus() const { return ConsentStatus::NOT_REQUIRED; }
std::string UMPStub::getPrivacyOptionsRequirementStatus() const { return PrivacyOptionsRequirementStatus::NOT_REQUIRED; }

void UMPStub::show() { send(ConsentFormEvent::CONSENT_FORM_DISMISSED); }
void UMPStub::requestConsentInfoUpdate(const std::string& /*paramJson*/) {
  // UMP turns this into a ConsentInformationEvent without an error.
  send(ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS);
}
void UMPStub::loadAndShowConsentFormIfRequired() { send(ConsentFormEvent::CONSENT_FORM_DISMISSED); }
void UMPStub::loadConsentForm() { send(ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS); }
void UMPStub::showPrivacyOptionsForm() { send(ConsentFormEvent::CONSENT_FORM_DISMISSED); }

void UMPStub::send(const std::string& code) {
  // The level stays empty because a success has no details to parse. The event is a local, so it
  // lasts only for the dispatch.
  platform::native::StatusEvent event(code, "");
  dispatchEvent(event);
}
