// The answer to a form load: success with the form, or failure with its error.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/event.h"
#include "platform/native/extension_context.h"
#include "ump/ConsentForm/ConsentForm.h"
#include "ump/FormError.h"

class ConsentFormLoadEvent : public platform::Event {
 public:
  static inline const std::string CONSENT_FORM_LOAD_SUCCESS = "consent_form_load_success";
  static inline const std::string CONSENT_FORM_LOAD_FAILURE = "consent_form_load_failure";

  ConsentFormLoadEvent(std::string type, std::shared_ptr<ConsentForm> consentForm,
                       std::optional<FormError> error = std::nullopt)
      : Event(std::move(type)), consentForm(std::move(consentForm)), error(std::move(error)) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<ConsentFormLoadEvent>(*this); }

  // Only the two exact codes give an event. On iOS
  // the code is a form status, elsewhere a form error.
  static std::shared_ptr<ConsentFormLoadEvent> convertFromStatusEvent(const platform::native::StatusEvent& statusEvent);
  // A failure made by the wrapper itself.
  static std::shared_ptr<ConsentFormLoadEvent> createErrorEvent(const std::string& message);

  std::shared_ptr<ConsentForm> consentForm;
  std::optional<FormError> error;
};
