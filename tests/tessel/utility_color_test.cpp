// Colour values, components and codes.
#include "tessel/utility/Color.h"

#include <gtest/gtest.h>

using tessel::Color;

// Packs red, green and blue into one number, splits it again and converts it to and from # codes;
// 0xFF8800 is 16746496, and codes come back as six lower-case digits.
TEST(Color, ComponentsAndSpill) {
  EXPECT_EQ(Color::RGBToHex(0xFF, 0x88, 0x00), 0xFF8800u);
  EXPECT_EQ(Color::RGBToHex(0, 256, 0), 0x010000u) << "a component above 255 spills into its neighbour";
  auto rgb = Color::HexToRGB(0x123456);
  EXPECT_EQ(rgb.r, 0x12u);
  EXPECT_EQ(rgb.g, 0x34u);
  EXPECT_EQ(rgb.b, 0x56u);
}

TEST(Color, CodesRoundTrip) {
  EXPECT_EQ(Color::CodeToHex("#FF8800"), 16746496u);
  EXPECT_EQ(Color::HexToCode(Color::BLUE), "#0000ff");
  EXPECT_EQ(Color::HexToCode(Color::CodeToHex("#c0c0c0")), "#c0c0c0");
  EXPECT_EQ(Color::SILVER, 0xC0C0C0u);
  EXPECT_EQ(Color::FUCHSIA, 0xFF00FFu);
}
