/*
 * Each setter writes straight into the shared parameters object, as a friend of its class, and
 * returns the builder so calls can be chained.
 */
#include "ump/ConsentRequestParameters/ConsentRequestParametersBuilder.h"

#include <utility>

ConsentRequestParametersBuilder& ConsentRequestParametersBuilder::setTagForUnderAgeOfConsent(bool tag) {
  params_->tagForUnderAgeOfConsent_ = tag;
  return *this;
}

ConsentRequestParametersBuilder& ConsentRequestParametersBuilder::setAdMobAppId(const std::string& appId) {
  // Once set, the id can be replaced but not removed.
  params_->adMobAppId_ = appId;
  return *this;
}

ConsentRequestParametersBuilder& ConsentRequestParametersBuilder::setConsentDebugSettings(
    std::shared_ptr<ConsentDebugSettings> settings) {
  params_->consentDebugSettings_ = std::move(settings);
  return *this;
}
