// Whether a consent form is available, as text.
#pragma once

#include <string>

#include "platform/value.h"

class FormStatus {
 public:
  static inline const std::string UNKNOWN = "unknown";
  static inline const std::string AVAILABLE = "available";
  static inline const std::string UNAVAILABLE = "unavailable";

  // Outside the table: a warning, and the value as decimal text.
  static std::string convert(const platform::Value& value);
};
