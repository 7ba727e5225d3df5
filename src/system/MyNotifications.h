// Local notifications on the channel "app_channel": reserved by the game, cancelled
// whenever the player comes back.
//
// For now a neutral stand-in: it is never switched on, so it reserves and cancels
// nothing.
#pragma once

#include "system/SystemBaseClass.h"

class MyNotifications : public SystemBaseClass {
 public:
  MyNotifications();

  // Cancels every reserved notification (and on Android clears the badge); nothing
  // unless the service was switched on.
  virtual void cancelReservedNotifications();
  void dispose() override;

  bool isEnabled() const { return enabled_; }

 private:
  bool enabled_ = false;
};
