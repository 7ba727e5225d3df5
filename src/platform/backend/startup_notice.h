// Why the game does not start, told where the person who started it looks: the
// terminal always, and a message box of the window system as well when the game was
// started to open a window (a double-click shows no terminal). The box comes before
// any window opens and waits for its OK.
#pragma once

#include <string>

#include "platform/backend/app_options.h"

namespace platform {

void tellStartupProblem(const AppOptions& options, const std::string& reason);

}  // namespace platform
