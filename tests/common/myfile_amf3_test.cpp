// The AMF 3 object encoding behind MyFile: byte-exact output for each kind (so files
// stay readable by any standard reader), round trips of nested values, objects read
// one after another, and damaged input that ends the read with a reason.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "common/Amf3Reader.h"
#include "common/Amf3Writer.h"

namespace {

using Bytes = Amf3Value::Bytes;

// Two uppercase digits a byte with one space between, the same form as the expected strings, so a
// mismatch can be read byte by byte.
std::string hex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (auto b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Reads the form hex writes: each step of 3 skips two digits and one space. The separator must be
// exactly one character, and an empty text gives no bytes.
Bytes fromHex(const std::string& text) {
  Bytes out;
  for (size_t i = 0; i < text.size(); i += 3) out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

// A value and its full encoding, used in both directions: the value must give these bytes, and the
// bytes must give an equal value.
struct EncodingCase {
  const char* what;
  Amf3Value value;
  const char* bytes;
};

// GoogleTest finds this overload through the argument's type and prints the case's name instead of
// a dump of its members.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.what; }

class Amf3EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Amf3EncodingTest, WritesTheStandardBytesAndReadsThemBack) {
  const auto& c = GetParam();
  Bytes encoded = Amf3Writer::encode(c.value);
  EXPECT_EQ(hex(encoded), c.bytes) << c.what;
  std::string error;
  auto decoded = Amf3Reader::decode(encoded, &error);
  // Must stop the test on failure, as the next line dereferences the result.
  ASSERT_TRUE(decoded) << c.what << ": " << error;
  EXPECT_EQ(*decoded, c.value) << c.what << ": " << decoded->describe();
}

// Two separate objects with the same empty traits, so only the traits can be written by reference;
// the second object itself is written out.
Amf3Value twoPlainObjects() { return Amf3Value::array({Amf3Value::object(), Amf3Value::object()}); }

// One byte array placed twice. Both entries share storage, which is what lets the second be
// written as a reference.
Amf3Value sameBytesTwice() {
  Amf3Value bytes = Amf3Value::byteArray({0xAA});
  return Amf3Value::array({bytes, bytes});
}

// Lengths and small numbers carry flags in their low bits: "hello" has length 5, written as 5 × 2
// + 1 = 0B, where the 1 means the data follows. An even number is a reference to index n / 2, so
// 06 02 names text 1, the "x" after "a", and 0C 02 names object 1, the byte array after its
// enclosing array. Integers take seven bits a byte with the high bit as "more follows", hence 128
// as 81 00; a fourth byte gives all eight bits. 268435456 is one past the largest integer and
// becomes a real.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Amf3EncodingTest,
    ::testing::Values(
        EncodingCase{"undefined", Amf3Value(), "00"}, EncodingCase{"null", Amf3Value::null(), "01"},
        EncodingCase{"false", Amf3Value(false), "02"}, EncodingCase{"true", Amf3Value(true), "03"},
        EncodingCase{"zero", Amf3Value(0), "04 00"}, EncodingCase{"one byte", Amf3Value(127), "04 7F"},
        EncodingCase{"two bytes", Amf3Value(128), "04 81 00"},
        EncodingCase{"two bytes full", Amf3Value(16383), "04 FF 7F"},
        EncodingCase{"three bytes", Amf3Value(16384), "04 81 80 00"},
        EncodingCase{"four bytes", Amf3Value(1 << 21), "04 80 C0 80 00"},
        EncodingCase{"largest 29-bit", Amf3Value(268435455), "04 BF FF FF FF"},
        EncodingCase{"minus one", Amf3Value(-1), "04 FF FF FF FF"},
        EncodingCase{"smallest 29-bit", Amf3Value(-268435456), "04 C0 80 80 00"},
        EncodingCase{"past 29 bits as a real", Amf3Value(268435456), "05 41 B0 00 00 00 00 00 00"},
        EncodingCase{"real", Amf3Value(1.5), "05 3F F8 00 00 00 00 00 00"},
        EncodingCase{"empty text", Amf3Value(""), "06 01"},
        EncodingCase{"text", Amf3Value("hello"), "06 0B 68 65 6C 6C 6F"},
        EncodingCase{"Japanese text as UTF-8", Amf3Value("ピ"), "06 07 E3 83 94"},
        EncodingCase{"byte array", Amf3Value::byteArray({1, 2, 3}), "0C 07 01 02 03"},
        EncodingCase{"empty array", Amf3Value::array(), "09 01 01"},
        EncodingCase{"dense array", Amf3Value::array({1, "a"}), "09 05 01 04 01 06 03 61"},
        EncodingCase{"plain object", Amf3Value::object({{"a", 1}}), "0A 0B 01 03 61 04 01 01"},
        EncodingCase{"repeated text by reference", Amf3Value::object({{"a", "x"}, {"b", "x"}}),
                     "0A 0B 01 03 61 06 03 78 03 62 06 02 01"},
        EncodingCase{"repeated traits by reference", twoPlainObjects(), "09 05 01 0A 0B 01 01 0A 01 01"},
        EncodingCase{"shared byte array by reference", sameBytesTwice(), "09 05 01 0C 03 AA 0C 02"},
        EncodingCase{"date", Amf3Value::date(1000), "08 01 40 8F 40 00 00 00 00 00"},
        EncodingCase{"typed object with a sealed member",
                     Amf3Value::typedObject("P", {{"x", 2}}, 1, false), "0A 13 03 50 03 78 04 02"}));

TEST(Amf3RoundTrip, NestedValuesComeBackEqual) {
  // The array gets a named entry as well as its dense ones, so both parts must survive the trip.
  Amf3Value inner = Amf3Value::array({Amf3Value::null(), true, -5, 2.25, "ポロン"});
  inner.set("name", "named entry");
  // inner is placed at the top level and again inside child, to check that sharing survives
  // nesting. The value 1 << 40 is outside the integer range and must still compare equal after
  // travelling as a real.
  Amf3Value value = Amf3Value::object({
      {"list", inner},
      {"png", Amf3Value::byteArray({0x89, 'P', 'N', 'G', 0, 0xFF})},
      {"when", Amf3Value::date(1700000000000.0)},
      {"big", Amf3Value(1LL << 40)},
      {"nothing", Amf3Value()},
      {"child", Amf3Value::object({{"again", inner}})},
  });
  auto decoded = Amf3Reader::decode(Amf3Writer::encode(value));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, value) << decoded->describe();
  // A value met twice in one object comes back as one shared value.
  EXPECT_EQ(decoded->get("list").identity(), decoded->get("child").get("again").identity());
}

// The writer has to enter the array in its object table before writing the entries; otherwise the
// inner array would not be found there and writing would never end. 09 03 01 opens an array of one
// entry, and 09 00 refers back to object 0, the array itself.
TEST(Amf3RoundTrip, AValueThatContainsItselfIsWrittenByReference) {
  Amf3Value loop = Amf3Value::array();
  loop.arrayData()->dense.push_back(loop);
  EXPECT_EQ(hex(Amf3Writer::encode(loop)), "09 03 01 09 00");
  loop.arrayData()->dense.clear();  // break the cycle so the storage is freed
}

// One writer and one reader are each used twice. The reader must stop exactly at the end of the
// first object for the second to be readable, and atEnd shows that nothing is left over.
TEST(Amf3Reader, ReadsObjectsOneAfterAnother) {
  Amf3Writer writer;
  writer.writeObject(Amf3Value::object({{"k", "first"}}));
  writer.writeObject(Amf3Value::object({{"k", "second"}}));
  Amf3Reader reader(writer.bytes());
  auto first = reader.readObject();
  auto second = reader.readObject();
  ASSERT_TRUE(first && second) << reader.error();
  EXPECT_EQ(first->get("k"), Amf3Value("first"));
  // Each object has tables of its own: the second one's "k" is written in full again.
  EXPECT_EQ(second->get("k"), Amf3Value("second"));
  EXPECT_TRUE(reader.atEnd());
}

// bytes is hex text for fromHex; reason is a part of the error message, so the rest of the wording
// may change.
struct DamagedCase {
  const char* what;
  std::string bytes;
  const char* reason;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

class Amf3DamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(Amf3DamagedTest, EndsTheReadWithAReason) {
  const auto& c = GetParam();
  std::string error;
  auto value = Amf3Reader::decode(fromHex(c.bytes), &error);
  // The message on the right is evaluated only when the check fails, that is when value holds
  // something, so an empty result is not dereferenced.
  EXPECT_FALSE(value) << c.what << " gave " << value->describe();
  EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
}

// The two FF FF FF FF lengths announce 268435455 items with one byte or none behind them, so the
// reader has to compare a length with the data left. The references point past tables that are
// still empty: 06 04 asks for text 2 and 09 02 for object 1. The array that contains itself is the
// very output the writer gives for such a value; the reader refuses it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Amf3DamagedTest,
    ::testing::Values(DamagedCase{"nothing at all", "", "ends too soon"},
                      DamagedCase{"cut text", "06 0B 68 65", "ends too soon"},
                      DamagedCase{"cut real", "05 3F F8", "ends too soon"},
                      DamagedCase{"cut byte array", "0C FF FF FF FF 00", "ends too soon"},
                      DamagedCase{"array longer than the data", "09 FF FF FF FF", "ends too soon"},
                      DamagedCase{"text reference past the table", "06 04", "text reference"},
                      DamagedCase{"object reference past the table", "09 02", "object reference"},
                      DamagedCase{"traits reference past the table", "0A 05", "traits reference"},
                      DamagedCase{"array that contains itself", "09 03 01 09 00", "contains itself"},
                      DamagedCase{"externalizable object", "0A 07 03 41", "externalizable"},
                      DamagedCase{"typed vector", "0D 01 00", "typed vectors"},
                      DamagedCase{"dictionary", "11 01 00", "dictionaries"},
                      DamagedCase{"XML", "0B 01", "XML"},
                      DamagedCase{"unknown marker", "42", "unknown type marker"}));

// Each 09 03 01 opens an array whose one entry is the next array, and the closing 01 is a null in
// the innermost. The data is complete, so depth is the only ground for refusal.
TEST(Amf3Reader, RefusesNestingPastTheLimit) {
  Bytes bytes;
  for (int i = 0; i < Amf3Reader::MAX_DEPTH + 10; ++i) bytes.insert(bytes.end(), {0x09, 0x03, 0x01});
  bytes.push_back(0x01);
  std::string error;
  EXPECT_FALSE(Amf3Reader::decode(bytes, &error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

}  // namespace
