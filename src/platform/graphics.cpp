/*
 * Records shapes and text captions, then measures them, hit-tests them or paints them on a canvas.
 * Drawing calls append polygons to the last shape record, which holds one fill and one line style;
 * beginFill, and lineStyle outside a fill, start a new record. Captions are kept apart and fitted
 * only when a font engine is at hand. Both captionPlacements and draw run them through fitCaption
 * and shiftOntoView, so they share one layout.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/text/font_engine.h"

namespace platform {

namespace {
// Alpha is clamped, then rounded to the nearest byte: 0.5 gives 128. Bits of rgb above the low 24
// are dropped.
uint32_t toArgb(uint32_t rgb, double alpha) {
  double a = std::clamp(alpha, 0.0, 1.0);
  return (static_cast<uint32_t>(a * 255 + 0.5) << 24) | (rgb & 0xffffff);
}

// Nonzero winding rule with one count for all polygons: an inner polygon wound against the outer
// one cuts a hole, one wound the same way stays filled. The test takes in one end of an edge's
// height and leaves out the other, so a corner shared by two edges is not counted twice.
bool pointInPolygons(const std::vector<std::vector<Point>>& polys, Point p) {
  int winding = 0;
  for (auto& poly : polys) {
    for (size_t i = 0; i < poly.size(); ++i) {
      Point a = poly[i], b = poly[(i + 1) % poly.size()];
      if (a.y <= p.y) {
        if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
      } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
        --winding;
      }
    }
  }
  return winding != 0;
}

// The quad covering one line segment of the given thickness.
std::vector<Point> segmentQuad(Point a, Point b, double t) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  double h = t / 2;
  // A segment without length has no direction to build on; it becomes a square of side t around
  // the point.
  if (len == 0) return {{a.x - h, a.y - h}, {a.x + h, a.y - h}, {a.x + h, a.y + h}, {a.x - h, a.y + h}};
  // From (0, 0) to (10, 0) with thickness 2, n is (0, 1) and e is (1, 0), so the quad spans x from
  // -1 to 11 and y from -1 to 1.
  double nx = -dy / len * h, ny = dx / len * h;
  double ex = dx / len * h, ey = dy / len * h;  // square caps keep rectangle corners closed
  return {{a.x - ex + nx, a.y - ey + ny}, {b.x + ex + nx, b.y + ey + ny}, {b.x + ex - nx, b.y + ey - ny},
          {a.x - ex - nx, a.y - ey - ny}};
}
}  // namespace

void Graphics::clear() {
  shapes_.clear();
  captions_.clear();
  filling_ = false;
  lineThickness_ = 0;
  penDown_ = false;
}

// Makes a first record from the present style when there is none, so shapes can be drawn before
// any beginFill or lineStyle. The reference holds only until shapes_ grows again.
Graphics::ShapeRec& Graphics::current() {
  if (shapes_.empty()) {
    shapes_.push_back({});
    shapes_.back().filled = filling_;
    shapes_.back().fillArgb = fillArgb_;
    shapes_.back().lineThickness = lineThickness_;
    shapes_.back().lineArgb = lineArgb_;
  }
  return shapes_.back();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
  // Closes the outline of a fill still open before the new record becomes the last one.
  endFill();
  filling_ = true;
  fillArgb_ = toArgb(rgb, alpha);
  ShapeRec s;
  s.filled = true;
  s.fillArgb = fillArgb_;
  s.lineThickness = lineThickness_;
  s.lineArgb = lineArgb_;
  shapes_.push_back(s);
}

void Graphics::endFill() {
  // From here on the outline includes the segment from the last point back to the first: three
  // points give three segments, not two.
  if (filling_ && !shapes_.empty()) shapes_.back().closedForLines = true;
  filling_ = false;
  penDown_ = false;
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
  lineThickness_ = thickness;
  lineArgb_ = toArgb(rgb, alpha);
  if (!filling_) {
    ShapeRec s;
    s.lineThickness = thickness;
    s.lineArgb = lineArgb_;
    shapes_.push_back(s);
  } else {
    // A fill has a single record, so the new style also applies to polygons already added to it;
    // the last style set wins.
    current().lineThickness = thickness;
    current().lineArgb = lineArgb_;
  }
}

void Graphics::startPolygon(double px, double py) {
  current().polygons.push_back({{px, py}});
  pen_ = {px, py};
  penDown_ = true;
}

void Graphics::moveTo(double px, double py) { startPolygon(px, py); }

void Graphics::lineTo(double px, double py) {
  // After a finished shape or fill the pen is up; the line then opens a new polygon at the last
  // pen position and leaves the finished one alone.
  if (!penDown_) startPolygon(pen_.x, pen_.y);
  current().polygons.back().push_back({px, py});
  pen_ = {px, py};
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
  if (!penDown_) startPolygon(pen_.x, pen_.y);
  Point p0 = pen_;
  const int steps = 8;
  // Flattens a quadratic curve into 8 segments, starting at 1 because the pen's point is already
  // in the polygon. From (0, 0) with control (10, 0) to (10, 10), step 4 has weights 0.25, 0.5 and
  // 0.25 and gives (7.5, 2.5).
  for (int i = 1; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps, u = 1 - t;
    current().polygons.back().push_back(
        {u * u * p0.x + 2 * u * t * cx + t * t * ax, u * u * p0.y + 2 * u * t * cy + t * t * ay});
  }
  pen_ = {ax, ay};
}

void Graphics::drawRect(double rx, double ry, double w, double h) {
  // draw looks for this corner order to take its fillRect path, so change both together.
  current().polygons.push_back({{rx, ry}, {rx + w, ry}, {rx + w, ry + h}, {rx, ry + h}});
  current().closedForLines = true;
  penDown_ = false;
}

void Graphics::drawEllipse(double ex, double ey, double w, double h) {
  std::vector<Point> poly;
  const int steps = 48;
  double cx = ex + w / 2, cy = ey + h / 2;
  for (int i = 0; i < steps; ++i) {
    // One point every 7.5 degrees; on a circle of radius 100 the edges lie at most about 0.21
    // inside the true curve.
    double a = 2 * M_PI * i / steps;
    poly.push_back({cx + std::cos(a) * w / 2, cy + std::sin(a) * h / 2});
  }
  current().polygons.push_back(std::move(poly));
  current().closedForLines = true;
  penDown_ = false;
}

void Graphics::drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

// The alignments are shares of the free space: 0 is left or top, 0.5 the middle, 1 right or
// bottom.
void Graphics::drawCaption(const std::string& text, const Rect& area, double size, uint32_t argb, double alignX,
                           double alignY) {
  captions_.push_back({text, area, size, argb, std::clamp(alignX, 0.0, 1.0), std::clamp(alignY, 0.0, 1.0), {}, {}, nullptr});
}

void Graphics::fitCaption(const Caption& cap, FontEngine& engine, bool withImages) const {
  TextStyle style;
  style.size = cap.size;
  style.color = cap.argb;
  // The cache is tied to one engine; another engine fits the text again and drops the images the
  // earlier one rendered.
  if (cap.cacheEngine != &engine) {
    cap.fitted = fitLabel(engine, cap.text, style, cap.area.width, cap.area.height);
    cap.lineImages.clear();
    cap.cacheEngine = &engine;
  }
  // Callers that only measure skip the rendering. Images use the fitted size, which may differ
  // from the size asked for.
  if (withImages && cap.lineImages.empty()) {
    style.size = cap.fitted.size;
    for (auto& line : cap.fitted.lines) cap.lineImages.push_back(engine.render(line.text, style));
  }
}

Point Graphics::linePosition(const Caption& cap, size_t line) const {
  const FittedLabel& f = cap.fitted;
  // Text taller than its area starts at the top edge and runs over the bottom. Across, the free
  // space may be negative: a line of 120 in an area of 100, centred, starts 10 to the left.
  double top = cap.area.y + std::max(0.0, cap.area.height - f.height) * cap.alignY;
  double x = cap.area.x + (cap.area.width - f.lines[line].width) * cap.alignX;
  return {x, top + f.lineHeight * static_cast<double>(line)};
}

Rect Graphics::inkedArea(const Caption& cap) const {
  Rect inked;
  for (size_t i = 0; i < cap.fitted.lines.size(); ++i) {
    Point at = linePosition(cap, i);
    // united ignores empty rectangles, so a line without width gets a tiny one to keep its place
    // in the result.
    inked = inked.united({at.x, at.y, std::max(cap.fitted.lines[i].width, 1e-9), cap.fitted.lineHeight});
  }
  return inked;
}

// A caption caught on the edge of the screen (its shape scrolling or sliding in) is
// drawn whole in the part of its shape one sees, pushed in by no more than it sticks
// out, until its own place comes in; while that part is too small for it, half a word
// would be no label, so none is drawn. One whose place is wholly off the screen stays
// there: a far region's name is not pulled along the edge.
bool Graphics::shiftOntoView(const Caption& cap, const Matrix& m, const Rect& view, Point& shift) const {
  shift = {0, 0};
  // A zero scale must leave here because a and d are divisors below. An empty view, as the short
  // captionPlacements passes, turns shifting off.
  if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0 || view.isEmpty()) return true;  // turned: drawn as laid out
  const Rect area = m.mapRect(cap.area);
  const Rect ink = m.mapRect(inkedArea(cap));
  // Text up to this far past an edge counts as inside and is neither moved nor dropped.
  const double kSlack = 0.5;
  if (ink.x >= view.x - kSlack && ink.y >= view.y - kSlack && ink.right() <= view.right() + kSlack &&
      ink.bottom() <= view.bottom() + kSlack)
    return true;
  if (!ink.intersects(view)) return true;
  Rect seen{std::max(area.x, view.x), std::max(area.y, view.y), 0, 0};
  seen.width = std::min(area.right(), view.right()) - seen.x;
  seen.height = std::min(area.bottom(), view.bottom()) - seen.y;
  if (seen.width < ink.width || seen.height < ink.height) return false;
  // Area -40 to 60, ink -10 to 30 and a view starting at 0: the seen part is 0 to 60, so dx is 10
  // and the ink lands on 0 to 40. As the seen part is at least as wide as the ink, at most one of
  // the two terms is not zero.
  double dx = std::max(seen.x - ink.x, 0.0) + std::min(seen.right() - ink.right(), 0.0);
  double dy = std::max(seen.y - ink.y, 0.0) + std::min(seen.bottom() - ink.bottom(), 0.0);
  // Back to the caption's own units, since the shift is applied before m: at scale 2, 10 on the
  // screen becomes 5.
  shift = {dx / m.a, dy / m.d};
  return true;
}

std::vector<Graphics::CaptionPlacement> Graphics::captionPlacements(FontEngine& engine) const {
  return captionPlacements(engine, Matrix{}, Rect{});
}

std::vector<Graphics::CaptionPlacement> Graphics::captionPlacements(FontEngine& engine, const Matrix& m,
                                                                    const Rect& view) const {
  std::vector<CaptionPlacement> out;
  for (auto& cap : captions_) {
    fitCaption(cap, engine, false);
    Point shift;
    if (!shiftOntoView(cap, m, view, shift)) continue;
    CaptionPlacement p{cap.text, cap.area, inkedArea(cap), {}, cap.fitted.size, cap.fitted.fits, cap.argb};
    p.inked.x += shift.x;
    p.inked.y += shift.y;
    for (auto& line : cap.fitted.lines) p.lines.push_back(line.text);
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<std::pair<Rect, uint32_t>> Graphics::fills() const {
  std::vector<std::pair<Rect, uint32_t>> out;
  for (auto& s : shapes_) {
    if (!s.filled) continue;
    Rect r;
    for (auto& poly : s.polygons) {
      // A bare point is an empty rectangle, which united would ignore; the tiny size makes it
      // count.
      for (auto& p : poly) r = r.united({p.x, p.y, 1e-9, 1e-9});
    }
    if (!r.isEmpty()) out.push_back({r, s.fillArgb});
  }
  return out;
}

std::vector<Graphics::Outline> Graphics::outlines() const {
  std::vector<Outline> out;
  for (auto& s : shapes_) {
    if (s.lineThickness <= 0) continue;
    Rect r;
    for (auto& poly : s.polygons) {
      for (auto& p : poly) r = r.united({p.x, p.y, 1e-9, 1e-9});
    }
    if (!r.isEmpty()) out.push_back({r, s.lineThickness, s.lineArgb});
  }
  return out;
}

Rect Graphics::bounds() const {
  Rect r;
  for (auto& s : shapes_) {
    // Half the line lies on each side of the path: a rectangle from 0 to 10 with thickness 4
    // reaches from -2 to 12.
    double pad = s.lineThickness > 0 ? s.lineThickness / 2 : 0;
    for (auto& poly : s.polygons) {
      if (poly.empty()) continue;
      double l = poly[0].x, t = poly[0].y, rr = l, b = t;
      for (auto& p : poly) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        rr = std::max(rr, p.x);
        b = std::max(b, p.y);
      }
      Rect pr{l - pad, t - pad, rr - l + 2 * pad, b - t + 2 * pad};
      // A straight level or upright path without line thickness would otherwise be empty and drop
      // out of the union.
      if (pr.width == 0) pr.width = 1e-9;
      if (pr.height == 0) pr.height = 1e-9;
      r = r.united(pr);
    }
  }
  return r;
}

bool Graphics::hitTest(Point p) const {
  for (auto& s : shapes_) {
    // Colour and alpha play no part, so a fill with alpha 0 still takes hits.
    if (s.filled && pointInPolygons(s.polygons, p)) return true;
    if (s.lineThickness > 0) {
      for (auto& poly : s.polygons) {
        size_t n = poly.size();
        // The check on n keeps n - 1 from wrapping round to a huge unsigned number for an empty
        // polygon.
        size_t segs = s.closedForLines ? n : (n ? n - 1 : 0);
        for (size_t i = 0; i < segs; ++i) {
          // The same quads that draw paints, so square line ends can be hit too.
          if (pointInPolygons({segmentQuad(poly[i], poly[(i + 1) % n], s.lineThickness)}, p)) return true;
        }
      }
    }
  }
  return false;
}

void Graphics::draw(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double alpha) const {
  for (auto& s : shapes_) {
    if (s.filled) {
      uint32_t c = transformColor(s.fillArgb, ct, alpha);
      bool oneRect = s.polygons.size() == 1 && s.polygons[0].size() == 4 && s.polygons[0][0].y == s.polygons[0][1].y &&
                     s.polygons[0][1].x == s.polygons[0][2].x && s.polygons[0][2].y == s.polygons[0][3].y &&
                     s.polygons[0][0].x == s.polygons[0][3].x;
      if (oneRect) {
        auto& q = s.polygons[0];
        // Puts a negative size right: drawRect(10, 0, -4, 5) becomes x 6 with width 4.
        Rect r{std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y), std::fabs(q[2].x - q[0].x),
               std::fabs(q[2].y - q[0].y)};
        canvas.fillRect(r, m, c);
      } else {
        canvas.fillPolygons(s.polygons, m, c);
      }
    }
    if (s.lineThickness > 0) {
      uint32_t c = transformColor(s.lineArgb, ct, alpha);
      std::vector<std::vector<Point>> quads;
      for (auto& poly : s.polygons) {
        size_t n = poly.size();
        size_t segs = s.closedForLines ? n : (n ? n - 1 : 0);
        for (size_t i = 0; i < segs; ++i) quads.push_back(segmentQuad(poly[i], poly[(i + 1) % n], s.lineThickness));
      }
      // Each quad separately, so overlapping corners do not cancel out.
      for (auto& q : quads) canvas.fillPolygons({q}, m, c);
    }
  }
  FontEngine& engine = canvas.fonts();
  const Rect view{0, 0, static_cast<double>(canvas.width()), static_cast<double>(canvas.height())};
  // Captions come after all shapes, so they lie on top whatever the order of the calls.
  for (auto& cap : captions_) {
    fitCaption(cap, engine, true);
    Point shift;
    if (!shiftOntoView(cap, m, view, shift)) continue;
    for (size_t i = 0; i < cap.lineImages.size(); ++i) {
      Point at = linePosition(cap, i);
      // The line's place and the shift are in the caption's own units, so they go on the right of
      // m and are scaled with the image.
      Matrix place = m * Matrix{1, 0, 0, 1, at.x + shift.x, at.y + shift.y};
      canvas.drawImage(cap.lineImages[i], place, ct, alpha);
    }
  }
}

}  // namespace platform
