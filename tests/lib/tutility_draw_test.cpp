// Drawing tools: the pieces of a circular sector and its pixels, bitmap copies of a
// clip's rectangle and resized bitmaps, and numbers with thousands commas.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <gtest/gtest.h>

#include <ostream>

#include "lib/Tutility.h"
#include "platform/runtime.h"
#include "platform/trace.h"

namespace {

using Pieces = std::vector<Tutility::ArcPiece>;

// Checks the drawing helpers of Tutility by exact values: the list of arc pieces for a sector,
// single pixels of rendered sprites and bitmaps, and formatted numbers. The table-driven parts
// pair an input with its expected result and need no runtime. The pixel tests use a fixture that
// creates a Runtime first, then draw into a transparent bitmap, so an alpha of zero means that
// nothing was painted there.
struct SectorCase {
  double start, sweep;
  Pieces pieces;
};
void PrintTo(const SectorCase& c, std::ostream* os) { *os << "start " << c.start << " sweep " << c.sweep; }

class SectorPiecesTest : public ::testing::TestWithParam<SectorCase> {};

// Each piece is a start angle and a sweep, and each one starts where the one before it ended. The
// comparison is exact, so order and count matter too.
TEST_P(SectorPiecesTest, ArcsAreDrawnInPiecesOfAtMostTwoDegrees) {
  EXPECT_EQ(Tutility::ougiCirclePieces(GetParam().start, GetParam().sweep), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SectorPiecesTest,
                         ::testing::Values(SectorCase{10, 5, {{10, 1}, {11, 2}, {13, 2}}},
                                           SectorCase{10, 4, {{10, 2}, {12, 2}}},
                                           SectorCase{0, 2, {{0, 2}}}, SectorCase{0, 1.5, {{0, 1.5}}},
                                           SectorCase{-90, 6.5, {{-90, 0.5}, {-89.5, 2}, {-87.5, 2}, {-85.5, 2}}}));

class TutilityDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
  }
  std::unique_ptr<platform::Runtime> runtime;
};

TEST_F(TutilityDrawTest, ASectorFillsItsQuarterOnly) {
  auto s = std::make_shared<platform::Sprite>();
  s->graphics.drawRect(0, 0, 1, 1);  // cleared by the call
  // Centre (100, 100), radius 80, from 0 to 90 degrees. Screen y grows downwards, so the quarter
  // lies below and to the right of the centre.
  Tutility::ougiCircle(s.get(), 100, 100, 80, 0, 90, {0, 0}, {0xff0000, 1});
  platform::BitmapData out(200, 200, true, 0x00000000);
  out.draw(*s);
  EXPECT_EQ(out.getPixel32(128, 128), 0xffff0000u) << "45 degrees: below right on screen";
  // This is 75 right and 2 down from the centre: about 1.5 degrees, at a distance of about 75, so
  // just inside both edges.
  EXPECT_EQ(out.getPixel32(175, 102), 0xffff0000u) << "near the start edge";
  EXPECT_EQ(out.getPixel32(72, 128) >> 24, 0u) << "135 degrees is outside";
  EXPECT_EQ(out.getPixel32(128, 72) >> 24, 0u) << "315 degrees is outside";
  EXPECT_EQ(out.getPixel32(1, 1) >> 24, 0u) << "the old drawing is gone";
  // The offset (60, 60) has the right angle, but its distance is about 84.9, more than the radius
  // of 80.
  EXPECT_EQ(out.getPixel32(100 + 60, 100 + 60) >> 24, 0u) << "past the radius";
}

TEST_F(TutilityDrawTest, AClipsRectangleFillsTheBitmapAtItsScale) {
  auto clip = std::make_shared<platform::Sprite>();
  clip->graphics.beginFill(0xff0000);
  clip->graphics.drawRect(0, 0, 100, 100);
  clip->graphics.endFill();
  clip->graphics.beginFill(0x0000ff);
  clip->graphics.drawRect(100, 0, 100, 50);
  clip->graphics.endFill();
  clip->x = 300;  // the clip's own placement does not matter
  // The rectangle starts at x 100, so the red square is left out and the blue one lands at the
  // bitmap's left edge. The width is 101 * 0.5 = 50.5.
  auto bitmap = Tutility::mcToBitmapData(*clip, 100, 0, 101, 100, 0.5);
  EXPECT_EQ(bitmap->width(), 50) << "50.5 cut to a whole number";
  EXPECT_EQ(bitmap->height(), 50);
  EXPECT_TRUE(bitmap->transparent());
  // Bitmap pixel (10, 10) shows clip point (120, 20), inside the blue rectangle. Pixel (10, 40)
  // shows (120, 80), below its lower edge at 50.
  EXPECT_EQ(bitmap->getPixel32(10, 10), 0xff0000ffu);
  EXPECT_EQ(bitmap->getPixel32(10, 40) >> 24, 0u) << "nothing drawn there: clear";
}

TEST_F(TutilityDrawTest, AResizedBitmapHasTheScaledSize) {
  platform::BitmapData source(40, 20, true, 0xff00ff00);
  auto half = Tutility::bitmapDataResize(source, 0.5);
  EXPECT_EQ(half->width(), 20);
  EXPECT_EQ(half->height(), 10);
  EXPECT_EQ(half->getPixel32(5, 5), 0xff00ff00u);
  // 40 * 0.01 is 0.4, which would otherwise cut to a width of zero.
  EXPECT_EQ(Tutility::bitmapDataResize(source, 0.01)->width(), 1) << "never below one pixel";
}

struct CommaCase {
  long long value;
  const char* text;
};
void PrintTo(const CommaCase& c, std::ostream* os) { *os << c.value; }

class CommaTest : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaTest, GroupsOfThreeDigits) { EXPECT_EQ(Tutility::getCommaString(GetParam().value), GetParam().text); }

// Inner groups keep their leading zeros, as in 1,005,000. At most three commas are set, so further
// digits stay in the first group, and a negative number gets none.
INSTANTIATE_TEST_SUITE_P(Numbers, CommaTest,
                         ::testing::Values(CommaCase{0, "0"}, CommaCase{999, "999"}, CommaCase{1000, "1,000"},
                                           CommaCase{1234567, "1,234,567"}, CommaCase{1005000, "1,005,000"},
                                           CommaCase{1000000500, "1,000,000,500"},
                                           CommaCase{5000000000000LL, "5000,000,000,000"},
                                           CommaCase{-1234, "-1234"}));

}  // namespace
