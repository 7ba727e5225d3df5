/*
 * Keeps the pixels of a picture premultiplied while callers of fill, getPixel32 and setPixel32
 * work in straight ARGB; the conversion happens inside those calls.
 */
#include "platform/render/surface.h"

namespace platform {

uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  // The division truncates, so a round trip can lose a little: red 100 at alpha 128 is stored as
  // 50 and comes back as 99.
  uint32_t r = ((argb >> 16) & 0xff) * a / 255;
  uint32_t g = ((argb >> 8) & 0xff) * a / 255;
  uint32_t b = (argb & 0xff) * a / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  uint32_t r = ((p >> 16) & 0xff) * 255 / a;
  uint32_t g = ((p >> 8) & 0xff) * 255 / a;
  uint32_t b = (p & 0xff) * 255 / a;
  // A channel larger than its alpha would pass 255 here and spill into its neighbour when packed.
  if (r > 255) r = 255;
  if (g > 255) g = 255;
  if (b > 255) b = 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

Surface::Surface(int w, int h, uint32_t fillArgb) : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h) {
  pixels.assign(static_cast<size_t>(width) * height, premultiply(fillArgb));
}

void Surface::fill(uint32_t argb) { pixels.assign(pixels.size(), premultiply(argb)); }

uint32_t Surface::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return unpremultiply(row(y)[x]);
}

void Surface::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  row(y)[x] = premultiply(argb);
}

}  // namespace platform
