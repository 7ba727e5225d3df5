/*
 * Keeps one server string for the whole process, empty until set; readers get a reference that
 * follows later changes.
 */
#include "platform/net/server_setting.h"

namespace platform::net {

namespace {
std::string& theSetting() {
  static std::string setting;
  return setting;
}
}  // namespace

void setServerSetting(const std::string& server) { theSetting() = server; }
const std::string& serverSetting() { return theSetting(); }

}  // namespace platform::net
