// The runtime's debug output: every log line of the game ends up here.
// Lines go to stderr (unless silenced) and to any attached sinks, which is how
// tests and scripts look at what the game wrote.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/recent_window.h"

namespace platform {

using TraceSink = std::function<void(const std::string& line)>;

// Writes one line of debug output.
void trace(const std::string& line);

// Attaches a sink that sees every later line; returns a handle for removeTraceSink.
int addTraceSink(TraceSink sink);
void removeTraceSink(int handle);

// Console echo on or off (tests and headless runs may switch it off).
void setTraceEcho(bool echo);

// Keeps the latest lines written while it lives (scripted runs look back at them),
// so a long run does not hold every line it ever wrote.
class TraceRecorder {
 public:
  static constexpr size_t KEPT_LINES = 4096;

  explicit TraceRecorder(size_t keptLines = KEPT_LINES);
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;
  const RecentWindow<std::string>& lines() const { return lines_; }

 private:
  RecentWindow<std::string> lines_;
  int handle_;
};

}  // namespace platform
