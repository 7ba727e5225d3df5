// Push notifications through Firebase Cloud Messaging: the facility is prepared at
// start-up where push is supported (category "NEWS", channels "news_channel" and
// "default_channel"), the opt-in chain asks for permission, and the registration
// token goes to the push-token server when it changes or a week after its last upload.
// Each permission request and registration calls its callback exactly once; on a
// platform without push (this desktop build) they answer at once.
//
// The push-token server is a setting: setTokenServer, or the environment variable
// PIPO_PUSH_SERVER (HTTPS).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_dispatcher.h"
#include "system/FacilityListeners.h"
#include "system/MyPushNotificationsFacility.h"
#include "system/SystemBaseClass.h"

class ApiHelper;

class MyPushNotifications : public SystemBaseClass {
 public:
  static constexpr int TOKEN_RESEND_DAYS = 7;
  static constexpr double TOKEN_RESEND_MS = TOKEN_RESEND_DAYS * 24.0 * 3600 * 1000;

  explicit MyPushNotifications(bool enableDebugLog = false, std::shared_ptr<tessel::IFLogger> logger = nullptr,
                               std::shared_ptr<MyPushNotificationsFacility> facility = nullptr);
  ~MyPushNotifications() override;

  static void setTokenServer(const std::string& server);

  virtual void initialize(bool notificationsWhenActive = false, bool sandboxMode = false);
  bool isSupported() const { return isSupportedPlatform; }
  // "unsupported" until initialised.
  virtual std::string authorisationStatus() const;
  virtual bool isAuthorisationRequired() const;
  virtual bool hasAuthorisation() const;
  std::optional<std::string> fcmToken() const;
  // Asks the player when permission is not yet decided.
  virtual void requestAuthorisation(std::function<void()> callback);
  // Registers with the push service once per run ("register" in the SDK's words).
  virtual void registerService(std::function<void()> callback = nullptr);
  // Registers when the player has allowed notifications since.
  virtual void checkAuthStatusUpdate();
  bool canOpenDeviceSettings() const;
  void openDeviceSettings();
  void dispose() override;

  bool isPrepared() const { return initialized_; }
  bool isRegistered() const { return serviceRegistered_; }
  const std::string& baseUrl() const { return baseUrl_; }
  const std::string& os() const { return os_; }
  const std::string& env() const { return env_; }

  // What the log shows of a registration token.
  static std::string tokenFingerprint(const std::string& token);

 private:
  void listenForRegistration();
  void stopListeningForRegistration();
  void tokenUpdateCheck(const std::string& token);
  void sendToken(const std::string& token, const std::optional<std::string>& oldToken);
  void apiSuccessHandler(const std::string& body);
  void apiFailedHandler(int retryCount);
  void onNotification(platform::Event& event);
  void onAction(platform::Event& event);
  void onGroupSelected(platform::Event& event);
  double nowMs() const;

  std::shared_ptr<MyPushNotificationsFacility> facility_;
  std::unique_ptr<ApiHelper> apiHelper_;
  std::string baseUrl_;
  std::string os_;
  std::string env_;
  bool initialized_ = false;
  bool serviceRegistering_ = false;
  bool serviceRegistered_ = false;
  std::optional<std::string> uploadingToken_;  // the token of the upload in flight
  std::function<void()> authCompletionCallback_;
  std::function<void()> registerCompletionCallback_;
  FacilityListeners authListener_;
  FacilityListeners registrationListeners_;
  FacilityListeners notificationListeners_;
};
