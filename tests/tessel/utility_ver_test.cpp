// Version comparison, three numbers at most.
#include "tessel/utility/Ver.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// Compares versions part by part as numbers, so 1.10 beats 1.9; missing or unreadable parts count
// as 0, and a fourth part is ignored.
TEST(Ver, ComparesUpToThreeNumbers) {
  const std::vector<std::tuple<std::string, std::string, int>> cases = {
      {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0}, {"2", "10", -1}, {"1.x.3", "1.0.3", 0},
      {"1.2.3.9", "1.2.3.1", 0}, {"", "0", 0}, {"3a.1", "3.1", 0}, {"1.0.1", "1.0", 1},
  };
  for (const auto& [a, b, want] : cases) EXPECT_EQ(tessel::Ver::compare(a, b), want) << a << " vs " << b;
}
