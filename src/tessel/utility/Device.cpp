/*
 * Works out facts about the device from two platform texts, the OS description and the
 * manufacturer. osName decides the system first; the system tests, the version and the hardware
 * build on it, and the notch and island answers build on the hardware. Results are kept in one
 * shared record, where an empty field means not worked out yet, so later calls do not read the
 * platform again. reset empties that record, and a reference returned before it must not be used
 * afterwards.
 */
#include "tessel/utility/Device.h"

#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/device_facts.h"
#include "platform/trace.h"
#include "tessel/core/DisplayInfo.h"
#include "tessel/core/Log.h"
#include "tessel/utility/IosHardware.h"

namespace tessel {

namespace {

struct Facts {
  std::optional<std::string> os;
  std::optional<std::string> manufacturer;
  std::optional<std::string> osName;
  std::optional<std::string> osVersion;
  // Filled in by osName along with the name, so it means nothing until osName has run.
  bool ipadMark = false;
  std::optional<std::string> hardware;  // held on iOS only
  // Empty means not asked yet, a third state that a plain bool could not hold.
  std::string notch;                    // "yes" or "no" once worked out on iOS
  std::string island;
  std::unique_ptr<DisplayInfo> display;
};

Facts& facts() {
  static Facts f;
  return f;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The OS text's words, split at single blanks (so two blanks give an empty word).
std::vector<std::string> words(const std::string& text) {
  // Holds at least one word at the end, since an empty text gives one empty word.
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    size_t blank = text.find(' ', from);
    out.push_back(text.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
    if (blank == std::string::npos) break;
    from = blank + 1;
  }
  return out;
}

std::string readVersion() {
  const std::string& os = Device::platformOs();
  size_t index = 0;
  // Position of the version among the words, counted from 0: "iPadOS 17.5" has it at 1, "iPhone OS
  // 17.5" at 2 and "Windows 10" at 1. A text with too few words ends as "-1".
  if (Device::isIos()) index = Device::isIpad() ? 1 : 2;
  else if (Device::isWindows()) index = 1;
  else return "-1";
  std::vector<std::string> w = words(os);
  return index < w.size() ? w[index] : "-1";
}

std::string yesNo(bool b) { return b ? "yes" : "no"; }
std::string boolText(bool b) { return b ? "true" : "false"; }

std::string numberText(double v) {
  std::ostringstream s;
  // Default stream formatting keeps six significant digits and no trailing zeros, so 44.0 prints
  // as 44.
  s << v;
  return s.str();
}

}  // namespace

const std::string& Device::platformOs() {
  Facts& f = facts();
  if (!f.os) f.os = platform::deviceFacts().os;
  return *f.os;
}

const std::string& Device::platformManufacturer() {
  Facts& f = facts();
  if (!f.manufacturer) f.manufacturer = platform::deviceFacts().manufacturer;
  return *f.manufacturer;
}

const std::string& Device::osName() {
  Facts& f = facts();
  if (!f.osName) {
    const std::string& maker = platformManufacturer();
    const std::string& os = platformOs();
    // The manufacturer is tested before the OS text, and case counts; when none of the three marks
    // is found the name is "other".
    if (contains(maker, "iOS")) {
      f.osName = "ios";
      f.ipadMark = contains(os, "iPadOS");
    } else if (contains(maker, "Android")) {
      f.osName = "android";
    } else if (contains(os, "Windows")) {
      f.osName = "windows";
    } else {
      f.osName = "other";
    }
  }
  return *f.osName;
}

const std::string& Device::osVersion() {
  Facts& f = facts();
  if (!f.osVersion) {
    try {
      f.osVersion = readVersion();
    } catch (const std::exception& e) {
      Log::logError(NAME, "OS バージョンの取得に失敗。");
      Log::logError(NAME, e.what());
      // Kept like any other answer, so a failure is logged once and not retried until reset.
      f.osVersion = "-1";
    }
  }
  return *f.osVersion;
}

bool Device::isIos() { return osName() == "ios"; }
bool Device::isAndroid() { return osName() == "android"; }
bool Device::isWindows() { return osName() == "windows"; }
// isIos has to come first: it makes osName set ipadMark, which the right-hand side then reads.
bool Device::isIpad() { return isIos() && facts().ipadMark; }

std::string Device::hardware() {
  if (!isIos()) return "";
  Facts& f = facts();
  if (!f.hardware) {
    static const std::regex ipad("iPad[0-9]*,[0-9]*");
    static const std::regex iphone("iPhone[0-9]*,[0-9]*");
    std::smatch m;
    const std::string& os = platformOs();
    // Takes the first identifier in the text: "iPhone OS 17.5 iPhone15,2" yields "iPhone15,2",
    // which find turns into "iphone_14_pro".
    if (std::regex_search(os, m, isIpad() ? ipad : iphone)) f.hardware = IosHardware::find(m.str());
    else f.hardware = IosHardware::Unknown;
  }
  return *f.hardware;
}

bool Device::hasNotch() {
  if (!isIos()) return false;
  Facts& f = facts();
  if (f.notch.empty()) f.notch = yesNo(IosHardware::hasNotch(hardware()));
  return f.notch == "yes";
}

bool Device::hasDynamicIsland() {
  if (!isIos()) return false;
  Facts& f = facts();
  if (f.island.empty()) f.island = yesNo(IosHardware::hasDynamicIsland(hardware()));
  return f.island == "yes";
}

DisplayInfo& Device::display() {
  Facts& f = facts();
  if (!f.display) f.display = std::make_unique<DisplayInfo>();
  return *f.display;
}

void Device::INFO() {
  const std::string banner(20, '=');
  DisplayInfo& d = display();
  platform::Rect safe = d.safeArea();
  std::ostringstream s;
  s << banner << "\n Device: " << VERSION << "\n" << banner << "\n";
  s << "  osName : " << osName() << "\n";
  s << "  osVersion : " << osVersion() << "\n\n";
  s << "  isAndroid : " << boolText(isAndroid()) << "\n";
  s << "  isIos : " << boolText(isIos()) << "\n";
  s << "  isIpad : " << boolText(isIpad()) << "\n";
  s << "  isWindows : " << boolText(isWindows()) << "\n\n";
  s << "  hardware : " << hardware() << "\n";
  s << "  hasNotch : " << boolText(hasNotch()) << "\n";
  s << "  hasDynamicIsland : " << boolText(hasDynamicIsland()) << "\n\n";
  s << "  platform os : " << platformOs() << "\n";
  s << "  platform manufacturer : " << platformManufacturer() << "\n\n";
  s << "[Display]\n";
  s << "  safeArea.width : " << numberText(safe.width) << "\n";
  s << "  safeArea.height : " << numberText(safe.height) << "\n";
  s << "  adjustTop : " << numberText(d.adjustTop()) << "\n";
  s << "  adjustBottom : " << numberText(d.adjustBottom());
  platform::trace(s.str());
}

// Assigning a fresh record also destroys the display service, so the next call of display builds a
// new one.
void Device::reset() { facts() = Facts{}; }

}  // namespace tessel
