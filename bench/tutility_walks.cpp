// Playing and stopping a stage-sized clip tree, as the stages do at every step of
// their story: one walk of the whole tree per call, nothing allocated. Also a tap
// through the click manager (press, release, the handler 1 ms later) on a scene with
// many registered areas. Target: a walk over 200 nested clips well under 0.1 ms.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <benchmark/benchmark.h>

#include "lib/Tutility.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "system/MyClickManager.h"

namespace {

// Ten figures of four levels of five clips, with a plain container among them.
std::shared_ptr<platform::MovieClip> stageTree() {
  auto root = std::make_shared<platform::MovieClip>();
  for (int figure = 0; figure < 10; ++figure) {
    auto f = std::make_shared<platform::MovieClip>();
    root->addChild(f);
    auto plain = std::make_shared<platform::Sprite>();
    f->addChild(plain);
    platform::DisplayObjectContainer* level = plain.get();
    for (int depth = 0; depth < 4; ++depth) {
      std::shared_ptr<platform::MovieClip> next;
      for (int i = 0; i < 5; ++i) {
        auto c = std::make_shared<platform::MovieClip>();
        level->addChild(c);
        next = c;
      }
      level = next.get();
    }
  }
  return root;
}

void BM_PlayAndStopAllOfAStageTree(benchmark::State& state) {
  platform::setTraceEcho(false);
  platform::Runtime runtime;
  auto tree = stageTree();
  for (auto _ : state) {
    Tutility::_playAllMovieClips(tree.get());
    Tutility::_stopAllMovieClips(tree.get());
  }
}
BENCHMARK(BM_PlayAndStopAllOfAStageTree);

void BM_TapAmongManyRegisteredAreas(benchmark::State& state) {
  platform::setTraceEcho(false);
  platform::Runtime runtime;
  MyClickManager clicks;
  auto scene = std::make_shared<platform::Sprite>();
  runtime.stage().addChild(scene);
  int taps = 0;
  for (int i = 0; i < 60; ++i) {
    auto area = std::make_shared<platform::Sprite>();
    area->graphics.beginFill(0x000000, 0);
    area->graphics.drawRect(0, 0, 60, 60);
    area->graphics.endFill();
    area->x = (i % 10) * 64;
    area->y = (i / 10) * 64;
    scene->addChild(area);
    clicks.addEventListener(area.get(), [&taps](platform::MouseEvent&) { ++taps; });
  }
  for (auto _ : state) {
    runtime.pointer().press(100, 100);
    runtime.pointer().release(100, 100);
    runtime.virtualClock()->advance(1);
    runtime.pump();
  }
  benchmark::DoNotOptimize(taps);
}
BENCHMARK(BM_TapAmongManyRegisteredAreas);

}  // namespace

BENCHMARK_MAIN();
