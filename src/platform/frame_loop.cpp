// The order of the work in the runtime, in one place.
//
// Between frames (pump), in this order:
//   1. Input: the touches, keys, typed text and application events that the back end
//      posted, in the order they came. Pointer events reach their objects now; the
//      game's touch handlers are called 1 ms later through timers (so never inside
//      this dispatch). A press also moves the text focus; while an input field has
//      it, the typed text and the editing keys go to the field, not to the game.
//   2. Timers: every timer that is due, earliest first; equal times in the order
//      they were set. A timer set during this step waits for the next turn.
//   3. Network: the HTTP transfers move on without waiting (a zero-time poll), and
//      the replies, errors and time-outs that came raise their handlers. A request
//      sent during this step is answered in a later turn.
//   4. Sound channels that came to their end raise their complete events.
//   5. Frame-1 scripts of clips created in steps 1 to 4.
//
// One frame (runFrame), in this order:
//   6. Playheads: every playing clip on the display list moves one frame on, children
//      before their parent, siblings in index order; a frame's script runs as the clip
//      enters it. So a clip that a parent's script starts (or a go-to sends on) moves
//      from the next frame, like any clip its owner starts. Clips created during this
//      step wait for the next frame before they move; their frame-1 scripts run at 7.
//   7. Frame-1 scripts of clips created in step 6.
//   8. The per-frame event, to every object listening for it (on the display list or
//      not), in the order they started listening. This is where scenes, stages and
//      popups do their per-frame work; a clip they start now moves at the next frame.
//      The game scene's own order inside this step: GameScene::play_loop.
//   9. Frame-1 scripts of clips created in step 8 (a stage built in its scene's
//      frame handler has its hidden panels hidden and stopped before anything draws).
//
// Drawing comes after step 9, done by the back end.
//
// Headless runs and tests use a virtual clock: step() moves it on by one frame
// interval, then pumps, then runs a frame unless the frame rate is 0. In headless runs
// of the game (waitForNetwork), a step with a request on the wire first waits up to one
// frame's real time for the network.
#include <algorithm>
#include <cmath>

#include "platform/mouse_event.h"
#include "platform/movie_clip.h"
#include "platform/net/http_client.h"
#include "platform/runtime.h"

namespace platform {

void Runtime::pump() {
  dispatchInput();
  timers_.runDue(clock_->now());
  net::pumpHttp();
  sound_.update();
  runPendingFrameScripts();
}

void Runtime::runFrame() {
  ++frameCount_;
  advancingTick_ = frameCount_;
  advancePlayheads(*stage_);
  advancingTick_ = 0;
  runPendingFrameScripts();
  broadcastEnterFrame();
  runPendingFrameScripts();
}

double Runtime::frameInterval() const {
  double fps = stage_->frameRate > 0 ? stage_->frameRate : 24;
  return 1000.0 / fps;
}

void Runtime::step() {
  // On the virtual clock a frame takes no real time, while a reply from a real server
  // does: give the network up to one frame's real time to answer, so a request's
  // time-out means the same in a headless run as in the window.
  if (waitForNetwork && net::HttpClient::shared().pendingCount() > 0) {
    net::HttpClient::shared().waitForActivity(static_cast<int>(frameInterval()));
  }
  if (auto* vc = virtualClock()) vc->advance(frameInterval());
  pump();
  if (stage_->frameRate > 0) runFrame();
}

void Runtime::runFrames(int count) {
  for (int i = 0; i < count; ++i) step();
}

void Runtime::dispatchInput() {
  while (!inputs_.empty()) {
    Input in = inputs_.front();
    inputs_.pop_front();
    switch (in.kind) {
      case InputKind::Press:
        textFocus_.pressed(pointer_.targetAt(in.x, in.y), {in.x, in.y});
        pointer_.press(in.x, in.y);
        break;
      case InputKind::Move: pointer_.move(in.x, in.y); break;
      case InputKind::Release: pointer_.release(in.x, in.y); break;
      case InputKind::Key: {
        if (textFocus_.keyDown(in.keyCode)) break;
        // On the desktop, Escape and Backspace stand for the device's back key.
        int code = in.keyCode;
        if (code == KeyboardEvent::ESCAPE || code == KeyboardEvent::BACKSPACE) code = KeyboardEvent::BACK;
        KeyboardEvent e(KeyboardEvent::KEY_DOWN, code);
        app_->dispatchEvent(e);
        // Without a listener that prevents it, the back key leaves the app.
        if (!e.isDefaultPrevented() && code == KeyboardEvent::BACK) app_->exit();
        break;
      }
      case InputKind::Text: textFocus_.typed(in.text); break;
      case InputKind::Composition: textFocus_.composing(in.text, static_cast<size_t>(std::max(0, in.keyCode))); break;
      case InputKind::Activate: app_->dispatchEvent(Event(Event::ACTIVATE)); break;
      case InputKind::Deactivate: app_->dispatchEvent(Event(Event::DEACTIVATE)); break;
      case InputKind::Exiting: {
        Event e(Event::EXITING);
        app_->dispatchEvent(e);
        if (!e.isDefaultPrevented()) app_->exit();
        break;
      }
    }
  }
}

void Runtime::advancePlayheads(DisplayObject& obj) {
  DisplayObjectContainer* container = obj.asContainer();
  if (container && container->numChildren() > 0) {
    // Snapshot the children, so a child removed by a script is not visited and none
    // is visited twice.
    size_t start = scratch_.size();
    for (auto& child : container->children()) scratch_.push_back(child);
    size_t end = scratch_.size();
    for (size_t i = start; i < end; ++i) {
      DisplayObjectPtr child = scratch_[i];
      if (child->parent() == container) advancePlayheads(*child);
    }
    scratch_.resize(start);
  }
  if (MovieClip* clip = obj.asMovieClip()) clip->advanceFrame();
}

void Runtime::broadcastEnterFrame() {
  broadcasting_ = true;
  size_t count = enterFrame_.size();  // listeners added now start next frame
  for (size_t i = 0; i < count; ++i) {
    DisplayObject* obj = enterFrame_[i].obj;
    if (!obj) continue;
    auto keep = obj->weak_from_this().lock();
    Event e(Event::ENTER_FRAME);
    obj->dispatchEvent(e);
  }
  broadcasting_ = false;
  std::erase_if(enterFrame_, [](const EnterFrameEntry& e) { return e.obj == nullptr; });
}

}  // namespace platform
