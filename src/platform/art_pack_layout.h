// What the writer and the reader of the compact art manifest share: its layout and
// the hash that tells a changed or damaged file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/library.h"

namespace platform::artpack {

// Layout: a fixed header, then the body: the JSON file names, one index entry per
// symbol in name order, and the names and records the entries point into (offsets from
// the start of the body). Numbers are stored in the machine's own byte order: the pack
// is made and read by the same build.
constexpr char kMagic[8] = {'P', 'I', 'P', 'O', 'A', 'R', 'T', '1'};
constexpr uint32_t kFormatVersion = 2;
constexpr size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8;
constexpr size_t kEntrySize = 16;

// A quick hash over whole words: it tells a changed or damaged file, nothing more.
struct Hasher {
  uint64_t h = 0x6a09e667f3bcc908ull;
  void word(uint64_t w) {
    h ^= w;
    h *= 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
  }
  void add(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    word(n);
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      word(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    word(tail);
  }
  void add(std::string_view s) { add(s.data(), s.size()); }
};

inline uint64_t hashBytes(std::string_view bytes) {
  Hasher h;
  h.add(bytes);
  return h.h;
}

inline bool readWholeFile(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

inline std::vector<std::filesystem::path> jsonFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw ManifestError(folder + ": cannot read the art folder (" + ec.message() + ")");
  std::sort(files.begin(), files.end());
  return files;
}


}  // namespace platform::artpack
