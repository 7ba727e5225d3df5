// The game's static interstitial clip (art "InterAdMC"): frame 1 is the normal
// design, frame 2 the design for an idle player.
#pragma once

#include <memory>
#include <string>

#include "system/BaseInterAdMC.h"

class InterAdMC : public BaseInterAdMC {
 public:
  static inline const std::string ART = "InterAdMC";

  // The clip set up with its placeholder, its close button and the 60 s idle limit,
  // at the bottom of the application object.
  static std::shared_ptr<InterAdMC> create();

  InterAdMC();
  void changeDispType(const std::string& interAdType) override;
};
