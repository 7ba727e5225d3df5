/*
 * Packs a bitmap's pixels into RGB bytes, encodes them to JPEG in memory and writes the result out
 * in one go. The file is opened only after the encoder has succeeded, so an empty picture or a
 * failed encode leaves an earlier file untouched.
 */
#include "system/MyShareJpeg.h"

#include <cstdint>
#include <fstream>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"
#pragma GCC diagnostic pop

#include "platform/render/surface.h"

bool MyShareJpeg::write(const platform::BitmapData& picture, const std::string& path, int quality) {
  const platform::Surface& surface = picture.surface();
  if (surface.empty()) return false;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(surface.width) * surface.height * 3);
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      // Alpha is dropped, not blended: 0x80336699 gives 0x33, 0x66, 0x99.
      const std::uint32_t argb = surface.getPixel32(x, y);
      rgb.push_back(static_cast<std::uint8_t>(argb >> 16));
      rgb.push_back(static_cast<std::uint8_t>(argb >> 8));
      rgb.push_back(static_cast<std::uint8_t>(argb));
    }
  }
  std::vector<std::uint8_t> bytes;
  // The encoder delivers its output in pieces, so each is appended. The lambda captures nothing
  // because the encoder takes a plain function pointer; the vector travels as context.
  auto sink = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  if (!stbi_write_jpg_to_func(sink, &bytes, surface.width, surface.height, 3, rgb.data(), quality)) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}
