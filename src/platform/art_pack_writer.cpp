// Writing the compact art manifest: done by the build (tools/art_pack.cpp) and tests.
#include <map>

#include "platform/art_pack.h"
#include "platform/art_pack_layout.h"

namespace platform {

using namespace artpack;

namespace {

// Builds a stretch of the pack in memory. Each method is the counterpart of the Reader method of
// the same name and must produce the bytes that one expects.
class Writer {
 public:
  std::string out;
  template <class T>
  void raw(T v) {
    // The type alone decides how many bytes are written, so callers name it where the argument's
    // own type could differ in size, as with body.size().
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void u8(bool v) { raw<uint8_t>(v ? 1 : 0); }
  void u32(uint32_t v) { raw(v); }
  void i32(int v) { raw<int32_t>(v); }
  void f64(double v) { raw(v); }
  void str(std::string_view s) {
    // The length comes first and no terminator follows: "abc" takes 7 bytes.
    u32(static_cast<uint32_t>(s.size()));
    out.append(s);
  }
  void box(const PlaceholderBox& b) {
    f64(b.x), f64(b.y), f64(b.width), f64(b.height);
    u32(b.argb);
    str(b.caption);
    f64(b.captionSize);
    u32(b.captionArgb);
    f64(b.captionAlignX), f64(b.captionAlignY);
    u8(b.outline);
  }
  void optional(const std::optional<double>& v) {
    u8(v.has_value());
    if (v) f64(*v);
  }
};


// The order of the calls is the format. Every list starts with its count and every optional part
// with a flag, so decode knows what follows. A bitmap's record ends after its caption fields.
void writeSymbol(Writer& w, const ClipSymbol& sym, uint32_t file, const std::map<std::string, uint32_t>& indexOf) {
  w.u8(sym.kind == ClipSymbol::Kind::Bitmap);
  w.u32(file);
  if (sym.kind == ClipSymbol::Kind::Bitmap) {
    w.i32(sym.bitmapWidth), w.i32(sym.bitmapHeight);
    w.u32(sym.bitmapArgb);
    w.str(sym.bitmapCaption);
    w.f64(sym.bitmapCaptionAlignX), w.f64(sym.bitmapCaptionAlignY);
    return;
  }
  w.i32(sym.totalFrames);
  w.u32(static_cast<uint32_t>(sym.labels.size()));
  for (auto& [label, frame] : sym.labels) w.str(label), w.i32(frame);
  w.u32(static_cast<uint32_t>(sym.boxes.size()));
  for (auto& b : sym.boxes) w.box(b);
  w.u32(static_cast<uint32_t>(sym.children.size()));
  for (auto& c : sym.children) {
    if (c.symbolName.empty()) {
      // Tells decode that the child shows no symbol.
      w.i32(-1);
    } else {
      // The child is stored as its symbol's place in the index. The map is filled before the first
      // record is written, so a child may name a symbol that comes later.
      auto it = indexOf.find(c.symbolName);
      if (it == indexOf.end()) throw ManifestError(sym.sourceFile + ": symbol " + sym.className + ": child " + c.name + " names unknown symbol " + c.symbolName);
      w.i32(static_cast<int>(it->second));
    }
    w.str(c.name);
    w.i32(c.firstFrame), w.i32(c.lastFrame);
    w.f64(c.x), w.f64(c.y), w.f64(c.scaleX), w.f64(c.scaleY), w.f64(c.rotation), w.f64(c.alpha);
    w.u8(c.visible);
    w.u8(c.box.has_value());
    if (c.box) w.box(*c.box);
    w.u8(c.text.has_value());
    if (c.text) {
      const TextPlacement& t = *c.text;
      w.f64(t.width), w.f64(t.height), w.f64(t.size);
      w.u32(t.color);
      w.str(t.align), w.str(t.text);
      w.u8(t.wordWrap), w.u8(t.bold);
    }
    w.u32(static_cast<uint32_t>(c.keys.size()));
    for (auto& k : c.keys) {
      w.i32(k.frame);
      w.optional(k.x), w.optional(k.y), w.optional(k.scaleX), w.optional(k.scaleY), w.optional(k.rotation), w.optional(k.alpha);
      w.u8(k.visible.has_value());
      if (k.visible) w.u8(*k.visible);
      w.u8(k.tween);
    }
  }
  w.u32(static_cast<uint32_t>(sym.scripts.size()));
  for (auto& steps : sym.scripts) {
    w.u32(static_cast<uint32_t>(steps.size()));
    for (auto& s : steps) {
      w.raw<uint8_t>(static_cast<uint8_t>(s.op));
      w.str(s.child), w.str(s.label);
      w.i32(s.frame);
      w.f64(s.x), w.f64(s.y), w.f64(s.scaleX), w.f64(s.scaleY);
    }
  }
  w.u32(static_cast<uint32_t>(sym.childSetChanges.size()));
  for (bool changes : sym.childSetChanges) w.u8(changes);
  w.u8(sym.hasKeys);
}


}  // namespace

void writeArtPack(const Library& library, const std::string& artFolder, const std::string& packPath) {
  // Must come in ascending order without repeats, since open refuses any other order and indexOf
  // searches by halves.
  std::vector<std::string> names = library.classNames();
  std::map<std::string, uint32_t> indexOf;
  for (size_t i = 0; i < names.size(); ++i) indexOf[names[i]] = static_cast<uint32_t>(i);

  std::vector<std::string> files;
  std::map<std::string, uint32_t> fileIndex;
  Writer data;
  std::vector<uint32_t> entries;
  for (const std::string& name : names) {
    const ClipSymbol* sym = library.find(name);
    std::string file = std::filesystem::path(sym->sourceFile).filename().string();
    // The number is used only when the file is new. Symbols from a.json, b.json and a.json again
    // get 0, 1 and 0.
    auto [it, added] = fileIndex.emplace(file, static_cast<uint32_t>(files.size()));
    if (added) files.push_back(file);
    // Each symbol adds four numbers, in the order of ArtPack::Entry: name offset, name length,
    // record offset, record length.
    entries.push_back(static_cast<uint32_t>(data.out.size()));
    data.out.append(name);
    entries.push_back(static_cast<uint32_t>(name.size()));
    entries.push_back(static_cast<uint32_t>(data.out.size()));
    writeSymbol(data, *sym, it->second, indexOf);
    // The last number is still the record's offset, so this gives its length: a record from 120 to
    // 200 gets 80.
    entries.push_back(static_cast<uint32_t>(data.out.size()) - entries.back());
  }

  Writer head;
  head.u32(static_cast<uint32_t>(files.size()));
  for (auto& f : files) head.str(f);
  // Offsets so far count from the start of the data; the data follows the index.
  size_t dataStart = head.out.size() + names.size() * kEntrySize;
  // Even places hold offsets and are shifted; odd places hold lengths and stay. With 50 bytes of
  // file names and 3 symbols, dataStart is 50 + 48 = 98, and offset 10 becomes 108.
  for (size_t i = 0; i < entries.size(); ++i) head.u32(static_cast<uint32_t>(entries[i] + (i % 2 == 0 ? dataStart : 0)));
  std::string body = head.out + data.out;

  // The fields must follow the order in which open reads them, and their sizes must add up to
  // kHeaderSize: 8 + 4 + 4 + 8 + 8 + 8 = 40.
  Writer header;
  header.out.append(kMagic, sizeof kMagic);
  header.u32(kFormatVersion);
  header.u32(static_cast<uint32_t>(names.size()));
  // Hashes the folder as it is now, so the JSON must not have changed since the library was loaded
  // from it.
  header.raw<uint64_t>(hashArtFolder(artFolder));
  header.raw<uint64_t>(hashBytes(body));
  header.raw<uint64_t>(body.size());

  // Written aside and renamed, so a failed run never leaves half a pack behind.
  std::string temp = packPath + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(header.out.data(), 1, header.out.size(), f) == header.out.size() &&
            std::fwrite(body.data(), 1, body.size(), f) == body.size();
  // Closing writes out what is still buffered and can fail, so its result counts. It stands before
  // ok so that the file is closed even after a failed write.
  if (f) ok = (std::fclose(f) == 0) && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, packPath, ec);
  if (!ok || ec) {
    // Passing ec keeps a failed removal from throwing in place of the ManifestError below. Its
    // earlier value has already been tested.
    std::filesystem::remove(temp, ec);
    throw ManifestError(packPath + ": cannot write the compact art manifest");
  }
}


}  // namespace platform
