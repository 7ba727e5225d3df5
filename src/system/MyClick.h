// One display object registered with the click manager: it listens to the pointer
// events on the object (press, release, leaving and entering it as a whole), keeps
// the press state, tints the object while it is pressed, and hands the registered
// handlers to the manager, which runs them 1 ms after the event. The move handler is
// the exception: a per-frame poll calls it at once while the press is held away from
// the point where it began.
//
// The record does not own its object: when the object is destroyed the record is
// dead, and handlers still waiting for it are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/mouse_event.h"
#include "platform/sprite.h"

// A touch event kept for later without keeping its target alive.
class HeldEvent {
 public:
  HeldEvent() = default;
  explicit HeldEvent(const platform::MouseEvent& event);

  bool empty() const { return !event_; }
  // Calls fn with the event while its target lives; false when the target is gone.
  bool withEvent(const std::function<void(platform::MouseEvent&)>& fn) const;

 private:
  std::shared_ptr<platform::MouseEvent> event_;
  std::weak_ptr<platform::EventDispatcher> target_;
};

class MyClick : public std::enable_shared_from_this<MyClick> {
 public:
  using Handler = std::function<void(platform::MouseEvent&)>;
  // Runs a handler with a copy of its event 1 ms later (the manager's queue).
  using Scheduler = std::function<void(const MyClick& record, const Handler& handler, const platform::MouseEvent& event)>;

  MyClick(platform::DisplayObject& object, Scheduler scheduler);
  ~MyClick();
  MyClick(const MyClick&) = delete;
  MyClick& operator=(const MyClick&) = delete;

  int down_flg = 0;
  double meido = 0;     // press lightness
  double defMeido = 0;  // rest lightness
  bool clickFlg = true;
  int downEventFlg = 0;
  // 1 press, 2 release (click), 3 move, 4 leave, 5 enter.
  Handler setFunc1, setFunc2, setFunc3, setFunc4, setFunc5;
  bool func1Flg = false, func2Flg = false, func3Flg = false, func4Flg = false, func5Flg = false;
  int downFrameNextFlg = 0;
  int key = 0;
  int key_sub = 0;
  // The frame-event source of the move poll; never shown.
  std::shared_ptr<platform::Sprite> sprite;
  bool meido_change_ng = false;
  HeldEvent back_e;
  int back_eX = 0, back_eY = 0;

  // The registered object, or null once it has been destroyed.
  std::shared_ptr<platform::DisplayObject> obj() const { return obj_.lock(); }
  bool isFor(const platform::DisplayObject* object) const;
  bool isDead() const { return obj_.expired(); }

  void setDefaultMeido(double lightness);
  void setDownMeido(double lightness) { meido = lightness; }
  void setClickFlg(bool enabled) { clickFlg = enabled; }
  bool getClickFlg() const { return clickFlg; }
  int getDownFlg() const { return down_flg; }
  void moveTimerStop();
  // Ends a press without any call; true when the object was pressed.
  bool _downCancel();
  void meidoChange(double lightness);
  // Drops every handler and listener; press state, keys, lightness, the enabled flag
  // and the tint suppression stay.
  void myRemoveEventListener();

  // One registration per kind; a refused one changes nothing and gives false.
  bool myAddEventListenerClick(Handler f);
  bool myAddEventListenerClick2(Handler f);
  bool myAddEventListenerDown(Handler f);
  bool myAddEventListenerDownUp(Handler fDown, Handler fUp);
  bool myAddEventListenerUP(Handler f);
  bool myAddEventListenerMove(Handler f);
  bool myAddEventListenerOut(Handler f);
  bool myAddEventListenerOver(Handler f);

  bool isPolling() const { return pollId_ != 0; }

 private:
  bool holdsPressOrRelease() const { return setFunc1 != nullptr || setFunc2 != nullptr; }
  void listen(const std::string& type, platform::ListenerId& slot, void (MyClick::*step)(platform::MouseEvent&));
  void unlisten(const std::string& type, platform::ListenerId& slot);
  void listenPressReleaseLeave();
  void showFrame(int frame);
  void schedule(const Handler& handler, const platform::MouseEvent& event);

  void onPress(platform::MouseEvent& e);
  void onRelease(platform::MouseEvent& e);
  void onReleaseKind(platform::MouseEvent& e);
  void onLeave(platform::MouseEvent& e);
  void onEnter(platform::MouseEvent& e);
  void startPoll();
  void poll();

  std::weak_ptr<platform::DisplayObject> obj_;
  Scheduler scheduler_;
  platform::ListenerId pressId_ = 0, releaseId_ = 0, releaseKindId_ = 0, leaveId_ = 0, enterId_ = 0;
  platform::ListenerId pollId_ = 0;
};
