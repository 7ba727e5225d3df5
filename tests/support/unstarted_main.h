// An application object without the start-up, for tests that build the parts they need
// by hand (derive, then set _instance when the parts look for the singleton). It is made
// by the game's own rule: an application object made while another stands runs no
// start-up. A placeholder stands for the moment of the making when none does, and the
// object does not become the singleton by itself.
#pragma once

#include "Main.h"

namespace testsupport {

namespace unstarted {

// Reaches the singleton's place; never made.
struct Seat : Main {
  static Main*& instance() { return _instance; }
};

// Holds the place while Main's constructor runs; the object below gives it back.
struct HeldSeat {
  HeldSeat() : before(Seat::instance()) {
    alignas(Main) static unsigned char placeholder[sizeof(Main)];
    if (!before) Seat::instance() = reinterpret_cast<Main*>(placeholder);
  }
  Main* before;
};

}  // namespace unstarted

class UnstartedMain : private unstarted::HeldSeat, public Main {
 protected:
  UnstartedMain() { unstarted::Seat::instance() = before; }
};

}  // namespace testsupport
