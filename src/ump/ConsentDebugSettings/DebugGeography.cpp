/*
 * Translates debug geographies between numbers and names; the two methods must keep the same
 * pairs.
 */
#include "ump/ConsentDebugSettings/DebugGeography.h"

#include "ump/NativeValue.h"

std::string DebugGeography::convert(const platform::Value& value) {
  if (auto n = UMPNativeValue::asInteger(value)) {
    switch (*n) {
      case 0: return DEBUG_GEOGRAPHY_DISABLED;
      case 1: return DEBUG_GEOGRAPHY_EEA;
      case 2: return DEBUG_GEOGRAPHY_NOT_EEA;
      default: break;
    }
  }
  // Reached both by values that are not integers and by integers outside 0 to 2.
  UMPNativeValue::warnUnsupported("DebugGeography", value);
  return UMPNativeValue::text(value);
}

std::optional<int> DebugGeography::numberOf(const std::string& name) {
  if (name == DEBUG_GEOGRAPHY_DISABLED) return 0;
  if (name == DEBUG_GEOGRAPHY_EEA) return 1;
  if (name == DEBUG_GEOGRAPHY_NOT_EEA) return 2;
  return std::nullopt;
}
