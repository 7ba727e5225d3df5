// Stored values as they come back from a file or a save row: the AMF 3 object files
// and the text form of the save store's rows. A damaged value must be refused, never
// crash, and whatever is read must be written back to the same bytes it reads as.
//
// The first byte picks the form: even, an AMF 3 file; odd, a save row whose type code
// the second byte picks from the codes the store writes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/Amf3Reader.h"
#include "common/Amf3Writer.h"
#include "fuzz_support.h"
#include "system/SaveCodec.h"

namespace {

void amf3(const std::uint8_t* data, size_t size) {
  auto value = Amf3Reader::decode(Amf3Value::Bytes(data, data + size));
  if (!value) return;
  Amf3Value::Bytes once = Amf3Writer::encode(*value);
  auto again = Amf3Reader::decode(once);
  fuzz::require(again.has_value(), "a value written by the writer reads back");
  fuzz::require(Amf3Writer::encode(*again) == once, "reading and writing again gives the same bytes");
}

void saveRow(const std::uint8_t* data, size_t size) {
  static const char* const codes[] = {"P",  "A",  "AA",  "VI",  "VUI",  "VS",  "VB",
                                      "VN", "VVI", "VVUI", "VVS", "VVB", "VVN", "X"};
  if (size < 1) return;
  const std::string code = codes[data[0] % (sizeof codes / sizeof *codes)];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto value = SaveCodec::decode(text, code);
  fuzz::require(value.has_value() == SaveCodec::isKnownCode(code), "every code the store writes reads");
  if (!value) return;
  SaveCodec::Encoded first = SaveCodec::encode(*value);
  if (!first.ok()) return;
  auto back = SaveCodec::decode(first.text, first.code);
  fuzz::require(back.has_value(), "a row the codec wrote reads back");
  SaveCodec::Encoded second = SaveCodec::encode(*back);
  fuzz::require(second.ok() && second.code == first.code && second.text == first.text,
                "reading and writing a row again gives the same row");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] % 2 == 0) amf3(data + 1, size - 1);
  else saveRow(data + 1, size - 1);
  return 0;
}
