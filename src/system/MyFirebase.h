// The analytics SDK, initialised once where the device supports it.
//
// For now a neutral stand-in: there is no SDK on this build, so initialising only
// remembers that it was asked.
#pragma once

#include "system/SystemBaseClass.h"

class MyFirebase : public SystemBaseClass {
 public:
  MyFirebase();

  virtual void initialize();
  bool isInitialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};
