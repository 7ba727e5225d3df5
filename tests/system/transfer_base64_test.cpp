// The Base64 a save file travels in: round trips of every length class, and the
// strict reading that refuses anything but whole, padded groups of the alphabet.
#include <gtest/gtest.h>

#include <string>

#include "system/SaveTransferBase64.h"

using savetransfer::base64Decode;
using savetransfer::base64Encode;

namespace {

TEST(TransferBase64, KnownTextsEncodeWithPadding) {
  EXPECT_EQ(base64Encode(""), "");
  EXPECT_EQ(base64Encode("f"), "Zg==");
  EXPECT_EQ(base64Encode("fo"), "Zm8=");
  EXPECT_EQ(base64Encode("foo"), "Zm9v");
  EXPECT_EQ(base64Encode("foob"), "Zm9vYg==");
  EXPECT_EQ(base64Encode(std::string("\xfb\xff\x00", 3)), "+/8A");
}

TEST(TransferBase64, EveryByteRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (size_t cut = 0; cut < 4; ++cut) {
    const std::string bytes = all.substr(cut);
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
  }
}

TEST(TransferBase64, LineBreaksAreSkipped) { EXPECT_EQ(base64Decode("Zm9v\r\nYg=="), "foob"); }

class TransferBase64Refused : public ::testing::TestWithParam<const char*> {};

TEST_P(TransferBase64Refused, IsNotDecoded) { EXPECT_FALSE(base64Decode(GetParam())) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(Cases, TransferBase64Refused,
                         ::testing::Values("Zg=", "Zm9", "Zm 9v", "Zm9v*A==", "Zg==Zm9v", "=Zm9", "Z===", "Zm=v",
                                           // bits under the padding set: a second text for "f" and "fo"
                                           "Zh==", "Zm9="));

}  // namespace
