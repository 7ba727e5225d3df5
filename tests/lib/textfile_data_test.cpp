// Checks the shipped data files under assets/textfile/ against what the stages,
// the tables and the bonus games rely on: row counts, cell shapes, codes, the
// fixed rows and the sticker counts that the stage classes report.
//
// The files are read here with a plain line and tab split, independent of the
// game's own reader, so a fault in the reader cannot hide a fault in a file.
#include <gtest/gtest.h>
#include "asset_dir.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

std::string dataPath(const std::string& name) { return std::string(PIPO_ASSET_DIR "/textfile/") + name; }

std::string readWhole(const std::string& name) {
  std::ifstream in(dataPath(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lines of the file (LF or CR LF), without a final empty line.
std::vector<Row> readRows(const std::string& name) {
  std::string text = readWhole(name);
  std::vector<Row> rows;
  std::string line;
  std::istringstream lines(text);
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Row cells;
    size_t start = 0;
    while (true) {
      size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(cells);
  }
  return rows;
}

bool isInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  return std::all_of(s.begin() + i, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isNumber(const std::string& s) {
  size_t dot = s.find('.');
  if (dot == std::string::npos) return isInteger(s);
  return isInteger(s.substr(0, dot)) && isInteger(s.substr(dot + 1)) && s[dot + 1] != '-';
}

bool validUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0)) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += extra + 1;
  }
  return true;
}

const std::vector<std::string> kTags = {
    "TENKOUSEI", "OUDAN",   "SKETCH",  "CURRY",   "FURO",     "BELL",   "WANI",   "IMAGE",     "TRASH",
    "DOCTOR",    "TEST",    "CINEMA",  "COOK",    "OTUKAI",   "CUT",    "EGG",    "GHOST",     "BRAVE",
    "INSECT",    "WORK",    "DELIVER", "WANKO",   "HALLOWEEN", "CHRISTMAS", "SUSHI", "THIEF",  "ONI",
    "IMAGE2",    "COOK2",   "TANPURE", "PIPO",    "BONAS1",   "KARIMONO", "KENKA", "SUIKA",  "BONAS2",
    "SLEEP",     "PET",     "RYOSIN",  "BONAS3",  "BUS",      "ROKURO", "SANPAI"};

// Highest sticker number that each stage class reports; stages not listed report none.
const std::map<std::string, int> kStickerCounts = {
    {"TENKOUSEI", 1}, {"OUDAN", 3},    {"SKETCH", 3}, {"CURRY", 3},     {"FURO", 4},      {"BELL", 3},
    {"WANI", 4},      {"IMAGE", 4},    {"TRASH", 4},  {"DOCTOR", 4},    {"TEST", 5},      {"CINEMA", 3},
    {"COOK", 6},      {"OTUKAI", 4},   {"CUT", 6},    {"EGG", 5},       {"GHOST", 4},     {"BRAVE", 5},
    {"INSECT", 6},    {"WORK", 4},     {"DELIVER", 3}, {"WANKO", 3},    {"HALLOWEEN", 6}, {"CHRISTMAS", 6},
    {"SUSHI", 4},     {"THIEF", 4},    {"ONI", 6},    {"IMAGE2", 3},    {"COOK2", 4},     {"TANPURE", 4},
    {"PIPO", 1},      {"KARIMONO", 5}, {"KENKA", 5},  {"SUIKA", 5},     {"SLEEP", 5},     {"PET", 5},
    {"RYOSIN", 4},    {"BUS", 5},      {"ROKURO", 5}, {"SANPAI", 6}};

const std::vector<std::string> kFiles = {"stageData.txt",       "hintData.txt",         "stickerData.txt",
                                         "BonusStageData.txt",  "Bonas1_FoodData.txt",  "Bonas2_StageData.txt",
                                         "Bonas3_StageData.txt"};

TEST(TextfileData, EveryFileIsNonEmptyUtf8WithoutBlankLines) {
  for (const auto& name : kFiles) {
    SCOPED_TRACE(name);
    std::string text = readWhole(name);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(validUtf8(text));
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << "byte-order mark";
    // An empty line ends a table early: the rows after it would never be read.
    auto rows = readRows(name);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_FALSE(rows[i].size() == 1 && rows[i][0].empty()) << "line " << i + 1;
    // A row stops at its first empty cell, so no cell may be empty.
    for (size_t i = 0; i < rows.size(); ++i)
      for (const auto& c : rows[i]) EXPECT_FALSE(c.empty()) << "line " << i + 1;
  }
}

TEST(TextfileData, StageTableHasTheFortyThreeStagesInPlayOrder) {
  auto rows = readRows("stageData.txt");
  ASSERT_EQ(rows.size(), 44u);
  EXPECT_EQ(rows[0], (Row{"no", "tag", "title", "tile", "firstTile", "isMoveButton", "isUpDownButton", "isStartButton",
                          "clearX", "clearY", "retry", "logo", "tileL120", "newX", "newY"}));
  for (size_t n = 1; n <= 43; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(rows[n].size(), 15u);
    EXPECT_EQ(rows[n][0], std::to_string(n));
    EXPECT_EQ(rows[n][1], kTags[n - 1]);
    for (size_t c = 3; c < 15; ++c) EXPECT_TRUE(isNumber(rows[n][c])) << rows[n][c];
    EXPECT_EQ(rows[n][11], "0");  // logo
    EXPECT_EQ(rows[n][12], "0");  // tileL120
  }
  EXPECT_EQ(rows[1][2], "ヤベーやつきた");
  EXPECT_EQ(rows[17][2], "サ〇コVSピポ");
  EXPECT_EQ(rows[40][2], "バレない？しゃべらナイト！");
  EXPECT_EQ(rows[4][8], "92.5");
  EXPECT_EQ(rows[4][9], "-32.5");
  EXPECT_EQ(rows[15][8], "62.5");
  EXPECT_EQ(rows[15][9], "-107.5");
  EXPECT_EQ(rows[17][6], "1");
  EXPECT_EQ(rows[12][7], "1");
  EXPECT_EQ(rows[43][7], "2");
}

TEST(TextfileData, HintRowsFollowTheStagesWithNoneAfterTheLastHint) {
  auto rows = readRows("hintData.txt");
  ASSERT_EQ(rows.size(), 44u);
  EXPECT_EQ(rows[0], (Row{"no", "tag", "hint1", "hint2", "hint3"}));
  const std::map<int, int> givenCounts = {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 3},
                                          {7, 3}, {8, 3}, {9, 2}, {10, 3}, {11, 1}};
  for (int n = 1; n <= 43; ++n) {
    SCOPED_TRACE(n);
    const Row& r = rows[n];
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], std::to_string(n));
    EXPECT_EQ(r[1], kTags[n - 1]);
    int count = 0;
    while (count < 3 && r[2 + count] != "none") ++count;
    for (int k = count; k < 3; ++k) EXPECT_EQ(r[2 + k], "none");
    bool bonus = kTags[n - 1].rfind("BONAS", 0) == 0;
    if (bonus) {
      EXPECT_EQ(count, 0);
    } else {
      EXPECT_GE(count, 1);
    }
    if (givenCounts.count(n)) {
      EXPECT_EQ(count, givenCounts.at(n));
    }
  }
}

TEST(TextfileData, StickerRowsCoverEveryStickerTheStagesReport) {
  auto rows = readRows("stickerData.txt");
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], (Row{"No.", "ステージ", "タイトル", "ヒント内容", "レア"}));
  std::map<std::string, int> counts;
  std::map<std::string, std::vector<std::string>> rarities;
  std::set<std::string> finished;  // stages whose group has ended
  std::string current;
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& r = rows[i];
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(isInteger(r[0]));
    ASSERT_TRUE(kStickerCounts.count(r[1])) << r[1];
    EXPECT_TRUE(r[4] == "1" || r[4] == "2" || r[4] == "3") << r[4];
    if (r[1] != current) {
      EXPECT_FALSE(finished.count(r[1])) << "rows of " << r[1] << " are not grouped";
      if (!current.empty()) finished.insert(current);
      current = r[1];
    }
    ++counts[r[1]];
    rarities[r[1]].push_back(r[4]);
  }
  for (const auto& [tag, count] : kStickerCounts) EXPECT_EQ(counts[tag], count) << tag;
  EXPECT_EQ(counts.size(), kStickerCounts.size());
  // The file opens with the three OUDAN rows; the one TENKOUSEI row carries the number 8.
  EXPECT_EQ(rows[1][1], "OUDAN");
  EXPECT_EQ(rows[3][1], "OUDAN");
  auto ten = std::find_if(rows.begin() + 1, rows.end(), [](const Row& r) { return r[1] == "TENKOUSEI"; });
  ASSERT_NE(ten, rows.end());
  EXPECT_EQ((*ten)[0], "8");
  EXPECT_EQ(rarities["TENKOUSEI"], (std::vector<std::string>{"1"}));
  EXPECT_EQ(rarities["OUDAN"], (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ(rarities["SKETCH"], (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ(rarities["CURRY"], (std::vector<std::string>{"1", "2", "1"}));
}

TEST(TextfileData, BonusItemNamesAreNineSingleWords) {
  auto rows = readRows("BonusStageData.txt");
  ASSERT_EQ(rows.size(), 10u);
  for (size_t i = 1; i <= 9; ++i) {
    ASSERT_EQ(rows[i].size(), 1u) << i;
    EXPECT_TRUE(std::all_of(rows[i][0].begin(), rows[i][0].end(),
                            [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }))
        << rows[i][0];
  }
}

TEST(TextfileData, FoodCatcherCourseHasItsCountsAndFixedRows) {
  auto rows = readRows("Bonas1_FoodData.txt");
  ASSERT_EQ(rows.size(), 255u);
  std::map<int, int> codes;
  std::set<size_t> levelRows;
  std::vector<std::vector<int>> grid;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 3u) << "row " << i;
    std::vector<int> g;
    for (const auto& c : rows[i]) {
      ASSERT_TRUE(isInteger(c)) << "row " << i;
      int v = std::stoi(c);
      g.push_back(v);
      ++codes[v];
      if (v == 20 || v == 30) levelRows.insert(i);
    }
    grid.push_back(g);
  }
  EXPECT_EQ(codes, (std::map<int, int>{{0, 449}, {1, 145}, {2, 140}, {3, 1}, {4, 1}, {5, 3}, {20, 13}, {30, 13}}));
  EXPECT_EQ(grid[18], (std::vector<int>{3, 0, 0}));
  EXPECT_EQ(grid[31], (std::vector<int>{0, 0, 5}));
  EXPECT_EQ(grid[35], (std::vector<int>{5, 0, 0}));
  EXPECT_EQ(grid[45], (std::vector<int>{20, 0, 5}));
  EXPECT_EQ(grid[74], (std::vector<int>{20, 1, 20}));
  EXPECT_EQ(grid[76], (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(grid[77], (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(grid[78], (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(grid[79], (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(grid[80], (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(grid[254], (std::vector<int>{0, 4, 0}));
  EXPECT_EQ(levelRows.size(), 19u);
  EXPECT_GE(*levelRows.begin(), 7u);
  EXPECT_LE(*levelRows.rbegin(), 74u);
  // The easy and normal courses are rows 0 to 79 plus item 2: 45 foods, 10 teas, item 1, three pieces.
  std::map<int, int> early;
  for (size_t i = 0; i < 76; ++i)
    for (int v : grid[i]) ++early[v];
  EXPECT_EQ(early[1], 45);
  EXPECT_EQ(early[2], 10);
}

TEST(TextfileData, CaveRunCourseCoversTheWholeRun) {
  auto rows = readRows("Bonas2_StageData.txt");
  ASSERT_GE(rows.size(), 70u);
  const std::set<int> known = {0, 1, 2, 3, 10, 20, 30};
  std::set<int> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 1u) << "line " << i + 1;
    ASSERT_TRUE(isInteger(rows[i][0])) << "line " << i + 1;
    int v = std::stoi(rows[i][0]);
    EXPECT_TRUE(known.count(v)) << "line " << i + 1;
    seen.insert(v);
  }
  EXPECT_EQ(seen, known);  // every hazard, the hard-only ones included, appears somewhere
  // The first cells are clear so the run can start.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rows[i][0], "0");
}

TEST(TextfileData, FutonEventsCoverEveryLevel) {
  auto rows = readRows("Bonas3_StageData.txt");
  ASSERT_GE(rows.size(), 150u);  // level 3 reads entries up to 149
  const std::set<int> known = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
  std::vector<int> ev;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 1u) << "line " << i + 1;
    ASSERT_TRUE(isInteger(rows[i][0])) << "line " << i + 1;
    ev.push_back(std::stoi(rows[i][0]));
    EXPECT_TRUE(known.count(ev.back())) << "line " << i + 1;
  }
  // At the normal level (entries 1 to 49) the ghost and the knocking must come, so
  // that the two special clears can be won.
  EXPECT_NE(std::find(ev.begin() + 1, ev.begin() + 50, 5), ev.begin() + 50);
  EXPECT_NE(std::find(ev.begin() + 1, ev.begin() + 50, 11), ev.begin() + 50);
  // Beyond entry 49 only the hard level plays, where the door does nothing.
  EXPECT_EQ(std::find(ev.begin() + 50, ev.begin() + 150, 11), ev.begin() + 150);
}

}  // namespace
