// Builds one set of debug settings. The builder keeps that one object: build hands
// it out every time, and later setters still change it.
#pragma once

#include <memory>
#include <string>

#include "ump/ConsentDebugSettings/ConsentDebugSettings.h"

class ConsentDebugSettingsBuilder {
 public:
  ConsentDebugSettingsBuilder() : settings_(std::make_shared<ConsentDebugSettings>()) {}

  // Appended as given, duplicates included.
  ConsentDebugSettingsBuilder& addTestDeviceHashedId(const std::string& hashedId);
  // "disabled", "eea" or "not_eea"; any other text leaves the geography as it was.
  ConsentDebugSettingsBuilder& setDebugGeography(const std::string& name);
  std::shared_ptr<ConsentDebugSettings> build() const { return settings_; }

 private:
  std::shared_ptr<ConsentDebugSettings> settings_;
};
