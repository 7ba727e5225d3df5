// The player's consent status as text. Android and iOS number "required" and
// "not required" the other way round.
#pragma once

#include <string>

#include "platform/value.h"

class ConsentStatus {
 public:
  static inline const std::string UNKNOWN = "unknown";
  static inline const std::string NOT_REQUIRED = "not_required";
  static inline const std::string REQUIRED = "required";
  static inline const std::string OBTAINED = "obtained";

  // Outside the table: a warning, and "unknown".
  static std::string convert(const platform::Value& value);
};
