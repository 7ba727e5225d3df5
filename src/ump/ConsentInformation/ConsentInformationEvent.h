// The answer to a consent-information update: success, or failure with its error.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/event.h"
#include "platform/native/extension_context.h"
#include "ump/FormError.h"

class ConsentInformationEvent : public platform::Event {
 public:
  static inline const std::string CONSENT_INFO_UPDATE_SUCCESS = "consent_info_update_success";
  static inline const std::string CONSENT_INFO_UPDATE_FAILURE = "consent_info_update_failure";

  explicit ConsentInformationEvent(std::string type, std::optional<FormError> error = std::nullopt)
      : Event(std::move(type)), error(std::move(error)) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<ConsentInformationEvent>(*this); }

  // Only the two exact codes give an event. On iOS
  // the code is a request error, elsewhere a form error.
  static std::shared_ptr<ConsentInformationEvent> convertFromStatusEvent(
      const platform::native::StatusEvent& statusEvent);

  std::optional<FormError> error;
};
