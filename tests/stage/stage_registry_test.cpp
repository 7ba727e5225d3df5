// Stage classes by name, and the list that links each stage class into the game.
#include "support/text_pattern.h"
#include "stage/StageRegistry.h"
#include "asset_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/trace.h"
#include "stage/STAGE_BASE.h"

namespace {

// The constructor argument becomes the stage's name, so a test can tell from a created object
// which factory made it.
class Named : public STAGE_BASE {
 public:
  explicit Named(std::string n) { name = std::move(n); }
};

// The lambda keeps its own copy of the name, so the factory still works after the argument is
// gone.
StageRegistry::Factory makes(const std::string& n) {
  return [n] { return std::make_shared<Named>(n); };
}

// A file that cannot be opened gives an empty string rather than an error, which is why the caller
// checks for an empty list.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path kStageSources = std::filesystem::path(PIPO_ASSET_DIR) / ".." / "src" / "stage";

}  // namespace

TEST(StageRegistryTest, ClassesAreMadeByNameAndANameStaysWithItsFirstClass) {
  platform::setTraceEcho(false);
  std::vector<std::string> lines;
  // The sink writes into the local vector by reference, so it has to be removed before the test
  // returns.
  int sink = platform::addTraceSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_TRUE(StageRegistry::add("STAGE_REGISTRY_TEST", makes("first")));
  EXPECT_FALSE(StageRegistry::add("STAGE_REGISTRY_TEST", makes("second")));
  platform::removeTraceSink(sink);
  EXPECT_TRUE(StageRegistry::has("STAGE_REGISTRY_TEST"));
  EXPECT_EQ(StageRegistry::create("STAGE_REGISTRY_TEST")->name, "first");
  EXPECT_EQ(StageRegistry::create("STAGE_NO_SUCH_STAGE"), nullptr);
  // Only the refused second add may be traced; the lookup of the unknown name comes after the sink
  // is gone and cannot add to the count.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[StageRegistry] <ERROR> two stage classes are named STAGE_REGISTRY_TEST; the first one stays");
}

TEST(StageRegistryTest, ASubstituteLastsAsLongAsItLives) {
  StageRegistry::add("STAGE_SUBSTITUTED", makes("real"));
  {
    // One name already has a class and the other has none, so the end of the block must restore
    // the first and remove the second.
    StageRegistry::Substitute a("STAGE_SUBSTITUTED", makes("stand-in"));
    StageRegistry::Substitute b("STAGE_ONLY_IN_TESTS", makes("test"));
    EXPECT_EQ(StageRegistry::create("STAGE_SUBSTITUTED")->name, "stand-in");
    EXPECT_EQ(StageRegistry::create("STAGE_ONLY_IN_TESTS")->name, "test");
  }
  EXPECT_EQ(StageRegistry::create("STAGE_SUBSTITUTED")->name, "real");
  EXPECT_FALSE(StageRegistry::has("STAGE_ONLY_IN_TESTS"));
  {
    // A null factory withholds a registered name: until the block ends it counts as absent.
    StageRegistry::Substitute withheld("STAGE_SUBSTITUTED", nullptr);
    EXPECT_FALSE(StageRegistry::has("STAGE_SUBSTITUTED"));
    EXPECT_EQ(StageRegistry::create("STAGE_SUBSTITUTED"), nullptr);
  }
  EXPECT_EQ(StageRegistry::create("STAGE_SUBSTITUTED")->name, "real");
}

// A stage class left out of StageList.cpp would be dropped by the linker and the game
// would show the stand-in for it: every class named in src/stage must be listed, once.
TEST(StageRegistryTest, EveryStageClassIsListedAndReachable) {
  const std::string list = readFile(kStageSources / "StageList.cpp");
  ASSERT_FALSE(list.empty()) << "no StageList.cpp in " << kStageSources;
  // A multiset keeps repeats, so a class listed twice counts 2 and fails the check for exactly 1.
  std::multiset<std::string> listed;
  // Anchored at the line start, the pattern passes over entries commented out with slashes.
  const testsupport::TextPattern listedLine(R"(^\s*PIPO_STAGE\((\w+)\))");
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    if (auto m = listedLine.search(line)) listed.insert((*m)[1]);
  }
  std::set<std::string> defined;
  const testsupport::TextPattern definedLine(R"(^\s*PIPO_STAGE_CLASS\((\w+)\))");
  for (auto& entry : std::filesystem::recursive_directory_iterator(kStageSources)) {
    if (entry.path().extension() != ".cpp") continue;
    std::istringstream source(readFile(entry.path()));
    for (std::string line; std::getline(source, line);) {
      if (auto m = definedLine.search(line)) defined.insert((*m)[1]);
    }
  }
  for (auto& cls : defined) {
    EXPECT_EQ(listed.count(cls), 1u) << cls << " needs one line PIPO_STAGE(" << cls << ") in StageList.cpp";
    // The text match alone would not show that the class was linked in; this asks the running
    // registry.
    EXPECT_TRUE(StageRegistry::has(cls)) << cls;
  }
  for (auto& cls : listed) EXPECT_TRUE(defined.count(cls)) << cls << " is listed but no PIPO_STAGE_CLASS defines it";
}
