// One tick of the frame loop over a scene of 500 playing clips with frame scripts.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/library.h"
#include "platform/movie_clip.h"
#include "platform/runtime.h"
#include "platform/trace.h"

namespace {

// Loads two small clip symbols from JSON, places 250 instances of the outer one on a stage and
// times single steps of the runtime. Both symbols jump back to an earlier frame at their end, so
// the load lasts for any number of iterations.
const char* kArt = R"({"symbols": [
  {"class": "Appear", "frames": 30, "scripts": {"1": ["hide"], "5": ["show"], "30": ["gotoAndPlay 10"]},
   "box": {"w": 20, "h": 20}},
  {"class": "Loop", "frames": 40, "labels": {"loop": 20},
   "children": [{"symbol": "Appear", "name": "a"}, {"name": "b", "box": {"w": 5, "h": 5}}],
   "scripts": {"1": ["hideChild b"], "10": ["showChild b"], "40": ["gotoAndPlay loop"]}}
]})";

void BM_TickFiveHundredClips(benchmark::State& state) {
  platform::setTraceEcho(false);
  platform::Library::global().clearSymbols();
  platform::Library::global().loadText(kArt, "bench.json");
  platform::Runtime runtime;
  auto scene = std::make_shared<platform::MovieClip>();
  runtime.stage().addChild(scene);
  // 250 loops, each with a playing child: 500 playing clips.
  for (int i = 0; i < 250; ++i) {
    auto clip = platform::Library::global().createClip("Loop");
    clip->x = i % 20 * 30;
    clip->y = i / 20 * 30;
    // Start frames run from 1 to 40 and then repeat, so clip 0 starts at 1, clip 39 at 40 and clip
    // 40 at 1 again. This spreads the scripted frames over the ticks instead of having all clips
    // reach them together.
    clip->gotoAndPlay(1 + i % 40);
    scene->addChild(clip);
  }
  runtime.runFrames(2);
  for (auto _ : state) runtime.step();
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_TickFiveHundredClips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
