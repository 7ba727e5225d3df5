// How the consent wrapper reads the answers of the native side: a number is taken
// as its integer, anything else is no integer at all; a value outside a conversion
// table gets one warning line.
#pragma once

#include <optional>
#include <string>

#include "platform/value.h"

class UMPNativeValue {
 public:
  static std::optional<long long> asInteger(const platform::Value& value);
  // The native value as the warning lines and the fall-back texts write it.
  static std::string text(const platform::Value& value) { return value.toString(); }
  static void warnUnsupported(const std::string& className, const platform::Value& value);
};
