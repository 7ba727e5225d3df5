// The consent wrapper's own log lines: "[" + class name + "] ", then "<WARNING> " or
// "<ERROR> " for warnings and errors, then the message. The facade names the class
// once, so every line of the wrapper carries the same name.
#pragma once

#include <string>

class Log {
 public:
  static void setClassName(const std::string& name);
  static const std::string& className();

  static void i(const std::string& message);
  static void w(const std::string& message);
  static void e(const std::string& message);
};
