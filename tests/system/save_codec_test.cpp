// The stored text form of save values, read back, and the change tests of the flush.
#include "system/SaveCodec.h"

#include <gtest/gtest.h>

#include <cmath>

#include "value_printer.h"

using platform::Value;
using Kind = platform::Value::VectorKind;

namespace {

Value vec(Kind kind, std::vector<Value> items) { return Value::vector(kind, std::move(items)); }
// The third argument marks a vector whose elements are themselves vectors of the given kind.
Value vvec(Kind kind, std::vector<Value> items) { return Value::vector(kind, std::move(items), true); }

// Holds the stored code and text beside the value expected after reading. The two values differ
// where the format drops the type: the number 3 comes back as the text "3".
struct RoundTrip {
  const char* name;
  Value value;
  const char* code;
  const char* text;
  Value readBack;
};

}  // namespace

TEST(SaveCodec, WritesEachKindAndReadsItBack) {
  // In a flat list a line feed ends each element. In a nested one a tab ends each cell and a line
  // feed each row, so {{0,1},{1,0}} becomes "0\t1\t\n1\t0\t\n". The code carries what the text
  // cannot: one A per array level, or V with the kind of the vector. This is why an empty vector
  // keeps its kind.
  const RoundTrip cases[] = {
      {"number", Value(3), "P", "3", Value("3")},
      {"real keeps every digit", Value(0.1 + 0.2), "P", "0.30000000000000004", Value("0.30000000000000004")},
      {"whole real", Value(3.0), "P", "3", Value("3")},
      {"Boolean", Value(true), "P", "true", Value(true)},
      {"text true", Value("false"), "P", "false", Value(false)},
      {"text with line feed", Value("a\nb"), "P", "a\nb", Value("a\nb")},
      {"plain array", Value::array({1, 2, 3}), "A", "1\n2\n3\n", Value::array({"1", "2", "3"})},
      {"empty array", Value::array(), "A", "", Value::array()},
      {"Booleans in array", Value::array({true, false}), "A", "true\nfalse\n", Value::array({true, false})},
      {"null in array", Value::array({Value::null()}), "A", "null\n", Value::array({"null"})},
      {"hole in array", Value::array({Value(), 5}), "A", "\n5\n", Value::array({"", "5"})},
      {"array of arrays", Value::array({Value::array({0, 1}), Value::array({1, 0})}), "AA", "0\t1\t\n1\t0\t\n",
       Value::array({Value::array({"0", "1"}), Value::array({"1", "0"})})},
      {"list by slot, row 0 unset", Value::array({Value(), Value::array({Value(), 0, 0, 0})}), "AA", "\n\t0\t0\t0\t\n",
       Value::array({Value::array(), Value::array({"", "0", "0", "0"})})},
      {"empty int vector", vec(Kind::Int, {}), "VI", "", vec(Kind::Int, {})},
      {"int vector", vec(Kind::Int, {1, -2}), "VI", "1\n-2\n", vec(Kind::Int, {1, -2})},
      {"uint vector", vec(Kind::UInt, {Value(4294967295LL)}), "VUI", "4294967295\n", vec(Kind::UInt, {Value(4294967295LL)})},
      {"text vector with null", vec(Kind::String, {Value::null(), "a"}), "VS", "null\na\n",
       vec(Kind::String, {Value::null(), "a"})},
      {"Boolean vector", vec(Kind::Bool, {true, false}), "VB", "true\nfalse\n", vec(Kind::Bool, {true, false})},
      {"number vector, NaN", vec(Kind::Number, {1.5, Value(NAN)}), "VN", "1.5\n0\n", vec(Kind::Number, {1.5, 0})},
      {"vector of vectors", vvec(Kind::Int, {vec(Kind::Int, {1, 2}), vec(Kind::Int, {3})}), "VVI", "1\t2\t\n3\t\n",
       vvec(Kind::Int, {vec(Kind::Int, {1, 2}), vec(Kind::Int, {3})})},
      {"missing inner vector", vvec(Kind::String, {Value::null(), vec(Kind::String, {"x"})}), "VVS", "null\nx\t\n",
       vvec(Kind::String, {vec(Kind::String, {}), vec(Kind::String, {"x"})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // encode may fill unset elements in the value it is given, so it works on a copy and leaves
    // the table alone.
    Value live = c.value.clone();
    SaveCodec::Encoded encoded = SaveCodec::encode(live);
    ASSERT_TRUE(encoded.ok()) << encoded.refusal;
    EXPECT_EQ(encoded.code, c.code);
    EXPECT_EQ(encoded.text, c.text);
    auto back = SaveCodec::decode(encoded.text, encoded.code);
    ASSERT_TRUE(back.has_value());
    // The array comparison covers lists and vectors, the plain one covers scalars; a match in
    // either is enough.
    EXPECT_TRUE(SaveCodec::arraysEqual(*back, c.readBack) || *back == c.readBack) << SaveCodec::arrToStr(*back);
  }
}

TEST(SaveCodec, UnsetElementsAreFilledInTheLiveValue) {
  Value array = Value::array({Value(), 5});
  // Only the side effect matters here. The hole is written as empty text and NaN as 0, and the
  // live value takes on the same contents, so it agrees with what was stored.
  SaveCodec::encode(array);
  EXPECT_EQ(array.at(0), Value(""));

  Value numbers = vec(Kind::Number, {Value(NAN)});
  SaveCodec::encode(numbers);
  EXPECT_EQ(numbers.at(0), Value(0));
}

// Values whose text would read back as something else are refused, never altered.
TEST(SaveCodec, RefusesWhatTheFormatCannotHold) {
  // Line feed and tab are the separators, so neither may occur inside an element. A carriage
  // return at the end is refused too: "a\r" plus the line feed would read as one "\r\n" separator
  // and come back as "a". Nesting stops at two levels because there are only two separators.
  const struct {
    const char* name;
    Value value;
  } cases[] = {
      {"line feed in an element", Value::array({"a\nb"})},
      {"tab in an element", Value::array({"a\tb"})},
      {"carriage return before the separator", Value::array({"a\r"})},
      {"tab in a cell", Value::array({Value::array({"x\ty"})})},
      {"line feed in a vector text", vec(Kind::String, {"x\ny"})},
      {"scalar beside lists", Value::array({Value::array({1}), 2})},
      {"three levels", Value::array({Value::array({Value::array({1})})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Value live = c.value;
    SaveCodec::Encoded encoded = SaveCodec::encode(live);
    EXPECT_FALSE(encoded.ok());
    EXPECT_TRUE(encoded.text.empty());
  }
  Value inner = Value::array({"a\rb"});
  EXPECT_TRUE(SaveCodec::encode(inner).ok()) << "a carriage return inside a text survives";
}

TEST(SaveCodec, ReadsDamagedOrForeignRowsWithoutLosingPieces) {
  // "\r\n" is taken as a separator just like "\n", so rows with either line ending give the same
  // elements.
  EXPECT_EQ(SaveCodec::csvToArray("1\r\n2\r\n", "A"), Value::array({"1", "2"}));
  EXPECT_EQ(SaveCodec::csvToArray("a\r\nb\n", "A"), Value::array({"a", "b"}));
  EXPECT_EQ(SaveCodec::csvToArray("1\n2", "A"), Value::array({"1", "2"})) << "row cut short keeps its last piece";
  EXPECT_EQ(SaveCodec::csvToArray("1\t\n2\n", "AA"), Value::array({Value::array({"1"}), Value::array()}));
  // An unknown code gives no value at all, so a caller can tell it from an empty list.
  EXPECT_FALSE(SaveCodec::decode("x", "Q").has_value());
}

TEST(SaveCodec, VectorPiecesFollowTheirKind) {
  // Each piece is converted by the kind in the code. For Booleans, empty text, "null" and
  // "undefined" are false and other text such as "yes" is true. Integers drop the fraction, so 3.7
  // gives 3, and an unsigned -1 wraps round to 4294967295.
  const struct {
    const char* code;
    const char* text;
    Value first;
  } cases[] = {
      {"VB", "null\n", Value(false)},     {"VB", "undefined\n", Value(false)}, {"VB", "\n", Value(false)},
      {"VB", "yes\n", Value(true)},       {"VI", "abc\n", Value(0)},           {"VI", "3.7\n", Value(3)},
      {"VUI", "-1\n", Value(4294967295LL)}, {"VN", "\n", Value(0)},           {"VS", "undefined\n", Value::null()},
      {"VVI", "7\t\n", vec(Kind::Int, {7})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.text);
    Value v = SaveCodec::csvToVector(c.text, c.code);
    EXPECT_EQ(SaveCodec::getVectorPrefix(v), c.code);
    ASSERT_EQ(v.length(), 1u);
    EXPECT_EQ(v.at(0), c.first);
  }
  // Kept out of the table because NaN is not equal to itself. Unreadable text gives NaN in a
  // number vector, while an empty piece gives 0.
  EXPECT_TRUE(std::isnan(SaveCodec::csvToVector("x\n", "VN").at(0).numberValue()));
}

TEST(SaveCodec, ChangeTestUsesLooseEqualityForScalarsAndStrictForArrays) {
  // A scalar read from the store is text, so 5 against "5" must not count as a change. Inside
  // arrays the types matter: {5} against {"5"} is changed, whereas 3 and 3.0 are the same number.
  const struct {
    const char* name;
    Value now;
    Value before;
    bool changed;
  } cases[] = {
      {"number against its text", Value(5), Value("5"), false},
      {"true against text 1", Value(true), Value("1"), false},
      {"empty text against 0", Value(""), Value(0), false},
      {"text against other text", Value("a"), Value("b"), true},
      {"NaN equals nothing", Value(NAN), Value(NAN), true},
      {"number array against text array", Value::array({5}), Value::array({"5"}), true},
      {"same nested array", Value::array({1, Value::array({"x"})}), Value::array({1, Value::array({"x"})}), false},
      {"int and real of one value", Value::array({3}), Value::array({3.0}), false},
      {"longer array", Value::array({1}), Value::array({1, 2}), true},
      {"vector kinds differ", vec(Kind::Int, {1}), vec(Kind::Number, {1}), true},
      {"array against vector", Value::array(), vec(Kind::Int, {}), true},
      {"scalar against array", Value("1"), Value::array({"1"}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveCodec::changed(c.now, c.before), c.changed);
    if (SaveCodec::isArray(c.now) && SaveCodec::isArray(c.before)) {
      // Comparing the serialised texts must lead to the same verdict as the element-wise test, so
      // either can stand for the other on these arrays.
      EXPECT_EQ(SaveCodec::arrToStr(c.now) == SaveCodec::arrToStr(c.before), !c.changed) << "serialised forms agree";
    }
  }
}

TEST(SaveCodec, SnapshotCopiesAreIndependent) {
  Value live = Value::array({Value::array({1})});
  Value copy = SaveCodec::clone(live);
  // Writes into the inner list on purpose: a copy of the outer level alone would share that list
  // and change along with it, and the flush would then see no difference.
  live[0][0] = 2;
  EXPECT_EQ(copy.at(0).at(0), Value(1));
  EXPECT_TRUE(SaveCodec::changed(live, copy));
}
