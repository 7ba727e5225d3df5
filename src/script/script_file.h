// One scripted run from a file: read, parsed (a broken line stops it before the first
// frame) and played on the running game; --shot pictures go through the back end.
#pragma once

#include <string>

#include "platform/runtime.h"
#include "platform/trace.h"
#include "script/script_hooks.h"
#include "script/trace_recorder.h"
#include "script/runtime_names.h"

namespace script {

// The run's exit status: 0 when every line held, 2 when the file is unreadable or does
// not parse, the runner's own status otherwise.
int runScriptFile(const std::string& path, Runtime& runtime, ScriptHooks& hooks, const TraceRecorder& log,
                  bool debugFrames);

}  // namespace script
