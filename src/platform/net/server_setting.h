// The maker's server, as the command line gives it (--server). Empty means the game
// runs without one: every request then fails at once and the game goes on.
#pragma once

#include <string>

namespace platform::net {

void setServerSetting(const std::string& server);
const std::string& serverSetting();

}  // namespace platform::net
