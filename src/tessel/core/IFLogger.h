// A pluggable receiver of log lines, beside the console. The bases hand it every
// information, warning and error line with the message first and the object's name second.
#pragma once

#include <string>

namespace tessel {

class IFLogger {
 public:
  virtual ~IFLogger() = default;
  virtual void log(const std::string& level, const std::string& message, const std::string& name = "") = 0;
  virtual void debug(const std::string& message, const std::string& name = "") = 0;
  virtual void info(const std::string& message, const std::string& name = "") = 0;
  virtual void warning(const std::string& message, const std::string& name = "") = 0;
  virtual void error(const std::string& message, const std::string& name = "") = 0;
};

}  // namespace tessel
