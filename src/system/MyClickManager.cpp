/*
 * Finds or creates a record for an object and carries handler calls from the record to a timer.
 * Registrations and key setters go through recordFor, which creates a missing record; the other
 * calls by object go through recordOf and leave an unregistered object alone. Each record receives
 * a scheduler that leads into the one Pending queue, where a call waits under its own id until the
 * timer takes it out and runs it. Records and queue are separate, so forgetting a record does not
 * by itself cancel its waiting calls; only dropInside does that.
 */
#include "system/MyClickManager.h"

#include <algorithm>
#include <utility>

#include "Main.h"
#include "platform/runtime.h"
#include "platform/timer.h"
#include "system/IFScene.h"

namespace {

// The walk starts at the parent, so an object is not inside itself. removeEventListenerAll relies
// on this to keep the target's own record while it forgets those below.
bool isInside(const platform::DisplayObject& obj, const platform::DisplayObject* container) {
  for (const platform::DisplayObject* p = obj.parent(); p; p = p->parent())
    if (p == container) return true;
  return false;
}

// Read at the moment of the question, not taken from an event, so is_down and searchUpErrorMC
// judge where the pointer is now.
platform::Point pointerPosition() {
  platform::Stage& stage = platform::Runtime::current().stage();
  return {stage.mouseX, stage.mouseY};
}

}  // namespace

// Handlers waiting for their 1 ms timer. The timers hold this weakly, so a manager
// that is gone leaves nothing behind to run.
struct MyClickManager::Pending : std::enable_shared_from_this<MyClickManager::Pending> {
  struct Call {
    // Names the call for its timer. An index or iterator would not do, as the vector shifts
    // whenever another call is erased.
    std::uint64_t id;
    std::weak_ptr<platform::DisplayObject> obj;
    Handler handler;
    HeldEvent event;
  };
  std::vector<Call> calls;
  std::uint64_t nextId = 1;

  void schedule(const MyClick& record, const Handler& handler, const platform::MouseEvent& event) {
    std::uint64_t id = nextId++;
    // The call holds the object weakly, so waiting does not keep it alive. If the object is
    // already gone, the weak pointer is empty and run drops the call.
    calls.push_back({id, record.obj(), handler, HeldEvent(event)});
    std::weak_ptr<Pending> weak = weak_from_this();
    platform::setTimeout(
        [weak, id] {
          // self keeps the queue alive until run returns, even if the handler destroys the
          // manager.
          if (auto self = weak.lock()) self->run(id);
        },
        1);
  }

  void run(std::uint64_t id) {
    auto it = std::find_if(calls.begin(), calls.end(), [id](const Call& c) { return c.id == id; });
    if (it == calls.end()) return;  // dropped meanwhile
    // The call is moved out and erased before its handler runs, because the handler may register,
    // touch or remove objects and so change the vector, which would invalidate the iterator.
    Call call = std::move(*it);
    calls.erase(it);
    // The lock is held to the end of the function, so the object outlives its handler's call even
    // if the handler lets go of the last other reference.
    auto obj = call.obj.lock();
    if (!obj) return;
    call.event.withEvent(call.handler);
  }

  // Drops the calls of the target, of everything inside it, and of destroyed objects.
  void dropInside(const platform::DisplayObject* target) {
    std::erase_if(calls, [target](const Call& c) {
      auto obj = c.obj.lock();
      return !obj || obj.get() == target || isInside(*obj, target);
    });
  }
};

MyClickManager::MyClickManager(double commonDownMeido)
    : commonDownMeido(commonDownMeido), pending_(std::make_shared<Pending>()) {}

// pending_ is declared last and therefore destroyed first.
MyClickManager::~MyClickManager() = default;

// Linear search. The pointer belongs to myClickArr and is good only until that record is erased,
// so it should not be kept across a removal.
MyClick* MyClickManager::recordOf(const platform::DisplayObject* obj) const {
  if (!obj) return nullptr;
  for (auto& record : myClickArr)
    if (record->isFor(obj)) return record.get();
  return nullptr;
}

size_t MyClickManager::pendingCount() const { return pending_->calls.size(); }

void MyClickManager::pruneDead() {
  std::erase_if(myClickArr, [](const std::shared_ptr<MyClick>& r) { return r->isDead(); });
}

// Dead records are swept out only when a new one is about to be added, which keeps the list from
// growing as objects come and go. The result is null only for a null object.
MyClick* MyClickManager::recordFor(platform::DisplayObject* obj) {
  if (!obj) return nullptr;
  if (MyClick* found = recordOf(obj)) return found;
  pruneDead();
  // Captured weakly: a record is shared and may outlive the manager, and its scheduler then does
  // nothing.
  std::weak_ptr<Pending> pending = pending_;
  auto record = std::make_shared<MyClick>(*obj, [pending](const MyClick& r, const Handler& h, const platform::MouseEvent& e) {
    if (auto p = pending.lock()) p->schedule(r, h, e);
  });
  // The application object and the scenes are never tinted.
  record->meido_change_ng = dynamic_cast<Main*>(obj) != nullptr || dynamic_cast<IFScene*>(obj) != nullptr;
  myClickArr.push_back(record);
  return record.get();
}

// --- registrations -------------------------------------------------------------

void MyClickManager::addEventListener(platform::DisplayObject* obj, Handler f) {
  if (MyClick* r = recordFor(obj)) {
    r->myAddEventListenerClick(std::move(f));
    r->setDownMeido(commonDownMeido);
  }
}

void MyClickManager::addEventListener2(platform::DisplayObject* obj, Handler f) {
  if (MyClick* r = recordFor(obj)) {
    r->myAddEventListenerClick2(std::move(f));
    r->setDownMeido(commonDownMeido);
  }
}

void MyClickManager::addEventListenerDown(platform::DisplayObject* obj, Handler f) {
  if (MyClick* r = recordFor(obj)) {
    r->myAddEventListenerDown(std::move(f));
    r->setDownMeido(commonDownMeido);
  }
}

void MyClickManager::addEventListenerDownUp(platform::DisplayObject* obj, Handler fDown, Handler fUp) {
  if (MyClick* r = recordFor(obj)) {
    r->myAddEventListenerDownUp(std::move(fDown), std::move(fUp));
    r->setDownMeido(commonDownMeido);
  }
}

// The release, move, leave and enter registrations leave the press lightness as it is.
void MyClickManager::addEventListenerUP(platform::DisplayObject* obj, Handler f) {
  if (MyClick* r = recordFor(obj)) r->myAddEventListenerUP(std::move(f));
}

void MyClickManager::addEventListenerMove(platform::DisplayObject* obj, Handler f) {
  if (MyClick* r = recordFor(obj)) r->myAddEventListenerMove(std::move(f));
}

void MyClickManager::addEventListenerOut(platform::DisplayObject* obj, Handler f) {
  if (MyClick* r = recordFor(obj)) r->myAddEventListenerOut(std::move(f));
}

void MyClickManager::addEventListenerOver(platform::DisplayObject* obj, Handler f) {
  if (MyClick* r = recordFor(obj)) r->myAddEventListenerOver(std::move(f));
}

// --- keys ------------------------------------------------------------------------

void MyClickManager::setKey(platform::DisplayObject* obj, int key) {
  if (MyClick* r = recordFor(obj)) r->key = key;
}

void MyClickManager::setKeySUB(platform::DisplayObject* obj, int key) {
  if (MyClick* r = recordFor(obj)) r->key_sub = key;
}

int MyClickManager::getKey(const platform::Event& event) const {
  // A target that is not a display object casts to null, which recordOf answers with null, giving
  // key 0.
  MyClick* r = recordOf(dynamic_cast<platform::DisplayObject*>(event.target()));
  return r ? r->key : 0;
}

int MyClickManager::getKeySUB(const platform::Event& event) const {
  MyClick* r = recordOf(dynamic_cast<platform::DisplayObject*>(event.target()));
  return r ? r->key_sub : 0;
}

// --- removal ---------------------------------------------------------------------

void MyClickManager::removeEventListener(platform::DisplayObject* obj) {
  auto it = std::find_if(myClickArr.begin(), myClickArr.end(), [obj](auto& r) { return r->isFor(obj); });
  if (it == myClickArr.end()) return;
  // This copy keeps the record alive after the erase, so its listeners can still be taken off.
  std::shared_ptr<MyClick> record = *it;
  myClickArr.erase(it);
  record->myRemoveEventListener();
}

void MyClickManager::removeEventListenerAll(platform::DisplayObject* target) {
  if (!target) return;
  if (MyClick* own = recordOf(target)) own->myRemoveEventListener();
  // Collected first, because erasing while walking myClickArr would break the loop; the shared
  // pointers also keep the records alive until their listeners are removed below.
  std::vector<std::shared_ptr<MyClick>> inside;
  for (auto& record : myClickArr) {
    auto obj = record->obj();
    if (obj && isInside(*obj, target)) inside.push_back(record);
  }
  std::erase_if(myClickArr, [&inside](const std::shared_ptr<MyClick>& r) {
    return r->isDead() || std::find(inside.begin(), inside.end(), r) != inside.end();
  });
  for (auto& record : inside) record->myRemoveEventListener();
  pending_->dropInside(target);
}

// --- state by object -------------------------------------------------------------

void MyClickManager::setDownMeido(platform::DisplayObject* obj, double lightness) {
  if (MyClick* r = recordOf(obj)) r->setDownMeido(lightness);
}

void MyClickManager::setDefaultMeido(platform::DisplayObject* obj, double lightness) {
  if (MyClick* r = recordOf(obj)) r->setDefaultMeido(lightness);
}

void MyClickManager::setClickFlg(platform::DisplayObject* obj, bool enabled) {
  if (MyClick* r = recordOf(obj)) r->setClickFlg(enabled);
}

bool MyClickManager::getClickFlg(const platform::DisplayObject* obj) const {
  MyClick* r = recordOf(obj);
  return r && r->getClickFlg();
}

bool MyClickManager::hitCheck(const platform::DisplayObject* obj) const { return recordOf(obj) != nullptr; }

bool MyClickManager::downCancel(platform::DisplayObject* obj) {
  MyClick* r = recordOf(obj);
  return r && r->_downCancel();
}

bool MyClickManager::is_down(const platform::DisplayObject* obj) const {
  MyClick* r = recordOf(obj);
  // A null obj has no record and returns here, before obj is used.
  if (!r || r->down_flg != 1) return false;
  platform::Point p = pointerPosition();
  return obj->hitTestPoint(p.x, p.y, true);
}

std::shared_ptr<platform::DisplayObject> MyClickManager::searchUpErrorMC() const {
  platform::Point p = pointerPosition();
  for (auto& record : myClickArr) {
    auto obj = record->obj();
    // Returns a shared pointer, so the caller holds the object alive while dealing with it.
    if (obj && record->down_flg == 1 && !obj->hitTestPoint(p.x, p.y, true)) return obj;
  }
  return nullptr;
}

void MyClickManager::moveTimerStopAll() {
  for (auto& record : myClickArr) record->moveTimerStop();
}
