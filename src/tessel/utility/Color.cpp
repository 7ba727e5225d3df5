/*
 * Forwards the colour code conversions to Str, so both classes give the same results.
 */
#include "tessel/utility/Color.h"

#include "tessel/utility/Str.h"

namespace tessel {

std::uint32_t Color::CodeToHex(const std::string& code) { return Str::colorToUint(code); }

std::string Color::HexToCode(std::uint32_t hex) { return Str::uintToColor(hex); }

}  // namespace tessel
