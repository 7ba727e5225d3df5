/*
 * Passes each consent query and request on to the UMP facade, which it looks up again on every
 * call, so a call made after the facade was disposed reaches the fresh one. The single instance
 * lives in a function-local slot that getInstance fills on first use and dispose empties.
 */
#include "ump/ConsentInformation/ConsentInformation.h"

#include "ump/ConsentRequestParameters/ConsentRequestParameters.h"
#include "ump/UMP.h"

namespace {
std::unique_ptr<ConsentInformation>& consentInformationSlot() {
  static std::unique_ptr<ConsentInformation> instance;
  return instance;
}
}  // namespace

ConsentInformation& ConsentInformation::getInstance() {
  if (!consentInformationSlot()) consentInformationSlot() = std::make_unique<ConsentInformation>();
  return *consentInformationSlot();
}

// References handed out by getInstance dangle after this. UMP::dispose calls it too.
void ConsentInformation::dispose() { consentInformationSlot().reset(); }

std::string ConsentInformation::getConsentStatus() { return UMP::service()._getConsentStatus(); }

std::string ConsentInformation::getPrivacyOptionsRequirementStatus() {
  return UMP::service()._getPrivacyOptionsRequirementStatus();
}

void ConsentInformation::requestConsentInfoUpdate(const std::shared_ptr<ConsentRequestParameters>& params) {
  // Null parameters become "{}", so the facade still gets a JSON object.
  const std::string json = params ? params->toJSON("").dump() : std::string("{}");
  UMP::service()._requestConsentInfoUpdate(json);
}

void ConsentInformation::reset() { UMP::service()._reset(); }
bool ConsentInformation::canRequestAds() { return UMP::service()._canRequestAds(); }
bool ConsentInformation::isConsentFormAvailable() { return UMP::service()._isConsentFormAvailable(); }
