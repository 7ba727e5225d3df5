// A fresh runtime per test, with a small art manifest of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/library.h"
#include "platform/movie_clip.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/trace.h"

// A 100 x 100 box that takes touches and draws nothing, at (x, y).
inline std::shared_ptr<platform::Sprite> touchBox(const std::string& name, double x, double y) {
  auto s = std::make_shared<platform::Sprite>();
  s->name = name;
  s->x = x;
  s->y = y;
  s->graphics.beginFill(0, 0);
  s->graphics.drawRect(0, 0, 100, 100);
  return s;
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    platform::Library::global().clearSymbols();
    runtime = std::make_unique<platform::Runtime>();
  }
  void TearDown() override {
    runtime.reset();
    platform::Library::global().clearSymbols();
  }

  void loadArt(const std::string& json) { platform::Library::global().loadText(json, "test.json"); }

  // A clip of a test symbol, put on the stage.
  platform::MovieClipPtr placeClip(const std::string& className) {
    auto clip = platform::Library::global().createClip(className);
    runtime->stage().addChild(clip);
    return clip;
  }

  platform::Stage& stage() { return runtime->stage(); }
  void frames(int n) { runtime->runFrames(n); }

  std::unique_ptr<platform::Runtime> runtime;
};
