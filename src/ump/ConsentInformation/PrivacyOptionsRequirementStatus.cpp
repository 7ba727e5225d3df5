/*
 * Reads the privacy options requirement from a whole number or a name; the numbers mean the same
 * on every platform.
 */
#include "ump/ConsentInformation/PrivacyOptionsRequirementStatus.h"

#include "ump/NativeValue.h"

std::string PrivacyOptionsRequirementStatus::convert(const platform::Value& value) {
  if (auto n = UMPNativeValue::asInteger(value)) {
    switch (*n) {
      case 0: return UNKNOWN;
      case 1: return NOT_REQUIRED;
      case 2: return REQUIRED;
      default: break;
    }
  } else if (value.isString()) {
    // Names must match exactly: "REQUIRED" is found, while "Required" falls through to the
    // warning.
    const std::string& name = value.stringValue();
    if (name == "UNKNOWN") return UNKNOWN;
    if (name == "NOT_REQUIRED") return NOT_REQUIRED;
    if (name == "REQUIRED") return REQUIRED;
  }
  UMPNativeValue::warnUnsupported("PrivacyOptionsRequirementStatus", value);
  return UNKNOWN;
}
