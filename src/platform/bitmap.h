// Shows a BitmapData. Takes no pointer events itself; a hit goes to its container.
#pragma once

#include "platform/bitmap_data.h"
#include "platform/display_object.h"

namespace platform {

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false) : bitmapData(std::move(data)), smoothing(smoothing) {}

  BitmapDataPtr bitmapData;
  bool smoothing;

  bool isInteractive() const override { return false; }
  Rect ownBounds() const override {
    if (!bitmapData) return {};
    return bitmapData->rect();
  }
  bool hitOwnContent(Point local) const override { return ownBounds().contains(local.x, local.y); }
  void drawContent(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const override;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
