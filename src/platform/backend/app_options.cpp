/*
 * Turns the command line into AppOptions and supplies the usage text. Options are stored as they
 * are met, so a repeated one overrides the earlier, and after a failure out keeps what was read
 * before it. Nothing is printed here: the caller gets false and the error text.
 */
#include "platform/backend/app_options.h"

#include <cstdlib>

namespace platform {

const char* appUsage() {
  return "usage: pipo [--headless] [--data-dir DIR] [--server URL] [--os ios|android|windows]\n"
         "            [--frames N] [--shot FILE.png] [--font FILE] [--assets DIR] [--debug]\n"
         "            [--art-pack FILE]\n";
}

bool parseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on, so the loop skips the value. The next word is taken whatever it looks like:
    // "--server --debug" makes "--debug" the server.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (a == "--headless") out.headless = true;
    else if (a == "--debug") out.debug = true;
    else if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--data-dir") { if (!value(out.dataDir)) return false; }
    else if (a == "--server") { if (!value(out.server)) return false; }
    else if (a == "--os") {
      if (!value(out.os)) return false;
      if (out.os != "ios" && out.os != "android" && out.os != "windows") {
        error = "--os takes ios, android or windows";
        return false;
      }
    }
    else if (a == "--shot") { if (!value(out.shotPath)) return false; }
    else if (a == "--font") { if (!value(out.fontPath)) return false; }
    else if (a == "--assets") { if (!value(out.assetsDir)) return false; }
    else if (a == "--art-pack") { if (!value(out.artPackPath)) return false; }
    else if (a == "--frames") {
      std::string n;
      if (!value(n)) return false;
      char* end = nullptr;
      out.frames = std::strtol(n.c_str(), &end, 10);
      // Text after the digits is refused, as in "12x", and so is "-5"; the default of -1 therefore
      // cannot be given.
      if (*end || out.frames < 0) {
        error = "--frames takes a number";
        return false;
      }
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace platform
