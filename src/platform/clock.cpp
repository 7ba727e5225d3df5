/*
 * Measures elapsed time on the steady clock, so changing the system time cannot make now() jump;
 * the system clock is read once, at construction.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

namespace {
double steadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock::Clock() {
  using namespace std::chrono;
  startEpochMs_ = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

RealClock::RealClock() : start_(steadyMs()) {}

double RealClock::now() const { return steadyMs() - start_; }

}  // namespace platform
