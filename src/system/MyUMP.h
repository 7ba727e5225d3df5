// Privacy consent through the consent SDK: the consent information is updated once
// at start-up (network failures are retried for ever with a growing delay), the
// consent form is loaded and shown when the opt-in chain asks, and the rest of the
// game gets yes/no answers read from the SDK at the moment they are asked. On the
// desktop the wrapper's stub answers: nothing is required and ads may be requested.
//
// Each update and each form operation calls its callback exactly once (an update
// that keeps failing on the network answers only when it ends).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_dispatcher.h"
#include "platform/timer.h"
#include "system/SystemBaseClass.h"

class ConsentRequestParameters;
class UMP;

class MyUMP : public SystemBaseClass {
 public:
  static constexpr double RETRY_BASE_MS = 500;
  static constexpr int RETRY_MAX_EXPONENT = 6;

  explicit MyUMP(bool enableDebugLog = false, std::shared_ptr<tessel::IFLogger> logger = nullptr);
  ~MyUMP() override;

  // Switches the debug mode on for later updates (none counts as an empty list).
  static void setTestDeviceIds(const std::optional<std::vector<std::string>>& hashIds = std::nullopt);
  // Back to ordinary updates.
  static void DEBUG_clearTestDeviceIds();
  // The delay before retry n (1, 2, ...): 2^min(6, n) * 500 ms.
  static double retryDelayMs(int retry);

  virtual void requestConsentInfoUpdate(std::function<void(bool success)> callback);
  // True when consent was obtained or is not required.
  virtual bool isConsentObtained() const;
  virtual std::string consentStatus() const;
  virtual bool isConsentRequired() const;
  virtual bool isPrivacyOptionsRequired() const;
  virtual bool canRequestAds() const;
  virtual void showConsentForm(std::function<void()> callback);
  virtual void loadAndShowConsentFormIfRequired(std::function<void()> callback);
  void resetConsentStatus();
  void dispose() override;

  int retryCount() const { return retryCount_; }

 private:
  struct Subscription {
    std::string type;
    platform::ListenerId id = 0;
  };

  void requestUpdate();
  void consentInfoUpdateSuccessHandler();
  void consentInfoUpdateFailureHandler(platform::Event& event);
  void retryConsentInfoUpdate();
  void consentFormLoadSuccessHandler(platform::Event& event);
  void consentFormLoadFailureHandler(platform::Event& event);
  void consentFormDismissedHandler(platform::Event& event);
  void listen(std::vector<Subscription>& into, const std::string& type, platform::Listener listener);
  void stop(std::vector<Subscription>& subscriptions);
  void writeStatusBlock(bool withDeviceItems) const;
  void finishForm();

  std::shared_ptr<ConsentRequestParameters> requestParams_;
  int retryCount_ = 0;
  platform::TimerId retryTimer_ = 0;
  std::function<void(bool)> setupCompletionCallback_;
  std::function<void()> formDismissedCallback_;
  // The facade that the listeners are on (a disposed facade takes them with it).
  std::weak_ptr<UMP> source_;
  std::vector<Subscription> infoListeners_;
  std::vector<Subscription> loadListeners_;
  std::vector<Subscription> dismissListeners_;
};
