// The latest log lines written while it lives, which scripted runs and tests look back
// at; a long run does not hold every line it ever wrote.
#pragma once

#include <cstddef>
#include <string>

#include "platform/recent_window.h"
#include "script/runtime_names.h"

namespace script {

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

}  // namespace script
