// A picture in memory: premultiplied ARGB pixels, row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Straight (not premultiplied) 0xAARRGGBB to premultiplied and back.
uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t premul);

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // premultiplied ARGB

  Surface() = default;
  Surface(int w, int h, uint32_t fillArgb = 0);

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  void fill(uint32_t argb);
  // Straight ARGB of one pixel (0 outside).
  uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, uint32_t argb);
};

}  // namespace platform
