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
#include "platform/text/label_fit.h"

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
  // A text label drawn on top of the shapes (placeholder captions), fitted into the
  // area (label_fit.h) and placed in it by the fractions: 0 the left or top edge, 0.5
  // the middle, 1 the right or bottom edge.
  void drawCaption(const std::string& text, const Rect& area, double size, uint32_t argb, double alignX = 0,
                   double alignY = 0);

  // Where a caption's lines lie once fitted, in local coordinates.
  struct CaptionPlacement {
    std::string text;
    Rect area;   // the room it was given
    Rect inked;  // what its lines cover
    std::vector<std::string> lines;
    double size = 0;
    bool fits = true;
    uint32_t argb = 0;
  };
  std::vector<CaptionPlacement> captionPlacements(FontEngine& engine) const;
  // The same as drawn under the matrix m onto a view (the screen, in the matrix's
  // coordinates): a caption whose shape is partly off the view is moved into the part
  // that is on it, and one that has no room there yet is left out.
  std::vector<CaptionPlacement> captionPlacements(FontEngine& engine, const Matrix& m, const Rect& view) const;
  // The bounds and straight ARGB colour of each filled shape, bottom to top.
  std::vector<std::pair<Rect, uint32_t>> fills() const;
  // The bounds, line thickness and straight ARGB line colour of each outlined shape,
  // bottom to top.
  struct Outline {
    Rect rect;
    double thickness;
    uint32_t argb;
  };
  std::vector<Outline> outlines() const;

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
    Rect area;
    double size;
    uint32_t argb;
    double alignX, alignY;
    mutable FittedLabel fitted;
    mutable std::vector<Surface> lineImages;
    mutable const FontEngine* cacheEngine = nullptr;
  };
  // Fits the caption for the engine, once.
  void fitCaption(const Caption& cap, FontEngine& engine, bool withImages) const;
  // The top-left corner of a fitted line.
  Point linePosition(const Caption& cap, size_t line) const;
  // What its lines cover, in local coordinates.
  Rect inkedArea(const Caption& cap) const;
  // How far (local coordinates) the fitted caption moves to lie on the view; false when
  // the part of its area on the view cannot hold it.
  bool shiftOntoView(const Caption& cap, const Matrix& m, const Rect& view, Point& shift) const;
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
