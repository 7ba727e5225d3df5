// The error codes of a consent-information request on iOS, as texts.
#pragma once

#include <string>

#include "platform/value.h"

class RequestErrorCode {
 public:
  static inline const std::string INTERNAL = "internal";
  static inline const std::string INVALID_APP_ID = "invalid_app_id";
  static inline const std::string NETWORK = "network";
  static inline const std::string MISCONFIGURATION = "misconfiguration";

  // Outside the table: a warning, and the value as decimal text.
  static std::string convert(const platform::Value& value);
};
