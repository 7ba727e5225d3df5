// A consent form closed: without an error when the player closed it, with one when
// it could not be shown.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/event.h"
#include "platform/native/extension_context.h"
#include "ump/FormError.h"

class ConsentFormEvent : public platform::Event {
 public:
  static inline const std::string CONSENT_FORM_DISMISSED = "consent_form_dismissed";

  explicit ConsentFormEvent(std::string type, std::optional<FormError> error = std::nullopt)
      : Event(std::move(type)), error(std::move(error)) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<ConsentFormEvent>(*this); }

  // Any code that contains the dismissed code; an empty level means no error.
  static std::shared_ptr<ConsentFormEvent> convertFromStatusEvent(const platform::native::StatusEvent& statusEvent);
  // A dismissal with an error made by the wrapper itself.
  static std::shared_ptr<ConsentFormEvent> createErrorEvent(const std::string& message);

  std::optional<FormError> error;
};
