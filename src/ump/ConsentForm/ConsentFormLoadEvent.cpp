/*
 * Turns a native status event into the answer to a form load, or into null when the code is
 * neither success nor failure. Success carries a new form object and ignores the level; a failure
 * carries no form, and its error is read from the level.
 */
#include "ump/ConsentForm/ConsentFormLoadEvent.h"

#include "tessel/utility/Device.h"
#include "ump/FormErrorCode.h"
#include "ump/FormStatus.h"
#include "ump/StatusLevel.h"

std::shared_ptr<ConsentFormLoadEvent> ConsentFormLoadEvent::convertFromStatusEvent(
    const platform::native::StatusEvent& statusEvent) {
  if (statusEvent.code() == CONSENT_FORM_LOAD_SUCCESS) {
    return std::make_shared<ConsentFormLoadEvent>(CONSENT_FORM_LOAD_SUCCESS, std::make_shared<ConsentForm>());
  }
  if (statusEvent.code() != CONSENT_FORM_LOAD_FAILURE) return nullptr;
  auto level = UMPStatusLevel::parse(statusEvent.level());
  // An unreadable level still ends the load as a failure, with an error made from the raw code and
  // level.
  if (!level) {
    return std::make_shared<ConsentFormLoadEvent>(CONSENT_FORM_LOAD_FAILURE, nullptr,
                                                  UMPStatusLevel::unreadable(statusEvent.code(), statusEvent.level()));
  }
  // The same number has a different meaning per platform, so the table must be chosen before it is
  // named.
  const std::string code =
      tessel::Device::isIos() ? FormStatus::convert(level->errorCode) : FormErrorCode::convert(level->errorCode);
  return std::make_shared<ConsentFormLoadEvent>(CONSENT_FORM_LOAD_FAILURE, nullptr,
                                                FormError(level->errorCode, code, level->message));
}

std::shared_ptr<ConsentFormLoadEvent> ConsentFormLoadEvent::createErrorEvent(const std::string& message) {
  return std::make_shared<ConsentFormLoadEvent>(CONSENT_FORM_LOAD_FAILURE, nullptr, FormError::own(message));
}
