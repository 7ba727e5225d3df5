/*
 * Scales the stage picture to a window by area averaging and centres it between black bars. draw
 * places the picture with fitStage, paints the bars, then either copies pixels at equal size or
 * scales in two passes, rows first. Both passes use weight tables that are rebuilt only when a
 * length changes, and whose weights add up to 256 for each pixel.
 */
#include "platform/backend/window_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/stage.h"

namespace platform {

namespace {

constexpr uint32_t OPAQUE = 0xff000000u;

// Red and blue, and green, each times a weight in 256ths: the sums of one blend stay
// within their 16-bit lanes.
inline void add(uint32_t pixel, uint32_t weight, uint32_t& rb, uint32_t& g) {
  rb += (pixel & 0x00ff00ffu) * weight;
  g += (pixel & 0x0000ff00u) * weight;
}

// Adding half before the shift rounds to nearest: 255 and 0 at weight 128 each give 32640, then
// 128. The largest sum, 255 * 256 + 128, still fits its lane.
inline uint32_t blended(uint32_t rb, uint32_t g) {
  return OPAQUE | (((rb + 0x00800080u) >> 8) & 0x00ff00ffu) | (((g + 0x00008000u) >> 8) & 0x0000ff00u);
}

}  // namespace

WindowView fitStage(int windowWidth, int windowHeight) {
  WindowView v;
  if (windowWidth <= 0 || windowHeight <= 0) return v;
  // The tighter side sets the scale: with a 640 x 1120 stage, a 640 x 560 window gives 0.5, a 320
  // x 560 picture and 160 pixels of bar on each side.
  double scale = std::min(windowWidth / static_cast<double>(Stage::WIDTH), windowHeight / static_cast<double>(Stage::HEIGHT));
  v.width = std::clamp(static_cast<int>(Stage::WIDTH * scale), 1, windowWidth);
  v.height = std::clamp(static_cast<int>(Stage::HEIGHT * scale), 1, windowHeight);
  v.x = (windowWidth - v.width) / 2;
  v.y = (windowHeight - v.height) / 2;
  return v;
}

void WindowPicture::Axis::prepare(int sourceLength, int destLength) {
  if (from == sourceLength && to == destLength) return;
  from = sourceLength;
  to = destLength;
  taps.assign(destLength, {});
  weights.clear();
  // Destination pixel i covers [i * S, (i + 1) * S) and source pixel k covers
  // [k * D, (k + 1) * D), both counted in 1/D of a source pixel.
  const long long S = sourceLength, D = destLength;
  // For S = 3 and D = 2, pixel 0 covers [0, 3): source 0 overlaps it by 2 and source 1 by 1,
  // giving weights 171 and 85.
  for (long long i = 0; i < D; ++i) {
    const long long start = i * S, end = (i + 1) * S;
    Taps& t = taps[i];
    t.first = static_cast<int>(start / D);
    t.weightsAt = static_cast<int>(weights.size());
    int last = static_cast<int>((end - 1) / D);
    uint32_t sum = 0, largest = 0;
    size_t largestAt = weights.size();
    for (int k = t.first; k <= last; ++k) {
      long long overlap = std::min(end, (k + 1) * D) - std::max(start, k * D);
      auto w = static_cast<uint32_t>((overlap * 256 + S / 2) / S);
      if (w > largest) largest = w, largestAt = weights.size();
      weights.push_back(w);
      sum += w;
    }
    // With S = 3 and D = 1 the weights are 85 each, 255 in all, so the first becomes 86. When the
    // sum is above 256 the unsigned difference wraps, and adding it still subtracts the excess.
    weights[largestAt] += 256 - sum;  // the rounding's remainder, so the weights add up
    t.count = last - t.first + 1;
  }
}

void WindowPicture::draw(const Surface& stage, uint32_t* pixels, int width, int height, int pitch) {
  // Set even when there is no stage to draw, so view() matches the window size last given.
  view_ = fitStage(width, height);
  if (stage.empty() || view_.width <= 0) return;
  const WindowView v = view_;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
    if (y < v.y || y >= v.y + v.height) {
      std::fill(row, row + width, OPAQUE);
      continue;
    }
    std::fill(row, row + v.x, OPAQUE);
    std::fill(row + v.x + v.width, row + width, OPAQUE);
  }
  if (v.width == stage.width && v.height == stage.height) {
    for (int y = 0; y < v.height; ++y) {
      const uint32_t* src = stage.row(y);
      uint32_t* dst = pixels + static_cast<size_t>(v.y + y) * pitch + v.x;
      for (int x = 0; x < v.width; ++x) dst[x] = src[x] | OPAQUE;
    }
    return;
  }

  // Down the height first, over whole rows, then across each scaled row.
  down_.prepare(stage.height, v.height);
  across_.prepare(stage.width, v.width);
  const int sw = stage.width;
  rows_.resize(static_cast<size_t>(sw) * v.height);
  std::vector<uint32_t> rb(sw), g(sw);
  for (int y = 0; y < v.height; ++y) {
    const Taps& t = down_.taps[y];
    std::fill(rb.begin(), rb.end(), 0u);
    std::fill(g.begin(), g.end(), 0u);
    for (int k = 0; k < t.count; ++k) {
      const uint32_t w = down_.weights[t.weightsAt + k];
      // A sliver of overlap can round to weight 0; its row would add nothing.
      if (w == 0) continue;
      const uint32_t* src = stage.row(t.first + k);
      for (int x = 0; x < sw; ++x) add(src[x], w, rb[x], g[x]);
    }
    uint32_t* out = rows_.data() + static_cast<size_t>(y) * sw;
    // Rounded back to 8 bits a channel here, so the second pass can read these rows as ordinary
    // pixels.
    for (int x = 0; x < sw; ++x) out[x] = blended(rb[x], g[x]);
  }
  for (int y = 0; y < v.height; ++y) {
    const uint32_t* src = rows_.data() + static_cast<size_t>(y) * sw;
    uint32_t* dst = pixels + static_cast<size_t>(v.y + y) * pitch + v.x;
    for (int x = 0; x < v.width; ++x) {
      const Taps& t = across_.taps[x];
      uint32_t sumRb = 0, sumG = 0;
      for (int k = 0; k < t.count; ++k) add(src[t.first + k], across_.weights[t.weightsAt + k], sumRb, sumG);
      dst[x] = blended(sumRb, sumG);
    }
  }
}

Surface WindowPicture::draw(const Surface& stage, int width, int height) {
  Surface out(width, height);
  draw(stage, out.pixels.data(), width, height, width);
  return out;
}

}  // namespace platform
