// The event type names the consent SDK shares between its form operations.
#pragma once

#include <string>

class UserMessagingPlatformEvent {
 public:
  static inline const std::string CONSENT_FORM_DISMISSED = "consent_form_dismissed";
};
