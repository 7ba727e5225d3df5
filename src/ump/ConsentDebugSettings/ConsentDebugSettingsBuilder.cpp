/*
 * Fills the settings object held by the builder; each setter returns the builder for chaining.
 */
#include "ump/ConsentDebugSettings/ConsentDebugSettingsBuilder.h"

#include "ump/ConsentDebugSettings/DebugGeography.h"

ConsentDebugSettingsBuilder& ConsentDebugSettingsBuilder::addTestDeviceHashedId(const std::string& hashedId) {
  settings_->testDeviceHashedIds_.push_back(hashedId);
  return *this;
}

ConsentDebugSettingsBuilder& ConsentDebugSettingsBuilder::setDebugGeography(const std::string& name) {
  // Tests whether a number was found, not its value, so "disabled" (0) is stored too.
  if (auto number = DebugGeography::numberOf(name)) settings_->debugGeography_ = *number;
  return *this;
}
