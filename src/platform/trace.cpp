/*
 * Sends each line to stderr while the echo is on, then to the attached sinks in the order they
 * were added.
 */
#include "platform/trace.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct SinkEntry {
  int handle;
  TraceSink sink;
};

std::vector<SinkEntry>& sinks() {
  static std::vector<SinkEntry> all;
  return all;
}

bool& echoOn() {
  static bool on = true;
  return on;
}

}  // namespace

void trace(const std::string& line) {
  if (echoOn()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  // A sink may detach itself while it runs; walk a copy.
  auto current = sinks();
  // Because of the copy, a sink detached by an earlier one still gets this line, and one attached
  // meanwhile starts with the next.
  for (auto& entry : current) entry.sink(line);
}

int addTraceSink(TraceSink sink) {
  static int next = 1;
  sinks().push_back({next, std::move(sink)});
  return next++;
}

void removeTraceSink(int handle) {
  auto& all = sinks();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->handle == handle) {
      all.erase(it);
      return;
    }
  }
}

void setTraceEcho(bool echo) { echoOn() = echo; }

}  // namespace platform
