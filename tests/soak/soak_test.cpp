// Random play under a seed: taps, drags, the back key, suspend and resume, clock jumps,
// stage and scene jumps, over every scene, given as script lines to the runner that
// `pipo --script` uses. Nothing may crash or trip the sanitizers, every line must run,
// and the live heap must stay flat: the game and the runner keep only a bounded window
// of what a run did.
//
// Settings, from the environment: PIPO_SOAK_SEED (1), PIPO_SOAK_OS (windows, ios or
// android) and PIPO_SOAK_FRAMES (30000). CTest runs a few seeds per system; a longer
// run is, for example:
//   PIPO_SOAK_FRAMES=1500000 PIPO_SOAK_SEED=9 PIPO_SOAK_OS=android build-asan/test_soak
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "GameScene.h"
#include "SelectScene.h"
#include "StickerScene.h"
#include "Tables.h"
#include "TitleScene.h"
#include "lib/BitmapDataMaster.h"
#include "platform/device_facts.h"
#include "script/GameScriptHooks.h"
#include "script/script_runner.h"
#include "script/trace_recorder.h"
#include "support/whole_game_test.h"
#include "tessel/utility/Device.h"

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's own count of live bytes (g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes held by live allocations (not the pages the allocator keeps).
size_t liveHeapBytes() {
#ifdef __SANITIZE_ADDRESS__
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// How far the settled heap may move between two checkpoints of the second half.
constexpr size_t kFlatSlackBytes = 256 * 1024;

std::string setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

class SoakTest : public testsupport::WholeGameTest {
 protected:
  SoakTest() : WholeGameTest("soak") {}

  void SetUp() override {
    seed = std::stoul(setting("PIPO_SOAK_SEED", "1"));
    frameBudget = std::stol(setting("PIPO_SOAK_FRAMES", "30000"));
    os = setting("PIPO_SOAK_OS", "windows");
    ASSERT_TRUE(platform::DeviceFacts::forName(os, platform::deviceFacts())) << os;
    tessel::Device::reset();
    WholeGameTest::SetUp();
    // The fixture keeps every line for its own tests; a long run keeps only the runner's window.
    platform::removeTraceSink(sink);
    lines.clear();
    lines.shrink_to_fit();
    tessel::Random::seed(static_cast<std::uint32_t>(seed));
    random.seed(static_cast<std::uint32_t>(seed));
    runner = std::make_unique<script::ScriptRunner>(*runtime, hooks, log, nullptr, out);
  }
  void TearDown() override {
    runner.reset();
    WholeGameTest::TearDown();
    platform::deviceFacts() = platform::DeviceFacts::desktop();
    tessel::Device::reset();
  }

  // One script line, which must parse and run.
  void line(const std::string& text) {
    std::vector<script::ScriptLine> parsed;
    std::string error;
    ASSERT_TRUE(script::ScriptRunner::parse(text, parsed, error)) << error;
    ASSERT_EQ(runner->run(parsed), 0) << out.str();
    if (controller().getStartClass()) scenesSeen.insert(controller().getStartClass()->name);
  }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  std::string point() { return std::to_string(below(640)) + " " + std::to_string(below(1120)); }

  // A change of scene as a scene's own buttons make it.
  void sceneJump() {
    const SceneClass* scenes[] = {&TitleScene::sceneClass(), &SelectScene::sceneClass(), &StickerScene::sceneClass(),
                                  &GameScene::sceneClass()};
    controller().toScene(*scenes[below(4)]);
  }

  // One random thing a player (or the system) does, and the frames it takes.
  void randomInput() {
    int roll = below(100);
    if (roll < 35) line("tap " + point());
    else if (roll < 50) line("drag " + point() + " " + point() + " " + std::to_string(1 + below(12)));
    else if (roll < 55) line("press " + point() + "\nmove " + point() + "\nframes " + std::to_string(1 + below(6)) +
                             "\nrelease " + point());
    else if (roll < 62) line("key back");
    else if (roll < 78) line("frames " + std::to_string(1 + below(48)));
    else if (roll < 84) line("suspend\nframes " + std::to_string(1 + below(24)) + "\nclock +" +
                             std::to_string(1 + below(30)) + "\nresume");
    else if (roll < 87) line("clock +" + std::to_string(1 + below(60 * 24)));
    else if (roll < 95) line("stage " + main->tables->getStageTag(1 + below(main->tables->getStageNum())));
    else sceneJump();
    line("frames " + std::to_string(1 + below(4)));
  }

  // Every picture the cache can make: it keeps each for the life of the game, so a
  // picture met late in a run would look like growth.
  void fillPictureCache() {
    BitmapDataMaster& pictures = *main->bitmapDataMaster;
    for (const std::string& name : platform::Library::global().classNames()) {
      bool ownTable = false;
      for (const char* prefix : {"TITLE_BMP_", "STAGE_BMP_", "STAGE_GREY_BMP_", "CUT_IN_STAGE_BMP_", "STICKER_BMP_"})
        ownTable = ownTable || name.rfind(prefix, 0) == 0;
      if (!ownTable) pictures.getItemBmp(name);
    }
    for (int n = 1; n <= main->tables->getStageNum() + 1; ++n) {
      for (int k = 1; k <= 5; ++k) pictures.getTitleBmp(n, k), pictures.getStageBmp(n, k);
      pictures.getStageGreyBmp(n), pictures.getCutInStageBmp(n);
    }
    for (int serial = 1; serial <= main->tables->getStickerMax(); ++serial) pictures.getStickerBmp(serial);
    pictures.sharePopSampleBmp(), pictures.startBtneBmp();
  }

  // The same quiet place after any play: the title, settled.
  size_t settledHeap() {
    controller().toScene(TitleScene::sceneClass());
    line("until scene TitleScene 600\nframes 120");
    return liveHeapBytes();
  }
  long framesRun() const { return static_cast<long>(runtime->frameCount()); }

  unsigned long seed = 1;
  long frameBudget = 0;
  std::string os;
  std::mt19937 random;
  GameScriptHooks hooks;
  script::TraceRecorder log;
  std::ostringstream out;
  std::unique_ptr<script::ScriptRunner> runner;
  std::set<std::string> scenesSeen;
};

TEST_F(SoakTest, RandomPlayRunsEveryLineAndKeepsTheHeapFlat) {
  line("until scene TitleScene 400");
  fillPictureCache();
  // Every stage and scene once, so the progress records are filled before the heap is
  // measured.
  for (int n = 1; n <= main->tables->getStageNum(); ++n)
    line("stage " + main->tables->getStageTag(n) + "\nuntil scene GameScene 600\nframes 24");
  for (const SceneClass* cls : {&SelectScene::sceneClass(), &StickerScene::sceneClass()}) {
    controller().toScene(*cls);
    line("until scene " + cls->name + " 600\nframes 24");
  }
  const long start = framesRun();
  std::vector<size_t> heap{settledHeap()};
  const int checkpoints = 6;
  for (int c = 1; c <= checkpoints; ++c) {
    while (framesRun() - start < frameBudget * c / checkpoints && !HasFatalFailure()) randomInput();
    if (HasFatalFailure()) return;
    heap.push_back(settledHeap());
  }
  EXPECT_EQ(scenesSeen.size(), 4u) << "every scene was played";
  // The first half may still fill caches of things met for the first time; from then on
  // nothing may pile up.
  size_t middle = heap[checkpoints / 2], last = heap.back();
  std::string trail;
  for (size_t h : heap) trail += std::to_string(h / 1024) + " KiB ";
  EXPECT_LT(last, middle + kFlatSlackBytes) << "live heap at the checkpoints: " << trail;
  std::cout << "soak " << os << " seed " << seed << ": " << framesRun() << " frames; live heap " << trail << "\n";
}

}  // namespace
