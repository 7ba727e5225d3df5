// Named colours (the sixteen basic colours of HTML 4) and conversions between colour
// values 0xRRGGBB, their components and colour codes "#rrggbb".
#pragma once

#include <cstdint>
#include <string>

namespace tessel {

class Color {
 public:
  static inline const std::string VERSION = "1.0.0";

  static constexpr std::uint32_t WHITE = 0xFFFFFF;
  static constexpr std::uint32_t OLIVE = 0x808000;
  static constexpr std::uint32_t YELLOW = 0xFFFF00;
  static constexpr std::uint32_t FUCHSIA = 0xFF00FF;
  static constexpr std::uint32_t SILVER = 0xC0C0C0;
  static constexpr std::uint32_t AQUA = 0x00FFFF;
  static constexpr std::uint32_t LIME = 0x00FF00;
  static constexpr std::uint32_t RED = 0xFF0000;
  static constexpr std::uint32_t GRAY = 0x808080;
  static constexpr std::uint32_t BLUE = 0x0000FF;
  static constexpr std::uint32_t GREEN = 0x008000;
  static constexpr std::uint32_t PURPLE = 0x800080;
  static constexpr std::uint32_t BLACK = 0x000000;
  static constexpr std::uint32_t NAVY = 0x000080;
  static constexpr std::uint32_t TEAL = 0x008080;
  static constexpr std::uint32_t MAROON = 0x800000;

  struct RGB {
    std::uint32_t r = 0, g = 0, b = 0;
  };

  // Components are not masked: one above 255 spills into its neighbour.
  static std::uint32_t RGBToHex(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }
  static RGB HexToRGB(std::uint32_t hex) { return {(hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF}; }
  static std::uint32_t CodeToHex(const std::string& code);
  static std::string HexToCode(std::uint32_t hex);
};

}  // namespace tessel
