/*
 * Turns the tab-separated data files into lookups by stage number or sticker serial. The stage,
 * hint and prize tables are parsed on first use and kept; their flags are set only after a
 * successful read, so a later call tries again. Parsing the stage table also builds the sticker
 * list and then runs the hook. The getters answer 0, false or an empty text for numbers out of
 * range or tables not available, so callers need no check of their own before asking.
 */
#include "Tables.h"

#include <cmath>
#include <limits>

#include "lib/Pro.h"
#include "lib/TextManager.h"
#include "platform/value.h"
#include "tessel/core/Log.h"

namespace {

// Returned by reference for cells that do not exist, so it has to outlive the call.
const std::string kNoText;

// Rows may differ in length, so the column is checked against its own row.
const std::string& cellOf(const MyUtil::Table& rows, size_t row, size_t column) {
  if (row >= rows.size() || column >= rows[row].size()) return kNoText;
  return rows[row][column];
}

// A numeric cell as a whole number, the fraction dropped toward zero; not a number, or
// one no int holds, gives 0 (the start-up check lets neither through).
int toInt(const std::string& cell) {
  if (cell.empty()) return 0;
  double d = std::trunc(platform::Value::parseNumber(cell));
  // Written as a negated range test so that NaN, which fails both comparisons, is caught too;
  // casting such a value to int would be undefined.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(d);
}

// Just these two spellings count; any other text is looked up as a tag.
bool noStickerTag(const std::string& tag) { return tag == "none" || tag == "NONE"; }

}  // namespace

// A leading zero stands alone: "A07" gives 0 with length 1, while "A305" gives 30. With two digits
// at most, stoi cannot overflow.
Tables::NumberMatch Tables::numberExp(const std::string& text) {
  NumberMatch match;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') continue;
    bool two = c != '0' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
    match.position = i;
    match.length = two ? 2 : 1;
    match.value = std::stoi(text.substr(i, match.length));
    break;
  }
  return match;
}

Tables::Tables(const TextManager& textManager) : text(textManager) {}

// On failure rows is left as it was, and the error is logged once per file name however often the
// table is asked for.
bool Tables::readTable(const std::string& fileName, MyUtil::Table& rows) const {
  if (!text.isLoaded(fileName)) {
    // Never build a table from a file that was not read: it would stay empty for the run.
    if (reportedFiles.insert(fileName).second)
      tessel::Log::logError("Tables", fileName + " has not been read; its table stays unavailable");
    return false;
  }
  rows = MyUtil::textFieldToArrayArray(MyUtil::toFieldText(text.getLoadText(fileName)), "\t", 0, 0);
  return true;
}

bool Tables::ensureStageTable() {
  if (stageParsed) return true;
  if (!readTable("stageData.txt", stageRows)) return false;
  // Set before the next steps because parseStickerTable reads cells through stageCell, which calls
  // this method again; without the flag it would recurse without end.
  stageParsed = true;
  // Row 0 is not a stage, so 44 rows make 43 stages and a stage number is its own row index.
  stageNum = stageRows.empty() ? 0 : static_cast<int>(stageRows.size()) - 1;
  parseStickerTable();
  if (stageTableParsedHook) stageTableParsedHook();
  return true;
}

bool Tables::ensureHintTable() {
  if (hintParsed) return true;
  if (!readTable("hintData.txt", hintRows)) return false;
  hintParsed = true;
  hintCounts.assign(hintRows.size(), 0);
  for (size_t n = 1; n < hintRows.size(); ++n) {
    // Hints stand in columns 2 to 4; the padding makes those cells exist for the loop below, which
    // stops at the first gap, so a hint after "none" is not counted.
    if (hintRows[n].size() < 10) hintRows[n].resize(10);
    // Count the hints that are there: a row that ends early has no hint in its missing cells.
    int count = 0;
    while (count < 3) {
      const std::string& cell = hintRows[n][2 + count];
      if (cell.empty() || cell == "none") break;
      ++count;
    }
    hintCounts[n] = count;
  }
  return true;
}

// Serials follow the play order of the stages, then the row order in the sticker file: if stage 1
// has two rows they become 1 and 2, and the first row of the next stage with stickers becomes 3.
// Reordering either file therefore renumbers stickers. Rows whose tag belongs to no stage get no
// serial.
void Tables::parseStickerTable() {
  stickers.assign(1, Sticker());
  stickerCounts.assign(static_cast<size_t>(stageNum) + 1, 0);
  stickerMax = 0;
  if (!readTable("stickerData.txt", stickerRows)) return;
  int serial = 0;
  for (int n = 1; n <= stageNum; ++n) {
    const std::string& tag = stageCell(n, 1);
    if (noStickerTag(tag)) continue;
    for (size_t r = 1; r < stickerRows.size(); ++r) {
      if (cellOf(stickerRows, r, 1) != tag) continue;
      ++serial;
      ++stickerCounts[n];
      stickers.push_back({n, cellOf(stickerRows, r, 2), cellOf(stickerRows, r, 3), toInt(cellOf(stickerRows, r, 4))});
    }
  }
  stickerMax = serial;
}

bool Tables::ensureItemNames() {
  if (itemNamesParsed) return true;
  MyUtil::Table rows;
  if (!readTable("BonusStageData.txt", rows)) return false;
  itemNamesParsed = true;
  // Ten slots whatever the file's length, so GetItemName can index rows 1 to 9 directly; missing
  // rows stay empty.
  itemNameRows.assign(10, {});
  for (size_t r = 1; r < rows.size() && r <= 9; ++r) itemNameRows[r] = rows[r];
  return true;
}

// The reference points into the table itself or to kNoText. A negative column turns into a huge
// index and ends at kNoText too.
const std::string& Tables::stageCell(int stage, int column) {
  if (!ensureStageTable() || stage < 1 || stage > stageNum) return kNoText;
  return cellOf(stageRows, static_cast<size_t>(stage), static_cast<size_t>(column));
}

int Tables::stageInt(int stage, int column) { return toInt(stageCell(stage, column)); }

// From here on each getter is tied to a fixed column of the stage file; a column inserted there
// shifts those after it.
int Tables::getSaveKanriNo(int stage) { return stageInt(stage, 0); }
std::string Tables::getStageTag(int stage) { return stageCell(stage, 1); }
std::string Tables::getStageName(int stage) { return stageCell(stage, 2); }
int Tables::getStageTile(int stage) { return stageInt(stage, 3); }
int Tables::getStageTileStandard(int stage) { return stageInt(stage, 4); }
bool Tables::getStageIsMoveBtn(int stage) { return stageInt(stage, 5) > 0; }
int Tables::getStageIsUpDownBtn(int stage) { return stageInt(stage, 6); }
int Tables::getStageIsStartBtn(int stage) { return stageInt(stage, 7); }
int Tables::getClearPosX(int stage) { return stageInt(stage, 8); }
int Tables::getClearPosY(int stage) { return stageInt(stage, 9); }
int Tables::getStageTileRetry(int stage) { return stageInt(stage, 10); }
int Tables::getChangeLogo(int stage) { return stageInt(stage, 11); }
int Tables::tileL120(int stage) { return stageInt(stage, 12); }
int Tables::getNewPosX(int stage) { return stageInt(stage, 13); }
int Tables::getNewPosY(int stage) { return stageInt(stage, 14); }

int Tables::getStageNum() {
  ensureStageTable();
  return stageNum;
}

// The count is found by the stage's column 0, used as a row number of the hint file, whereas
// getHintContent searches that file by tag. Both have to agree for a stage.
int Tables::getHintNum(int stage) {
  if (!ensureHintTable() || !ensureStageTable()) return 0;
  int slot = getSaveKanriNo(stage);
  return (slot >= 1 && slot < static_cast<int>(hintCounts.size())) ? hintCounts[slot] : 0;
}

std::string Tables::getHintContent(int stage, int hintNo) {
  if (!ensureHintTable() || hintNo < 1 || hintNo > 3) return "";
  std::string tag = getStageTag(stage);
  if (tag.empty()) return "";
  for (const auto& row : hintRows)
    if (row.size() > 1 && row[1] == tag) return row.size() > static_cast<size_t>(hintNo) + 1 ? row[hintNo + 1] : "";
  return "";
}

// Before a successful parse stickerMax is 0, so the range check also covers a missing table, here
// and in the other lookups by serial.
int Tables::getStickerStageNo(int serial) {
  ensureStageTable();
  return (serial >= 1 && serial <= stickerMax) ? stickers[serial].stage : 0;
}

int Tables::getStickerNum(int stage) {
  ensureStageTable();
  return (stage >= 1 && stage < static_cast<int>(stickerCounts.size())) ? stickerCounts[stage] : 0;
}

std::string Tables::getStickerName(int serial) {
  ensureStageTable();
  return (serial >= 1 && serial <= stickerMax) ? stickers[serial].title : "";
}

std::string Tables::getStickerHint(int serial) {
  ensureStageTable();
  return (serial >= 1 && serial <= stickerMax) ? stickers[serial].hint : "";
}

int Tables::getStickerRarity(int serial) {
  ensureStageTable();
  return (serial >= 1 && serial <= stickerMax) ? stickers[serial].rarity : 0;
}

int Tables::getStickerMax() {
  ensureStageTable();
  return stickerMax;
}

std::string Tables::GetItemName(int stage, int itemID) {
  if (!ensureItemNames() || itemID < 1 || itemID > 3) return "";
  // Three rows to a bonus stage: stage 36, prize 2 gives 4 / 4 * 3 + 2 = 5, and stage 40, prize 3
  // gives 9. The division drops remainders, so 34 would read the rows of 32.
  int row = (stage - 32) / 4 * 3 + itemID;
  if (row < 1 || row > 9) return "";
  std::string name;
  for (const auto& cell : itemNameRows[row]) {
    if (cell.empty()) continue;
    if (!name.empty()) name += ",";
    name += cell;
  }
  return name;
}

std::vector<std::vector<int>> Tables::GetBonasStage1_bigData() const {
  MyUtil::Table rows;
  std::vector<std::vector<int>> course;
  if (!readTable("Bonas1_FoodData.txt", rows)) return course;
  for (const auto& row : rows) {
    // A short row gives 0 for its missing lanes, so each entry has three values.
    auto lane = [&row](size_t i) { return i < row.size() ? toInt(row[i]) : 0; };
    course.push_back({lane(0), lane(1), lane(2)});
  }
  return course;
}

namespace {
// A row without exactly one cell becomes 0 and is not skipped, which keeps the later values at
// their row's index.
std::vector<int> oneIntegerPerRow(const MyUtil::Table& rows) {
  std::vector<int> values;
  for (const auto& row : rows) values.push_back(row.size() == 1 ? toInt(row[0]) : 0);
  return values;
}
}  // namespace

std::vector<int> Tables::GetBonas2StageData() const {
  MyUtil::Table rows;
  return readTable("Bonas2_StageData.txt", rows) ? oneIntegerPerRow(rows) : std::vector<int>();
}

std::vector<int> Tables::GetBonas3StageData() const {
  MyUtil::Table rows;
  return readTable("Bonas3_StageData.txt", rows) ? oneIntegerPerRow(rows) : std::vector<int>();
}

// 7 with three digits gives "007"; a number already longer is not cut.
std::string Tables::convertNum(int num, int digits) {
  std::string text = std::to_string(num);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

// Passes straight on to Pro::StegeNumSet, so both give the same number.
int Tables::getDispStageNo(int stage) { return Pro::StegeNumSet(stage); }
