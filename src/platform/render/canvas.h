// Software drawing into a Surface: rectangles, filled paths and pictures under an
// affine matrix, blended source-over. No anti-aliasing, so every run draws the
// same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/color_transform.h"
#include "platform/geom.h"
#include "platform/render/surface.h"

namespace platform {

class FontEngine;

// A colour after the object's colour transform and alpha: premultiplied ARGB.
uint32_t transformColor(uint32_t argb, const ColorTransform& ct, double alpha);

class Canvas {
 public:
  explicit Canvas(Surface& target);

  Surface& target() { return target_; }
  int width() const { return target_.width; }
  int height() const { return target_.height; }

  // Fills a rectangle given in local coordinates; premul is a premultiplied colour.
  void fillRect(const Rect& local, const Matrix& m, uint32_t premul);
  // Fills closed polygons (local coordinates) with the non-zero rule.
  void fillPolygons(const std::vector<std::vector<Point>>& polys, const Matrix& m, uint32_t premul);
  // Draws a picture whose pixel (0,0) lies at the local origin.
  void drawImage(const Surface& image, const Matrix& m, const ColorTransform& ct, double alpha);

  // The font engine used for text (set by the back end; a plain one by default).
  FontEngine& fonts() const;
  void setFonts(FontEngine* engine) { fonts_ = engine; }

  // Debug drawing: each clip's placeholder shows its current frame.
  bool showFrames = false;

 private:
  void blendSpan(uint32_t* row, int x0, int x1, uint32_t premul);
  Surface& target_;
  FontEngine* fonts_ = nullptr;
};

}  // namespace platform
