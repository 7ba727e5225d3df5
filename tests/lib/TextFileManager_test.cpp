/*
 * Checks batch loading of text files: TextFileManager reads the requested names in order and
 * reports through two callbacks, which must be set before load because everything is reported by
 * the time it returns. A single TextFileLoader does the reading and can convert line breaks.
 */
#include "lib/TextFileManager.h"

#include <gtest/gtest.h>

#include "LibTestSupport.h"

namespace {

TEST(TextFileManager, ReportsEveryFileInOrderWithProgress) {
  auto dir = libtest::freshFolder("batch");
  libtest::writeFile(dir / "a.txt", "one\r\ntwo\r\n");
  libtest::writeFile(dir / "b.txt", "  b  ");
  TextFileManager manager(dir.string());
  std::vector<std::pair<int, int>> steps;
  std::vector<std::pair<std::string, std::optional<std::string>>> got;
  manager.setProgressCallback([&](int total, int loaded) { steps.emplace_back(total, loaded); });
  manager.setCompletionCallback([&](const auto& files) { got = files; });
  manager.load({"b.txt", "missing.txt", "a.txt"});
  // The missing file counts as a step too, and the full count is reported a second time at the
  // end.
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {3, 3}, {3, 3}}));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].first, "b.txt");
  EXPECT_EQ(got[0].second, std::optional<std::string>("  b  "));  // as stored without conversion
  EXPECT_EQ(got[1].first, "missing.txt");
  EXPECT_FALSE(got[1].second.has_value());
  EXPECT_EQ(got[2].second, std::optional<std::string>("one\r\ntwo\r\n"));
  manager.dispose();
  // A second dispose must be harmless.
  manager.dispose();
}

TEST(TextFileManager, ConvertsLineBreaksWhenAsked) {
  auto dir = libtest::freshFolder("batch-convert");
  libtest::writeFile(dir / "a.txt", "one\rtwo\r\n\r\n");
  TextFileLoader loader("a.txt", nullptr, dir.string(), true);
  EXPECT_TRUE(loader.isLoaded);
  // Conversion also drops the breaks at the end of the text.
  EXPECT_EQ(loader.text, std::optional<std::string>("one\ntwo"));
  TextFileLoader shipped("stageData.txt");  // the default folder is textfile/ of the assets
  EXPECT_TRUE(shipped.isLoaded);
}

}  // namespace
