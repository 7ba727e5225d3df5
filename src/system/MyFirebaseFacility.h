// What the Firebase service needs of Firebase core and Firebase Analytics. This build
// has no Firebase: the built-in facility reports the device as unsupported, so the
// service never starts; tests put in their own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/value.h"

class MyFirebaseFacility {
 public:
  virtual ~MyFirebaseFacility() = default;

  virtual bool isSupported() = 0;
  virtual std::string version() = 0;
  // Starts the app's Firebase with its own configuration; false on failure.
  virtual bool initializeApp() = 0;
  // The options in text form, for the debug log.
  virtual std::string options() = 0;
  virtual void logEvent(const std::string& name, const std::map<std::string, platform::Value>& parameters) = 0;

  // The facility of this build.
  static std::shared_ptr<MyFirebaseFacility> builtIn();
};
