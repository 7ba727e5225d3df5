/*
 * Turns a native status event into a typed event that UMP can dispatch. A success carries no
 * error, while a failure reads its error from the JSON text in the event's level.
 */
#include "ump/ConsentInformation/ConsentInformationEvent.h"

#include "tessel/utility/Device.h"
#include "ump/FormErrorCode.h"
#include "ump/RequestErrorCode.h"
#include "ump/StatusLevel.h"

std::shared_ptr<ConsentInformationEvent> ConsentInformationEvent::convertFromStatusEvent(
    const platform::native::StatusEvent& statusEvent) {
  if (statusEvent.code() == CONSENT_INFO_UPDATE_SUCCESS) {
    return std::make_shared<ConsentInformationEvent>(CONSENT_INFO_UPDATE_SUCCESS);
  }
  // Null makes UMP::dispatchShared send nothing, so any other code is dropped here.
  if (statusEvent.code() != CONSENT_INFO_UPDATE_FAILURE) return nullptr;
  auto level = UMPStatusLevel::parse(statusEvent.level());
  if (!level) {
    return std::make_shared<ConsentInformationEvent>(
        CONSENT_INFO_UPDATE_FAILURE, UMPStatusLevel::unreadable(statusEvent.code(), statusEvent.level()));
  }
  // The same number means different things: 3 is "network" on iOS and "invalid_operation" on
  // Android.
  const std::string code =
      tessel::Device::isIos() ? RequestErrorCode::convert(level->errorCode) : FormErrorCode::convert(level->errorCode);
  return std::make_shared<ConsentInformationEvent>(CONSENT_INFO_UPDATE_FAILURE,
                                                   FormError(level->errorCode, code, level->message));
}
