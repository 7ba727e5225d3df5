/*
 * Draws rectangles, polygons and images into a surface of premultiplied ARGB pixels, without
 * smoothing edges. A pixel belongs to a shape when its centre lies inside, so shapes sharing an
 * edge neither overlap nor leave a gap. Rectangles and polygons end in blendSpan, one row at a
 * time; images are copied or sampled pixel by pixel through blend, after a colour transform where
 * one applies.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/text/font_engine.h"

namespace platform {

namespace {

// Rounds to the nearest whole number, halves upwards: 127.5 gives 128.
inline uint32_t clamp255(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<uint32_t>(v + 0.5);
}

// dst = src + dst * (1 - srcAlpha), premultiplied.
inline uint32_t blend(uint32_t src, uint32_t dst) {
  uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  uint32_t inv = 255 - sa;
  // Red and blue are scaled together, 16 bits apart; a product is at most 255 * 255 + 128 = 65153,
  // so neither spills into the other. Adding 128 and then v >> 8 divides by 255 with rounding: 200
  // * 127 + 128 = 25528, plus 99 is 25627, and >> 8 gives 100 (exact: 99.6).
  uint32_t rb = (dst & 0x00ff00ff) * inv + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  // Alpha and green are moved down for the product; the result already sits in their upper bytes,
  // so it needs no shift back.
  uint32_t ag = ((dst >> 8) & 0x00ff00ff) * inv + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00ff00ff)) & 0xff00ff00;
  // Cannot carry between channels as long as src is premultiplied: no channel exceeds sa, and the
  // scaled dst is at most 255 - sa.
  return src + (rb | ag);
}

// Multipliers and offsets apply to straight colour, so the premultiplication is undone first.
inline uint32_t transformPremul(uint32_t p, const ColorTransform& ct, double alpha) {
  uint32_t straight = unpremultiply(p);
  return transformColor(straight, ct, alpha);
}

}  // namespace

// Takes straight ARGB and returns it premultiplied. The extra alpha, held to 0..1, scales the
// alpha channel after its offset: 200 with multiplier 0.5, offset 20 and alpha 0.5 gives (100 +
// 20) * 0.5 = 60.
uint32_t transformColor(uint32_t argb, const ColorTransform& ct, double alpha) {
  double a = (argb >> 24) & 0xff, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  double af = std::min(alpha, 1.0);
  if (af < 0) af = 0;
  uint32_t A = clamp255((a * ct.alphaMultiplier + ct.alphaOffset) * af);
  uint32_t R = clamp255(r * ct.redMultiplier + ct.redOffset);
  uint32_t G = clamp255(g * ct.greenMultiplier + ct.greenOffset);
  uint32_t B = clamp255(b * ct.blueMultiplier + ct.blueOffset);
  return premultiply((A << 24) | (R << 16) | (G << 8) | B);
}

Canvas::Canvas(Surface& target) : target_(target) {}

// The font engine set on this canvas, or the shared one when none is set.
FontEngine& Canvas::fonts() const { return fonts_ ? *fonts_ : fontEngine(); }

// Covers x0 up to but not including x1. It does not clip, so callers must keep a non-empty span
// inside the row.
void Canvas::blendSpan(uint32_t* row, int x0, int x1, uint32_t premul) {
  if (x0 >= x1) return;  // wholly left or right of the picture
  if ((premul >> 24) == 255) {
    std::fill(row + x0, row + x1, premul);
    return;
  }
  // A constant colour over a span: branch-free, so the compiler can vectorise it.
  const uint32_t inv = 255 - (premul >> 24);
  for (int x = x0; x < x1; ++x) {
    uint32_t d = row[x];
    uint32_t rb = (d & 0x00ff00ff) * inv + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
    uint32_t ag = ((d >> 8) & 0x00ff00ff) * inv + 0x00800080;
    ag = (ag + ((ag >> 8) & 0x00ff00ff)) & 0xff00ff00;
    row[x] = premul + (rb | ag);
  }
}

void Canvas::fillRect(const Rect& local, const Matrix& m, uint32_t premul) {
  if (local.isEmpty() || (premul >> 24) == 0) return;
  // A rotated or skewed rectangle is no longer a rectangle on screen, so it is filled as a
  // polygon.
  if (!m.isAxisAligned()) {
    std::vector<std::vector<Point>> poly{
        {{local.x, local.y}, {local.right(), local.y}, {local.right(), local.bottom()}, {local.x, local.bottom()}}};
    fillPolygons(poly, m, premul);
    return;
  }
  Rect d = m.mapRect(local);
  // Pixels whose centres lie inside.
  int x0 = std::max(0, static_cast<int>(std::ceil(d.x - 0.5)));
  // An edge pair at 1.5 and 3.5 gives ceil(1.0) = 1 and ceil(3.0) = 3: pixels 1 and 2, with a
  // centre exactly on the left edge in and one on the right edge out.
  int x1 = std::min(width(), static_cast<int>(std::ceil(d.right() - 0.5)));
  int y0 = std::max(0, static_cast<int>(std::ceil(d.y - 0.5)));
  int y1 = std::min(height(), static_cast<int>(std::ceil(d.bottom() - 0.5)));
  for (int y = y0; y < y1; ++y) blendSpan(target_.row(y), x0, x1, premul);
}

// Scanline fill with the non-zero winding rule over all polygons together, so an inner outline
// running the opposite way cuts a hole. Spans in a row do not overlap, so a translucent colour is
// blended once per pixel even where outlines cross.
void Canvas::fillPolygons(const std::vector<std::vector<Point>>& polys, const Matrix& m, uint32_t premul) {
  if ((premul >> 24) == 0) return;
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double minY = 1e18, maxY = -1e18;
  for (auto& poly : polys) {
    if (poly.size() < 3) continue;
    for (size_t i = 0; i < poly.size(); ++i) {
      Point a = m.apply(poly[i].x, poly[i].y);
      // The modulo joins the last point to the first, so outlines need not be closed.
      Point b = m.apply(poly[(i + 1) % poly.size()].x, poly[(i + 1) % poly.size()].y);
      // A level edge cannot cross a row's centre line, and would divide by zero below.
      if (a.y == b.y) continue;
      int dir = 1;
      // Edges are stored pointing down; dir keeps the original direction for the winding count.
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      edges.push_back({a.x, a.y, b.x, b.y, dir});
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, b.y);
    }
  }
  if (edges.empty()) return;
  int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5)));
  int y1 = std::min(height(), static_cast<int>(std::ceil(maxY - 0.5)));
  std::vector<std::pair<double, int>> xs;
  for (int y = y0; y < y1; ++y) {
    double sy = y + 0.5;
    xs.clear();
    for (auto& e : edges) {
      // The lower end is left out, so a corner shared by two edges is not counted twice in a row.
      if (sy < e.y0 || sy >= e.y1) continue;
      // For an edge from (0,0) to (4,8), row 1 has sy = 1.5, so t = 0.1875 and the crossing is at
      // x = 0.75.
      double t = (sy - e.y0) / (e.y1 - e.y0);
      xs.push_back({e.x0 + t * (e.x1 - e.x0), e.dir});
    }
    std::sort(xs.begin(), xs.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].second;
      if (winding == 0) continue;
      int xa = std::max(0, static_cast<int>(std::ceil(xs[i].first - 0.5)));
      int xb = std::min(width(), static_cast<int>(std::ceil(xs[i + 1].first - 0.5)));
      if (xa < xb) blendSpan(target_.row(y), xa, xb, premul);
    }
  }
}

void Canvas::drawImage(const Surface& image, const Matrix& m, const ColorTransform& ct, double alpha) {
  if (image.empty() || alpha <= 0) return;
  bool plain = ct.isIdentity() && alpha >= 1;
  Rect d = m.mapRect({0, 0, static_cast<double>(image.width), static_cast<double>(image.height)});
  // The box is rounded outwards here; the sampling loop drops pixels whose centre falls outside
  // the image.
  int x0 = std::max(0, static_cast<int>(std::floor(d.x)));
  int x1 = std::min(width(), static_cast<int>(std::ceil(d.right())));
  int y0 = std::max(0, static_cast<int>(std::floor(d.y)));
  int y1 = std::min(height(), static_cast<int>(std::ceil(d.bottom())));
  if (x0 >= x1 || y0 >= y1) return;
  Matrix inv = m.inverted();
  // Axis-aligned, unscaled, on whole pixels: copy rows.
  if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty)) {
    int ox = static_cast<int>(m.tx), oy = static_cast<int>(m.ty);
    for (int y = y0; y < y1; ++y) {
      const uint32_t* src = image.row(y - oy);
      uint32_t* dst = target_.row(y);
      if (plain) {
        for (int x = x0; x < x1; ++x) {
          uint32_t p = src[x - ox];
          // At or above 0xff000000 the alpha is 255 and the pixel is copied; zero is wholly
          // transparent and skipped.
          if (p >= 0xff000000u) dst[x] = p;
          else if (p) dst[x] = blend(p, dst[x]);
        }
      } else {
        for (int x = x0; x < x1; ++x) {
          uint32_t p = src[x - ox];
          // Empty pixels are skipped before the transform, so a positive alpha offset does not
          // make them visible.
          if (p) dst[x] = blend(transformPremul(p, ct, alpha), dst[x]);
        }
      }
    }
    return;
  }
  for (int y = y0; y < y1; ++y) {
    uint32_t* dst = target_.row(y);
    for (int x = x0; x < x1; ++x) {
      // Maps the centre of the target pixel back and takes the nearest source pixel. At double
      // size, x = 3 gives 3.5 / 2 = 1.75, so source column 1.
      Point s = inv.apply(x + 0.5, y + 0.5);
      int sx = static_cast<int>(std::floor(s.x)), sy = static_cast<int>(std::floor(s.y));
      if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
      uint32_t p = image.row(sy)[sx];
      if (!p) continue;
      dst[x] = blend(plain ? p : transformPremul(p, ct, alpha), dst[x]);
    }
  }
}

}  // namespace platform
