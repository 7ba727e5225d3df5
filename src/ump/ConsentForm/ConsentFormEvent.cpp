/*
 * Turns a native status event into a dismissal event, or into null when its code is a different
 * one. The level text decides about the error: none when empty, otherwise one read from it, and a
 * level that cannot be parsed still gives a dismissal with an error.
 */
#include "ump/ConsentForm/ConsentFormEvent.h"

#include "ump/FormErrorCode.h"
#include "ump/StatusLevel.h"

std::shared_ptr<ConsentFormEvent> ConsentFormEvent::convertFromStatusEvent(
    const platform::native::StatusEvent& statusEvent) {
  if (statusEvent.code().find(CONSENT_FORM_DISMISSED) == std::string::npos) return nullptr;
  // Must be checked before parsing, as an empty level means success here.
  if (statusEvent.level().empty()) return std::make_shared<ConsentFormEvent>(CONSENT_FORM_DISMISSED);
  auto level = UMPStatusLevel::parse(statusEvent.level());
  if (!level) {
    return std::make_shared<ConsentFormEvent>(CONSENT_FORM_DISMISSED,
                                              UMPStatusLevel::unreadable(statusEvent.code(), statusEvent.level()));
  }
  return std::make_shared<ConsentFormEvent>(
      CONSENT_FORM_DISMISSED, FormError(level->errorCode, FormErrorCode::convert(level->errorCode), level->message));
}

std::shared_ptr<ConsentFormEvent> ConsentFormEvent::createErrorEvent(const std::string& message) {
  return std::make_shared<ConsentFormEvent>(CONSENT_FORM_DISMISSED, FormError::own(message));
}
