#include "lib/DataFileCheck.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "common/MyUtil.h"
#include "lib/TextManager.h"
#include "platform/value.h"
#include "tessel/core/Log.h"

namespace {

// Capacity of the progress records: at most 50 stages and 10 stickers per stage.
constexpr int kMaxStages = 50;
constexpr int kMinStages = 43;
constexpr int kMaxStickersPerStage = 10;

struct Line {
  int number;                      // line of the file
  std::vector<std::string> cells;  // as the table reader splits it, empty cells included
};

using Problem = std::optional<DataFileProblem>;

class FileRows {
 public:
  FileRows(const TextManager& text, std::string name) : fileName(std::move(name)) {
    int number = text.getFirstLine(fileName);
    std::string all = text.getLoadText(fileName);
    size_t start = 0;
    while (true) {
      size_t lf = all.find('\n', start);
      std::string line = all.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
      lines.push_back({number++, line.empty() ? std::vector<std::string>{} : MyUtil::textFieldToArray(line, "\t", 0)});
      raw.push_back(line);
      if (lf == std::string::npos) break;
      start = lf + 1;
    }
    if (all.empty()) {
      lines.clear();
      raw.clear();
    }
  }

  Problem at(const Line& line, const std::string& message) const { return DataFileProblem{fileName, line.number, message}; }
  Problem whole(const std::string& message) const { return DataFileProblem{fileName, 0, message}; }

  // The rows the table reader sees: an empty line ends the table, so one that has rows
  // after it would silently drop them; a row stops at its first empty cell.
  Problem checkShape() const {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (raw[i].empty()) return at(lines[i], "empty line inside the table; the rows after it would not be read");
      const auto& cells = lines[i].cells;
      for (size_t c = 0; c < cells.size(); ++c)
        if (cells[c].empty())
          return at(lines[i], cells.size() == 1 ? "row without cells"
                                                : "cell " + std::to_string(c + 1) +
                                                      " is empty; the cells after it would be lost");
    }
    return std::nullopt;
  }

  std::string fileName;
  std::vector<Line> lines;
  std::vector<std::string> raw;
};

bool isInteger(const std::string& s) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool isNumber(const std::string& s) {
  double d = platform::Value::parseNumber(s);
  return !s.empty() && !std::isnan(d) && !std::isinf(d);
}

bool isTag(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

const std::vector<std::string> kStageHeader = {"no",    "tag",    "title", "tile",     "firstTile",
                                               "isMoveButton", "isUpDownButton", "isStartButton", "clearX",
                                               "clearY", "retry",  "logo",  "tileL120", "newX", "newY"};

Problem checkStages(const FileRows& f, std::vector<std::string>& tags) {
  if (f.lines.empty()) return f.whole("the file is empty");
  if (f.lines[0].cells != kStageHeader) return f.at(f.lines[0], "the header must name the 15 columns no to newY");
  std::set<std::string> seen;
  for (size_t n = 1; n < f.lines.size(); ++n) {
    const Line& line = f.lines[n];
    if (line.cells.size() != 15)
      return f.at(line, "stage row with " + std::to_string(line.cells.size()) + " cells, 15 expected");
    if (line.cells[0] != std::to_string(n)) return f.at(line, "column no must be the stage number " + std::to_string(n));
    const std::string& tag = line.cells[1];
    if (!(isTag(tag) || tag == "none")) return f.at(line, "tag \"" + tag + "\" is not an upper-case word");
    if (tag != "none" && tag != "NONE" && !seen.insert(tag).second) return f.at(line, "tag " + tag + " appears twice");
    for (size_t c = 3; c < 15; ++c)
      if (!isNumber(line.cells[c])) return f.at(line, "column " + kStageHeader[c] + " is not a number");
    tags.push_back(tag);
  }
  int count = static_cast<int>(f.lines.size()) - 1;
  if (count < kMinStages || count > kMaxStages)
    return f.whole(std::to_string(count) + " stage rows; " + std::to_string(kMinStages) + " to " +
                   std::to_string(kMaxStages) + " expected");
  return std::nullopt;
}

Problem checkHints(const FileRows& f, const std::vector<std::string>& tags) {
  if (f.lines.empty()) return f.whole("the file is empty");
  if (f.lines.size() - 1 > tags.size()) return f.at(f.lines[tags.size() + 1], "more hint rows than stages");
  for (size_t n = 1; n < f.lines.size(); ++n) {
    const Line& line = f.lines[n];
    if (line.cells.size() < 2 || line.cells.size() > 5)
      return f.at(line, "hint row with " + std::to_string(line.cells.size()) + " cells, 2 to 5 expected");
    if (line.cells[1] != tags[n - 1]) return f.at(line, "row " + std::to_string(n) + " must be stage " + tags[n - 1]);
    bool none = false;
    for (size_t c = 2; c < line.cells.size(); ++c) {
      if (line.cells[c] == "none") none = true;
      else if (none) return f.at(line, "a hint after \"none\" would never be shown");
    }
  }
  return std::nullopt;
}

Problem checkStickers(const FileRows& f, const std::vector<std::string>& tags) {
  if (f.lines.empty()) return f.whole("the file is empty");
  std::set<std::string> known(tags.begin(), tags.end());
  std::map<std::string, int> counts;
  for (size_t r = 1; r < f.lines.size(); ++r) {
    const Line& line = f.lines[r];
    if (line.cells.size() != 5)
      return f.at(line, "sticker row with " + std::to_string(line.cells.size()) + " cells, 5 expected");
    const std::string& tag = line.cells[1];
    if (!known.count(tag) || tag == "none" || tag == "NONE") return f.at(line, "no stage has the tag \"" + tag + "\"");
    const std::string& rarity = line.cells[4];
    if (rarity != "1" && rarity != "2" && rarity != "3") return f.at(line, "rarity must be 1, 2 or 3");
    if (++counts[tag] > kMaxStickersPerStage)
      return f.at(line, "more than " + std::to_string(kMaxStickersPerStage) + " stickers for " + tag);
  }
  return std::nullopt;
}

Problem checkItemNames(const FileRows& f) {
  if (f.lines.size() < 10) return f.whole("the header and nine prize names are needed");
  return std::nullopt;
}

Problem checkIntegerRows(const FileRows& f, size_t cellsPerRow, size_t minRows,
                         const std::function<bool(int)>& knownCode) {
  for (const Line& line : f.lines) {
    if (line.cells.size() != cellsPerRow)
      return f.at(line, "row with " + std::to_string(line.cells.size()) + " cells, " + std::to_string(cellsPerRow) +
                            " expected");
    for (const auto& cell : line.cells) {
      if (!isInteger(cell)) return f.at(line, "\"" + cell + "\" is not a whole number");
      if (knownCode && !knownCode(std::stoi(cell))) return f.at(line, "unknown code " + cell);
    }
  }
  if (f.lines.size() < minRows)
    return f.whole(std::to_string(f.lines.size()) + " rows; at least " + std::to_string(minRows) + " needed");
  return std::nullopt;
}

}  // namespace

std::string DataFileProblem::text() const {
  return fileName + (line > 0 ? " line " + std::to_string(line) : "") + ": " + message;
}

std::optional<DataFileProblem> checkDataFiles(const TextManager& text) {
  for (const auto& name : TextManager::dataFileNames()) {
    if (!text.isRegistered(name)) return DataFileProblem{name, 0, "not registered"};
    if (!text.isLoaded(name)) return DataFileProblem{name, 0, text.getLoadError(name)};
    if (auto p = FileRows(text, name).checkShape()) return p;
  }
  std::vector<std::string> tags;
  if (auto p = checkStages(FileRows(text, "stageData.txt"), tags)) return p;
  if (auto p = checkHints(FileRows(text, "hintData.txt"), tags)) return p;
  if (auto p = checkStickers(FileRows(text, "stickerData.txt"), tags)) return p;
  if (auto p = checkItemNames(FileRows(text, "BonusStageData.txt"))) return p;
  // The easy and normal food courses end at row 80; the cave run reads cells 0 to 69;
  // the hard futon game reads the events of seconds 1 to 149.
  static const std::set<int> foodCodes = {0, 1, 2, 3, 4, 5, 20, 30};
  if (auto p = checkIntegerRows(FileRows(text, "Bonas1_FoodData.txt"), 3, 81,
                                [](int code) { return foodCodes.count(code) > 0; }))
    return p;
  if (auto p = checkIntegerRows(FileRows(text, "Bonas2_StageData.txt"), 1, 70, nullptr)) return p;
  if (auto p = checkIntegerRows(FileRows(text, "Bonas3_StageData.txt"), 1, 150, nullptr)) return p;
  return std::nullopt;
}

std::optional<DataFileProblem> loadDataFiles(TextManager& text) {
  for (const auto& name : TextManager::dataFileNames()) text.addFile(name);
  auto problem = checkDataFiles(text);
  if (problem) tessel::Log::logError("DataFileCheck", problem->text());
  return problem;
}
