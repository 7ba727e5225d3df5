// The base of everything on the display list: position, scale, rotation, alpha,
// visibility, colour transform, instance name and parent; bounds and point
// conversion; bubbling dispatch of events up through the parents.
//
// Display objects are always owned by std::shared_ptr (create them with
// std::make_shared); a container owns its children, a child knows its parent.
#pragma once

#include <memory>
#include <string>

#include "platform/color_transform.h"
#include "platform/event_dispatcher.h"
#include "platform/geom.h"

namespace platform {

class DisplayObjectContainer;
class Stage;
class MovieClip;
class Canvas;

class DisplayObject : public EventDispatcher {
 public:
  DisplayObject();
  ~DisplayObject() override;

  // Transform and look. Alpha may be set above 1: it reads back unchanged and
  // draws fully opaque.
  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  bool visible = true;
  std::string name;
  // Whether the object itself takes pointer events (its children decide for themselves).
  bool mouseEnabled = true;
  ColorTransform colorTransform;

  DisplayObjectContainer* parent() const { return parent_; }
  // The stage when the object is on the display list, else null.
  Stage* stage() const;
  bool isOnStage() const { return stage() != nullptr; }

  std::shared_ptr<DisplayObject> self() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

  // Objects that can be pointer targets (sprites, clips, text fields); shapes and
  // bitmaps are not, and a hit on them goes to their container.
  virtual bool isInteractive() const { return true; }

  // Matrix from this object's coordinates to its parent's.
  Matrix localMatrix() const { return Matrix::fromTransform(x, y, scaleX, scaleY, rotation); }
  // Matrix from this object's coordinates to the stage's (the root's).
  Matrix concatenatedMatrix() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;

  // Bounds of the object's own drawn content (graphics, bitmap, text), own coordinates.
  virtual Rect ownBounds() const { return {}; }
  // Bounds of the own content and of all children, in the object's own coordinates.
  virtual Rect contentBounds() const { return ownBounds(); }
  // The same bounds expressed in another object's coordinates (null: the stage).
  Rect getBounds(const DisplayObject* targetSpace) const;

  // Size from the bounds in the parent's coordinates; setting scales the object.
  double width() const;
  double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Whether a stage point lies within the bounding box (shapeFlag false) or on the
  // drawn content (shapeFlag true). Visibility is not looked at.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
  // Whether a point in this object's coordinates lies on its own drawn content.
  virtual bool hitOwnContent(Point local) const;

  // Dispatches with bubbling through the parents.
  bool dispatchEvent(Event& event) override;
  using EventDispatcher::dispatchEvent;

  // Drawing of the object's own content (children are drawn by the renderer).
  virtual void drawContent(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double alpha) const;

  // Steps of the timeline runtime; plain objects have none.
  virtual MovieClip* asMovieClip() { return nullptr; }
  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

 protected:
  void listenerPresenceChanged(const std::string& type, bool present) override;

 private:
  friend class DisplayObjectContainer;
  DisplayObjectContainer* parent_ = nullptr;
  int enterFrameSlot_ = -1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
