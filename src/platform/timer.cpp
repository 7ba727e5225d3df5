/*
 * Keeps callbacks in an unsorted list and runs the due ones when runDue is called with the current
 * time. setTimeout, setInterval and Timer put their entries into the current runtime's queue. A
 * Timer holds the id of its repeating entry, with 0 for stopped, and turns each call into events.
 */
#include "platform/timer.h"

#include <algorithm>
#include <limits>

#include "platform/runtime.h"

namespace platform {

TimerId TimerQueue::schedule(double nowMs, double delayMs, std::function<void()> fn, double intervalMs) {
  TimerId id = nextId_++;
  entries_.push_back({id, nowMs + std::max(0.0, delayMs), intervalMs, nextSeq_++, std::move(fn)});
  return id;
}

void TimerQueue::cancel(TimerId id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->id == id) {
      entries_.erase(it);
      return;
    }
  }
}

bool TimerQueue::isScheduled(TimerId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
}

void TimerQueue::runDue(double nowMs) {
  // Pick the due ones first: callbacks scheduled while these run wait for the next turn.
  struct Due {
    TimerId id;
    double due;
    std::uint64_t seq;
  };
  std::vector<Due> due;
  for (auto& e : entries_)
    if (e.due <= nowMs) due.push_back({e.id, e.due, e.seq});
  // Entries due at the same time run by seq, the order in which they were scheduled or last
  // renewed.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& d : due) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == d.id; });
    if (it == entries_.end()) continue;  // cancelled by an earlier callback
    // fn is copied, and the entry renewed or erased, before the call: the callback may schedule or
    // cancel, which can invalidate the iterator.
    std::function<void()> fn = it->fn;
    if (it->interval > 0) {
      // A late repeating timer fires once and keeps its rhythm from now on.
      it->due += it->interval;
      // With interval 100 and due 100, a run at 130 gives 200; a run at 350 finds 200 already past
      // and gives 450.
      if (it->due <= nowMs) it->due = nowMs + it->interval;
      it->seq = nextSeq_++;
    } else {
      entries_.erase(it);
    }
    fn();
  }
}

double TimerQueue::nextDue() const {
  double next = std::numeric_limits<double>::max();
  for (auto& e : entries_) next = std::min(next, e.due);
  return next;
}

TimerId setTimeout(std::function<void()> fn, double delayMs) {
  Runtime& rt = Runtime::current();
  return rt.timers().schedule(rt.clock().now(), delayMs, std::move(fn));
}

TimerId setInterval(std::function<void()> fn, double intervalMs) {
  Runtime& rt = Runtime::current();
  return rt.timers().schedule(rt.clock().now(), intervalMs, std::move(fn), intervalMs);
}

void clearTimer(TimerId id) { Runtime::current().timers().cancel(id); }

int getTimer() { return static_cast<int>(Runtime::current().clock().now()); }

Timer::Timer(double delayMs, int repeats) : delay(delayMs), repeatCount(repeats) {}

Timer::~Timer() { stop(); }

void Timer::start() {
  if (id_) return;
  Runtime& rt = Runtime::current();
  // The queue treats interval 0 as one-shot, so a delay of 0 or less repeats every 1 ms instead.
  id_ = rt.timers().schedule(rt.clock().now(), delay, [this] { fire(); }, delay > 0 ? delay : 1);
}

void Timer::stop() {
  if (!id_) return;
  Runtime::current().timers().cancel(id_);
  id_ = 0;
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::fire() {
  // If a shared_ptr owns the timer, this keeps it alive when a listener drops the last other
  // reference.
  auto keep = weak_from_this().lock();
  ++count_;
  bool done = repeatCount > 0 && count_ >= repeatCount;
  // Stopping comes before the events, so a listener sees running() false and can call start again.
  if (done) stop();
  TimerEvent tick(TimerEvent::TIMER);
  dispatchEvent(tick);
  if (done) {
    TimerEvent complete(TimerEvent::TIMER_COMPLETE);
    dispatchEvent(complete);
  }
}

}  // namespace platform
