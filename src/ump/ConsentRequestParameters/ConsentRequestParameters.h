// The parameters of a consent-information request: the under-age tag, the ad
// network's app id and the debug settings. Set only through its builder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ump/ConsentDebugSettings/ConsentDebugSettings.h"

class ConsentRequestParametersBuilder;

class ConsentRequestParameters {
 public:
  bool tagForUnderAgeOfConsent() const { return tagForUnderAgeOfConsent_; }
  const std::optional<std::string>& adMobAppId() const { return adMobAppId_; }
  const std::shared_ptr<ConsentDebugSettings>& consentDebugSettings() const { return consentDebugSettings_; }

  // What the JSON text holds (the key is not used): the tag always, the rest when set.
  nlohmann::json toJSON(const std::string& key) const;

 private:
  friend class ConsentRequestParametersBuilder;
  bool tagForUnderAgeOfConsent_ = false;
  std::optional<std::string> adMobAppId_;
  std::shared_ptr<ConsentDebugSettings> consentDebugSettings_;
};
