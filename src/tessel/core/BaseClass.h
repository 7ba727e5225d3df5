// The shape shared by the services and helpers that are not shown: a name heading
// their log lines, an active flag that follows the application, a debug switch and
// an optional logger that gets a copy of every line.
#pragma once

#include <memory>
#include <string>

#include "tessel/core/IFLogger.h"

namespace tessel {

class BaseClass {
 public:
  explicit BaseClass(std::string name, bool enableDebugLog = false, std::shared_ptr<IFLogger> logger = nullptr);
  virtual ~BaseClass() = default;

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

  std::string name;
  bool isActive = true;
  bool isEnabledDebugLog = false;
  std::shared_ptr<IFLogger> logger;
};

}  // namespace tessel
