/*
 * Repeats the service base's logging and activation for clips, since these must derive from the
 * platform's clip. The hooks write a debug line and flip isActive; an override has to call them to
 * keep the flag right. Lines are headed by the clip's name as it is at that moment.
 */
#include "tessel/core/BaseMovieClipClass.h"

#include <utility>

#include "tessel/core/LogFanout.h"

namespace tessel {

BaseMovieClipClass::BaseMovieClipClass(const std::string& name, bool enableDebugLog, std::shared_ptr<IFLogger> logger)
    : isEnabledDebugLog(enableDebugLog), logger(std::move(logger)) {
  // The name belongs to the platform base, so it can't stand in the initialiser list, and the
  // parameter hides it without this->.
  this->name = name;
}

BaseMovieClipClass::BaseMovieClipClass(const platform::ClipSymbol* art, const std::string& name, bool enableDebugLog,
                                       std::shared_ptr<IFLogger> logger)
    : MovieClip(art), isEnabledDebugLog(enableDebugLog), logger(std::move(logger)) {
  this->name = name;
}

void BaseMovieClipClass::exit() { logDebug("exit()"); }

void BaseMovieClipClass::onActivate() {
  logDebug("onActivate()");
  isActive = true;
}

void BaseMovieClipClass::onDeactivate() {
  logDebug("onDeactivate()");
  isActive = false;
}

void BaseMovieClipClass::setLogger(std::shared_ptr<IFLogger> newLogger) { logger = std::move(newLogger); }
void BaseMovieClipClass::setDebugLogEnabled() { isEnabledDebugLog = true; }
void BaseMovieClipClass::setDebugLogDisabled() { isEnabledDebugLog = false; }

void BaseMovieClipClass::logDebug(const std::string& text) const {
  // Debug text goes out through logInfo, so an attached logger receives it by info(), not debug().
  if (isEnabledDebugLog) logInfo(text);
}

void BaseMovieClipClass::logInfo(const std::string& text) const { fanout::info(name, text, logger.get()); }
void BaseMovieClipClass::logWarning(const std::string& text) const { fanout::warning(name, text, logger.get()); }
void BaseMovieClipClass::logError(const std::string& text) const { fanout::error(name, text, logger.get()); }

}  // namespace tessel
