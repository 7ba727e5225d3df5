// The sound tests' world: a runtime of their own (the null device keeps positions on
// its virtual clock and records what the game asks of it), an application stand-in
// with a suspension flag, a frame rate, a store and the sound switch, and the log
// lines written meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/trace.h"
#include "system/BaseSharedObject.h"
#include "system/MySoundManager.h"

namespace soundtest {

// A save store that keeps its map in memory and counts its flushes.
class MemoryStore : public BaseSharedObject {
 public:
  bool flush() override {
    ++flushes;
    return true;
  }
  int flushes = 0;
};

struct FakeHost : SoundHost {
  bool isSuspended = false;
  int frameRate = 24;
  BaseSharedObject* so = nullptr;
  int ng = 0;
  bool suspended() const override { return isSuspended; }
  int fps() const override { return frameRate; }
  BaseSharedObject* store() const override { return so; }
  int soundNg() const override { return ng; }
};

using Record = platform::NullSoundDevice::Record;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    host.so = &store;
  }
  void TearDown() override {
    teardownSound();
    runtime.reset();
    platform::removeTraceSink(sink);
  }
  // Sound objects go before the runtime whose channels they hold.
  virtual void teardownSound() {}

  platform::NullSoundDevice& device() {
    return dynamic_cast<platform::NullSoundDevice&>(runtime->sound().device());
  }
  void frames(int n) { runtime->runFrames(n); }
  double now() { return runtime->clock().now(); }

  std::vector<Record> recordsOf(const std::string& asset, Record::Kind kind) {
    std::vector<Record> out;
    for (const auto& r : device().records())
      if (r.name == asset && r.kind == kind) out.push_back(r);
    return out;
  }
  int starts(const std::string& asset) { return static_cast<int>(recordsOf(asset, Record::Kind::Start).size()); }
  int stops(const std::string& asset) { return static_cast<int>(recordsOf(asset, Record::Kind::Stop).size()); }
  // The volumes the device was given for an asset, its starts included, in order.
  std::vector<double> levels(const std::string& asset) {
    std::vector<double> out;
    for (const auto& r : device().records())
      if (r.name == asset && r.kind != Record::Kind::Stop) out.push_back(r.volume);
    return out;
  }
  bool logged(const std::string& part) const {
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<platform::Runtime> runtime;
  MemoryStore store;
  FakeHost host;
  std::vector<std::string> lines;
  int sink = 0;
};

// Within the same fraction of a thousandth, the way volumes are kept.
inline void expectLevels(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "level " << i;
}

}  // namespace soundtest
