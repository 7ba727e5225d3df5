// The program's command line.
#pragma once

#include <string>

namespace platform {

struct AppOptions {
  bool headless = false;
  std::string dataDir;     // the app's storage folder; "" for the per-user default
  std::string server;      // the maker's server; "" for none
  std::string os;          // "ios", "android" or "" / "windows" for the desktop
  std::string shotPath;
  std::string fontPath;    // "" finds a Japanese font
  std::string assetsDir;   // "" for the built-in assets folder
  std::string artPackPath; // "" for the compact art manifest this build made
  long frames = -1;        // stop after this many frames; -1 none
  bool debug = false;      // show clip frames on the placeholders
  bool help = false;
};

// Parses argv; on failure, an error text for the user.
bool parseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* appUsage();

}  // namespace platform
