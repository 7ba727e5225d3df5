#include "platform/runtime.h"

#include <algorithm>

#include "platform/movie_clip.h"

namespace platform {

namespace {
Runtime* currentRuntime = nullptr;
// Handles are unique across runtimes, so an object that outlives its runtime
// cannot unregister someone else's entry.
int nextHandle = 1;
}  // namespace

Runtime::Runtime()
    : stage_(std::make_shared<Stage>()),
      app_(std::make_unique<NativeApplication>()),
      clock_(std::make_unique<VirtualClock>()),
      pointer_(*stage_),
      textFocus_(*this),
      previous_(currentRuntime) {
  currentRuntime = this;
}

Runtime::~Runtime() {
  // Tear the display list down while this runtime is still current: the objects
  // unregister themselves here.
  stage_->removeChildren();
  stage_.reset();
  timers_.clear();
  currentRuntime = previous_;
}

Runtime& Runtime::current() {
  if (!currentRuntime) {
    static Runtime fallback;
    return fallback;
  }
  return *currentRuntime;
}

void Runtime::postInput(InputKind kind, double x, double y, int keyCode) { inputs_.push_back({kind, x, y, keyCode, ""}); }

void Runtime::postText(InputKind kind, const std::string& text, int cursor) {
  inputs_.push_back({kind, 0, 0, cursor, text});
}

int Runtime::registerEnterFrame(DisplayObject* obj) {
  int handle = nextHandle++;
  enterFrame_.push_back({handle, obj});
  return handle;
}

void Runtime::unregisterEnterFrame(int handle) {
  for (auto it = enterFrame_.begin(); it != enterFrame_.end(); ++it) {
    if (it->handle == handle) {
      // During the broadcast leave a hole, so the walk neither skips nor repeats.
      if (broadcasting_) it->obj = nullptr;
      else enterFrame_.erase(it);
      return;
    }
  }
}

int Runtime::queueFirstFrameScript(MovieClip* clip) {
  int slot = nextHandle++;
  pendingScripts_.push_back({slot, clip});
  return slot;
}

void Runtime::unqueueFirstFrameScript(int slot) {
  for (auto& p : pendingScripts_)
    if (p.slot == slot) p.clip = nullptr;
}

void Runtime::runPendingFrameScripts() {
  // Scripts may create further clips; they join the end of the queue and run too.
  for (size_t i = 0; i < pendingScripts_.size(); ++i) {
    MovieClip* clip = pendingScripts_[i].clip;
    if (clip) clip->runPendingFirstFrameScript();
  }
  pendingScripts_.erase(std::remove_if(pendingScripts_.begin(), pendingScripts_.end(),
                                       [](const PendingScript& p) { return p.clip == nullptr; }),
                        pendingScripts_.end());
}

}  // namespace platform
