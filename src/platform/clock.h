// Time of the runtime: a monotonic millisecond count since start (virtual in
// headless runs and tests, real in the window) and the wall clock, which scripts
// can move forward to stand for a long absence.
#pragma once

namespace platform {

class Clock {
 public:
  Clock();
  virtual ~Clock() = default;
  // Milliseconds since the runtime started.
  virtual double now() const = 0;
  // Milliseconds since the Unix epoch: the real time at start, plus elapsed time, plus moves.
  double epochMs() const { return startEpochMs_ + now() + wallOffsetMs_; }
  void moveWallClock(double ms) { wallOffsetMs_ += ms; }
  void setStartEpochMs(double ms) { startEpochMs_ = ms; }

 private:
  double startEpochMs_;
  double wallOffsetMs_ = 0;
};

class VirtualClock : public Clock {
 public:
  double now() const override { return now_; }
  void set(double ms) { now_ = ms; }
  void advance(double ms) { now_ += ms; }

 private:
  double now_ = 0;
};

class RealClock : public Clock {
 public:
  RealClock();
  double now() const override;

 private:
  double start_;
};

}  // namespace platform
