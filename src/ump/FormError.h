// An error of the consent SDK, or one the wrapper makes itself (code -1, no code text).
#pragma once

#include <string>

class FormError {
 public:
  FormError(int originalErrorCode, std::string errorCode, std::string message)
      : originalErrorCode_(originalErrorCode), errorCode_(std::move(errorCode)), message_(std::move(message)) {}

  // The wrapper's own error: no native code behind it.
  static FormError own(const std::string& message) { return FormError(-1, "", message); }

  int getOriginalErrorCode() const { return originalErrorCode_; }
  const std::string& getErrorCode() const { return errorCode_; }
  const std::string& getMessage() const { return message_; }

 private:
  int originalErrorCode_;
  std::string errorCode_;
  std::string message_;
};
