// A script read and run against a test's runtime as the program does it: a script that
// does not parse writes its error and ends with status 2.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "script/script_runner.h"
#include "script/trace_recorder.h"

inline int runScript(platform::Runtime& runtime, script::ScriptHooks& hooks, const script::TraceRecorder& log,
                     std::ostream& out, const std::string& text) {
  std::vector<script::ScriptLine> lines;
  std::string error;
  if (!script::ScriptRunner::parse(text, lines, error)) {
    out << error;
    return 2;
  }
  script::ScriptRunner runner(runtime, hooks, log, nullptr, out);
  return runner.run(lines);
}
