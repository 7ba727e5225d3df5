// The mixer's per-frame step over the whole registry while music fades and effects
// loop, and the play of an effect by name from a stage's cue.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lib/SoundMaster.h"
#include "lib/SoundRegistry.h"
#include "platform/runtime.h"
#include "platform/trace.h"

namespace {

struct BenchHost : SoundHost {
  bool suspended() const override { return false; }
  int fps() const override { return 24; }
  BaseSharedObject* store() const override { return nullptr; }
  int soundNg() const override { return 0; }
};

void BM_FrameStepOverTheRegistry(benchmark::State& state) {
  platform::setTraceEcho(false);
  platform::Runtime runtime;
  SoundMaster master(std::make_unique<BenchHost>());
  master.initMasterVolume();
  master.sm->setLoopFedeBGM("BGM_MAIN_instrument", 1000);
  master.playBGM("BGM_MAIN_instrument");
  master.playSE("BGM_MAIN_VOCAL");
  master.playSE("SE_RAIN");
  for (auto _ : state) {
    runtime.step();  // the mixer steps on the frame event
  }
}
BENCHMARK(BM_FrameStepOverTheRegistry);

void BM_PlayEffectByName(benchmark::State& state) {
  platform::setTraceEcho(false);
  platform::Runtime runtime;
  SoundMaster master(std::make_unique<BenchHost>());
  std::vector<std::string> names;
  for (const auto& row : SoundRegistry::effects()) names.push_back(row.name);
  size_t i = 0;
  for (auto _ : state) {
    master.playSE(names[i]);
    i = (i + 37) % names.size();
    if (i == 0) runtime.sound().device().stopAll();
  }
}
BENCHMARK(BM_PlayEffectByName);

}  // namespace

BENCHMARK_MAIN();
