// The game's older names for the device questions, kept so that the title, select
// and first-stage screens go on compiling; new code asks tessel::Device.
#pragma once

#include <string>

class OSInfo {
 public:
  [[deprecated("2023/08/22: use tessel::Device::osName")]] static std::string osName();
  [[deprecated("2023/08/22: use tessel::Device::osVersion")]] static std::string osVer();
  [[deprecated("2023/08/22: use tessel::Device::isIos")]] static bool isIos();
  [[deprecated("2023/08/22: use tessel::Device::isIpad")]] static bool isIpad();
  [[deprecated("2023/08/22: use tessel::Device::isAndroid")]] static bool isAndroid();
  [[deprecated("2023/08/22: use tessel::Device::isWindows")]] static bool isWindows();
  // Throws std::runtime_error on Android, whose version texts are not comparable.
  [[deprecated("2023/08/22: use tessel::Ver::compare with tessel::Device::osVersion")]] static int compCurrentOSVer(
      const std::string& targetVer);
  [[deprecated("2023/08/22: use tessel::Ver::compare")]] static int compOSVer(const std::string& ver1,
                                                                            const std::string& ver2);
};
