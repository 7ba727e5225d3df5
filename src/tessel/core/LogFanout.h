// One log line to the console and, when set, the same text to a logger: the common
// step of the two bases' log operations.
#pragma once

#include <string>

#include "tessel/core/IFLogger.h"
#include "tessel/core/Log.h"

namespace tessel::fanout {

inline void info(const std::string& name, const std::string& text, IFLogger* logger) {
  Log::logInfo(name, text);
  if (logger) logger->info(text, name);
}

inline void warning(const std::string& name, const std::string& text, IFLogger* logger) {
  Log::logWarning(name, text);
  if (logger) logger->warning(text, name);
}

inline void error(const std::string& name, const std::string& text, IFLogger* logger) {
  Log::logError(name, text);
  if (logger) logger->error(text, name);
}

}  // namespace tessel::fanout
