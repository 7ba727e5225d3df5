// Comparison of version texts such as "1.10.2": up to three whole numbers, major first.
#pragma once

#include <string>

namespace tessel {

class Ver {
 public:
  static inline const std::string VERSION = "1.0.0";

  // 1 when ver1 is the higher version, -1 when ver2 is, 0 when they are equal.
  static int compare(const std::string& ver1, const std::string& ver2);
};

}  // namespace tessel
