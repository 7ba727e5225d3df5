// Whether the player must be offered the privacy options, as text. The native side
// answers with a number or with the status's name.
#pragma once

#include <string>

#include "platform/value.h"

class PrivacyOptionsRequirementStatus {
 public:
  static inline const std::string UNKNOWN = "unknown";
  static inline const std::string NOT_REQUIRED = "not_required";
  static inline const std::string REQUIRED = "required";

  // Outside the table: a warning, and "unknown".
  static std::string convert(const platform::Value& value);
};
