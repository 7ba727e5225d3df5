// The privacy consent service: whether consent was obtained (or is not needed) and
// whether ads may be requested.
//
// For now a neutral stand-in: this build asks for no consent, so consent counts as
// not required and ads may be requested.
#pragma once

#include "system/SystemBaseClass.h"

class MyUMP : public SystemBaseClass {
 public:
  MyUMP();

  // True when consent was obtained or is not required.
  virtual bool isConsentObtained() const { return true; }
  virtual bool canRequestAds() const { return true; }
};
