/*
 * Translates a native form error number into text, with a separate table for each platform.
 */
#include "ump/FormErrorCode.h"

#include "tessel/utility/Device.h"
#include "ump/NativeValue.h"

std::string FormErrorCode::convert(const platform::Value& value) {
  if (auto n = UMPNativeValue::asInteger(value)) {
    // The tables share no number: 4 on Android and 8 on iOS both give "timeout", but 8 on Android
    // has no entry.
    if (tessel::Device::isAndroid()) {
      switch (*n) {
        case 1: return INTERNAL_ERROR;
        case 2: return INTERNET_ERROR;
        case 3: return INVALID_OPERATION;
        case 4: return TIMEOUT;
        default: break;
      }
    } else if (tessel::Device::isIos()) {
      switch (*n) {
        case 5: return INTERNAL_ERROR;
        case 6: return ALREADY_USED;
        case 7: return UNAVAILABLE;
        case 8: return TIMEOUT;
        case 9: return INVALID_VIEW_CONTROLLER;
        default: break;
      }
    }
  }
  // The -1 of an error that came without a code ends here too.
  UMPNativeValue::warnUnsupported("FormErrorCode", value);
  return UMPNativeValue::text(value);
}
