// Which device the game runs on: the operating system and its version, iPad or not,
// the iPhone or iPad model and whether it has a notch or a Dynamic Island, and the
// display service with the safe area. Each fact is worked out from the platform's
// texts on first use and kept for the rest of the run.
#pragma once

#include <string>

namespace tessel {

class DisplayInfo;

class Device {
 public:
  static inline const std::string VERSION = "1.1.0";
  static inline const std::string NAME = "Device";

  // "ios", "android", "windows" or "other".
  static const std::string& osName();
  // The OS version text, "-1" where it cannot be read.
  static const std::string& osVersion();
  static bool isIos();
  static bool isAndroid();
  static bool isWindows();
  static bool isIpad();
  // The model text of IosHardware on iOS ("unknown" without a known identifier);
  // empty on other systems.
  static std::string hardware();
  static bool hasNotch();
  static bool hasDynamicIsland();
  // The one display service, created on first use.
  static DisplayInfo& display();

  // The platform's own texts, as read.
  static const std::string& platformOs();
  static const std::string& platformManufacturer();

  // Writes a report of every fact to the debug output.
  static void INFO();

  // Forgets every fact and the display service, so that the next question reads the
  // platform again (after the device facts have been switched, as tests do).
  static void reset();
};

}  // namespace tessel
