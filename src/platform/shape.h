// A vector drawing with no children that takes no pointer events itself.
#pragma once

#include "platform/display_object.h"
#include "platform/graphics.h"

namespace platform {

class Shape : public DisplayObject {
 public:
  Graphics graphics;

  bool isInteractive() const override { return false; }
  Rect ownBounds() const override { return graphics.bounds(); }
  bool hitOwnContent(Point local) const override { return graphics.hitTest(local); }
  void drawContent(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const override {
    graphics.draw(canvas, m, ct, a);
  }
};

}  // namespace platform
