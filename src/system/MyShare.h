// The system share sheet for a text, a picture and an address. The game is suspended
// while the sheet is up and resumed when it closes.
//
// For now a neutral stand-in: this build has no share sheet, so sharing only writes
// a line and the game is never suspended for it.
#pragma once

#include <string>

#include "platform/bitmap_data.h"
#include "system/SystemBaseClass.h"

class MyShare : public SystemBaseClass {
 public:
  MyShare();

  virtual void share(const std::string& message, platform::BitmapDataPtr image = nullptr,
                     const std::string& url = "");
};
