/*
 * Turns the raw mouse events of one display object into press, release, move, leave and enter
 * callbacks, and shows the pressed look by tint or clip frame. The registration methods store
 * handlers and attach listeners; onPress sets down_flg, and release, leave and the move poll act
 * according to it. Handlers go through the scheduler given at construction, except the move
 * handler, which poll calls directly on each frame. The object is held weakly, so each step has to
 * cope with its being gone.
 */
#include "system/MyClick.h"

#include "platform/movie_clip.h"
#include "platform/runtime.h"

using platform::MouseEvent;

// The move poll needs the press event on later frames, after its dispatch has ended, so a clone is
// kept with only a weak reference to the target.
HeldEvent::HeldEvent(const MouseEvent& event) {
  event_ = std::static_pointer_cast<MouseEvent>(event.clone());
  if (platform::EventDispatcher* target = event.target()) {
    target_ = target->weak_from_this();
    // Waiting must not keep the object alive: its owner may be gone by then.
    event_->setTarget(target, nullptr);
  }
}

// The target is locked for the length of the call and let go afterwards. The result is false, and
// fn does not run, when no event is held or its target has died; an event that had no target is
// still delivered.
bool HeldEvent::withEvent(const std::function<void(MouseEvent&)>& fn) const {
  if (!event_) return false;
  platform::EventDispatcher* target = event_->target();
  std::shared_ptr<platform::EventDispatcher> alive;
  if (target) {
    alive = target_.lock();
    if (!alive) return false;
  }
  event_->setTarget(target, alive);
  fn(*event_);
  event_->setTarget(target, nullptr);
  return true;
}

MyClick::MyClick(platform::DisplayObject& object, Scheduler scheduler)
    : obj_(object.self()), scheduler_(std::move(scheduler)) {}

MyClick::~MyClick() { myRemoveEventListener(); }

bool MyClick::isFor(const platform::DisplayObject* object) const {
  auto o = obj_.lock();
  return o && o.get() == object;
}

void MyClick::listen(const std::string& type, platform::ListenerId& slot, void (MyClick::*step)(MouseEvent&)) {
  if (slot != 0) return;  // one listener per event, however many kinds ask for it
  auto o = obj();
  if (!o) return;
  // The listener holds this object weakly, so it neither keeps it alive nor calls into it once it
  // is gone. This requires the instance to be owned by a shared_ptr before anything is registered.
  std::weak_ptr<MyClick> weak = weak_from_this();
  slot = o->addEventListener(type, [weak, step](platform::Event& e) {
    auto self = weak.lock();
    auto* me = e.as<MouseEvent>();
    if (self && me) ((*self).*step)(*me);
  });
}

void MyClick::unlisten(const std::string& type, platform::ListenerId& slot) {
  if (slot == 0) return;
  if (auto o = obj()) o->removeEventListener(type, slot);
  // Cleared even if the display object no longer exists, because listen treats a non-zero slot as
  // already attached.
  slot = 0;
}

void MyClick::listenPressReleaseLeave() {
  listen(MouseEvent::MOUSE_DOWN, pressId_, &MyClick::onPress);
  listen(MouseEvent::MOUSE_UP, releaseId_, &MyClick::onRelease);
  listen(MouseEvent::ROLL_OUT, leaveId_, &MyClick::onLeave);
}

void MyClick::showFrame(int frame) {
  // Only myAddEventListenerClick2 switches this on; frame 1 is then the normal look and frame 2
  // the pressed one.
  if (!downFrameNextFlg) return;
  if (auto o = obj())
    if (auto* clip = o->asMovieClip()) clip->gotoAndStop(frame);
}

void MyClick::schedule(const Handler& handler, const MouseEvent& event) {
  if (handler && scheduler_) scheduler_(*this, handler, event);
}

// --- registrations -------------------------------------------------------------

bool MyClick::myAddEventListenerClick(Handler f) {
  // A refusal returns false and leaves the present handlers as they are. The Down and DownUp
  // registrations begin with the same test.
  if (holdsPressOrRelease()) return false;
  setFunc2 = std::move(f);
  func2Flg = true;
  func1Flg = false;
  downEventFlg = 0;
  listenPressReleaseLeave();
  return true;
}

bool MyClick::myAddEventListenerClick2(Handler f) {
  if (!myAddEventListenerClick(std::move(f))) return false;
  downFrameNextFlg = 1;
  if (auto o = obj())
    if (auto* clip = o->asMovieClip()) clip->gotoAndStop(1);
  return true;
}

bool MyClick::myAddEventListenerDown(Handler f) {
  if (holdsPressOrRelease()) return false;
  setFunc1 = std::move(f);
  func1Flg = true;
  func2Flg = false;
  // With 1 here onPress schedules setFunc1; the click kind sets 0, so its press changes only the
  // look.
  downEventFlg = 1;
  listenPressReleaseLeave();
  return true;
}

bool MyClick::myAddEventListenerDownUp(Handler fDown, Handler fUp) {
  if (holdsPressOrRelease()) return false;
  setFunc1 = std::move(fDown);
  setFunc2 = std::move(fUp);
  func1Flg = func2Flg = true;
  downEventFlg = 1;
  listenPressReleaseLeave();
  return true;
}

bool MyClick::myAddEventListenerUP(Handler f) {
  if (setFunc2) return false;
  setFunc2 = std::move(f);
  func2Flg = true;
  // Uses its own slot and step because this kind accepts a release without a preceding press on
  // the object, which onRelease would ignore.
  listen(MouseEvent::MOUSE_UP, releaseKindId_, &MyClick::onReleaseKind);
  listen(MouseEvent::ROLL_OUT, leaveId_, &MyClick::onLeave);
  return true;
}

bool MyClick::myAddEventListenerMove(Handler f) {
  if (setFunc3) return false;
  setFunc3 = std::move(f);
  func3Flg = true;
  // The sprite serves only as a source of frame events for the poll, which starts at the press and
  // not here.
  sprite = std::make_shared<platform::Sprite>();
  // Makes meidoChange return at once, so an object with a move handler is not tinted.
  meido_change_ng = true;
  listenPressReleaseLeave();
  return true;
}

bool MyClick::myAddEventListenerOut(Handler f) {
  if (setFunc4) return false;
  setFunc4 = std::move(f);
  func4Flg = true;
  listen(MouseEvent::ROLL_OUT, leaveId_, &MyClick::onLeave);
  return true;
}

bool MyClick::myAddEventListenerOver(Handler f) {
  if (setFunc5) return false;
  setFunc5 = std::move(f);
  func5Flg = true;
  listen(MouseEvent::ROLL_OVER, enterId_, &MyClick::onEnter);
  return true;
}

void MyClick::myRemoveEventListener() {
  setFunc1 = setFunc2 = setFunc3 = setFunc4 = setFunc5 = nullptr;
  func1Flg = func2Flg = func3Flg = func4Flg = func5Flg = false;
  downEventFlg = 0;
  downFrameNextFlg = 0;
  // Has to come before sprite.reset(), since the poll listener is removed through the sprite.
  moveTimerStop();
  sprite.reset();
  unlisten(MouseEvent::MOUSE_DOWN, pressId_);
  unlisten(MouseEvent::MOUSE_UP, releaseId_);
  unlisten(MouseEvent::MOUSE_UP, releaseKindId_);
  unlisten(MouseEvent::ROLL_OUT, leaveId_);
  unlisten(MouseEvent::ROLL_OVER, enterId_);
}

// --- press state and look --------------------------------------------------------

void MyClick::setDefaultMeido(double lightness) {
  defMeido = lightness;
  meidoChange(lightness);
}

// Ends a press without running a handler. With down_flg back at 0 the release that follows is
// ignored; the result is true only if a press was in progress.
bool MyClick::_downCancel() {
  if (down_flg != 1) return false;
  down_flg = 0;
  meidoChange(defMeido);
  showFrame(1);
  return true;
}

void MyClick::meidoChange(double l) {
  if (meido_change_ng) return;
  auto o = obj();
  if (!o || o->alpha == 0) return;
  platform::ColorTransform ct;
  // Negative values darken: -0.3 multiplies each colour by 0.7. Positive ones move towards white:
  // 0.2 multiplies by 0.8 and adds 51, so a channel of 100 becomes 131 and 255 stays 255. Zero
  // restores the plain colours.
  if (l < 0) {
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 + l;
  } else {
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - l;
    ct.redOffset = ct.greenOffset = ct.blueOffset = 255 * l;
  }
  // The tint replaces every colour effect, but the object stays as transparent as it was.
  ct.alphaMultiplier = o->colorTransform.alphaMultiplier;
  o->colorTransform = ct;
}

// --- pointer events --------------------------------------------------------------

void MyClick::onPress(MouseEvent& e) {
  // A press refused here leaves down_flg at 0, so its release does not count as a click either.
  if (!clickFlg) return;
  if (func3Flg) {
    if (!isPolling()) startPoll();
    back_e = HeldEvent(e);
    back_eX = static_cast<int>(e.stageX());
    back_eY = static_cast<int>(e.stageY());
  }
  down_flg = 1;
  meidoChange(meido);
  showFrame(2);
  if (downEventFlg == 1) schedule(setFunc1, e);
}

void MyClick::onRelease(MouseEvent& e) {
  moveTimerStop();
  // Only a release that ends an accepted press on this object counts.
  if (down_flg == 0) return;
  down_flg = 0;
  meidoChange(defMeido);
  showFrame(1);
  // If clickFlg was switched off during the press, the look has been restored above but the
  // handler does not run.
  if (func2Flg && clickFlg) schedule(setFunc2, e);
}

void MyClick::onReleaseKind(MouseEvent& e) {
  moveTimerStop();
  if (func2Flg && clickFlg) schedule(setFunc2, e);
}

void MyClick::onLeave(MouseEvent& e) {
  moveTimerStop();
  if (down_flg == 0) return;
  // Leaving ends the press, so coming back and releasing over the object no longer triggers
  // onRelease's handler.
  down_flg = 0;
  if (!func1Flg && !func2Flg) return;
  meidoChange(defMeido);
  showFrame(1);
  if (func4Flg) schedule(setFunc4, e);
}

void MyClick::onEnter(MouseEvent& e) {
  if (func5Flg) schedule(setFunc5, e);
}

// --- move poll -------------------------------------------------------------------

void MyClick::startPoll() {
  // Without the sprite made by myAddEventListenerMove there is nothing to poll with, and a second
  // listener would call the handler twice per frame.
  if (!sprite || pollId_ != 0) return;
  std::weak_ptr<MyClick> weak = weak_from_this();
  pollId_ = sprite->addEventListener(platform::Event::ENTER_FRAME, [weak](platform::Event&) {
    if (auto self = weak.lock()) self->poll();
  });
}

void MyClick::moveTimerStop() {
  if (pollId_ == 0) return;
  if (sprite) sprite->removeEventListener(platform::Event::ENTER_FRAME, pollId_);
  pollId_ = 0;
}

void MyClick::poll() {
  // After _downCancel the listener is still attached but idle; a release or leave event removes
  // it.
  if (down_flg == 0 || !func3Flg) return;
  if (isDead()) {
    moveTimerStop();
    return;
  }
  platform::Stage& stage = platform::Runtime::current().stage();
  double mx = stage.mouseX, my = stage.mouseY;
  // Compared with the press point, not the last frame: away from it, every frame counts.
  if (mx == back_eX && my == back_eY) return;
  // A copy is called because the handler may itself call myRemoveEventListener, which clears
  // setFunc3 while it is running.
  Handler handler = setFunc3;
  bool delivered = back_e.withEvent([&](MouseEvent& e) {
    if (auto target = e.targetObject()) {
      // The held event still carries the position of the press, so the current pointer position is
      // converted to the target's own coordinates before the handler sees it.
      platform::Point local = target->globalToLocal({mx, my});
      e.setLocalPosition(local.x, local.y);
    }
    handler(e);
  });
  // The pressed target no longer exists, so further frames could not deliver anything.
  if (!delivered) moveTimerStop();
}
