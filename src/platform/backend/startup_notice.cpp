#include "platform/backend/startup_notice.h"

#include <SDL.h>

#include <cstring>
#include <iostream>

namespace platform {

namespace {

// The video drivers without a screen (headless runs of the window build) show nothing.
bool hasScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

}  // namespace

void tellStartupProblem(const AppOptions& options, const std::string& reason) {
  std::cerr << "pipo: " << reason << "\n";
  if (options.headless) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;  // no display: the terminal is all there is
  if (hasScreen() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ピポロン", reason.c_str(), nullptr) != 0)
    std::cerr << "pipo: the message could not be shown in a box: " << SDL_GetError() << "\n";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace platform
