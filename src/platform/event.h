// Events of the runtime: a type name, a target, bubbling and default-action flags.
// Subclasses add their fields (pointer position, key code, timer data).
#pragma once

#include <memory>
#include <string>

namespace platform {

class EventDispatcher;
class DisplayObject;

class Event {
 public:
  // Event type names.
  static inline const std::string ENTER_FRAME = "enterFrame";
  static inline const std::string ADDED = "added";
  static inline const std::string ADDED_TO_STAGE = "addedToStage";
  static inline const std::string REMOVED = "removed";
  static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
  static inline const std::string ACTIVATE = "activate";
  static inline const std::string DEACTIVATE = "deactivate";
  static inline const std::string EXITING = "exiting";
  static inline const std::string COMPLETE = "complete";
  static inline const std::string CHANGE = "change";
  static inline const std::string CANCEL = "cancel";
  static inline const std::string CLOSE = "close";

  explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  // A copy that keeps target and fields, for handlers that run later.
  virtual std::shared_ptr<Event> clone() const { return std::make_shared<Event>(*this); }

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }

  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  // The target as a display object, or null when it is not one.
  std::shared_ptr<DisplayObject> targetObject() const;

  void stopPropagation() { propagationStopped_ = true; }
  void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
  bool propagationStopped() const { return propagationStopped_; }
  bool immediatePropagationStopped() const { return immediateStopped_; }
  void preventDefault() { defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }

  template <class T>
  T* as() { return dynamic_cast<T*>(this); }
  template <class T>
  const T* as() const { return dynamic_cast<const T*>(this); }

  // Set by the dispatcher.
  void setTarget(EventDispatcher* target, std::shared_ptr<EventDispatcher> keepAlive);
  void setCurrentTarget(EventDispatcher* current) { currentTarget_ = current; }
  void resetPropagation() { propagationStopped_ = immediateStopped_ = false; }

 private:
  std::string type_;
  bool bubbles_ = false;
  EventDispatcher* target_ = nullptr;
  std::shared_ptr<EventDispatcher> targetRef_;  // keeps the target alive while the event lives
  EventDispatcher* currentTarget_ = nullptr;
  bool propagationStopped_ = false;
  bool immediateStopped_ = false;
  bool defaultPrevented_ = false;
};

using EventPtr = std::shared_ptr<Event>;

}  // namespace platform
