// The consent SDK of the platforms that have none (the desktop): no consent is
// required anywhere, ads may always be requested, and every form closes at once.
// Its status events go out inside the call that causes them, so a listener must be
// registered before the call.
#pragma once

#include <string>

#include "platform/event_dispatcher.h"

class UMPStub : public platform::EventDispatcher {
 public:
  std::string getDebugGeography() const;
  bool isTestDevice() const { return false; }
  void show();
  bool canRequestAds() const { return true; }
  std::string getConsentStatus() const;
  std::string getPrivacyOptionsRequirementStatus() const;
  bool isConsentFormAvailable() const { return true; }
  // The request's JSON text is not read.
  void requestConsentInfoUpdate(const std::string& paramJson);
  void reset() {}
  void loadAndShowConsentFormIfRequired();
  void loadConsentForm();
  void showPrivacyOptionsForm();
  void dispose() {}

 private:
  void send(const std::string& code);
};
