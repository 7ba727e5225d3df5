/*
 * Checks MyUtil's text, number, random and page-opening helpers against fixed results. The table
 * cases share one parameterized body, which turns each text into a field's text before splitting
 * it into rows and cells. The later tests depend on two pieces of shared state: the server
 * setting, from which addresses are built, and the headless services' record of opened URLs. A
 * scoped object sets the server and empties it again, and the tests that count opened pages clear
 * the record before they call anything.
 */
#include "common/MyUtil.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/net/server_setting.h"
#include "platform/system_services.h"
#include "system/Utils/SysUtil.h"

namespace {

using Rows = MyUtil::Table;

// One table to split. firstRow and firstColumn are the indexes at which the first row and first
// cell are placed, so expected includes the unused slots below them.
struct SplitCase {
  const char* name;
  std::string text;  // with LF line breaks; turned into a field's text first
  int firstRow, firstColumn;
  Rows expected;
};

class TableSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TableSplit, GivesTheRowsAndCellsTheTablesRead) {
  const auto& c = GetParam();
  // The text goes through toFieldText first because the splitter takes a field's text, whose line
  // breaks differ from the LF written in the cases.
  EXPECT_EQ(MyUtil::textFieldToArrayArray(MyUtil::toFieldText(c.text), "\t", c.firstRow, c.firstColumn), c.expected);
}

// An empty line and a blank one differ: "a\n\nb" stops after the first row, while a line of spaces
// and a tab gives an empty row and reading goes on to b. With start indexes 1 and 1, "a\tb" gives
// an empty row 0 and an empty cell 0 in row 1, yet an empty text gives no rows whatever the
// indexes.
INSTANTIATE_TEST_SUITE_P(
    MyUtil, TableSplit,
    ::testing::Values(
        SplitCase{"EmptyText", "", 1, 1, {}},
        SplitCase{"EmptyTextFromZero", "", 0, 0, {}},
        SplitCase{"HeaderAndTwoRows", "no\ttag\n1\tTENKOUSEI\n2\tOUDAN", 0, 0,
                  {{"no", "tag"}, {"1", "TENKOUSEI"}, {"2", "OUDAN"}}},
        SplitCase{"StartIndexesLeaveLowerSlotsEmpty", "a\tb", 1, 1, {{}, {"", "a", "b"}}},
        SplitCase{"EmptyLineEndsTheTable", "a\n\nb", 0, 0, {{"a"}}},
        SplitCase{"TwoSeparatorsEndTheRow", "a\t\tc", 0, 0, {{"a"}}},
        SplitCase{"LeadingTabIsTrimmedAway", "\ta\tb", 0, 0, {{"a", "b"}}},
        SplitCase{"TrailingLineBreakGivesNoRow", "a\nb\n", 0, 0, {{"a"}, {"b"}}},
        SplitCase{"BlankRowGivesAnEmptyList", "a\n \t \nb", 0, 0, {{"a"}, {}, {"b"}}},
        SplitCase{"SpacesBesideASeparatorStay", "a \t b", 0, 0, {{"a ", " b"}}},
        SplitCase{"CrLfAndCrLineBreaks", "a\r\nb\rc", 0, 0, {{"a"}, {"b"}, {"c"}}},
        SplitCase{"IdeographicSpaceAndBarAtTheEnds", "\xE3\x80\x80" "a|", 0, 0, {{"a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The start index changes how an empty piece is treated. From 1, slot 0 stays empty and the list
// stops before the gap between b and c; from 0, the gap is kept as an empty entry and c follows
// it.
TEST(MyUtil, TextFieldToArrayPlacesPiecesUpToTheFirstEmptyOne) {
  EXPECT_EQ(MyUtil::textFieldToArray(" a,b,,c ", ",", 1), (std::vector<std::string>{"", "a", "b"}));
  EXPECT_EQ(MyUtil::textFieldToArray("a,b,,c", ",", 0), (std::vector<std::string>{"a", "b", "", "c"}));
}

// The width counts integer digits only: the minus sign of -005 and the fraction of 003.25 come on
// top of the three.
TEST(MyUtil, FormatZero) {
  EXPECT_EQ(MyUtil::formatZero(7, 3), "007");
  EXPECT_EQ(MyUtil::formatZero(43, 3), "043");
  EXPECT_EQ(MyUtil::formatZero(-5, 3), "-005");
  EXPECT_EQ(MyUtil::formatZero(3.25, 3), "003.25");
  EXPECT_EQ(MyUtil::formatZero(1234, 3), "234");  // an integer part longer than the width keeps its last digits
}

// The Japanese form cuts groups of four from the right, so 123456789 becomes 1, 2345 and 6789.
// 1e16 needs a seventeenth digit, one more than four groups hold, and comes out as the largest
// value that fits. For times, 3725 is 1 × 3600 + 2 × 60 + 5, and 360000 seconds show that hours
// may grow past two digits.
TEST(MyUtil, NumberTexts) {
  EXPECT_EQ(MyUtil::numberFormat(1234567), "1,234,567");
  EXPECT_EQ(MyUtil::numberFormat(123), "123");
  EXPECT_EQ(MyUtil::numberFormat(1234.5678), "1,234.5,678");
  EXPECT_EQ(MyUtil::numberFormatJP(123456789), "1億2345万6789");
  EXPECT_EQ(MyUtil::numberFormatJP(10000), "1万0000");
  EXPECT_EQ(MyUtil::numberFormatJP(100000000), "1億0000万0000");
  EXPECT_EQ(MyUtil::numberFormatJP(9999), "9999");
  EXPECT_EQ(MyUtil::numberFormatJP(1e16), "9999兆9999億9999万9999");
  EXPECT_EQ(MyUtil::Han2Zen("No.12"), "No.１２");
  EXPECT_EQ(MyUtil::secToArray(0), (std::vector<std::string>{"00", "00", "00"}));
  EXPECT_EQ(MyUtil::secToArray(3725), (std::vector<std::string>{"01", "02", "05"}));
  EXPECT_EQ(MyUtil::secToArray(360000), (std::vector<std::string>{"100", "00", "00"}));
  EXPECT_EQ(MyUtil::trim("\r\n a\tb \n"), "a\tb");
  EXPECT_EQ(MyUtil::getElapsedTime(-1), 0);
}

// With 20000 draws over ten values, a missing value points to a range that leaves out an end, not
// to bad luck.
TEST(MyUtil, RandomCoversBothEnds) {
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    int v = MyUtil::xGetRandom(1, 10);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
}

// The maker's server as the game is started with, for one test.
class WithServer {
 public:
  explicit WithServer(const std::string& server) { platform::net::setServerSetting(server); }
  // Emptying the setting here keeps the host from reaching a later test that expects no server.
  ~WithServer() { platform::net::setServerSetting(""); }
};

TEST(MyUtil, ShareMessageWithAndWithoutText) {
  WithServer server("maker.example");
  EXPECT_EQ(MyUtil::storeAddress(), "https://maker.example/qz-pipo");
  EXPECT_EQ(MyUtil::shareMessage(""), "ピポロン\nアプリ→https://maker.example/qz-pipo\n");
  EXPECT_EQ(MyUtil::shareMessage("ステージ1"), "ピポロン\nステージ1\nアプリ→https://maker.example/qz-pipo\n");
}

// The record is cleared first, since pages opened by an earlier test would otherwise be counted in
// the final size check.
TEST(MyUtil, WithNoServerTheMessageHasNoLinkAndNoPageOpens) {
  platform::headlessServices().clearAnalyticsEvents();
  platform::headlessServices().clearOpenedUrls();
  EXPECT_EQ(MyUtil::storeAddress(), "");
  EXPECT_EQ(MyUtil::shareMessage("ステージ1"), "ピポロン\nステージ1\n");
  MyUtil::_review();
  MyUtil::_line_friend();
  MyUtil::_line("ステージ1");
  MyUtil::_fb("a b");
  EXPECT_EQ(platform::headlessServices().openedUrls().size(), 0u) << "no address without a host";
}

TEST(MyUtil, LegacyPagesOpenThroughTheSystemFacade) {
  WithServer server("maker.example");
  platform::headlessServices().clearAnalyticsEvents();
  platform::headlessServices().clearOpenedUrls();
  MyUtil::_review();
  MyUtil::_line_friend();
  MyUtil::_fb("a b");
  // An assertion that stops the test, because the checks below index the list up to entry 2. The
  // entries stand in the order of the three calls.
  ASSERT_EQ(platform::headlessServices().openedUrls().size(), 3u);
  EXPECT_NE(platform::headlessServices().openedUrls().list()[0].find("/api_v1/review.php?app_id="), std::string::npos);
  EXPECT_NE(platform::headlessServices().openedUrls().list()[1].find("/qz-friend?"), std::string::npos);
  EXPECT_NE(platform::headlessServices().openedUrls().list()[1].find("-banner"), std::string::npos);
  EXPECT_NE(platform::headlessServices().openedUrls().list()[2].find("&fb_ins=1&in_msg=a%20b"), std::string::npos);
  platform::headlessServices().clearAnalyticsEvents();
  platform::headlessServices().clearOpenedUrls();
}

}  // namespace
