// A display object with ordered children. Index 0 is drawn first (the bottom).
// Adding a child that has a parent moves it. Traversals (frame advance, drawing,
// hit tests) work on a snapshot, so a child removed during a frame neither skips
// nor repeats a sibling.
#pragma once

#include <string>
#include <vector>

#include "platform/display_object.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  // Whether the children take pointer events; false makes the container the target of
  // hits on anything inside it.
  bool mouseChildren = true;

  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  // Removes a child; returns it, or null when it is not a child of this container.
  DisplayObjectPtr removeChild(const DisplayObject* child);
  DisplayObjectPtr removeChildAt(int index);
  void removeChildren();

  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObjectPtr getChildAt(int index) const;
  DisplayObjectPtr getChildByName(const std::string& name) const;
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
  void setChildIndex(const DisplayObject* child, int index);
  // Whether the object is this container or lies anywhere inside it.
  bool contains(const DisplayObject* obj) const;

  // "a.b.c": child a, its child b, its child c. Null when a name is missing.
  DisplayObjectPtr findByPath(const std::string& dottedPath) const;
  // The first object of that name below this container, depth first in child order.
  DisplayObjectPtr findDescendant(const std::string& name) const;

  template <class T>
  std::shared_ptr<T> getChild(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }

  // The first child of that kind, in child order; null when there is none.
  template <class T>
  T* firstChildOf() const {
    for (auto& child : children_)
      if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
  }

  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  Rect contentBounds() const override;
  DisplayObjectContainer* asContainer() override { return this; }
  const DisplayObjectContainer* asContainer() const override { return this; }

 protected:
  // Inserts without checks; used by the timeline to place its children at their depth.
  void insertChild(DisplayObjectPtr child, int index);

 private:
  void detachFromParent(DisplayObject& child);
  std::vector<DisplayObjectPtr> children_;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace platform
