/*
 * Turns the native consent number into a status text, using one table whose entries 1 and 2 depend
 * on the platform.
 */
#include "ump/ConsentInformation/ConsentStatus.h"

#include "tessel/utility/Device.h"
#include "ump/NativeValue.h"

std::string ConsentStatus::convert(const platform::Value& value) {
  if (auto n = UMPNativeValue::asInteger(value)) {
    const bool android = tessel::Device::isAndroid();
    switch (*n) {
      case 0: return UNKNOWN;
      // Every platform but Android takes the iOS numbering here.
      case 1: return android ? NOT_REQUIRED : REQUIRED;
      case 2: return android ? REQUIRED : NOT_REQUIRED;
      case 3: return OBTAINED;
      default: break;
    }
  }
  UMPNativeValue::warnUnsupported("ConsentStatus", value);
  return UNKNOWN;
}
