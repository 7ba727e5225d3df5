/*
 * Pins down how a dynamically typed value turns into integers and text, compares loosely, and
 * shares array storage between copies. The tests keep no common state, so their order does not
 * matter.
 */
#include "platform/value.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Value;

TEST(Value, IntegerReadingOfSaveValues) {
  struct Case {
    Value v;
    long long want;
  };
  // Fractions are cut toward zero, so -3.9 gives -3. 9.2e18 still fits under the 64-bit limit of
  // about 9.22e18.
  const Case cases[] = {
      {Value(3.9), 3},          {Value(-3.9), -3},         {Value("12"), 12},
      {Value(" 7 "), 7},        {Value("4.8"), 4},         {Value(""), 0},
      {Value("abc"), 0},        {Value(), 0},              {Value::null(), 0},
      {Value(true), 1},         {Value(false), 0},         {Value("0x10"), 16},
      // A stored value no integer holds reads as 0 instead of overflowing the reader.
      {Value("1e300"), 0},      {Value(-1e19), 0},         {Value("Infinity"), 0},
      {Value(9.2e18), 9200000000000000000LL},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.toInt(), c.want) << c.v.toString();
}

TEST(Value, NumbersPrintInShortestForm) {
  EXPECT_EQ(Value(3.0).toString(), "3");
  EXPECT_EQ(Value(0.29).toString(), "0.29");
  // The sum is not the double nearest to 0.3, so shortening it to "0.3" would read back as another
  // number.
  EXPECT_EQ(Value(0.1 + 0.2).toString(), "0.30000000000000004");
  EXPECT_EQ(Value(-12).toString(), "-12");
  EXPECT_TRUE(std::isnan(Value("1x").toNumber()));
}

TEST(Value, LooseEquality) {
  EXPECT_TRUE(Value("3").looseEquals(Value(3)));
  EXPECT_TRUE(Value("").looseEquals(Value(0)));
  EXPECT_TRUE(Value(true).looseEquals(Value(1)));
  EXPECT_TRUE(Value(true).looseEquals(Value("1")));
  EXPECT_FALSE(Value("a").looseEquals(Value(0)));
  EXPECT_FALSE(Value(NAN).looseEquals(Value(NAN)));
  EXPECT_TRUE(Value::null().looseEquals(Value()));
  EXPECT_FALSE(Value::null().looseEquals(Value(0)));
}

TEST(Value, ArraysShareStorageUntilCloned) {
  Value a = Value::array({1, 2});
  Value alias = a;
  alias[3] = 9;  // grows with a hole at 2
  EXPECT_EQ(a.length(), 4u);
  EXPECT_TRUE(a.at(2).isUndefined());
  Value copy = a.clone();
  copy[0] = 5;
  EXPECT_EQ(a.at(0).toInt(), 1);
  // The clone carries the hole as an undefined element and the 9 written through the alias.
  EXPECT_EQ(copy, Value::array({5, 2, Value(), 9}));
}
