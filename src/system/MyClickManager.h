// The click manager: the one place through which touches on display objects become
// calls of the game's handlers. It keeps one record (MyClick) per registered object,
// in creation order, and runs every handler 1 ms after its touch event through the
// runtime's timers, so never inside the touch dispatch or the frame step.
//
// A waiting handler runs even when its registration was removed meanwhile with
// removeEventListener, as the stages expect (they only latch a number). It is dropped
// when its object has been destroyed, when removeEventListenerAll named the object or
// a container of it (a scene or popup being torn down), or when the manager is gone:
// then it does nothing at all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display_container.h"
#include "platform/event.h"
#include "system/MyClick.h"

class MyClickManager {
 public:
  using Handler = MyClick::Handler;

  explicit MyClickManager(double commonDownMeido = 0);
  ~MyClickManager();
  MyClickManager(const MyClickManager&) = delete;
  MyClickManager& operator=(const MyClickManager&) = delete;

  // The press lightness given to each click, click-with-frames, press and
  // press-and-release registration.
  double commonDownMeido;
  // One record per object, in the order they were created.
  std::vector<std::shared_ptr<MyClick>> myClickArr;

  // Handler at a release that ends a press on the object.
  void addEventListener(platform::DisplayObject* obj, Handler f);
  // As addEventListener; the clip shows frame 2 while pressed.
  void addEventListener2(platform::DisplayObject* obj, Handler f);
  void addEventListenerDown(platform::DisplayObject* obj, Handler f);
  void addEventListenerDownUp(platform::DisplayObject* obj, Handler fDown, Handler fUp);
  // Handler at every release over the object, pressed there or not.
  void addEventListenerUP(platform::DisplayObject* obj, Handler f);
  // Handler each frame while pressed and away from the press point (called at once).
  void addEventListenerMove(platform::DisplayObject* obj, Handler f);
  // Handler when the pointer leaves the object while pressed.
  void addEventListenerOut(platform::DisplayObject* obj, Handler f);
  void addEventListenerOver(platform::DisplayObject* obj, Handler f);

  void setKey(platform::DisplayObject* obj, int key);
  void setKeySUB(platform::DisplayObject* obj, int key);
  // The key of the event's target (the innermost touched object); 0 without a record.
  int getKey(const platform::Event& event) const;
  int getKeySUB(const platform::Event& event) const;

  // Forgets the object's record; a handler already waiting still runs.
  void removeEventListener(platform::DisplayObject* obj);
  // Clears the target's own record (it stays, with its keys and lightness) and
  // forgets the records of everything inside it; waiting handlers of all of them
  // are dropped.
  void removeEventListenerAll(platform::DisplayObject* target);
  void removeEventListenerAll(platform::DisplayObject& target) { removeEventListenerAll(&target); }

  void setDownMeido(platform::DisplayObject* obj, double lightness);
  void setDefaultMeido(platform::DisplayObject* obj, double lightness);
  void setClickFlg(platform::DisplayObject* obj, bool enabled);
  bool getClickFlg(const platform::DisplayObject* obj) const;
  bool hitCheck(const platform::DisplayObject* obj) const;
  bool downCancel(platform::DisplayObject* obj);
  // Pressed, and the pointer lies on the object's drawn shape.
  bool is_down(const platform::DisplayObject* obj) const;
  // The first object, in creation order, that is pressed while the pointer is off its shape.
  std::shared_ptr<platform::DisplayObject> searchUpErrorMC() const;
  void moveTimerStopAll();

  // The live record of an object, or null.
  MyClick* recordOf(const platform::DisplayObject* obj) const;
  // Handlers waiting for their turn.
  size_t pendingCount() const;

 private:
  struct Pending;
  MyClick* recordFor(platform::DisplayObject* obj);
  void pruneDead();

  std::shared_ptr<Pending> pending_;
};
