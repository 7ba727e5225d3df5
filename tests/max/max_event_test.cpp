// The level text of the SDK's status events read into MaxEvent fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "max/MaxEvent.h"

namespace {

// Feeds a level text to MaxEvent::fromLevel and compares every field of the resulting event with
// the expected one. Each case lists all fields, so a value that lands in the wrong field fails as
// well as a missing one. The text is a comma-separated list of key:value pieces, and a key that
// does not occur leaves its field empty, or 0 for the revenue.
struct LevelCase {
  const char* what;
  std::string level;
  std::string unit, network, placement, creative, dsp, format, errorCode, errorMessage;
  double revenue;  // NaN: not a number
};

class MaxEventLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MaxEventLevel, FieldsComeFromTheirKeys) {
  const LevelCase& c = GetParam();
  const MaxEvent e = MaxEvent::fromLevel("didLoad", c.level);
  EXPECT_EQ(e.type(), "didLoad");
  EXPECT_EQ(e.adUnitID(), c.unit) << c.what;
  EXPECT_EQ(e.adNetworkName(), c.network) << c.what;
  EXPECT_EQ(e.placement(), c.placement) << c.what;
  EXPECT_EQ(e.creativeId(), c.creative) << c.what;
  EXPECT_EQ(e.dspName(), c.dsp) << c.what;
  EXPECT_EQ(e.adFormat(), c.format) << c.what;
  EXPECT_EQ(e.errorCode(), c.errorCode) << c.what;
  EXPECT_EQ(e.errorMessage(), c.errorMessage) << c.what;
  // NaN compares unequal even to itself, so this case needs its own check.
  if (std::isnan(c.revenue)) EXPECT_TRUE(std::isnan(e.revenue())) << c.what;
  else EXPECT_DOUBLE_EQ(e.revenue(), c.revenue) << c.what;
}

const double kNaN = std::nan("");

// The strings after the level follow the order of the struct's fields, with the revenue last. In
// the second case the message is cut to "No fill", and the rest, " try later", is a piece without
// a known key and is dropped. A missing revenue gives 0, while one that cannot be read gives NaN,
// so the two stay distinguishable. Blanks are trimmed at the ends of a value only.
INSTANTIATE_TEST_SUITE_P(
    Levels, MaxEventLevel,
    ::testing::Values(
        LevelCase{"blanks beside a comma and a doubled comma", "AdUnitID:abc , AdNetworkName:AppLovin,,Revenue:0.0012",
                  "abc", "AppLovin", "", "", "", "", "", "", 0.0012},
        LevelCase{"a value ends at its first comma", "AdUnitID:u,ErrorCode:-1,ErrorMessage:No fill, try later",
                  "u", "", "", "", "", "", "-1", "No fill", 0},
        LevelCase{"the text null is a unit id like any other", "AdUnitID:null", "null", "", "", "", "", "", "", "", 0},
        LevelCase{"an empty level leaves every field empty", "", "", "", "", "", "", "", "", "", 0},
        LevelCase{"a revenue that is no number", "Revenue:abc", "", "", "", "", "", "", "", "", kNaN},
        LevelCase{"blanks around the revenue are ignored", "AdFormat:BANNER,Revenue: 2.5 ", "", "", "", "", "",
                  "BANNER", "", "", 2.5},
        LevelCase{"a leading and a trailing comma", ",Placement:p,CreativeId:c,DspName:d,", "", "", "p", "c", "d", "",
                  "", "", 0},
        LevelCase{"a piece without a known key, or a key without its colon, is skipped",
                  "Foo:bar,AdUnitID,AdNetworkName:net", "", "net", "", "", "", "", "", "", 0},
        LevelCase{"a later piece wins", "AdUnitID:first,AdUnitID:second", "second", "", "", "", "", "", "", "", 0},
        LevelCase{"blanks inside a value stay", "ErrorMessage:ad not  ready", "", "", "", "", "", "", "", "ad not  ready",
                  0}));

}  // namespace
