// What the local-notification service needs of the device: channels, the permission,
// reserving and cancelling notifications, the badge number, the device settings and
// the notification events (MyLocalNotificationEvent).
//
// This build has none: the built-in facility reports the platform as unsupported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/event_dispatcher.h"

class MyLocalNotificationEvent : public platform::Event {
 public:
  static inline const std::string AUTHORISATION_CHANGED = "localAuthorisationChanged";
  static inline const std::string NOTIFICATION = "localNotification";
  static inline const std::string NOTIFICATION_SELECTED = "localNotificationSelected";
  static inline const std::string ACTION = "localAction";
  static inline const std::string GROUP_SELECTED = "localGroupSelected";

  explicit MyLocalNotificationEvent(std::string type) : Event(std::move(type)) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<MyLocalNotificationEvent>(*this); }

  std::string status;
  std::string state;
  bool startup = false;  // the game was started from this notification
  std::string id, identifier, groupKey;
  std::vector<std::string> payloads;
};

class MyNotificationsFacility : public platform::EventDispatcher {
 public:
  struct Channel {
    std::string id;
    std::string name;
  };
  struct Notification {
    std::int32_t id = 0;
    std::string channelId;
    std::string icon;
    std::string alert;
    std::string title;
    std::string body;
    int delaySec = 0;
  };

  virtual std::string version() = 0;
  virtual bool isSupported() = 0;
  virtual void initCore() {}
  virtual void setup(bool showWhenActive, const std::vector<Channel>& channels) = 0;
  virtual bool hasAuthorisation() = 0;
  virtual void reserve(const Notification& notification) = 0;
  virtual void cancelAll() = 0;
  virtual void setBadgeNumber(int number) = 0;
  virtual bool canOpenDeviceSettings() = 0;
  virtual void openDeviceSettings() = 0;
  virtual void dispose() {}

  static std::shared_ptr<MyNotificationsFacility> builtIn();
};
