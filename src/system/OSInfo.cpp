/*
 * Forwards the device questions to tessel::Device and the version comparisons to tessel::Ver, and
 * holds no state of its own.
 */
#include "system/OSInfo.h"

#include <stdexcept>

#include "tessel/utility/Device.h"
#include "tessel/utility/Ver.h"

using tessel::Device;

std::string OSInfo::osName() { return Device::osName(); }
std::string OSInfo::osVer() { return Device::osVersion(); }
bool OSInfo::isIos() { return Device::isIos(); }
bool OSInfo::isIpad() { return Device::isIpad(); }
bool OSInfo::isAndroid() { return Device::isAndroid(); }
bool OSInfo::isWindows() { return Device::isWindows(); }

int OSInfo::compCurrentOSVer(const std::string& targetVer) {
  // Checked first, so an Android version text never reaches the comparison; compOSVer() has no
  // such check and compares whatever it is given.
  if (Device::isAndroid()) throw std::runtime_error("Android のバージョン比較は未サポートです。");
  return tessel::Ver::compare(Device::osVersion(), targetVer);
}

int OSInfo::compOSVer(const std::string& ver1, const std::string& ver2) { return tessel::Ver::compare(ver1, ver2); }
