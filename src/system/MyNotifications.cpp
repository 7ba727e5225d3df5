/*
 * Wraps a local-notification facility behind a switch that starts off. initialize() turns it on,
 * attaches the listeners and hands over the one channel; until then, and after dispose(),
 * reserving and cancelling do nothing but log. Facility events come back through the listeners and
 * are logged, and a notification that started the game is also sent to analytics. Platform support
 * is read once in the constructor, and without it initialize() leaves the switch off.
 */
#include "system/MyNotifications.h"

#include <cstdint>
#include <utility>

#include "system/Utils/SysUtil.h"
#include "tessel/utility/Device.h"
#include "tessel/utility/Random.h"

namespace {

// Stands in on platforms without the feature: by reporting no support it keeps initialize() from
// attaching listeners or calling setup().
class UnsupportedLocalNotifications : public MyNotificationsFacility {
 public:
  std::string version() override { return "none"; }
  bool isSupported() override { return false; }
  void setup(bool, const std::vector<Channel>&) override {}
  bool hasAuthorisation() override { return false; }
  void reserve(const Notification&) override {}
  void cancelAll() override {}
  void setBadgeNumber(int) override {}
  bool canOpenDeviceSettings() override { return false; }
  void openDeviceSettings() override {}
};

std::string notificationsFlagText(bool b) { return b ? "true" : "false"; }

}  // namespace

std::shared_ptr<MyNotificationsFacility> MyNotificationsFacility::builtIn() {
  return std::make_shared<UnsupportedLocalNotifications>();
}

MyNotifications::MyNotifications(bool enableDebugLog, std::shared_ptr<MyNotificationsFacility> facility)
    : SystemBaseClass("MyNotifications", enableDebugLog),
      facility_(facility ? std::move(facility) : MyNotificationsFacility::builtIn()) {
  logInfo("MyNotifications() @ version: " + facility_->version());
  isSupportedPlatform = facility_->isSupported();
}

// The listeners capture this and the shared facility may outlive it, so they are detached here.
MyNotifications::~MyNotifications() { stopListening(); }

void MyNotifications::initialize(bool notificationsWhenActive) {
  if (!isSupportedPlatform) {
    logInfo("initialize() @ この端末はサポートされていません。");
    return;
  }
  logInfo("initialize() @ 機能を有効化します。notificationsWhenActive: " +
          notificationsFlagText(notificationsWhenActive));
  useNotification_ = true;
  notificationsWhenActive_ = notificationsWhenActive;
  facility_->initCore();
  // Drops the listeners of an earlier initialize(), so that a second call does not handle each
  // event twice.
  stopListening();
  auto add = [this](const std::string& type, platform::Listener listener) {
    listeners_.add(*facility_, type, std::move(listener));
  };
  add(MyLocalNotificationEvent::AUTHORISATION_CHANGED, [this](platform::Event& e) {
    auto* event = e.as<MyLocalNotificationEvent>();
    logInfo("authorisationChanged() @ ステータス: " + (event ? event->status : std::string()));
  });
  // Arrival and selection share one handler; the startup flag, not the type, decides what is
  // reported.
  add(MyLocalNotificationEvent::NOTIFICATION, [this](platform::Event& e) { onNotification(e); });
  add(MyLocalNotificationEvent::NOTIFICATION_SELECTED, [this](platform::Event& e) { onNotification(e); });
  add(MyLocalNotificationEvent::ACTION, [this](platform::Event& e) {
    auto* event = e.as<MyLocalNotificationEvent>();
    if (!event) return;
    logInfo("action() @ applicationState: " + event->state + ", startup: " + notificationsFlagText(event->startup) +
            ", id: " + event->id + ", identifier: " + event->identifier);
  });
  add(MyLocalNotificationEvent::GROUP_SELECTED, [this](platform::Event& e) {
    auto* event = e.as<MyLocalNotificationEvent>();
    if (!event) return;
    logInfo("groupSelected() @ applicationState: " + event->state +
            ", startup: " + notificationsFlagText(event->startup) + ", groupKey: " + event->groupKey);
    for (const std::string& payload : event->payloads) logInfo("groupSelected() @ payload: " + payload);
  });
  // Comes after the listeners, so an event dispatched during the set-up is already heard.
  facility_->setup(notificationsWhenActive, {{CHANNEL_ID, CHANNEL_NAME}});
}

void MyNotifications::onNotification(platform::Event& e) {
  auto* event = e.as<MyLocalNotificationEvent>();
  if (!event) return;
  logInfo("notification() @ applicationState: " + event->state + ", startup: " + notificationsFlagText(event->startup) +
          ", id: " + event->id);
  // A notification that did not start the game is logged and goes no further.
  if (!event->startup) return;
  logInfo("notification() @ 通知からアプリを起動した。");
  SysUtil::sendEvent("SYS_StartupFromNotification");
}

void MyNotifications::reserveNotification(const std::string& title, const std::string& message, int delaySec,
                                          const std::string& channelId) {
  // The checks run from switch to platform to permission to parameters, and the first that fails
  // only logs a warning; the caller gets no result.
  if (!useNotification_) {
    logWarning("reserveNotification() @ 通知機能が有効化されていません。");
    return;
  }
  if (!isSupportedPlatform) {
    logWarning("reserveNotification() @ この端末はサポートされていません。");
    return;
  }
  if (!facility_->hasAuthorisation()) {
    logWarning("reserveNotification() @ 通知が許可されていません。");
    return;
  }
  logInfo("reserveNotification() @ 通知を予約。title: " + title + ", message: " + message +
          ", delaySec: " + std::to_string(delaySec));
  // Both texts must be non-empty and the delay at least one second: 0 is refused, 1 passes.
  if (title.empty() || message.empty() || delaySec <= 0) {
    logWarning("reserveNotification() @ パラメータに不備があります。");
    return;
  }
  // The random id is not returned, so a caller cannot cancel a single notification later, only all
  // of them. The cast turns the upper half of the range into negative values: 4294967295 becomes
  // -1.
  MyNotificationsFacility::Notification notification;
  // Any value but 0, as a signed 32-bit identifier.
  notification.id = static_cast<std::int32_t>(tessel::Random::rangeUint(1, 4294967295u));
  notification.channelId = channelId;
  notification.icon = ICON;
  notification.alert = title;
  notification.title = title;
  notification.body = message;
  notification.delaySec = delaySec;
  facility_->reserve(notification);
}

void MyNotifications::cancelReservedNotifications() {
  // Unlike in reserveNotification(), a refusal is logged only at debug level, as being switched
  // off is an ordinary state here.
  if (!useNotification_) {
    logDebug("cancelReservedNotifications() @ 通知機能が有効化されていません。");
    return;
  }
  if (!isSupportedPlatform) {
    logDebug("cancelReservedNotifications() @ この端末はサポートされていません。");
    return;
  }
  logInfo("cancelReservedNotifications() @ 通知をすべてキャンセルします。");
  facility_->cancelAll();
  if (tessel::Device::isAndroid()) facility_->setBadgeNumber(0);
}

bool MyNotifications::hasAuthorisation() const {
  return useNotification_ && isSupportedPlatform && facility_->hasAuthorisation();
}

// Independent of useNotification_: the settings can be opened even when the service was never
// initialized.
bool MyNotifications::canOpenDeviceSettings() const {
  return isSupportedPlatform && facility_->canOpenDeviceSettings();
}

void MyNotifications::openDeviceSettings() {
  if (!isSupportedPlatform) {
    logInfo("openDeviceSettings() @ この端末はサポートされていません。");
    return;
  }
  if (!facility_->canOpenDeviceSettings()) {
    logInfo("openDeviceSettings() @ サポートされていない機能です。");
    return;
  }
  facility_->openDeviceSettings();
}

void MyNotifications::stopListening() {
  listeners_.clear();
}

void MyNotifications::dispose() {
  if (isDisposed) return;
  // The facility is disposed only if initialize() got as far as switching the service on. Clearing
  // the flag afterwards makes later reservations stop at their first check.
  if (useNotification_) {
    stopListening();
    facility_->dispose();
  }
  useNotification_ = false;
  SystemBaseClass::dispose();
}
