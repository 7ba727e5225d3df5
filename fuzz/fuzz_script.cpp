// Script lines as a tester writes them. Any text must either be refused with the line
// it stops at, or parse into lines that run: a short script is run on an empty stage,
// where every line must end in a pass or a failure with its reason.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/runtime.h"
#include "script/script_runner.h"
#include "script/trace_recorder.h"

namespace {

// Frames the lines ask for, so that only a short script is run.
long framesAskedFor(const std::vector<script::ScriptLine>& lines) {
  long total = 0;
  for (const auto& line : lines) {
    const auto& w = line.words;
    bool number = !w.back().empty() && w.back().size() < 9 && w.back().find_first_not_of("0123456789") == std::string::npos;
    long last = number ? std::stol(w.back()) : 0;
    if (w[0] == "frames") total += last;
    else if (w[0] == "until") total += std::max(last, 2400L);
    else total += std::max(last, 8L);
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<script::ScriptLine> lines;
  std::string error;
  if (!script::ScriptRunner::parse(text, lines, error)) {
    fuzz::require(error.rfind("line ", 0) == 0, "a refusal names its line");
    return 0;
  }
  if (lines.empty() || framesAskedFor(lines) > 4000) return 0;
  platform::Runtime runtime;
  script::ScriptHooks hooks;
  script::TraceRecorder log(64);
  std::ostringstream out;
  script::ScriptRunner runner(runtime, hooks, log, nullptr, out);
  int status = runner.run(lines);
  fuzz::require(status == 0 || (status == 1 && out.str().find("script line ") != std::string::npos),
                "a run passes or names the line that failed");
  return 0;
}
