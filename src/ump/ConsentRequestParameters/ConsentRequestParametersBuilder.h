// Builds one set of request parameters. The builder keeps that one object: build
// hands it out every time, and later setters still change it.
#pragma once

#include <memory>
#include <string>

#include "ump/ConsentRequestParameters/ConsentRequestParameters.h"

class ConsentRequestParametersBuilder {
 public:
  ConsentRequestParametersBuilder() : params_(std::make_shared<ConsentRequestParameters>()) {}

  ConsentRequestParametersBuilder& setTagForUnderAgeOfConsent(bool tag);
  ConsentRequestParametersBuilder& setAdMobAppId(const std::string& appId);
  // None leaves the settings out of the request.
  ConsentRequestParametersBuilder& setConsentDebugSettings(std::shared_ptr<ConsentDebugSettings> settings);
  std::shared_ptr<ConsentRequestParameters> build() const { return params_; }

 private:
  std::shared_ptr<ConsentRequestParameters> params_;
};
