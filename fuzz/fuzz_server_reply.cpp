// Replies of the maker's server: the form-encoded variables of the transfer requests
// and of the ad settings, the Base64 text a sent save travels in, and the save
// database file that text becomes. Garbage must be refused, never crash, and what is
// accepted must read the same when written back.
//
// The first byte picks the decoder: 0 the transfer's variables, 1 the ad settings'
// variables, 2 Base64, 3 a received save database.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "system/Ad/UrlVariables.h"
#include "system/MyHTTP.h"
#include "system/SaveTransferBase64.h"
#include "system/SaveTransferImport.h"

namespace {

const char* const kTable = "etc_data_pipo";
const char* const kKey = "FUZZKEY1";
std::string folder;

void transferVariables(const std::string& text) {
  MyHTTP::Result out;
  bool ok = MyHTTP::decodeVariables(text, out);
  fuzz::require(ok != out.empty(), "variables are added exactly when the reply decodes");
}

void adVariables(const std::string& text) {
  auto pairs = decodeUrlVariables(text);
  if (!pairs) return;
  for (const auto& [name, value] : *pairs) decodeUrlComponent(name + value);
}

void base64(const std::string& text) {
  auto bytes = savetransfer::base64Decode(text);
  if (!bytes) return;
  std::string withoutBreaks;
  for (char c : text)
    if (c != '\r' && c != '\n') withoutBreaks += c;
  fuzz::require(savetransfer::base64Encode(*bytes) == withoutBreaks, "decoded Base64 encodes back to its text");
}

void receivedSave(const std::string& bytes) {
  const std::string path = folder + "/received.db", fresh = folder + "/fresh.db";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string reason;
  auto rows = savetransfer::readReceivedSave(path, kTable, kKey, reason);
  fuzz::require(rows.has_value() || !reason.empty(), "a refused save says why");
  if (rows) {
    fuzz::require(savetransfer::writeSaveDatabase(fresh, kTable, *rows, reason), "accepted rows can be written");
    auto again = savetransfer::readReceivedSave(fresh, kTable, kKey, reason);
    fuzz::require(again.has_value() && again->size() == rows->size(), "a rebuilt save reads back whole");
  }
  ::unlink(path.c_str());
  ::unlink(fresh.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet();
  folder = fuzz::scratchFolder("reply");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: transferVariables(rest); break;
    case 1: adVariables(rest); break;
    case 2: base64(rest); break;
    default: receivedSave(rest); break;
  }
  return 0;
}
