/*
 * Builds the JSON object sent with a consent request; optional fields that are not set are absent,
 * not null.
 */
#include "ump/ConsentRequestParameters/ConsentRequestParameters.h"

nlohmann::json ConsentRequestParameters::toJSON(const std::string& key) const {
  nlohmann::json out = nlohmann::json::object();
  out["tagForUnderAgeOfConsent"] = tagForUnderAgeOfConsent_;
  if (adMobAppId_) out["adMobAppId"] = *adMobAppId_;
  if (consentDebugSettings_) out["consentDebugSettings"] = consentDebugSettings_->toJSON(key);
  return out;
}
