/*
 * Works out positions by walking the parent pointers: the matrix to the root, point conversion,
 * bounds in another space and hit tests. Width and height are not stored but derived from the
 * content bounds and the local matrix. Bubbling events follow the same chain upwards, along a path
 * fixed before the first listener runs. ENTER_FRAME listeners are tied to the Runtime here, and
 * mouse events get their positions relative to the target.
 */
#include "platform/display_object.h"

#include <cmath>

#include "platform/display_container.h"
#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/stage.h"

namespace platform {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  // The runtime was given a raw pointer to this object, so the slot must be released before the
  // object goes.
  if (enterFrameSlot_ >= 0) Runtime::current().unregisterEnterFrame(enterFrameSlot_);
}

Stage* DisplayObject::stage() const {
  const DisplayObject* obj = this;
  while (obj->parent_) obj = obj->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(obj));
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = localMatrix();
  // The parent goes on the left so that the child's matrix applies first: x 5 inside a parent at x
  // 10 with scaleX 2 lands at 10 + 2 * 5 = 20.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p.x, p.y); }

Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p.x, p.y); }

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Rect own = contentBounds();
  if (targetSpace == this) return own;
  Matrix toStage = concatenatedMatrix();
  if (!targetSpace) return toStage.mapRect(own);
  // Going by way of the root means neither object has to be an ancestor of the other.
  Matrix fromStage = targetSpace->concatenatedMatrix().inverted();
  return (fromStage * toStage).mapRect(own);
}

double DisplayObject::width() const { return localMatrix().mapRect(contentBounds()).width; }
double DisplayObject::height() const { return localMatrix().mapRect(contentBounds()).height; }

void DisplayObject::setWidth(double w) {
  double base = contentBounds().width;
  // The base is the unscaled content width: content 50 wide set to 100 gets scaleX 2. Empty
  // content keeps its scale, which avoids dividing by zero.
  if (base > 0) scaleX = w / base;
}

void DisplayObject::setHeight(double h) {
  double base = contentBounds().height;
  if (base > 0) scaleY = h / base;
}

bool DisplayObject::hitOwnContent(Point) const { return false; }

namespace {
bool hitShapeDeep(const DisplayObject& obj, Point stagePt) {
  Point local = obj.globalToLocal(stagePt);
  if (obj.hitOwnContent(local)) return true;
  if (auto* c = obj.asContainer()) {
    for (auto& child : c->children())
      if (hitShapeDeep(*child, stagePt)) return true;
  }
  return false;
}
}  // namespace

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
  return hitShapeDeep(*this, {stageX, stageY});
}

bool DisplayObject::dispatchEvent(Event& event) {
  // Held to the end of the call so that a listener dropping the last other reference cannot
  // destroy the target midway.
  auto keep = weak_from_this().lock();
  event.resetPropagation();
  event.setTarget(this, keep);
  if (!event.bubbles()) {
    invokeListeners(event);
    return !event.isDefaultPrevented();
  }
  // Build the path first: listeners may move objects while the event travels.
  std::vector<std::shared_ptr<EventDispatcher>> path;
  for (DisplayObject* obj = this; obj; obj = obj->parent_) {
    auto ref = obj->weak_from_this().lock();
    if (ref) path.push_back(ref);
  }
  for (auto& node : path) {
    static_cast<DisplayObject*>(node.get())->invokeListeners(event);
    if (event.propagationStopped()) break;
  }
  return !event.isDefaultPrevented();
}

void DisplayObject::drawContent(Canvas&, const Matrix&, const ColorTransform&, double) const {}

void DisplayObject::listenerPresenceChanged(const std::string& type, bool present) {
  if (type != Event::ENTER_FRAME) return;
  // The slot is -1 while unregistered, so repeated notices neither register twice nor release
  // twice.
  if (present && enterFrameSlot_ < 0) {
    enterFrameSlot_ = Runtime::current().registerEnterFrame(this);
  } else if (!present && enterFrameSlot_ >= 0) {
    Runtime::current().unregisterEnterFrame(enterFrameSlot_);
    enterFrameSlot_ = -1;
  }
}

Point MouseEvent::localPosition() const {
  // The event stores stage coordinates; without a display object as target they are returned as
  // they stand.
  auto* obj = dynamic_cast<DisplayObject*>(target());
  if (!obj) return {stageX_, stageY_};
  return obj->globalToLocal({stageX_, stageY_});
}

void MouseEvent::setLocalPosition(double lx, double ly) {
  auto* obj = dynamic_cast<DisplayObject*>(target());
  Point p = obj ? obj->localToGlobal({lx, ly}) : Point{lx, ly};
  stageX_ = p.x;
  stageY_ = p.y;
}

}  // namespace platform
