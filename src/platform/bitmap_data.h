// Pixels that can be filled, drawn into from display objects, shown by Bitmaps and
// written out as PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/color_transform.h"
#include "platform/geom.h"
#include "platform/render/surface.h"

namespace platform {

class DisplayObject;

class BitmapData {
 public:
  // fillArgb: straight 0xAARRGGBB; an opaque bitmap ignores the alpha of what is drawn into it.
  BitmapData(int width, int height, bool transparent = true, uint32_t fillArgb = 0xffffffff);

  int width() const { return surface_.width; }
  int height() const { return surface_.height; }
  bool transparent() const { return transparent_; }
  bool disposed() const { return disposed_; }
  Rect rect() const { return {0, 0, static_cast<double>(width()), static_cast<double>(height())}; }

  void fillRect(const Rect& r, uint32_t argb);
  uint32_t getPixel32(int x, int y) const { return surface_.getPixel32(x, y); }
  void setPixel32(int x, int y, uint32_t argb);
  // Draws the object (and its children) with the given matrix from its own coordinates.
  void draw(const DisplayObject& source, const Matrix& m = {}, const ColorTransform& ct = {});
  void draw(const BitmapData& source, const Matrix& m = {}, const ColorTransform& ct = {});
  std::shared_ptr<BitmapData> clone() const;
  // Frees the pixels; the bitmap reads as 0 x 0 afterwards.
  void dispose();

  const Surface& surface() const { return surface_; }
  Surface& surface() { return surface_; }
  // Bumped on every change, so views can tell when to redraw.
  uint64_t version() const { return version_; }

  // Where a placeholder picture's caption is written (empty when it has none).
  Rect captionArea;
  std::string caption;
  double captionSize = 0;

  // PNG bytes of the picture; empty on failure.
  std::vector<uint8_t> encodePng() const;
  bool writePng(const std::string& path) const;

 private:
  void makeOpaque();
  Surface surface_;
  bool transparent_;
  bool disposed_ = false;
  uint64_t version_ = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// PNG encoding of any surface.
std::vector<uint8_t> encodePng(const Surface& surface);
bool writePngFile(const Surface& surface, const std::string& path);

}  // namespace platform
