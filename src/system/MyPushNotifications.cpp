#include "system/MyPushNotifications.h"

MyPushNotifications::MyPushNotifications() : SystemBaseClass("MyPushNotifications") {
  isSupportedPlatform = false;
}

void MyPushNotifications::initialize() {
  if (!isSupportedPlatform) {
    logInfo("initialize() @ push notifications are not supported on this device.");
    return;
  }
  prepared_ = true;
}

void MyPushNotifications::checkAuthStatusUpdate() {}
