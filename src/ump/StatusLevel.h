// The details of a failure status event: a JSON object with "error_code" (integer)
// and "message" (text).
#pragma once

#include <optional>
#include <string>

#include "ump/FormError.h"

struct UMPStatusLevel {
  int errorCode = -1;
  std::string message;

  static std::optional<UMPStatusLevel> parse(const std::string& level);
  // A failure whose details cannot be read still ends the operation that waits for
  // it: the wrapper's own error, with a warning naming the event.
  static FormError unreadable(const std::string& code, const std::string& level);
};
