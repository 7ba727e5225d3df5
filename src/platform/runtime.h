// The runtime: the stage, the clock, the timers, the pointer, the text focus and the
// registries the frame loop walks. One runtime is current at a time; tests make their own.
// The order of the work within a frame is in frame_loop.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/pointer_input.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text/text_focus.h"
#include "platform/timer.h"

namespace platform {

class MovieClip;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The current runtime (the newest one alive; a default one when none was made).
  static Runtime& current();

  Stage& stage() { return *stage_; }
  std::shared_ptr<Stage> stagePtr() { return stage_; }
  NativeApplication& app() { return *app_; }
  Clock& clock() { return *clock_; }
  TimerQueue& timers() { return timers_; }
  PointerInput& pointer() { return pointer_; }
  SoundSystem& sound() { return sound_; }
  TextFocus& textFocus() { return textFocus_; }

  // Replaces the clock (the window uses a real one). Timers keep their due times.
  void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  // The virtual clock, or null when a real one is in use.
  VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }

  // Input from a back end, handled at the start of the next turn, in order.
  enum class InputKind { Press, Move, Release, Key, Text, Composition, Activate, Deactivate, Exiting };
  void postInput(InputKind kind, double x = 0, double y = 0, int keyCode = 0);
  // Text the keyboard committed (Text), or the input method's unfinished text with its
  // cursor in characters (Composition).
  void postText(InputKind kind, const std::string& text, int cursor = 0);

  // --- the frame loop (frame_loop.cpp) ---
  // Between frames: input, due timers, ended sounds, then the frame-1 scripts of new clips.
  void pump();
  // One frame: playheads advance, frame scripts, the per-frame event.
  void runFrame();
  // Milliseconds between frames at the stage's rate (a 24 fps step while the rate is 0).
  double frameInterval() const;
  // Headless step: moves the virtual clock by one frame interval, pumps, and runs a
  // frame unless the frame rate is 0.
  void step();
  void runFrames(int count);
  // Headless runs of the game: a step waits for the network as a real frame would.
  bool waitForNetwork = false;
  std::uint64_t frameCount() const { return frameCount_; }

  // --- registries the display objects use ---
  int registerEnterFrame(class DisplayObject* obj);
  void unregisterEnterFrame(int handle);
  int queueFirstFrameScript(MovieClip* clip);
  void unqueueFirstFrameScript(int slot);
  void runPendingFrameScripts();
  // Nonzero while the playheads advance (the tick number), else 0.
  std::uint64_t advancingTick() const { return advancingTick_; }

 private:
  void dispatchInput();
  void advancePlayheads(DisplayObject& obj);
  void broadcastEnterFrame();

  std::shared_ptr<Stage> stage_;
  std::unique_ptr<NativeApplication> app_;
  std::unique_ptr<Clock> clock_;
  TimerQueue timers_;
  PointerInput pointer_;
  SoundSystem sound_;
  TextFocus textFocus_;

  struct Input {
    InputKind kind;
    double x, y;
    int keyCode;  // of a key; the cursor of a composition
    std::string text;
  };
  std::deque<Input> inputs_;

  struct EnterFrameEntry {
    int handle;
    DisplayObject* obj;
  };
  std::vector<EnterFrameEntry> enterFrame_;
  bool broadcasting_ = false;

  struct PendingScript {
    int slot;
    MovieClip* clip;
  };
  std::vector<PendingScript> pendingScripts_;
  std::vector<DisplayObjectPtr> scratch_;
  std::uint64_t frameCount_ = 0;
  std::uint64_t advancingTick_ = 0;
  Runtime* previous_ = nullptr;
};

}  // namespace platform
