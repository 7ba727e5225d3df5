// Every sound name written in the game's sources is registered, and in the table its
// call uses: a stage that asks for a name the registry lacks would play nothing.
#include <gtest/gtest.h>
#include "support/text_pattern.h"
#include "asset_dir.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib/SoundRegistry.h"

namespace {

namespace fs = std::filesystem;

struct Use {
  std::string name;
  std::string call;  // the operation the literal is passed to, or "" when not a direct argument
  std::string where;
};

fs::path sourceRoot() { return fs::path(PIPO_ASSET_DIR) / ".." / "src"; }

// The sound names written on one line: a name alone, or the first argument of a call.
std::vector<std::pair<std::string, std::string>> namesOnLine(const std::string& line) {
  static const testsupport::TextPattern literal(R"re((?:\b(\w+)\s*\(\s*)?"((?:SE|BGM)_[A-Za-z0-9_]+)")re");
  std::vector<std::pair<std::string, std::string>> found;  // call, name
  for (const auto& m : literal.searchAll(line)) found.emplace_back(m[1], m[2]);
  return found;
}

std::vector<Use> soundNamesInSources() {
  const fs::path root = sourceRoot();
  std::vector<Use> uses;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& path = entry.path();
    std::string ext = path.extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string relative = fs::relative(path, root).generic_string();
    if (relative == "lib/SoundRegistry.cpp" || relative.rfind("platform/", 0) == 0) continue;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      for (const auto& [call, name] : namesOnLine(line))
        uses.push_back({name, call, relative + ":" + std::to_string(number)});
    }
  }
  return uses;
}

TEST(SoundNames, EveryNameInTheSourcesIsRegisteredInTheTableItsCallUses) {
  std::set<std::string> effects, music;
  for (const auto& row : SoundRegistry::effects()) effects.insert(row.name);
  for (const auto& row : SoundRegistry::music()) music.insert(row.name);
  const std::set<std::string> musicCalls = {"playBGM", "playFadeBGM", "setLoopFade", "setLoopFedeBGM", "clearBGM",
                                            "resetBGM", "startVolBGM", "endVolBGM", "insertVolBGM"};
  const std::set<std::string> effectCalls = {"playSE", "stopSE", "clearSE", "resetSE", "startVolSE",
                                             "endVolSE", "insertVolSE", "changeSoundEfect"};

  std::vector<Use> uses = soundNamesInSources();
  std::ostringstream missing;
  for (const auto& use : uses) {
    bool ok;
    if (musicCalls.count(use.call)) {
      ok = music.count(use.name) > 0;
    } else if (effectCalls.count(use.call)) {
      ok = effects.count(use.name) > 0;
    } else {
      // A bounce tag names the family "_1" to "_4" that the fall plays.
      ok = effects.count(use.name) || music.count(use.name) || effects.count(use.name + "_1");
    }
    if (!ok) missing << "  " << use.name << (use.call.empty() ? "" : " (" + use.call + ")") << " at " << use.where << "\n";
  }
  EXPECT_TRUE(missing.str().empty()) << "sound names not registered:\n" << missing.str();
}

TEST(SoundNames, TheScanReadsTheSourcesAndFindsNamesAndTheirCalls) {
  // An empty or missing tree would let the check above pass without looking.
  ASSERT_TRUE(fs::exists(sourceRoot() / "lib" / "SoundMaster.h"));
  using Found = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(namesOnLine(R"(  soundMaster->playBGM("BGM_MAIN_instrument"); sounds[b] = "SE_BUTTON";)"),
            (Found{{"playBGM", "BGM_MAIN_instrument"}, {"", "SE_BUTTON"}}));
  EXPECT_EQ(namesOnLine(R"(SoundDG::playSE( "SE_PAKA" ); log("SE_"); text("BGM_");)"), (Found{{"playSE", "SE_PAKA"}}));
  EXPECT_EQ(namesOnLine(R"(moveSetGravity(mc, 10, 20, "SE_BOUND");)"), (Found{{"", "SE_BOUND"}}));
}

}  // namespace
