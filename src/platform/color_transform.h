// Colour transform of a display object: per-channel multipliers and offsets.
// Offsets are in 0..255 units; the alpha multiplier multiplies the object's alpha.
#pragma once

#include <cstdint>

namespace platform {

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }

  // parent.concat(child): the child's transform applied first, then this one.
  ColorTransform concat(const ColorTransform& c) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * c.redMultiplier;
    r.greenMultiplier = greenMultiplier * c.greenMultiplier;
    r.blueMultiplier = blueMultiplier * c.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * c.alphaMultiplier;
    r.redOffset = redOffset + redMultiplier * c.redOffset;
    r.greenOffset = greenOffset + greenMultiplier * c.greenOffset;
    r.blueOffset = blueOffset + blueMultiplier * c.blueOffset;
    r.alphaOffset = alphaOffset + alphaMultiplier * c.alphaOffset;
    return r;
  }

  // A solid tint toward colour 0xRRGGBB by amount (0 none, 1 full colour).
  static ColorTransform tint(uint32_t rgb, double amount) {
    ColorTransform t;
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 1 - amount;
    t.redOffset = ((rgb >> 16) & 0xff) * amount;
    t.greenOffset = ((rgb >> 8) & 0xff) * amount;
    t.blueOffset = (rgb & 0xff) * amount;
    return t;
  }
};

}  // namespace platform
