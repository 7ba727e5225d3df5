// The scripted-run program: the game itself, started as `pipo` starts it, with its
// headless run driven by a script (script/script_runner.h) instead of a frame count.
// It takes the game's options and --script FILE, and runs headless only.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "platform/trace.h"
#include "script/GameScriptHooks.h"
#include "script/script_file.h"
#include "script/trace_recorder.h"

namespace {

const char* usageLine() { return "usage: pipo-script --headless --script FILE [the game's options]\n"; }

void printUsage(std::ostream& out) { out << usageLine() << "the game's options:\n" << platform::appUsage(); }

}  // namespace

int main(int argc, char** argv) {
  // --script is this program's own; the rest go to the game's parser as they stand.
  std::string scriptPath;
  std::vector<char*> gameArgs{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--script") != 0) {
      gameArgs.push_back(argv[i]);
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "pipo-script: --script needs a value\n";
      printUsage(std::cerr);
      return 2;
    }
    scriptPath = argv[++i];
  }
  platform::AppOptions options;
  std::string error;
  if (!platform::parseAppOptions(static_cast<int>(gameArgs.size()), gameArgs.data(), options, error)) {
    std::cerr << "pipo-script: " << error << "\n";
    printUsage(std::cerr);
    return 2;
  }
  if (options.help) {
    printUsage(std::cout);
    return 0;
  }
  if (scriptPath.empty() || !options.headless) {
    std::cerr << "pipo-script: a script runs headless: give --headless and --script FILE\n";
    printUsage(std::cerr);
    return 2;
  }
  // The script looks back at log lines from start-up on.
  script::TraceRecorder log;
  GameScriptHooks hooks;
  return runGame(options, [&](platform::Runtime& runtime) {
    return script::runScriptFile(scriptPath, runtime, hooks, log, options.debug);
  });
}
