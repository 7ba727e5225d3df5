/*
 * Writes the wrapper's log lines to platform::trace, all under one shared class name.
 */
#include "ump/Log.h"

#include "platform/trace.h"

namespace {
// Built on first use, so it is ready however early a line is logged; until setClassName runs,
// lines start with "[unknown]".
std::string& name() {
  static std::string className = "unknown";
  return className;
}
}  // namespace

void Log::setClassName(const std::string& className) { name() = className; }
const std::string& Log::className() { return name(); }

void Log::i(const std::string& message) { platform::trace("[" + name() + "] " + message); }
void Log::w(const std::string& message) { platform::trace("[" + name() + "] <WARNING> " + message); }
void Log::e(const std::string& message) { platform::trace("[" + name() + "] <ERROR> " + message); }
