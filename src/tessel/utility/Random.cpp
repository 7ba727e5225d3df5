/*
 * Draws every number from one generator, created and randomly seeded on first use, so reseeding it
 * affects all the range methods.
 */
#include "tessel/utility/Random.h"

#include <cmath>
#include <random>

namespace tessel {

namespace {
std::mt19937& engine() {
  static std::mt19937 e{std::random_device{}()};
  return e;
}
}  // namespace

double Random::unit() { return std::generate_canonical<double, 53>(engine()); }

int Random::range(int min, int max) {
  // The subtraction is done in double because max - min can overflow an int. The + 1 makes max
  // reachable: for 1 to 6 the span is 6, and a draw of 0.99 gives floor(5.94) + 1 = 6.
  double span = static_cast<double>(max) - static_cast<double>(min) + 1;
  return static_cast<int>(std::floor(unit() * span) + min);
}

double Random::rangeNumber(double min, double max) { return min + unit() * std::abs(max - min); }

std::uint32_t Random::rangeUint(std::uint32_t min, std::uint32_t max) {
  std::uint64_t span = static_cast<std::uint64_t>(max) - min + 1;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(unit() * static_cast<double>(span))) + min);
}

void Random::seed(std::uint32_t value) { engine().seed(value); }

}  // namespace tessel
