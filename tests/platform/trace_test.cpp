/*
 * Checks that a registered trace sink receives each traced line unchanged, and gets nothing more
 * once its handle is removed.
 */
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Trace, SinksSeeLinesUntilRemoved) {
  platform::setTraceEcho(false);
  std::vector<std::string> seen;
  int handle = platform::addTraceSink([&](const std::string& line) { seen.push_back(line); });
  platform::trace("[A] one");
  platform::removeTraceSink(handle);
  platform::trace("[A] two");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "[A] one");
}
