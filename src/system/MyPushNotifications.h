// Push notifications: prepared where the device supports them (category "NEWS", two
// channels), and registered once the player allows notifications.
//
// For now a neutral stand-in: this build has no push service.
#pragma once

#include "system/SystemBaseClass.h"

class MyPushNotifications : public SystemBaseClass {
 public:
  MyPushNotifications();

  virtual void initialize();
  // Registers when prepared, not yet registered and the player has allowed it.
  virtual void checkAuthStatusUpdate();

  bool isPrepared() const { return prepared_; }

 private:
  bool prepared_ = false;
};
