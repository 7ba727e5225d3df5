// The consent information of the SDK: statuses and the update request. It holds no
// state; every operation asks the facade.
#pragma once

#include <memory>
#include <string>

class ConsentRequestParameters;

class ConsentInformation {
 public:
  static ConsentInformation& getInstance();
  // Forgets the one instance; the next getInstance makes a fresh one.
  static void dispose();

  std::string getConsentStatus();
  std::string getPrivacyOptionsRequirementStatus();
  // The parameters go to the native side as their JSON text.
  void requestConsentInfoUpdate(const std::shared_ptr<ConsentRequestParameters>& params);
  void reset();
  bool canRequestAds();
  bool isConsentFormAvailable();
};
