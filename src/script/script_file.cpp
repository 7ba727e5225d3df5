/*
 * Loads a script file whole, has it parsed to the end and hands the lines to a runner that plays
 * them on the given runtime.
 */
#include "script/script_file.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/backend/app_host.h"
#include "script/script_runner.h"
#include "script/trace_recorder.h"

namespace script {

int runScriptFile(const std::string& path, Runtime& runtime, ScriptHooks& hooks, const TraceRecorder& log,
                  bool debugFrames) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "pipo: cannot read the script " << path << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ScriptRunner::parse(text.str(), lines, error)) {
    std::cerr << path << ": " << error << "\n";
    return 2;
  }
  // The picture callback holds references to runtime and debugFrames; the runner is a local, so
  // both outlive it.
  ScriptRunner runner(runtime, hooks, log,
                      [&](const std::string& shot) { return writeStageShot(runtime, debugFrames, shot); }, std::cerr);
  int status = runner.run(lines);
  if (status != 0) std::cerr << path << ": failed\n";
  return status;
}

}  // namespace script
