/*
 * Writes the settings into a JSON object, leaving out an empty id list and an unset geography.
 */
#include "ump/ConsentDebugSettings/ConsentDebugSettings.h"

nlohmann::json ConsentDebugSettings::toJSON(const std::string& /*key*/) const {
  nlohmann::json out = nlohmann::json::object();
  if (!testDeviceHashedIds_.empty()) out["testDeviceHashedIds"] = testDeviceHashedIds_;
  if (debugGeography_ != -1) out["debugGeography"] = debugGeography_;
  return out;
}
