// A fresh runtime per test with the game's whole art folder loaded, and helpers that
// put a clip on the stage the way its owner would.
#pragma once

#include <gtest/gtest.h>
#include "art_pack_path.h"
#include "asset_dir.h"

#include <memory>
#include <string>

#include "platform/library.h"
#include "platform/movie_clip.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/trace.h"

class ClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    platform::Library::global().clearSymbols();
    runtime = std::make_unique<platform::Runtime>();
    platform::Library::global().loadPack(PIPO_ART_PACK, std::string(PIPO_ASSET_DIR "/art"));
  }
  void TearDown() override {
    runtime.reset();
    platform::Library::global().clearSymbols();
  }

  // A clip created by class name inside a holder on the stage, after the turn that
  // created it is over (its frame-1 script has run).
  platform::MovieClipPtr ready(const std::string& className) {
    auto clip = platform::Library::global().createClip(className);
    holder()->addChild(clip);
    runtime->runPendingFrameScripts();
    return clip;
  }

  // The container clips are put in; stands for the owner's holder (a result panel's
  // picture frame, a stage, a page).
  std::shared_ptr<platform::Sprite> holder() {
    if (!holder_) {
      holder_ = std::make_shared<platform::Sprite>();
      runtime->stage().addChild(holder_);
    }
    return holder_;
  }

  void frames(int n) { runtime->runFrames(n); }

  std::unique_ptr<platform::Runtime> runtime;

 private:
  std::shared_ptr<platform::Sprite> holder_;
};
