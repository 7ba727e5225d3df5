// Start-up to the first frame: the game program started headless for one frame, as the
// scripted play-throughs start it, as a first-time player (a new data folder each time)
// and as a returning one (the folder of the run before). Also what the art costs of it:
// the compact manifest read and checked against the art's JSON.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art_pack_path.h"
#include "asset_dir.h"
#include "platform/art_pack.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game of this build, or another build's (PIPO_BENCH_PROGRAM) to compare with.
const char* program() {
  const char* other = std::getenv("PIPO_BENCH_PROGRAM");
  return other && *other ? other : PIPO_PROGRAM;
}

// Runs the game for one frame; its exit status.
int startGame(const std::string& dataDir) {
  std::vector<std::string> args = {program(), "--headless", "--frames", "1", "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, program(), &quiet, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&quiet);
  return status;
}

fs::path benchFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("pipo-bench-" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  return dir;
}

void runStarts(benchmark::State& state, bool firstRun) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path data = benchFolder(firstRun ? "first" : "returning");
  if (!firstRun && startGame(data.string()) != 0) state.SkipWithError("the game does not start");
  for (auto _ : state) {
    if (firstRun) {
      state.PauseTiming();
      fs::remove_all(data);
      state.ResumeTiming();
    }
    if (startGame(data.string()) != 0) {
      state.SkipWithError("the game does not start");
      break;
    }
  }
  fs::remove_all(data.parent_path());
}

void BM_StartToFirstFrameFirstRun(benchmark::State& state) { runStarts(state, true); }
void BM_StartToFirstFrameReturning(benchmark::State& state) { runStarts(state, false); }
BENCHMARK(BM_StartToFirstFrameFirstRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrameReturning)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArtPackOpenAndCheck(benchmark::State& state) {
  std::string art = std::string(PIPO_ASSET_DIR "/art");
  for (auto _ : state) {
    auto pack = platform::ArtPack::open(PIPO_ART_PACK);
    benchmark::DoNotOptimize(pack->sourceHash() == platform::hashArtFolder(art));
  }
}
BENCHMARK(BM_ArtPackOpenAndCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
