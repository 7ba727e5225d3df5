// The form error codes as texts. The native numbers differ by platform: Android
// counts 1 to 4, iOS 5 to 9; other platforms have none.
#pragma once

#include <string>

#include "platform/value.h"

class FormErrorCode {
 public:
  static inline const std::string INTERNAL_ERROR = "internal_error";
  static inline const std::string INTERNET_ERROR = "internet_error";
  static inline const std::string INVALID_OPERATION = "invalid_operation";
  static inline const std::string TIMEOUT = "timeout";
  static inline const std::string ALREADY_USED = "already_used";
  static inline const std::string UNAVAILABLE = "unavailable";
  static inline const std::string INVALID_VIEW_CONTROLLER = "invalid_view_controller";

  // Outside the table: a warning, and the value as decimal text.
  static std::string convert(const platform::Value& value);
};
