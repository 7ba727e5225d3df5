/*
 * Checks the validation of the game's text tables from both sides: the shipped files must load
 * without a problem, and a copy with one deliberate defect must be refused with a message that
 * names the file and, where one applies, the line. A parameterised test takes each defect from a
 * table, applies it to a copy of the shipped folder and runs loadDataFiles on that copy through a
 * TextManager. The result is an optional problem, empty when all is well. A last test pins how
 * lines are counted when a file starts with blank ones.
 */
#include "lib/DataFileCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "LibTestSupport.h"
#include "lib/TextManager.h"

namespace {

TEST(DataFileCheck, TheShippedFilesPass) {
  TextManager text(libtest::shippedFolder());
  auto problem = loadDataFiles(text);
  // The streamed text is evaluated only when the expectation fails, which is just when problem
  // holds a value, so an empty optional is not dereferenced here.
  EXPECT_FALSE(problem.has_value()) << problem->text();
  // The absence of a problem is not enough: a file that the loader left out would go unreported
  // too, so every known name must also be marked as loaded.
  for (const auto& name : TextManager::dataFileNames()) EXPECT_TRUE(text.isLoaded(name)) << name;
}

// Replaces line `line` (1-based) of the text.
std::string withLine(const std::string& text, int line, const std::string& replacement) {
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  size_t end = text.find('\n', start);
  return text.substr(0, start) + replacement + (end == std::string::npos ? "" : text.substr(end));
}

// One defect and the report it must cause. The name becomes part of both the test's name and its
// folder's name, so it has to be unique and made of letters, digits or underscores, as GoogleTest
// requires.
struct BrokenCase {
  const char* name;
  std::string file;
  std::function<std::string(const std::string&)> change;  // empty: the file is removed
  std::string expected;                                      // start of the message
};

class BrokenDataFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDataFile, IsReportedWithItsFileAndLine) {
  const auto& c = GetParam();
  // The folder carries the case's name, so the damage done for one case does not reach another
  // case or the shipped files.
  auto dir = libtest::copyOfShippedFiles(std::string("broken-") + c.name);
  // A std::function made from nullptr converts to false, which is how the Missing case asks for
  // the file to be deleted and not rewritten.
  if (c.change) {
    libtest::writeFile(dir / c.file, c.change(libtest::readFile(dir / c.file)));
  } else {
    std::filesystem::remove(dir / c.file);
  }
  // Created only after the damage is on disk, so that whatever it reads, and whenever it reads it,
  // comes from the broken copy.
  TextManager text(dir.string());
  auto problem = loadDataFiles(text);
  // This must be an ASSERT: the lines below dereference problem, which is empty if the defect went
  // unnoticed.
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->fileName, c.file);
  // Only the start is compared, so an expected text may stop before the wording that does not
  // matter. FutonTooShort gives just the file name, a colon and a space, which still proves that
  // the message carries no line number.
  EXPECT_EQ(problem->text().substr(0, c.expected.size()), c.expected) << problem->text();
}

INSTANTIATE_TEST_SUITE_P(
    DataFileCheck, BrokenDataFile,
    ::testing::Values(
        BrokenCase{"Missing", "hintData.txt", nullptr, "hintData.txt: cannot be read"},
        BrokenCase{"NotUtf8", "stickerData.txt",
                   [](const std::string& t) { return withLine(t, 5, "4\tOUDAN\t\xE3\x81\tヒント\t1"); },
                   "stickerData.txt line 5: is not UTF-8"},
        BrokenCase{"OverlongUtf8OnACrLfLine", "hintData.txt",
                   [](const std::string& t) {
                     // Combines two conditions: a row with an overlong byte sequence, which UTF-8
                     // forbids, in a file with CR LF line ends. The escape \xAF stops before the x
                     // because x is not a hex digit.
                     std::string crlf;
                     for (char c : withLine(t, 3, "2\tOUDAN\t\xC0\xAFx\tnone\tnone")) crlf += c == '\n' ? "\r\n" : std::string(1, c);
                     return crlf;
                   },
                   "hintData.txt line 3: is not UTF-8"},
        BrokenCase{"SurrogateInUtf8", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 2, "1\tTENKOUSEI\t\xED\xA0\x80\t2\t1\t0\t0\t0\t80\t-110\t1\t0\t0\t85\t-90"); },
                   "stageData.txt line 2: is not UTF-8"},
        BrokenCase{"StageRowShort", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 13, "12\tCINEMA\tピポシネマ\t2"); },
                   "stageData.txt line 13: stage row with 4 cells"},
        BrokenCase{"StageNumberNotANumber", "stageData.txt",
                   [](const std::string& t) {
                     // The x stands in the ninth cell, clearX. All 15 cells are present, so the
                     // row gets past the cell count that StageRowShort fails.
                     return withLine(t, 5, "4\tCURRY\t給食のカレー\t1\t1\t0\t0\t0\tx\t-32.5\t1\t0\t0\t-90\t10");
                   },
                   "stageData.txt line 5: column clearX is not a number"},
        BrokenCase{"StageTileTooLarge", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\tピポ横断\t99999999999\t1\t0\t0\t0\t-90\t-60\t1\t0\t0\t-80\t-75"); },
                   "stageData.txt line 3: column tile must be from 1 to 3"},
        BrokenCase{"StageClearXWithExponent", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\tピポ横断\t1\t1\t0\t0\t0\t1e300\t-60\t1\t0\t0\t-80\t-75"); },
                   "stageData.txt line 3: column clearX is not a number"},
        BrokenCase{"StageNewYOffTheFrame", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\tピポ横断\t1\t1\t0\t0\t0\t-90\t-60\t1\t0\t0\t-80\t-7500"); },
                   "stageData.txt line 3: column newY must be from -640 to 640"},
        BrokenCase{"StageStartButtonKind", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\tピポ横断\t1\t1\t0\t0\t3\t-90\t-60\t1\t0\t0\t-80\t-75"); },
                   "stageData.txt line 3: column isStartButton must be from 0 to 2"},
        BrokenCase{"StageRetryPastItsTiles", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\tピポ横断\t1\t1\t0\t0\t0\t-90\t-60\t2\t0\t0\t-80\t-75"); },
                   "stageData.txt line 3: column retry is past the stage's 1 tiles"},
        BrokenCase{"StageTitleControlCharacter", "stageData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\tピポ\x07横断\t1\t1\t0\t0\t0\t-90\t-60\t1\t0\t0\t-80\t-75"); },
                   "stageData.txt line 3: column title holds a control character"},
        BrokenCase{"StageNoOutOfStep", "stageData.txt",
                   [](const std::string& t) {
                     return withLine(t, 3, "7\tOUDAN\tピポ横断\t1\t1\t0\t0\t0\t-90\t-60\t1\t0\t0\t-80\t-75");
                   },
                   "stageData.txt line 3: column no must be the stage number 2"},
        BrokenCase{"BlankLineInsideHints", "hintData.txt",
                   [](const std::string& t) {
                     size_t start = 0;
                     for (int i = 1; i < 10; ++i) start = t.find('\n', start) + 1;
                     return t.substr(0, start) + "\n" + t.substr(start);
                   },
                   "hintData.txt line 10: empty line inside the table"},
        BrokenCase{"HintOutOfOrder", "hintData.txt",
                   [](const std::string& t) { return withLine(t, 4, "3\tCURRY\tx\tnone\tnone"); },
                   "hintData.txt line 4: row 3 must be stage SKETCH"},
        BrokenCase{"HintNumberTooLarge", "hintData.txt",
                   [](const std::string& t) { return withLine(t, 3, "99999999999\tOUDAN\tx\tnone\tnone"); },
                   "hintData.txt line 3: column no must be the stage number 2"},
        BrokenCase{"HintAfterNone", "hintData.txt",
                   [](const std::string& t) { return withLine(t, 2, "1\tTENKOUSEI\ta\tnone\tb"); },
                   "hintData.txt line 2: a hint after \"none\""},
        BrokenCase{"TwoTabsLoseCells", "stickerData.txt",
                   [](const std::string& t) { return withLine(t, 2, "1\tOUDAN\t\t信号無視で御用\t1"); },
                   "stickerData.txt line 2: cell 3 is empty"},
        BrokenCase{"StickerOfNoStage", "stickerData.txt",
                   [](const std::string& t) { return withLine(t, 2, "1\tOUDANN\t名前\tヒント\t1"); },
                   "stickerData.txt line 2: no stage has the tag \"OUDANN\""},
        BrokenCase{"StickerNumberTooLarge", "stickerData.txt",
                   [](const std::string& t) { return withLine(t, 3, "99999999999\tOUDAN\t名前\tヒント\t1"); },
                   "stickerData.txt line 3: column No. must be from 1 to 99999"},
        BrokenCase{"StickerTitleTooLong", "stickerData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\t" + std::string(33, 'x') + "\tヒント\t1"); },
                   "stickerData.txt line 3: the title is longer than 32 characters"},
        BrokenCase{"StickerHintTooLong", "stickerData.txt",
                   [](const std::string& t) {
                     // Builds 101 characters, one more than the 100 allowed. Each takes three
                     // bytes in UTF-8, so the hint is 303 bytes long.
                     std::string hint;
                     for (int i = 0; i < 101; ++i) hint += "あ";
                     return withLine(t, 3, "2\tOUDAN\t名前\t" + hint + "\t1");
                   },
                   "stickerData.txt line 3: the hint is longer than 100 characters"},
        BrokenCase{"StickerRarity", "stickerData.txt",
                   [](const std::string& t) { return withLine(t, 3, "2\tOUDAN\t名前\tヒント\t4"); },
                   "stickerData.txt line 3: rarity must be 1, 2 or 3"},
        BrokenCase{"TooFewPrizeNames", "BonusStageData.txt",
                   [](const std::string& t) { return withLine(t, 10, ""); }, "BonusStageData.txt: the header and nine"},
        BrokenCase{"PrizeNameNotAWord", "BonusStageData.txt",
                   [](const std::string& t) { return withLine(t, 3, "jumbo onigiri"); },
                   "BonusStageData.txt line 3: prize name \"jumbo onigiri\" is not an upper-case word"},
        BrokenCase{"PrizeNameInTwoCells", "BonusStageData.txt",
                   [](const std::string& t) { return withLine(t, 4, "SANSHOKU\tDANGO"); },
                   "BonusStageData.txt line 4: prize row with 2 cells"},
        BrokenCase{"PrizeNameTooLong", "BonusStageData.txt",
                   [](const std::string& t) { return withLine(t, 10, std::string(40, 'M')); },
                   "BonusStageData.txt line 10: prize name is longer than 32"},
        BrokenCase{"FoodNumberTooLarge", "Bonas1_FoodData.txt",
                   [](const std::string& t) { return withLine(t, 20, "99999999999\t0\t0"); },
                   "Bonas1_FoodData.txt line 20: unknown code 99999999999"},
        BrokenCase{"FoodRowShort", "Bonas1_FoodData.txt",
                   [](const std::string& t) { return withLine(t, 20, "1\t0"); },
                   "Bonas1_FoodData.txt line 20: row with 2 cells, 3 expected"},
        BrokenCase{"FoodUnknownCode", "Bonas1_FoodData.txt",
                   [](const std::string& t) { return withLine(t, 21, "0\t7\t0"); },
                   "Bonas1_FoodData.txt line 21: unknown code 7"},
        BrokenCase{"CaveCellNotANumber", "Bonas2_StageData.txt",
                   [](const std::string& t) { return withLine(t, 8, "bat"); },
                   "Bonas2_StageData.txt line 8: \"bat\" is not a whole number"},
        BrokenCase{"CaveNumberTooLarge", "Bonas2_StageData.txt",
                   [](const std::string& t) { return withLine(t, 8, "99999999999999999999999"); },
                   "Bonas2_StageData.txt line 8: unknown code 99999999999999999999999"},
        BrokenCase{"CaveUnknownCode", "Bonas2_StageData.txt", [](const std::string& t) { return withLine(t, 8, "4"); },
                   "Bonas2_StageData.txt line 8: unknown code 4"},
        BrokenCase{"FutonNumberTooLarge", "Bonas3_StageData.txt",
                   [](const std::string& t) { return withLine(t, 30, "-99999999999"); },
                   "Bonas3_StageData.txt line 30: unknown code -99999999999"},
        BrokenCase{"FutonUnknownCode", "Bonas3_StageData.txt", [](const std::string& t) { return withLine(t, 30, "9"); },
                   "Bonas3_StageData.txt line 30: unknown code 9"},
        BrokenCase{"CaveRowOfTwoCells", "Bonas2_StageData.txt",
                   [](const std::string& t) { return withLine(t, 9, "1\t2"); },
                   "Bonas2_StageData.txt line 9: row with 2 cells, 1 expected"},
        BrokenCase{"FutonTooShort", "Bonas3_StageData.txt",
                   [](const std::string& t) { return t.substr(0, t.find("\n", t.size() / 2)); },
                   "Bonas3_StageData.txt: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Blank lines at the top are dropped before the rows are read, yet the reported number must still
// be the one an editor shows for the file on disk.
TEST(DataFileCheck, LineNumbersCountBlankLinesDroppedAtTheTop) {
  auto dir = libtest::copyOfShippedFiles("broken-top-lines");
  std::string t = libtest::readFile(dir / "Bonas2_StageData.txt");
  libtest::writeFile(dir / "Bonas2_StageData.txt", "\n\n" + withLine(t, 2, "x"));
  TextManager text(dir.string());
  auto problem = loadDataFiles(text);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->line, 4);
}

}  // namespace
