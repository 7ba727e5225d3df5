/*
 * Keeps listeners in one list per event type, sorted by priority, and delivers events to them. A
 * dispatch clears the event's stop flags, records the target, then walks a copy of the type's list
 * and skips slots marked dead since the copy was made. When a type gains its first listener or
 * loses its last, listenerPresenceChanged tells the subclass.
 */
#include "platform/event_dispatcher.h"

#include <algorithm>

#include "platform/display_object.h"

namespace platform {

namespace {
ListenerId nextListenerId() {
  static ListenerId next = 1;
  return next++;
}
}  // namespace

std::shared_ptr<DisplayObject> Event::targetObject() const {
  if (!target_) return nullptr;
  if (targetRef_) return std::dynamic_pointer_cast<DisplayObject>(targetRef_);
  auto* obj = dynamic_cast<DisplayObject*>(target_);
  if (!obj) return nullptr;
  // An object that no shared_ptr owns gives an empty weak pointer here, so the result is null and
  // nothing is thrown.
  auto weak = obj->weak_from_this();
  return std::dynamic_pointer_cast<DisplayObject>(weak.lock());
}

void Event::setTarget(EventDispatcher* target, std::shared_ptr<EventDispatcher> keepAlive) {
  target_ = target;
  targetRef_ = std::move(keepAlive);
}

EventDispatcher::~EventDispatcher() {
  // A dispatch further up the stack may still hold these slots in its snapshot; the mark stops it
  // from calling them.
  for (auto& list : lists_)
    for (auto& slot : list.slots) slot->alive = false;
}

EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) {
  for (auto& list : lists_)
    if (list.type == type) return &list;
  return nullptr;
}

const EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) const {
  for (auto& list : lists_)
    if (list.type == type) return &list;
  return nullptr;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, int priority) {
  TypeList* list = find(type);
  if (!list) {
    lists_.push_back({type, {}});
    list = &lists_.back();
  }
  // A type's entry stays in lists_ after its last listener leaves, so the slots decide, not
  // whether the entry was found.
  bool wasEmpty = list->slots.empty();
  auto slot = std::make_shared<Slot>(Slot{nextListenerId(), priority, std::move(listener)});
  // Keep descending priority; equal priorities stay in insertion order.
  auto pos = std::find_if(list->slots.begin(), list->slots.end(),
                          [&](const std::shared_ptr<Slot>& s) { return s->priority < priority; });
  // Read before the move below empties slot.
  ListenerId id = slot->id;
  list->slots.insert(pos, std::move(slot));
  if (wasEmpty) listenerPresenceChanged(type, true);
  return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  TypeList* list = find(type);
  if (!list) return;
  for (auto it = list->slots.begin(); it != list->slots.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->alive = false;
      // This drops only the list's reference. A running snapshot still owns the slot, so a
      // listener may remove itself while its function runs.
      list->slots.erase(it);
      if (list->slots.empty()) listenerPresenceChanged(type, false);
      return;
    }
  }
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
  TypeList* list = find(type);
  if (!list || list->slots.empty()) return;
  for (auto& slot : list->slots) slot->alive = false;
  list->slots.clear();
  listenerPresenceChanged(type, false);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  const TypeList* list = find(type);
  return list && !list->slots.empty();
}

void EventDispatcher::invokeListeners(Event& event) {
  TypeList* list = find(event.type());
  if (!list || list->slots.empty()) return;
  // Snapshot: removal during the dispatch marks slots dead, additions wait.
  std::vector<std::shared_ptr<Slot>> snapshot = list->slots;
  event.setCurrentTarget(this);
  for (auto& slot : snapshot) {
    if (!slot->alive) continue;
    slot->fn(event);
    if (event.immediatePropagationStopped()) break;
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  // Keeps this object alive if a listener drops the last outside reference to it.
  auto keep = weak_from_this().lock();
  event.resetPropagation();
  event.setTarget(this, keep);
  invokeListeners(event);
  return !event.isDefaultPrevented();
}

}  // namespace platform
