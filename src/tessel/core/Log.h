// The in-house log lines: "[" + class + "] " + text, with "<WARNING> " or "<ERROR> "
// before the text. Also a read-only record of one entry for loggers that keep entries.
#pragma once

#include <string>

namespace tessel {

class Log {
 public:
  static inline const std::string LEVEL_DEBUG = "loglevel:debug";
  static inline const std::string LEVEL_INFO = "loglevel:info";
  static inline const std::string LEVEL_WARNING = "loglevel:warning";
  static inline const std::string LEVEL_ERROR = "loglevel:error";

  static void logInfo(const std::string& className, const std::string& text);
  static void logWarning(const std::string& className, const std::string& text);
  static void logError(const std::string& className, const std::string& text);

  Log(std::string level, std::string time, std::string message, std::string name = "");

  const std::string& level() const { return level_; }
  const std::string& time() const { return time_; }
  const std::string& message() const { return message_; }
  const std::string& name() const { return name_; }

 private:
  std::string level_;
  std::string time_;
  std::string message_;
  std::string name_;
};

}  // namespace tessel
