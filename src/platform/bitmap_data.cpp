/*
 * Keeps pixels premultiplied in a surface while callers pass straight 0xAARRGGBB colours,
 * converting on fill and again for PNG output. Drawing wraps the surface in a temporary Canvas,
 * then forces full alpha on an opaque bitmap and raises the version so that views notice. PNG
 * bytes are built in memory by stb_image_write, and the file writer saves those same bytes.
 */
#include "platform/bitmap_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/bitmap.h"
#include "platform/display_object.h"
#include "platform/render/canvas.h"
#include "platform/render/display_renderer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace platform {

BitmapData::BitmapData(int w, int h, bool transparent, uint32_t fillArgb)
    : surface_(w, h, transparent ? fillArgb : (fillArgb | 0xff000000)), transparent_(transparent) {}

// Whatever alpha drawing leaves behind is raised to 255 here, so both draw methods call it after
// rendering.
void BitmapData::makeOpaque() {
  if (transparent_) return;
  for (auto& p : surface_.pixels) p |= 0xff000000;
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
  if (!transparent_) argb |= 0xff000000;
  uint32_t p = premultiply(argb);
  // Edges are rounded down, so x 1.5 with width 2 spans 1.5 to 3.5 and fills columns 1 and 2.
  int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  int x1 = std::min(width(), static_cast<int>(std::floor(r.right())));
  int y1 = std::min(height(), static_cast<int>(std::floor(r.bottom())));
  for (int y = y0; y < y1; ++y) std::fill(surface_.row(y) + x0, surface_.row(y) + x1, p);
  ++version_;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  surface_.setPixel32(x, y, transparent_ ? argb : (argb | 0xff000000));
  ++version_;
}

void BitmapData::draw(const DisplayObject& source, const Matrix& m, const ColorTransform& ct) {
  if (disposed_) return;
  Canvas canvas(surface_);
  renderDisplayObject(source, canvas, m, ct, 1.0, true);
  makeOpaque();
  ++version_;
}

void BitmapData::draw(const BitmapData& source, const Matrix& m, const ColorTransform& ct) {
  if (disposed_) return;
  Canvas canvas(surface_);
  canvas.drawImage(source.surface(), m, ct, 1.0);
  makeOpaque();
  ++version_;
}

// Starts as 0 x 0 because the surface is replaced at once. The version is not copied: the clone
// counts from 0, so its number cannot be compared with the source's.
std::shared_ptr<BitmapData> BitmapData::clone() const {
  auto copy = std::make_shared<BitmapData>(0, 0, transparent_);
  copy->surface_ = surface_;
  copy->disposed_ = disposed_;
  copy->captionArea = captionArea;
  copy->caption = caption;
  copy->captionSize = captionSize;
  return copy;
}

void BitmapData::dispose() {
  surface_ = Surface();
  disposed_ = true;
  ++version_;
}

namespace {
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> encodePng(const Surface& surface) {
  std::vector<uint8_t> out;
  if (surface.empty()) return out;
  std::vector<uint8_t> rgba(static_cast<size_t>(surface.width) * surface.height * 4);
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      // PNG stores straight alpha, so the premultiplied colour is converted back before its bytes
      // are laid out as red, green, blue, alpha.
      uint32_t p = unpremultiply(surface.row(y)[x]);
      uint8_t* d = &rgba[(static_cast<size_t>(y) * surface.width + x) * 4];
      d[0] = (p >> 16) & 0xff;
      d[1] = (p >> 8) & 0xff;
      d[2] = p & 0xff;
      d[3] = p >> 24;
    }
  }
  stbi_write_png_to_func(appendBytes, &out, surface.width, surface.height, 4, rgba.data(), surface.width * 4);
  return out;
}

bool writePngFile(const Surface& surface, const std::string& path) {
  auto bytes = encodePng(surface);
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered bytes may fail to be written only then.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

std::vector<uint8_t> BitmapData::encodePng() const { return platform::encodePng(surface_); }
bool BitmapData::writePng(const std::string& path) const { return writePngFile(surface_, path); }

void Bitmap::drawContent(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const {
  if (bitmapData) canvas.drawImage(bitmapData->surface(), m, ct, a);
}

}  // namespace platform
