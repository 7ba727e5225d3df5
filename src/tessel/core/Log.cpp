/*
 * Formats console lines and hands them straight to the platform trace. Log objects are separate
 * from that: building one prints nothing.
 */
#include "tessel/core/Log.h"

#include <utility>

#include "platform/trace.h"

namespace tessel {

void Log::logInfo(const std::string& className, const std::string& text) {
  platform::trace("[" + className + "] " + text);
}

void Log::logWarning(const std::string& className, const std::string& text) {
  platform::trace("[" + className + "] <WARNING> " + text);
}

void Log::logError(const std::string& className, const std::string& text) {
  platform::trace("[" + className + "] <ERROR> " + text);
}

// The level is stored as given, without a check against the LEVEL_ constants.
Log::Log(std::string level, std::string time, std::string message, std::string name)
    : level_(std::move(level)), time_(std::move(time)), message_(std::move(message)), name_(std::move(name)) {}

}  // namespace tessel
