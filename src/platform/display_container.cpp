/*
 * Keeps the child list and the parent pointers in step and announces additions and removals.
 * Insertion links the child first and then sends events; removal sends events while the child is
 * still linked and unlinks it afterwards. Listeners may move objects in the middle of either, so
 * the parent or index is checked again after dispatching. Lookups and the united bounds read the
 * same list.
 */
#include "platform/display_container.h"

#include <algorithm>

#include "platform/stage.h"
#include "platform/trace.h"

namespace platform {

namespace {

// Walks the whole subtree, since these events do not bubble and each object must receive its own.
// A kid that a listener has moved out of this container is skipped.
void dispatchStageEvent(DisplayObject& obj, const std::string& type) {
  Event e(type, false);
  obj.dispatchEvent(e);
  if (auto* c = obj.asContainer()) {
    // Copy: a listener may change the children.
    auto kids = c->children();
    for (auto& kid : kids)
      if (kid->parent() == c) dispatchStageEvent(*kid, type);
  }
}

}  // namespace

// Children may outlive the container through other shared pointers, so their raw parent pointers
// are cleared. No removal events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& child : children_) child->parent_ = nullptr;
}

void DisplayObjectContainer::detachFromParent(DisplayObject& child) {
  if (child.parent_) child.parent_->removeChild(&child);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  // Re-adding a child moves it to the top.
  int top = child && child->parent_ == this ? numChildren() - 1 : numChildren();
  // With three children, re-adding the first gives index 2, the last place, while a new child
  // gives index 3, one past the end.
  return addChildAt(std::move(child), top);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child) return nullptr;
  // A cycle would make the walks up the parents endless, so such a child is refused and returned
  // unmoved.
  if (child.get() == this || (child->asContainer() && child->asContainer()->contains(this))) {
    trace("[platform] <ERROR> addChild: an object cannot contain itself");
    return child;
  }
  if (child->parent_ == this) {
    setChildIndex(child.get(), index);
    return child;
  }
  detachFromParent(*child);
  // Clamped after the detach, because removal listeners may have changed this container's list.
  index = std::clamp(index, 0, numChildren());
  insertChild(child, index);
  return child;
}

void DisplayObjectContainer::insertChild(DisplayObjectPtr child, int index) {
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  // An ADDED listener may already have taken the child out again; it must not then be told that it
  // reached the stage.
  if (child->parent_ == this && isOnStage()) dispatchStageEvent(*child, Event::ADDED_TO_STAGE);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
  int index = getChildIndex(child);
  if (index < 0) return nullptr;
  return removeChildAt(index);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // This shared pointer keeps the child alive through its listeners and the erase, until it is
  // returned.
  DisplayObjectPtr child = children_[index];
  Event removed(Event::REMOVED, true);
  child->dispatchEvent(removed);
  if (isOnStage()) dispatchStageEvent(*child, Event::REMOVED_FROM_STAGE);
  // A listener may already have moved it.
  int now = getChildIndex(child.get());
  if (now >= 0) {
    children_.erase(children_.begin() + now);
    child->parent_ = nullptr;
  }
  return child;
}

void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& childName) const {
  for (auto& child : children_)
    if (child->name == childName) return child;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  // The index is the place after the move: with A, B, C, moving A to 2 gives B, C, A.
  index = std::clamp(index, 0, numChildren() - 1);
  if (from == index) return;
  DisplayObjectPtr keep = children_[from];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, keep);
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
  for (const DisplayObject* p = obj; p; p = p->parent()) {
    if (p == this) return true;
  }
  return false;
}

DisplayObjectPtr DisplayObjectContainer::findByPath(const std::string& dottedPath) const {
  const DisplayObjectContainer* at = this;
  DisplayObjectPtr found;
  size_t start = 0;
  while (start <= dottedPath.size()) {
    size_t dot = dottedPath.find('.', start);
    std::string part = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Null here means the previous name was found but is not a container, although the path goes
    // on.
    if (!at) return nullptr;
    found = at->getChildByName(part);
    if (!found) return nullptr;
    if (dot == std::string::npos) return found;
    at = found->asContainer();
    start = dot + 1;
  }
  return found;
}

DisplayObjectPtr DisplayObjectContainer::findDescendant(const std::string& childName) const {
  for (auto& child : children_) {
    if (child->name == childName) return child;
    if (auto* c = child->asContainer()) {
      if (auto hit = c->findDescendant(childName)) return hit;
    }
  }
  return nullptr;
}

Rect DisplayObjectContainer::contentBounds() const {
  Rect r = ownBounds();
  // Each child's bounds pass through its own matrix on the way up, and invisible children count
  // too.
  for (auto& child : children_) r = r.united(child->localMatrix().mapRect(child->contentBounds()));
  return r;
}

}  // namespace platform

