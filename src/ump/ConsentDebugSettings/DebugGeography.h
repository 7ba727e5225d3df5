// The debug geographies of the consent SDK: names, and the numbers the request's JSON
// text and the native side use (0 disabled, 1 EEA, 2 outside the EEA).
#pragma once

#include <optional>
#include <string>

#include "platform/value.h"

class DebugGeography {
 public:
  static inline const std::string DEBUG_GEOGRAPHY_DISABLED = "disabled";
  static inline const std::string DEBUG_GEOGRAPHY_EEA = "eea";
  static inline const std::string DEBUG_GEOGRAPHY_NOT_EEA = "not_eea";

  // The native number as its name; outside the table a warning and the decimal text.
  static std::string convert(const platform::Value& value);
  // The number of a name; none for any other text (upper case included).
  static std::optional<int> numberOf(const std::string& name);
};
