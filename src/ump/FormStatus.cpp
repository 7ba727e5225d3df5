/*
 * Turns the native form status number into text; UMP asks for it on iOS and compares the result
 * with "available".
 */
#include "ump/FormStatus.h"

#include "ump/NativeValue.h"

std::string FormStatus::convert(const platform::Value& value) {
  if (auto n = UMPNativeValue::asInteger(value)) {
    switch (*n) {
      case 0: return UNKNOWN;
      case 1: return AVAILABLE;
      case 2: return UNAVAILABLE;
      default: break;
    }
  }
  UMPNativeValue::warnUnsupported("FormStatus", value);
  return UMPNativeValue::text(value);
}
