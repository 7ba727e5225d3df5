// The format of a run of text: face, size, colour, weight and paragraph alignment.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct TextFormat {
  std::string font = "sans";
  double size = 12;
  uint32_t color = 0x000000;  // 0xRRGGBB
  bool bold = false;
  std::string align = "left";  // "left", "center", "right"

  bool sameLook(const TextFormat& o) const {
    return font == o.font && size == o.size && color == o.color && bold == o.bold;
  }
};

}  // namespace platform
