/*
 * Checks the game's data tables and reports the first problem found, or nothing. loadDataFiles
 * registers the files and calls checkDataFiles, which first looks at every file's loading and
 * shape and then at the contents of the tables, each by its own rules. FileRows cuts a text into
 * numbered lines and cells and turns a message into a problem with file and line. The order
 * matters: checkStages collects the stage tags, with which checkHints and checkStickers compare
 * their rows.
 */
#include "lib/DataFileCheck.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "common/MyUtil.h"
#include "lib/TextManager.h"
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

// lines and raw run side by side, one entry for each line of the text, so an index found in one
// holds for the other.
class FileRows {
 public:
  FileRows(const TextManager& text, std::string name) : fileName(std::move(name)) {
    // The number of the first line comes from the text manager, so that messages name lines of the
    // file rather than of the loaded text.
    int number = text.getFirstLine(fileName);
    std::string all = text.getLoadText(fileName);
    size_t start = 0;
    while (true) {
      size_t lf = all.find('\n', start);
      std::string line = all.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
      // First index 0 keeps empty cells in the result; any other would stop at the first one and
      // hide it from checkShape.
      lines.push_back({number++, line.empty() ? std::vector<std::string>{} : MyUtil::textFieldToArray(line, "\t", 0)});
      raw.push_back(line);
      if (lf == std::string::npos) break;
      start = lf + 1;
    }
    // An empty text still gives one empty line in the loop; it is dropped so that the checks can
    // tell an empty file by lines.empty().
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
    // An empty file has no lines and passes here; the checks of the single tables refuse it.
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

// A number as the data files write it: digits, a '-' in front, and a fraction where
// one is allowed; no exponent, no blank.
std::optional<double> readNumber(const std::string& s, bool fraction) {
  // whole counts the digits before the point. A point is taken only after a digit, so its index is
  // at least 1 and 0 can stand for none: -0.5 gives whole 1 and point 2, while .5 is refused.
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  size_t whole = 0, point = 0;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] >= '0' && s[k] <= '9') {
      if (!point) ++whole;
    } else if (s[k] == '.' && fraction && !point && whole) {
      point = k;
    } else {
      return std::nullopt;
    }
  }
  if (!whole || (point && point + 1 == s.size())) return std::nullopt;
  return std::strtod(s.c_str(), nullptr);
}

// A numeric cell within its range; the message names it as `what`.
std::optional<std::string> numberProblem(const std::string& what, const std::string& cell, long min, long max,
                                         bool fraction = false) {
  // The form is tested before the range, so 1.5 in a whole-number column is reported as not a
  // whole number, even if it lies within the range.
  auto v = readNumber(cell, fraction);
  if (!v) return what + (fraction ? " is not a number" : " is not a whole number");
  if (*v < min || *v > max) return what + " must be from " + std::to_string(min) + " to " + std::to_string(max);
  return std::nullopt;
}

size_t characterCount(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted: あ takes three bytes and
  // counts as one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// A text cell that is shown to the player: no control characters and not longer than
// its place on the screen.
std::optional<std::string> textProblem(const std::string& what, const std::string& cell, size_t maxCharacters) {
  // Read as unsigned, the bytes of multi-byte characters are 0x80 or more and pass; as signed
  // values they would be negative and fall below 0x20.
  for (unsigned char c : cell)
    if (c < 0x20 || c == 0x7F) return what + " holds a control character";
  if (characterCount(cell) > maxCharacters)
    return what + " is longer than " + std::to_string(maxCharacters) + " characters";
  return std::nullopt;
}

bool isTag(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

constexpr size_t kMaxTitleCharacters = 32;
constexpr size_t kMaxHintCharacters = 200;
constexpr size_t kMaxStickerHintCharacters = 100;

const std::vector<std::string> kStageHeader = {"no",    "tag",    "title", "tile",     "firstTile",
                                               "isMoveButton", "isUpDownButton", "isStartButton", "clearX",
                                               "clearY", "retry",  "logo",  "tileL120", "newX", "newY"};

// The numeric columns of the stage table and what the game can do with them: 1 to 3
// tiles, switches, the start button's kind, and marks placed on a stage's frame.
struct NumericColumn {
  // Counts from 0 and indexes both a row's cells and kStageHeader, so {3, 1, 3, false} holds the
  // column tile to 1, 2 or 3.
  size_t column;
  long min, max;
  bool fraction;
};
const NumericColumn kStageNumbers[] = {
    {3, 1, 3, false},     {4, 1, 3, false},  {5, 0, 1, false},  {6, 0, 1, false},     {7, 0, 2, false},
    {8, -640, 640, true}, {9, -640, 640, true}, {10, 1, 3, false}, {11, 0, 1, false}, {12, 0, 1, false},
    {13, -640, 640, false}, {14, -640, 640, false}};

Problem checkStages(const FileRows& f, std::vector<std::string>& tags) {
  if (f.lines.empty()) return f.whole("the file is empty");
  // Names and order must match exactly, which lets the code below address columns by number.
  if (f.lines[0].cells != kStageHeader) return f.at(f.lines[0], "the header must name the 15 columns no to newY");
  std::set<std::string> seen;
  for (size_t n = 1; n < f.lines.size(); ++n) {
    const Line& line = f.lines[n];
    if (line.cells.size() != 15)
      return f.at(line, "stage row with " + std::to_string(line.cells.size()) + " cells, 15 expected");
    if (line.cells[0] != std::to_string(n)) return f.at(line, "column no must be the stage number " + std::to_string(n));
    const std::string& tag = line.cells[1];
    if (!(isTag(tag) || tag == "none")) return f.at(line, "tag \"" + tag + "\" is not an upper-case word");
    // none and NONE may stand on several rows; other tags must differ, because a sticker row
    // refers to its stage by the tag alone.
    if (tag != "none" && tag != "NONE" && !seen.insert(tag).second) return f.at(line, "tag " + tag + " appears twice");
    if (auto p = textProblem("column title", line.cells[2], kMaxTitleCharacters)) return f.at(line, *p);
    // After this loop columns 3, 4 and 10 are known to be whole numbers, on which the std::stol
    // calls below depend.
    for (const auto& c : kStageNumbers)
      if (auto p = numberProblem("column " + kStageHeader[c.column], line.cells[c.column], c.min, c.max, c.fraction))
        return f.at(line, *p);
    // The tile a stage starts or restarts on is one of its own.
    for (size_t c : {4, 10})
      if (std::stol(line.cells[c]) > std::stol(line.cells[3]))
        return f.at(line, "column " + kStageHeader[c] + " is past the stage's " + line.cells[3] + " tiles");
    // Stage n has its tag at index n - 1, stages tagged none included; checkHints relies on this.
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
  // The header takes index 0, so with 43 tags the first row too many is at index 44. Fewer rows
  // than stages are accepted. This test also keeps tags[n - 1] in range below.
  if (f.lines.size() - 1 > tags.size()) return f.at(f.lines[tags.size() + 1], "more hint rows than stages");
  for (size_t n = 1; n < f.lines.size(); ++n) {
    const Line& line = f.lines[n];
    if (line.cells.size() < 2 || line.cells.size() > 5)
      return f.at(line, "hint row with " + std::to_string(line.cells.size()) + " cells, 2 to 5 expected");
    if (line.cells[0] != std::to_string(n)) return f.at(line, "column no must be the stage number " + std::to_string(n));
    if (line.cells[1] != tags[n - 1]) return f.at(line, "row " + std::to_string(n) + " must be stage " + tags[n - 1]);
    bool none = false;
    // Cells 2 to 4 are the hints, numbered from 1 in the messages. Once none is met, only further
    // none cells may follow.
    for (size_t c = 2; c < line.cells.size(); ++c) {
      if (line.cells[c] == "none") none = true;
      else if (none) return f.at(line, "a hint after \"none\" would never be shown");
      else if (auto p = textProblem("hint " + std::to_string(c - 1), line.cells[c], kMaxHintCharacters))
        return f.at(line, *p);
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
    // The set also holds none and NONE when stages have them, so these are refused separately.
    if (!known.count(tag) || tag == "none" || tag == "NONE") return f.at(line, "no stage has the tag \"" + tag + "\"");
    if (auto p = numberProblem("column No.", line.cells[0], 1, 99999)) return f.at(line, *p);
    if (auto p = textProblem("the title", line.cells[2], kMaxTitleCharacters)) return f.at(line, *p);
    if (auto p = textProblem("the hint", line.cells[3], kMaxStickerHintCharacters)) return f.at(line, *p);
    const std::string& rarity = line.cells[4];
    if (rarity != "1" && rarity != "2" && rarity != "3") return f.at(line, "rarity must be 1, 2 or 3");
    // Counted over the whole file, so a stage's stickers need not stand together; the eleventh is
    // refused.
    if (++counts[tag] > kMaxStickersPerStage)
      return f.at(line, "more than " + std::to_string(kMaxStickersPerStage) + " stickers for " + tag);
  }
  return std::nullopt;
}

// Each prize name builds the name of its picture on the select screen.
Problem checkItemNames(const FileRows& f) {
  if (f.lines.size() < 10) return f.whole("the header and nine prize names are needed");
  for (size_t r = 1; r <= 9; ++r) {
    const Line& line = f.lines[r];
    if (line.cells.size() != 1)
      return f.at(line, "prize row with " + std::to_string(line.cells.size()) + " cells, 1 expected");
    const std::string& name = line.cells[0];
    if (!isTag(name)) return f.at(line, "prize name \"" + name + "\" is not an upper-case word");
    if (name.size() > kMaxTitleCharacters)
      return f.at(line, "prize name is longer than " + std::to_string(kMaxTitleCharacters) + " characters");
  }
  return std::nullopt;
}

// The layouts of the bonus games: rows of codes, each game knowing its own.
Problem checkIntegerRows(const FileRows& f, size_t cellsPerRow, size_t minRows, const std::set<long>& knownCodes) {
  for (const Line& line : f.lines) {
    if (line.cells.size() != cellsPerRow)
      return f.at(line, "row with " + std::to_string(line.cells.size()) + " cells, " + std::to_string(cellsPerRow) +
                            " expected");
    for (const auto& cell : line.cells) {
      // digits is the index where the digits must begin. An empty cell or a lone '-' has nothing
      // there and is refused; -5 goes on to the code check.
      size_t digits = !cell.empty() && cell[0] == '-' ? 1 : 0;
      if (digits == cell.size() || cell.find_first_not_of("0123456789", digits) != std::string::npos)
        return f.at(line, "\"" + cell + "\" is not a whole number");
      // The test above leaves only digits after an optional '-', a form readNumber accepts, so
      // there is a value to take.
      double code = *readNumber(cell, false);
      // The size is tested first, so that a very long number is not cast to long, where it might
      // not fit.
      if (std::fabs(code) > 1e9 || !knownCodes.count(static_cast<long>(code))) return f.at(line, "unknown code " + cell);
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
  // All files pass through this loop first, so a file that is not loaded or has a broken shape is
  // reported before any problem in the contents.
  for (const auto& name : TextManager::dataFileNames()) {
    if (!text.isRegistered(name)) return DataFileProblem{name, 0, "not registered"};
    if (!text.isLoaded(name)) return DataFileProblem{name, text.getLoadErrorLine(name), text.getLoadError(name)};
    if (auto p = FileRows(text, name).checkShape()) return p;
  }
  std::vector<std::string> tags;
  if (auto p = checkStages(FileRows(text, "stageData.txt"), tags)) return p;
  if (auto p = checkHints(FileRows(text, "hintData.txt"), tags)) return p;
  if (auto p = checkStickers(FileRows(text, "stickerData.txt"), tags)) return p;
  if (auto p = checkItemNames(FileRows(text, "BonusStageData.txt"))) return p;
  // The easy and normal food courses end at row 80; the cave run reads cells 0 to 69;
  // the hard futon game reads the events of seconds 1 to 149.
  if (auto p = checkIntegerRows(FileRows(text, "Bonas1_FoodData.txt"), 3, 81, {0, 1, 2, 3, 4, 5, 20, 30})) return p;
  if (auto p = checkIntegerRows(FileRows(text, "Bonas2_StageData.txt"), 1, 70, {0, 1, 2, 3, 10, 20, 30})) return p;
  if (auto p = checkIntegerRows(FileRows(text, "Bonas3_StageData.txt"), 1, 150, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11})) return p;
  return std::nullopt;
}

std::optional<DataFileProblem> loadDataFiles(TextManager& text) {
  // checkDataFiles reports a name that is not registered, so all names are added first.
  for (const auto& name : TextManager::dataFileNames()) text.addFile(name);
  auto problem = checkDataFiles(text);
  if (problem) tessel::Log::logError("DataFileCheck", problem->text());
  return problem;
}
