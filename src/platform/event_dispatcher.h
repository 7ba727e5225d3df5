// Listener lists by event type. Listeners are plain functions identified by the id
// that addEventListener returns. A listener removed while an event is being
// dispatched is not called afterwards; one added during a dispatch waits for the next.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"

namespace platform {

using Listener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  // Higher priority runs first; equal priorities in the order they were added.
  ListenerId addEventListener(const std::string& type, Listener listener, int priority = 0);
  void removeEventListener(const std::string& type, ListenerId id);
  void removeAllEventListeners(const std::string& type);
  bool hasEventListener(const std::string& type) const;

  // Dispatches to this object (and, for display objects, up through the parents
  // when the event bubbles). Returns false when the default was prevented.
  virtual bool dispatchEvent(Event& event);
  bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

 protected:
  // Calls this object's listeners for the event, with this object as current target.
  void invokeListeners(Event& event);
  // Hook for subclasses that care when a type gains its first or loses its last listener.
  virtual void listenerPresenceChanged(const std::string& /*type*/, bool /*present*/) {}

 private:
  struct Slot {
    ListenerId id;
    int priority;
    Listener fn;
    bool alive = true;
  };
  struct TypeList {
    std::string type;
    std::vector<std::shared_ptr<Slot>> slots;
  };
  TypeList* find(const std::string& type);
  const TypeList* find(const std::string& type) const;

  std::vector<TypeList> lists_;
};

}  // namespace platform
