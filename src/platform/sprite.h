// A container with a vector drawing of its own; the base of timeline clips.
#pragma once

#include "platform/display_container.h"
#include "platform/graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
 public:
  Graphics graphics;
  bool buttonMode = false;  // kept for callers; the pointer look is not shown

  Rect ownBounds() const override { return graphics.bounds(); }
  bool hitOwnContent(Point local) const override { return graphics.hitTest(local); }
  void drawContent(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const override {
    graphics.draw(canvas, m, ct, a);
  }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
