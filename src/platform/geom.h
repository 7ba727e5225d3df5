// Points, rectangles and 2-D affine matrices of the display list.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Half-open: a point on the edge shared by two adjoining rectangles belongs to just one of them.
  bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }

  // Smallest rectangle holding both; an empty side is ignored.
  Rect united(const Rect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
  }
  bool intersects(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
};

// | a c tx |
// | b d ty |
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales, then rotates, then moves: with scaleX 2 and 90 degrees, (1, 0) goes to about (0, 2)
  // before x and y are added.
  static Matrix fromTransform(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    Matrix m;
    // Keeps b and c at exactly 0, which isAxisAligned tests for; a computed sine can leave a tiny
    // remainder.
    if (rotationDeg == 0) {
      m.a = scaleX;
      m.d = scaleY;
    } else {
      double r = rotationDeg * M_PI / 180.0;
      double cs = std::cos(r), sn = std::sin(r);
      m.a = cs * scaleX;
      m.b = sn * scaleX;
      m.c = -sn * scaleY;
      m.d = cs * scaleY;
    }
    m.tx = x;
    m.ty = y;
    return m;
  }

  // this * other: apply other first, then this.
  Matrix operator*(const Matrix& o) const {
    Matrix m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    // The other offset passes through this matrix first: scale 2 with offset 10, times an offset
    // of 3, gives 2 * 3 + 10 = 16.
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
  }

  Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }

  bool isAxisAligned() const { return b == 0 && c == 0; }

  Matrix inverted() const {
    double det = a * d - b * c;
    Matrix m;
    // A scale of 0 cannot be undone; the all-zero result sends every point to (0, 0).
    if (det == 0) {
      m.a = m.d = 0;
      m.tx = m.ty = 0;
      return m;
    }
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // For scale 2 and tx 10, m.a is 0.5 and m.tx is -5, so 14 goes back to 2.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
  }

  // Bounds of a rectangle after this transform.
  Rect mapRect(const Rect& r) const {
    if (r.isEmpty()) return {};
    // Under rotation this is the box around the turned corners: a unit square at 45 degrees gives
    // about 1.41 by 1.41.
    Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()), apply(r.right(), r.bottom())};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
};

}  // namespace platform
