// Timers on the runtime's clock: one-shot and repeating callbacks, and the Timer
// object that raises timer events. They run between frames, in the order they fall due.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/event.h"
#include "platform/event_dispatcher.h"

namespace platform {

using TimerId = std::uint64_t;

class TimerQueue {
 public:
  // Schedules fn after delayMs; with intervalMs > 0 it repeats until cancelled.
  TimerId schedule(double nowMs, double delayMs, std::function<void()> fn, double intervalMs = 0);
  void cancel(TimerId id);
  bool isScheduled(TimerId id) const;
  // Runs every callback due at nowMs (those scheduled meanwhile wait for the next call).
  void runDue(double nowMs);
  // When the next callback falls due; a large number when none waits.
  double nextDue() const;
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    TimerId id;
    double due;
    double interval;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  TimerId nextId_ = 1;
  std::uint64_t nextSeq_ = 1;
};

// Shortcuts on the current runtime.
TimerId setTimeout(std::function<void()> fn, double delayMs);
TimerId setInterval(std::function<void()> fn, double intervalMs);
void clearTimer(TimerId id);
// Whole milliseconds since the runtime started.
int getTimer();

class TimerEvent : public Event {
 public:
  static inline const std::string TIMER = "timer";
  static inline const std::string TIMER_COMPLETE = "timerComplete";
  using Event::Event;
  std::shared_ptr<Event> clone() const override { return std::make_shared<TimerEvent>(*this); }
};

// A timer object: every delay milliseconds a timer event, repeatCount times (0: forever),
// then a timer-complete event.
class Timer : public EventDispatcher {
 public:
  Timer(double delayMs, int repeatCount = 0);
  ~Timer() override;

  void start();
  void stop();
  void reset();  // stops and sets the count back to 0
  bool running() const { return id_ != 0; }
  int currentCount() const { return count_; }
  double delay = 0;
  int repeatCount = 0;

 private:
  void fire();
  TimerId id_ = 0;
  int count_ = 0;
};

}  // namespace platform
