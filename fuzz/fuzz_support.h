// What every fuzz entry point shares: silence for the game's log lines, and a check
// that stops the run with its reason, so the fuzzer keeps the input that broke it.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/trace.h"

namespace fuzz {

inline void quiet() { platform::setTraceEcho(false); }

// A fresh folder of this process for files an entry point writes.
inline std::string scratchFolder(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/pipo-fuzz-" + name + "-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* made = mkdtemp(buf.data());
  if (!made) std::abort();
  static std::vector<std::string> folders;
  if (folders.empty()) std::atexit([] {
    for (const auto& f : folders) std::filesystem::remove_all(f);
  });
  folders.push_back(made);
  return made;
}

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
