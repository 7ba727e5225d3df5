// Local notifications on the channel "app_channel": reserved by the game after a
// delay, cancelled whenever the player comes back, and a start from one reported to
// analytics. This game never switches the service on, so on every resume it only
// notes that it is off; on a platform without the facility (this desktop build) it
// could not be switched on at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/event_dispatcher.h"
#include "system/FacilityListeners.h"
#include "system/MyNotificationsFacility.h"
#include "system/SystemBaseClass.h"

class MyNotifications : public SystemBaseClass {
 public:
  static inline const std::string CHANNEL_ID = "app_channel";
  static inline const std::string CHANNEL_NAME = "アプリからのお知らせ";
  static inline const std::string ICON = "ic_stat_qz_default";

  explicit MyNotifications(bool enableDebugLog = false, std::shared_ptr<MyNotificationsFacility> facility = nullptr);
  ~MyNotifications() override;

  void initialize(bool notificationsWhenActive = false);
  void reserveNotification(const std::string& title, const std::string& message, int delaySec,
                           const std::string& channelId = CHANNEL_ID);
  // Cancels every reserved notification (and on Android clears the badge); nothing
  // unless the service was switched on.
  virtual void cancelReservedNotifications();
  bool isSupported() const { return isSupportedPlatform; }
  bool useNotification() const { return useNotification_; }
  bool hasAuthorisation() const;
  bool notificationsWhenActive() const { return notificationsWhenActive_; }
  bool canOpenDeviceSettings() const;
  void openDeviceSettings();
  void dispose() override;

  bool isEnabled() const { return useNotification_; }

 private:
  void stopListening();
  void onNotification(platform::Event& event);

  std::shared_ptr<MyNotificationsFacility> facility_;
  bool useNotification_ = false;
  bool notificationsWhenActive_ = false;
  FacilityListeners listeners_;
};
