// The vector drawing of a shape, sprite or clip: filled and outlined rectangles,
// circles and paths with straight and curved segments, and the placeholder captions
// that stand in for the missing art.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/color_transform.h"
#include "platform/geom.h"
#include "platform/render/surface.h"

namespace platform {

class Canvas;
class FontEngine;

class Graphics {
 public:
  void clear();
  // Colours are 0xRRGGBB; alpha 0..1.
  void beginFill(uint32_t rgb, double alpha = 1);
  void endFill();
  void lineStyle(double thickness = 0, uint32_t rgb = 0, double alpha = 1);  // thickness 0: no line
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void drawRect(double x, double y, double w, double h);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double w, double h);
  // A text label drawn on top of the shapes (placeholder captions).
  void drawCaption(const std::string& text, double x, double y, double size, uint32_t argb);

  bool empty() const { return shapes_.empty() && captions_.empty(); }
  Rect bounds() const;
  // Whether a local point lies on a filled area or a line.
  bool hitTest(Point p) const;
  void draw(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double alpha) const;

 private:
  struct ShapeRec {
    bool filled = false;
    uint32_t fillArgb = 0;
    double lineThickness = 0;
    uint32_t lineArgb = 0;
    std::vector<std::vector<Point>> polygons;
    bool closedForLines = false;
  };
  struct Caption {
    std::string text;
    double x, y, size;
    uint32_t argb;
    mutable Surface cache;
    mutable const FontEngine* cacheEngine = nullptr;
  };
  ShapeRec& current();
  void startPolygon(double x, double y);
  std::vector<ShapeRec> shapes_;
  std::vector<Caption> captions_;
  bool filling_ = false;
  uint32_t fillArgb_ = 0;
  double lineThickness_ = 0;
  uint32_t lineArgb_ = 0;
  Point pen_;
  bool penDown_ = false;
};

}  // namespace platform
