// What the push service needs of the push-notification facility for Firebase Cloud
// Messaging: the permission status and its request, the set-up with categories and
// channels, the registration with its token events, the notification events and the
// device's notification settings. The facility answers through MyPushEvent events.
//
// This build has no push facility: the built-in one reports the platform as
// unsupported and raises nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/event_dispatcher.h"

class MyPushEvent : public platform::Event {
 public:
  static inline const std::string AUTHORISATION_CHANGED = "pushAuthorisationChanged";
  static inline const std::string TOKEN_CHANGED = "pushTokenChanged";
  static inline const std::string REGISTERING = "pushRegistering";
  static inline const std::string REGISTER_SUCCESS = "pushRegisterSuccess";
  static inline const std::string REGISTER_FAILED = "pushRegisterFailed";
  static inline const std::string ERROR = "pushError";
  static inline const std::string UNREGISTERED = "pushUnregistered";
  static inline const std::string NOTIFICATION = "pushNotification";
  static inline const std::string NOTIFICATION_SELECTED = "pushNotificationSelected";
  static inline const std::string ACTION = "pushAction";
  static inline const std::string GROUP_SELECTED = "pushGroupSelected";

  explicit MyPushEvent(std::string type) : Event(std::move(type)) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<MyPushEvent>(*this); }

  std::string status;      // authorisation changed
  std::string token;       // token changed, registration succeeded
  std::string code, data;  // failures, errors, unregistered
  std::string state;       // the application's state when a notification came
  bool startup = false;    // the game was started from it
  std::string id, identifier, groupKey, payload;
  std::vector<std::string> payloads;
};

class MyPushNotificationsFacility : public platform::EventDispatcher {
 public:
  static inline const std::string AUTHORISED = "authorised";
  static inline const std::string NOT_DETERMINED = "not_determined";
  static inline const std::string DENIED = "denied";

  struct Action {
    std::string identifier;
    std::string title;
  };
  struct Category {
    std::string identifier;
    std::vector<Action> actions;
  };
  struct Channel {
    std::string id;
    std::string name;
  };
  struct Description {
    std::string kind = "fcm";
    bool sandboxMode = false;
    bool showNotificationsWhenActive = false;
    std::vector<Category> categories;
    std::vector<Channel> channels;
  };

  virtual std::string version() = 0;
  virtual bool isSupported() = 0;
  virtual void initCore() {}
  virtual std::string authorisationStatus() = 0;
  // Whether notifications are permitted.
  virtual bool hasAuthorisation() = 0;
  // Answered by an authorisation-changed event.
  virtual void requestAuthorisation() = 0;
  virtual void setup(const Description& description) = 0;
  // Answered by the registration events.
  virtual void registerService() = 0;
  virtual bool canOpenDeviceSettings() = 0;
  virtual void openDeviceSettings() = 0;

  // The facility a push service takes when it is given none: this build's, or the
  // one put in its place (a phone's, played by a test of a whole run; none: back to
  // this build's).
  static std::shared_ptr<MyPushNotificationsFacility> builtIn();
  static void useInstead(std::shared_ptr<MyPushNotificationsFacility> facility);
};
