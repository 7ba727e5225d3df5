/*
 * Offers fixed sets of facts for desktop, iPhone and Android, picks one by name, and holds a
 * single shared, changeable set that starts as the desktop.
 */
#include "platform/device_facts.h"

namespace platform {

DeviceFacts DeviceFacts::desktop() {
  DeviceFacts f;
  f.os = "Windows 10";
  f.manufacturer = "Desktop Windows";
  f.screenResolutionX = 640;
  f.screenResolutionY = 1120;
  f.dpi = 96;
  return f;
}

DeviceFacts DeviceFacts::iphone() {
  DeviceFacts f;
  f.os = "iPhone OS 17.4 iPhone15,2";  // an iPhone 14 Pro: notch and Dynamic Island
  f.manufacturer = "Apple iOS";
  f.screenResolutionX = 1179;
  f.screenResolutionY = 2556;
  f.dpi = 460;
  // Insets are in device pixels: 59 and 34 points times 3 give 177 and 102.
  f.safeTop = 59 * 3;
  f.safeBottom = 34 * 3;
  return f;
}

DeviceFacts DeviceFacts::android() {
  DeviceFacts f;
  f.os = "Android 14";
  f.manufacturer = "Google Android";
  f.screenResolutionX = 1080;
  f.screenResolutionY = 2400;
  f.dpi = 420;
  f.safeTop = 84;
  return f;
}

// Matching is case-sensitive, and an unknown name leaves out untouched.
bool DeviceFacts::forName(const std::string& name, DeviceFacts& out) {
  if (name == "ios") out = iphone();
  else if (name == "android") out = android();
  else if (name == "windows" || name == "desktop") out = desktop();
  else return false;
  return true;
}

DeviceFacts& deviceFacts() {
  static DeviceFacts facts = DeviceFacts::desktop();
  return facts;
}

}  // namespace platform
