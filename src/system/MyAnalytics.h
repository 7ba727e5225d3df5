// The analytics event queue: events wait in order and go to the maker's server one
// at a time; the queue is kept in the store while the game is suspended.
//
// For now a neutral stand-in: it queues and sends nothing.
#pragma once

#include "system/SystemBaseClass.h"

class MyAnalytics : public SystemBaseClass {
 public:
  MyAnalytics();

  // Lets the queue send again.
  void onActivate() override;
  // Aborts the request in flight, puts its event back first in line and saves the queue.
  void onDeactivate() override;
};
