// What the device tells about itself: the operating-system and manufacturer texts,
// the screen in device pixels, the safe-area insets and the language. The desktop
// answers as the Windows desktop; `--os ios` or `--os android` pretends to be a phone.
#pragma once

#include <string>

namespace platform {

struct DeviceFacts {
  std::string os;            // e.g. "Windows 10", "iPhone OS 17.4 iPhone15,2", "Android 14"
  std::string manufacturer;  // e.g. "Desktop Windows", "Apple iOS", "Google Android"
  int screenResolutionX = 640;
  int screenResolutionY = 1120;
  double dpi = 96;
  // Safe-area insets in device pixels (notch, home indicator).
  double safeTop = 0, safeBottom = 0, safeLeft = 0, safeRight = 0;
  std::string language = "ja";

  static DeviceFacts desktop();
  static DeviceFacts iphone();
  static DeviceFacts android();
  // "ios", "android" or anything else for the desktop; false for an unknown name.
  static bool forName(const std::string& name, DeviceFacts& out);
};

DeviceFacts& deviceFacts();

}  // namespace platform
