// The timeline-clip twin of BaseClass, for popups and overlays that are clips: the
// same active flag, debug switch and logger, with the clip's instance name heading
// the log lines (renaming the instance renames its lines).
#pragma once

#include <memory>
#include <string>

#include "platform/movie_clip.h"
#include "tessel/core/IFLogger.h"

namespace tessel {

class BaseMovieClipClass : public platform::MovieClip {
 public:
  // An empty clip named name.
  explicit BaseMovieClipClass(const std::string& name, bool enableDebugLog = false,
                              std::shared_ptr<IFLogger> logger = nullptr);
  // A clip of the art symbol, named name.
  BaseMovieClipClass(const platform::ClipSymbol* art, const std::string& name, bool enableDebugLog = false,
                     std::shared_ptr<IFLogger> logger = nullptr);

  virtual void exit();
  virtual void onActivate();
  virtual void onDeactivate();
  void setLogger(std::shared_ptr<IFLogger> newLogger);
  void setDebugLogEnabled();
  void setDebugLogDisabled();

  void logInfo(const std::string& text) const;
  void logWarning(const std::string& text) const;
  void logError(const std::string& text) const;

 protected:
  void logDebug(const std::string& text) const;

  bool isActive = true;
  bool isEnabledDebugLog = false;
  std::shared_ptr<IFLogger> logger;
};

}  // namespace tessel
