// The click manager: turns touches on registered display objects into the game's
// handler calls. For now a stand-in that holds no registrations; the scene controller
// and the life cycle already make their calls through it.
#pragma once

#include "platform/display_container.h"

class MyClickManager {
 public:
  explicit MyClickManager(double commonDownMeido = 0) : commonDownMeido(commonDownMeido) {}

  // Forgets every registration inside the container.
  void removeEventListenerAll(platform::DisplayObjectContainer& /*container*/) { ++removeAllCalls; }
  // Stops the move polls of every registration.
  void moveTimerStopAll() {}

  double commonDownMeido;
  int removeAllCalls = 0;
};
