/*
 * Reads native values as whole numbers for the conversion tables and logs the ones they do not
 * cover.
 */
#include "ump/NativeValue.h"

#include "ump/Log.h"

std::optional<long long> UMPNativeValue::asInteger(const platform::Value& value) {
  if (!value.isNumberType()) return std::nullopt;
  const double d = value.numberValue();
  // Fractions fail the round trip: 2.0 gives 2, but 2.5 is cut to 2 and no longer matches.
  if (static_cast<double>(static_cast<long long>(d)) != d) return std::nullopt;
  return static_cast<long long>(d);
}

void UMPNativeValue::warnUnsupported(const std::string& className, const platform::Value& value) {
  Log::w(className + ".convert() @ Unsupported value => " + text(value));
}
