// Random numbers in a range. One shared generator; headless runs and tests seed it so
// that a run can be repeated.
#pragma once

#include <cstdint>
#include <string>

namespace tessel {

class Random {
 public:
  static inline const std::string VERSION = "1.0.2";

  // A uniform real in [0, 1).
  static double unit();
  // Each whole number from min to max, both included, equally likely.
  static int range(int min, int max);
  // A real from min up to, not including, min + |max - min|.
  static double rangeNumber(double min, double max);
  // As range, on unsigned 32-bit numbers; the span is worked out without wrapping.
  static std::uint32_t rangeUint(std::uint32_t min, std::uint32_t max);

  static void seed(std::uint32_t value);
};

}  // namespace tessel
