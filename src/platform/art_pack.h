// The art manifest in compact form, made at build time (tools/art_pack.cpp) from
// assets/art/*.json: every symbol already checked and resolved, found by name through a
// sorted index and decoded only when first asked for, so a start reads one file instead
// of parsing the JSON. The pack carries a hash of the JSON it was made from; opening it
// for an art folder whose JSON differs is an error, as is a damaged pack.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clip_symbol.h"

namespace platform {

class Library;

// A hash of an art folder's .json files: names and contents, in name order. Throws
// ManifestError when the folder or a file cannot be read.
uint64_t hashArtFolder(const std::string& artFolder);

// Writes every symbol of the library (loaded from artFolder's JSON) as a pack. Throws
// ManifestError naming packPath when it cannot be written.
void writeArtPack(const Library& library, const std::string& artFolder, const std::string& packPath);

class ArtPack {
 public:
  // Reads a pack and checks it whole; throws ManifestError naming the file when it is
  // missing, damaged or made by another version of the generator.
  static std::shared_ptr<const ArtPack> open(const std::string& path);

  const std::string& path() const { return path_; }
  uint64_t sourceHash() const { return sourceHash_; }
  size_t size() const { return index_.size(); }
  std::string_view name(size_t i) const;
  std::optional<size_t> indexOf(std::string_view className) const;

  // Symbol i with its children's symbols left to resolve: each pair is a child's place
  // in the symbol's children and the pack index of the symbol it shows.
  struct Decoded {
    std::unique_ptr<ClipSymbol> symbol;
    std::vector<std::pair<size_t, size_t>> childSymbols;
  };
  // sourceFile of the symbol is its JSON file inside artFolder.
  Decoded decode(size_t i, const std::string& artFolder) const;

 private:
  struct Entry {
    uint32_t nameOffset, nameLength, recordOffset, recordLength;
  };
  std::string path_;
  std::string bytes_;
  uint64_t sourceHash_ = 0;
  std::vector<Entry> index_;
  std::vector<std::string> files_;
};

}  // namespace platform
