/*
 * Maps the request error numbers 1 to 4 to texts.
 */
#include "ump/RequestErrorCode.h"

#include "ump/NativeValue.h"

std::string RequestErrorCode::convert(const platform::Value& value) {
  if (auto n = UMPNativeValue::asInteger(value)) {
    switch (*n) {
      case 1: return INTERNAL;
      case 2: return INVALID_APP_ID;
      case 3: return NETWORK;
      case 4: return MISCONFIGURATION;
      default: break;
    }
  }
  // An error that came without a code arrives as -1 and ends here.
  UMPNativeValue::warnUnsupported("RequestErrorCode", value);
  return UMPNativeValue::text(value);
}
