/*
 * Gives services their logging and active flag. Every line passes through the fanout helpers,
 * which write to the console and then to the logger if one is set. The life-cycle hooks flip
 * isActive, so an override that skips the base version leaves the flag stale.
 */
#include "tessel/core/BaseClass.h"

#include <utility>

#include "tessel/core/LogFanout.h"

namespace tessel {

BaseClass::BaseClass(std::string name, bool enableDebugLog, std::shared_ptr<IFLogger> logger)
    : name(std::move(name)), isActive(true), isEnabledDebugLog(enableDebugLog), logger(std::move(logger)) {}

void BaseClass::exit() { logDebug("exit()"); }

void BaseClass::onActivate() {
  logDebug("onActivate()");
  isActive = true;
}

void BaseClass::onDeactivate() {
  logDebug("onDeactivate()");
  isActive = false;
}

// Null is allowed and turns the logger copies off, since the fanout helpers test the pointer
// before using it.
void BaseClass::setLogger(std::shared_ptr<IFLogger> newLogger) { logger = std::move(newLogger); }
void BaseClass::setDebugLogEnabled() { isEnabledDebugLog = true; }
void BaseClass::setDebugLogDisabled() { isEnabledDebugLog = false; }

// Debug lines look like information lines on the console and in the logger.
void BaseClass::logDebug(const std::string& text) const {
  if (isEnabledDebugLog) logInfo(text);
}

void BaseClass::logInfo(const std::string& text) const { fanout::info(name, text, logger.get()); }
void BaseClass::logWarning(const std::string& text) const { fanout::warning(name, text, logger.get()); }
void BaseClass::logError(const std::string& text) const { fanout::error(name, text, logger.get()); }

}  // namespace tessel
