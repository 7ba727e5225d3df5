// Fixtures of the library tests: an in-memory save store, the way a stored map comes
// back after a restart, and data folders made from the shipped files.
#pragma once

#include <filesystem>
#include "asset_dir.h"
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system/BaseSharedObject.h"

namespace libtest {

// A save store that keeps its map in memory and counts its flushes.
class MemoryStore : public BaseSharedObject {
 public:
  bool flush() override {
    ++flushes;
    return true;
  }
  int flushes = 0;
};

// A value as the store gives it back after a restart: numbers as their decimal text,
// plain arrays as arrays of texts (holes as ""), arrays of arrays likewise.
inline platform::Value reloaded(const platform::Value& v, int depth = 0) {
  using platform::Value;
  if (v.isArrayKind()) {
    bool nested = false;
    for (const auto& e : v.elements()) nested = nested || e.isArrayKind();
    std::vector<Value> out;
    for (const auto& e : v.elements()) {
      if (e.isArrayKind()) out.push_back(depth == 0 ? reloaded(e, 1) : Value(e.toString()));
      else if (nested && depth == 0) out.push_back(Value::array());
      else out.push_back(reloaded(e, depth + 1));
    }
    return Value::array(out);
  }
  if (v.isBool()) return v;
  if (v.isNull()) return Value("null");
  if (v.isUndefined()) return Value("");
  return Value(v.toString());
}

inline BaseSharedObject::Data reloaded(const BaseSharedObject::Data& data) {
  BaseSharedObject::Data out;
  for (const auto& [key, v] : data)
    if (!v.isNull()) out[key] = reloaded(v);
  return out;
}

inline std::string shippedFolder() { return std::string(PIPO_ASSET_DIR "/textfile/"); }

// The folders under which freshFolder makes its own, removed when the program ends.
struct FreshFolderRoots {
  std::vector<std::filesystem::path> roots;
  ~FreshFolderRoots() {
    std::error_code ec;
    for (const auto& root : roots) std::filesystem::remove_all(root, ec);
  }
};

inline std::filesystem::path freshFolder(const std::string& name) {
  const char* base = std::getenv("PIPO_TEST_TMP");
  const std::filesystem::path root =
      std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "lib";
  static FreshFolderRoots made{{root}};
  std::filesystem::path dir = root / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A copy of the shipped data files, to be changed by a test.
inline std::filesystem::path copyOfShippedFiles(const std::string& name) {
  auto dir = freshFolder(name);
  for (const auto& entry : std::filesystem::directory_iterator(shippedFolder()))
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  return dir;
}

}  // namespace libtest
