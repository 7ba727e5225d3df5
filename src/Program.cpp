// The game program: reads the command line and starts the game (GameProgram.h) on the
// window or, with --headless, on the virtual clock for --frames frames.
#include <iostream>

#include "GameProgram.h"

int main(int argc, char** argv) {
  platform::AppOptions options;
  std::string error;
  if (!platform::parseAppOptions(argc, argv, options, error)) {
    std::cerr << "pipo: " << error << "\n" << platform::appUsage();
    return 2;
  }
  if (options.help) {
    std::cout << platform::appUsage();
    return 0;
  }
  return runGame(options);
}
