// The debug part of a consent request: a debug geography and the hashed ids of test
// devices. Set only through its builder.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ConsentDebugSettingsBuilder;

class ConsentDebugSettings {
 public:
  // -1 while no geography is set.
  int debugGeography() const { return debugGeography_; }
  const std::vector<std::string>& testDeviceHashedIds() const { return testDeviceHashedIds_; }

  // What the JSON text holds for these settings (the key is not used): only what is set.
  nlohmann::json toJSON(const std::string& key) const;

 private:
  friend class ConsentDebugSettingsBuilder;
  int debugGeography_ = -1;
  std::vector<std::string> testDeviceHashedIds_;
};
