// The advertising identifier, once the player has allowed tracking.
//
// For now a neutral stand-in: no identifier is ever fetched.
#pragma once

#include <string>

#include "system/SystemBaseClass.h"

class MyIDFA : public SystemBaseClass {
 public:
  MyIDFA();

  // The identifier, "" while there is none.
  virtual std::string idfa() const { return ""; }
};
