/*
 * Pins what Tables answers, first on the shipped data files and then on small tables written for a
 * single case. A TextManager reads the files and Tables takes its text by reference, parsing a
 * table when an accessor first needs it, so files have to be registered before the first question
 * is asked. Stage order drives the rest: sticker serials are counted along the stages, and the
 * stage count and its hook wait for the stage table.
 */
#include "Tables.h"

#include <gtest/gtest.h>

#include "LibTestSupport.h"
#include "lib/TextManager.h"

namespace {

// Gives every test its own TextManager and Tables, so what one test has parsed cannot show up in
// the next.
class ShippedTables : public ::testing::Test {
 protected:
  // The files are registered after tables is constructed. That works because construction parses
  // nothing; the first accessor call does.
  ShippedTables() : text(libtest::shippedFolder()), tables(text) {
    for (const auto& name : TextManager::dataFileNames()) text.addFile(name);
  }
  // Must stay declared before tables, which is constructed from it.
  TextManager text;
  Tables tables;
};

TEST_F(ShippedTables, StageColumnsReadAsWholeNumbers) {
  EXPECT_EQ(tables.getClearPosX(4), 92);
  EXPECT_EQ(tables.getClearPosY(4), -32);
  EXPECT_EQ(tables.getClearPosX(15), 62);
  EXPECT_EQ(tables.getClearPosY(15), -107);
  EXPECT_EQ(tables.getStageIsUpDownBtn(17), 1);
  EXPECT_EQ(tables.getStageIsStartBtn(12), 1);
  EXPECT_EQ(tables.getStageIsStartBtn(43), 2);
  EXPECT_TRUE(tables.getStageIsMoveBtn(9));
  EXPECT_FALSE(tables.getStageIsMoveBtn(1));
  EXPECT_EQ(tables.getStageTileStandard(15), 2);
  EXPECT_EQ(tables.getStageTileRetry(16), 2);
  EXPECT_EQ(tables.getStageTile(23), 3);
  EXPECT_EQ(tables.getNewPosX(32), 250);
  EXPECT_EQ(tables.getStageTag(31), "PIPO");
  EXPECT_EQ(tables.getStageName(2), "ピポ横断");
  // Save numbers equal stage numbers across the whole shipped table.
  for (int n = 1; n <= 43; ++n) EXPECT_EQ(tables.getSaveKanriNo(n), n);
}

TEST_F(ShippedTables, StageCountIsKnownOnlyOnceTheTableIsParsed) {
  int hookRuns = 0;
  tables.setStageTableParsedHook([&] { ++hookRuns; });
  // Asking for the maximum does not trigger parsing, so it answers 0 here. The getStageTag call
  // below is what parses the table and runs the hook.
  EXPECT_EQ(tables.getMaximumStageNum(), 0);
  EXPECT_EQ(hookRuns, 0);
  EXPECT_EQ(tables.getStageTag(1), "TENKOUSEI");
  EXPECT_EQ(tables.getMaximumStageNum(), 43);
  EXPECT_EQ(tables.MAXIMUM_STAGE_NUM(), 43);
  EXPECT_EQ(tables.getStageNum(), 43);
  // Several accessors have run by now, yet the hook fired for the parse alone and not per call.
  EXPECT_EQ(hookRuns, 1);
}

TEST_F(ShippedTables, StickerSerialsFollowTheStageOrderNotTheFileOrder) {
  // The file opens with OUDAN's three rows; TENKOUSEI's one row comes later.
  EXPECT_EQ(tables.getStickerStageNo(1), 1);
  EXPECT_EQ(tables.getStickerName(1), "チョークで自己紹介");
  // Stage 1 has one sticker and takes serial 1, so the three of stage 2 take serials 2 to 4.
  for (int s = 2; s <= 4; ++s) EXPECT_EQ(tables.getStickerStageNo(s), 2);
  EXPECT_EQ(tables.getStickerName(2), "信号無視で御用");
  EXPECT_EQ(tables.getStickerNum(1), 1);
  EXPECT_EQ(tables.getStickerNum(2), 3);
  EXPECT_EQ(tables.getStickerNum(5), 4);
  EXPECT_EQ(tables.getStickerNum(13), 6);
  EXPECT_EQ(tables.getStickerNum(15), 6);
  EXPECT_EQ(tables.getStickerNum(32), 0);
  EXPECT_EQ(tables.getStickerRarity(1), 1);
  int total = 0;
  for (int n = 1; n <= 43; ++n) total += tables.getStickerNum(n);
  EXPECT_EQ(tables.getStickerMax(), total);
  // The highest serial belongs to the last stage; one past it answers stage 0 instead of failing.
  EXPECT_EQ(tables.getStickerStageNo(total), 43);
  EXPECT_EQ(tables.getStickerStageNo(total + 1), 0);
}

TEST_F(ShippedTables, HintCountsAndTexts) {
  EXPECT_EQ(tables.getHintNum(1), 2);
  EXPECT_EQ(tables.getHintNum(4), 1);
  EXPECT_EQ(tables.getHintNum(6), 3);
  EXPECT_EQ(tables.getHintNum(32), 0);
  EXPECT_FALSE(tables.getHintContent(1, 1).empty());
  // Stage 1 has two hints, so its third cell comes back as the literal word none. An unknown stage
  // gives an empty string instead, which is why callers should bound the index by getHintNum.
  EXPECT_EQ(tables.getHintContent(1, 3), "none");
  EXPECT_EQ(tables.getHintContent(99, 1), "");
}

TEST_F(ShippedTables, BonusItemNamesAndLayouts) {
  EXPECT_EQ(tables.GetItemName(32, 1), "OOKINOKO");
  EXPECT_EQ(tables.GetItemName(36, 1), "HIKARIGOKE");  // row 4
  EXPECT_EQ(tables.GetItemName(40, 3), "MANEKINEKO");  // row 9
  EXPECT_EQ(tables.GetItemName(40, 4), "");

  auto first = tables.GetBonasStage1_bigData();
  // Two results are held at once so that a write to one can be checked against the other and
  // against a third, later call.
  auto second = tables.GetBonasStage1_bigData();
  ASSERT_EQ(first.size(), 255u);
  EXPECT_EQ(first[18], (std::vector<int>{3, 0, 0}));
  // 254 is the last index of the 255 entries.
  EXPECT_EQ(first[254], (std::vector<int>{0, 4, 0}));
  first[18][0] = 0;  // a bonus game resolves its codes in its own copy
  EXPECT_EQ(second[18][0], 3);
  EXPECT_EQ(tables.GetBonasStage1_bigData()[18][0], 3);
  EXPECT_EQ(tables.GetBonas2StageData().size(), 70u);
  EXPECT_EQ(tables.GetBonas3StageData().size(), 150u);
  // Reading a layout parses no other table.
  EXPECT_EQ(tables.getMaximumStageNum(), 0);
}

// The position is the index of the first digit: CLEAR1 has five letters, so its number starts at
// 5. BAD07 is found at 3 yet has the value 0, the same value as a tag with no number, so only
// found() tells the two apart.
TEST(Tables, NumberOfAnEndTag) {
  struct Case {
    std::string tag;
    bool found;
    int value;
    size_t position;
  };
  for (const auto& c : std::vector<Case>{{"CLEAR1", true, 1, 5},
                                         {"BAD8", true, 8, 3},
                                         {"BAD12", true, 12, 3},
                                         {"CLEAR", false, 0, std::string::npos},
                                         {"BAD07", true, 0, 3}}) {
    // Adds the tag to a failure message, since all cases share the same expectations.
    SCOPED_TRACE(c.tag);
    auto m = Tables::numberExp(c.tag);
    EXPECT_EQ(m.found(), c.found);
    EXPECT_EQ(m.value, c.value);
    EXPECT_EQ(m.position, c.position);
  }
  EXPECT_EQ(Tables::convertNum(7, 3), "007");
  // The width is a minimum: 7 is padded to 007, while 1234 keeps its four digits at width 3.
  EXPECT_EQ(Tables::convertNum(1234, 3), "1234");
}

TEST(Tables, DisplayNumberForwardsToTheEpisodeNumber) {
  TextManager text(libtest::shippedFolder());
  Tables tables(text);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // The two numbers agree at stage 6, but by stage 35 the displayed one is one lower.
  EXPECT_EQ(tables.getDispStageNo(35), 34);
  EXPECT_EQ(tables.getDispStageNo(6), 6);
#pragma GCC diagnostic pop
}

// Small tables written for one case each.
class SmallTables : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& body) { libtest::writeFile(dir / name, body); }
  // Registers the full list of data files, including those the test did not write. Call it after
  // write, because registering is what reads a file.
  void load() {
    for (const auto& name : TextManager::dataFileNames()) text->addFile(name);
  }
  // Shared by name between the tests of this fixture. The test without a stage file depends on the
  // folder coming back empty, as the others write one there. It is declared before text, whose
  // initializer uses it.
  std::filesystem::path dir = libtest::freshFolder("small-tables");
  std::unique_ptr<TextManager> text = std::make_unique<TextManager>(dir.string());
};

// Row 3 is a real stage whose tag is none, which lets the tests separate an untagged stage from a
// missing one.
const std::string kThreeStages =
    "no\ttag\ttitle\ttile\tfirstTile\tisMoveButton\tisUpDownButton\tisStartButton\tclearX\tclearY\tretry\tlogo\t"
    "tileL120\tnewX\tnewY\n"
    "1\tAAA\tA\t1\t1\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\n"
    "2\tBBB\tB\t1\t1\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\n"
    "3\tnone\tC\t1\t1\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\n";

TEST_F(SmallTables, HintCountStopsAtNoneOrAtTheEndOfTheRow) {
  write("stageData.txt", kThreeStages);
  write("hintData.txt", "no\ttag\thint1\thint2\thint3\n1\tAAA\tx\tnone\tnone\n2\tBBB\tx\ty\tz\n3\tnone\tx\n");
  load();
  Tables tables(*text);
  EXPECT_EQ(tables.getHintNum(1), 1);
  EXPECT_EQ(tables.getHintNum(2), 3);
  EXPECT_EQ(tables.getHintNum(3), 1);  // a row that ends after hint 1 has one hint
  // The cell does not exist in the short row, so the answer is empty and not the word none.
  EXPECT_EQ(tables.getHintContent(3, 2), "");
  EXPECT_EQ(tables.getHintContent(2, 3), "z");
}

// File order is b1, n, a1, b2. Walking the stages instead puts a1 of AAA first and then b1 and b2
// of BBB, while n drops out, leaving serials 1 to 3.
TEST_F(SmallTables, StickersOfAStageTaggedNoneAreNotCounted) {
  write("stageData.txt", kThreeStages);
  write("stickerData.txt", "No.\tステージ\tタイトル\tヒント内容\tレア\n1\tBBB\tb1\th\t2\n2\tnone\tn\th\t1\n3\tAAA\ta1\th\t3\n"
                           "4\tBBB\tb2\th\t1\n");
  load();
  Tables tables(*text);
  EXPECT_EQ(tables.getStickerMax(), 3);
  EXPECT_EQ(tables.getStickerName(1), "a1");
  EXPECT_EQ(tables.getStickerName(2), "b1");
  EXPECT_EQ(tables.getStickerName(3), "b2");
  EXPECT_EQ(tables.getStickerRarity(2), 2);
  EXPECT_EQ(tables.getStickerNum(3), 0);
}

TEST_F(SmallTables, ATableIsNotBuiltFromAFileThatWasNotRead) {
  // No stage file in the folder: the stage table stays unparsed and the progress
  // set-up is not run on an empty table.
  load();
  Tables tables(*text);
  int hookRuns = 0;
  tables.setStageTableParsedHook([&] { ++hookRuns; });
  // The accessor tries to build the table, finds no text and leaves it unparsed, so a later call
  // can try again.
  EXPECT_EQ(tables.getStageNum(), 0);
  EXPECT_EQ(tables.getStageTag(1), "");
  EXPECT_EQ(hookRuns, 0);
  // Once the file is there and read, the table is built on the next use.
  write("stageData.txt", kThreeStages);
  text->addFile("stageData.txt");
  // All three rows count as stages, the one tagged none included.
  EXPECT_EQ(tables.getStageNum(), 3);
  EXPECT_EQ(hookRuns, 1);
}

}  // namespace
