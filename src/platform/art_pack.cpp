/*
 * Opens a compact art manifest and turns its records back into symbols on request. ArtPack::open
 * loads the whole file into bytes_, checks the header, length and hash, and only then fills files_
 * and index_. The lookups and decode work on those bytes without changing the pack. A Reader walks
 * each stretch of bytes once, front to back, and throws ManifestError at the first value that
 * cannot be right, so a caller gets a complete result or none.
 */
#include "platform/art_pack.h"

#include "platform/art_pack_layout.h"

namespace platform {

using namespace artpack;

namespace {

// Reads a record; any read past its end means the pack is damaged.
class Reader {
 public:
  // Keeps pointers and a reference, not copies: the bytes and the path must outlive the Reader.
  Reader(std::string_view bytes, const std::string& path) : p_(bytes.data()), end_(bytes.data() + bytes.size()), path_(path) {}

  [[noreturn]] void damaged(const std::string& what) const {
    throw ManifestError(path_ + ": the compact art manifest is damaged (" + what + "); build the game again to remake it");
  }
  template <class T>
  T raw() {
    // Compares with the bytes left instead of moving p_ first, so p_ never passes end_. The copy
    // below is needed because strings of any length leave the numbers unaligned.
    if (static_cast<size_t>(end_ - p_) < sizeof(T)) damaged("a record ends early");
    T v;
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }
  bool u8() {
    uint8_t v = raw<uint8_t>();
    // Any other value means that reading has fallen out of step with the writing.
    if (v > 1) damaged("a flag is neither 0 nor 1");
    return v == 1;
  }
  uint32_t u32() { return raw<uint32_t>(); }
  int i32() { return raw<int32_t>(); }
  double f64() { return raw<double>(); }
  // A count of items of at least minSize bytes each, checked against what is left.
  uint32_t count(size_t minSize) {
    uint32_t n = u32();
    // Dividing avoids an overflowing product: with 10 bytes left and minSize 4, a count of 3 is
    // refused. It also keeps a damaged count from causing a huge allocation.
    if (n > static_cast<size_t>(end_ - p_) / minSize) damaged("a count runs past the record");
    return n;
  }
  std::string str() {
    uint32_t n = count(1);
    std::string s(p_, n);
    p_ += n;
    return s;
  }
  PlaceholderBox box() {
    PlaceholderBox b;
    // The comma operator runs left to right, so the reads keep the order in which Writer::box
    // wrote the fields.
    b.x = f64(), b.y = f64(), b.width = f64(), b.height = f64();
    b.argb = u32();
    b.caption = str();
    b.captionSize = f64();
    b.captionArgb = u32();
    b.captionAlignX = f64(), b.captionAlignY = f64();
    b.outline = u8();
    return b;
  }
  std::optional<double> optional() {
    if (!u8()) return std::nullopt;
    return f64();
  }
  bool atEnd() const { return p_ == end_; }

 private:
  const char* p_;
  const char* end_;
  const std::string& path_;
};


}  // namespace

// Only the file name is hashed, not its folder, so the same files elsewhere give the same result.
// Hasher::add starts with the length, which keeps a name and the contents after it apart.
uint64_t hashArtFolder(const std::string& artFolder) {
  Hasher h;
  std::string text;
  for (auto& file : jsonFiles(artFolder)) {
    if (!readWholeFile(file.string(), text)) throw ManifestError(file.string() + ": cannot read");
    h.add(file.filename().string());
    h.add(text);
  }
  return h.h;
}


std::shared_ptr<const ArtPack> ArtPack::open(const std::string& path) {
  auto pack = std::make_shared<ArtPack>();
  pack->path_ = path;
  if (!readWholeFile(path, pack->bytes_))
    throw ManifestError(path + ": cannot read the compact art manifest; build the game to make it");
  const std::string& bytes = pack->bytes_;
  // Cut to what the file has, so that even a file shorter than a header has a Reader to report the
  // damage with.
  Reader header(std::string_view(bytes).substr(0, std::min(bytes.size(), kHeaderSize)), path);
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    header.damaged("not a compact art manifest");
  header.raw<uint64_t>();  // the magic
  if (header.u32() != kFormatVersion) header.damaged("made by another version of the generator");
  uint32_t symbolCount = header.u32();
  // Only stored here; open does not compare it with a folder.
  pack->sourceHash_ = header.raw<uint64_t>();
  uint64_t bodyHash = header.raw<uint64_t>();
  uint64_t bodySize = header.raw<uint64_t>();
  std::string_view body = std::string_view(bytes).substr(kHeaderSize);
  if (bodySize != body.size()) header.damaged("its length is not the one recorded");
  if (hashBytes(body) != bodyHash) header.damaged("its contents do not match their hash");

  Reader r(body, path);
  uint32_t fileCount = r.count(4);
  for (uint32_t i = 0; i < fileCount; ++i) pack->files_.push_back(r.str());
  // Checked before the reserve below: a body of 100 bytes has room for at most 6 entries of 16.
  if (symbolCount > body.size() / kEntrySize) r.damaged("the index runs past the end");
  pack->index_.reserve(symbolCount);
  for (uint32_t i = 0; i < symbolCount; ++i) {
    // Braces fix the order of the four reads; the arguments of an ordinary call could be read in
    // any order.
    Entry e{r.u32(), r.u32(), r.u32(), r.u32()};
    // Each offset is tested first, so the subtraction cannot wrap. With a body of 100, offset 90
    // and length 20, 20 > 10 is refused.
    if (e.nameOffset > body.size() || e.nameLength > body.size() - e.nameOffset || e.recordOffset > body.size() ||
        e.recordLength > body.size() - e.recordOffset)
      r.damaged("an index entry points outside the file");
    // Added before the order check because name(i) reads index_. That check is strict, so a
    // repeated name fails too.
    pack->index_.push_back(e);
    // Lookups search the names: they must stand in order.
    if (i > 0 && !(pack->name(i - 1) < pack->name(i))) r.damaged("the names are out of order");
  }
  return pack;
}

// The view points into bytes_ and lasts only as long as the pack; i must be below size().
std::string_view ArtPack::name(size_t i) const {
  const Entry& e = index_[i];
  return std::string_view(bytes_).substr(kHeaderSize + e.nameOffset, e.nameLength);
}

// Narrows to the first name not less than className. Among a, c, e, a search for d ends at lo = 2,
// where e differs, so nothing is returned.
std::optional<size_t> ArtPack::indexOf(std::string_view className) const {
  size_t lo = 0, hi = index_.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (name(mid) < className) lo = mid + 1;
    else hi = mid;
  }
  if (lo < index_.size() && name(lo) == className) return lo;
  return std::nullopt;
}

// Reads exactly what writeSymbol wrote, field by field; a change to one needs the same change in
// the other and a new kFormatVersion. Each call builds a new symbol.
ArtPack::Decoded ArtPack::decode(size_t i, const std::string& artFolder) const {
  const Entry& e = index_[i];
  Reader r(std::string_view(bytes_).substr(kHeaderSize + e.recordOffset, e.recordLength), path_);
  Decoded out;
  out.symbol = std::make_unique<ClipSymbol>();
  ClipSymbol& sym = *out.symbol;
  sym.className = std::string(name(i));
  bool bitmap = r.u8();
  uint32_t file = r.u32();
  if (file >= files_.size()) r.damaged("symbol " + sym.className + " names no file");
  sym.sourceFile = (std::filesystem::path(artFolder) / files_[file]).string();
  if (bitmap) {
    sym.kind = ClipSymbol::Kind::Bitmap;
    sym.bitmapWidth = r.i32(), sym.bitmapHeight = r.i32();
    sym.bitmapArgb = r.u32();
    sym.bitmapCaption = r.str();
    sym.bitmapCaptionAlignX = r.f64(), sym.bitmapCaptionAlignY = r.f64();
  } else {
    sym.totalFrames = r.i32();
    for (uint32_t n = r.count(8); n > 0; --n) {
      std::string label = r.str();
      sym.labels.emplace_back(std::move(label), r.i32());
    }
    for (uint32_t n = r.count(8); n > 0; --n) sym.boxes.push_back(r.box());
    uint32_t childCount = r.count(8);
    sym.children.reserve(childCount);
    for (uint32_t n = 0; n < childCount; ++n) {
      ChildPlacement c;
      int child = r.i32();
      // A negative index stands for a child without a symbol: it gets neither a symbolName nor a
      // pair in childSymbols.
      if (child >= static_cast<int>(index_.size())) r.damaged("symbol " + sym.className + " shows a child past the index");
      if (child >= 0) {
        c.symbolName = std::string(name(static_cast<size_t>(child)));
        out.childSymbols.emplace_back(n, static_cast<size_t>(child));
      }
      c.name = r.str();
      c.firstFrame = r.i32(), c.lastFrame = r.i32();
      c.x = r.f64(), c.y = r.f64(), c.scaleX = r.f64(), c.scaleY = r.f64(), c.rotation = r.f64(), c.alpha = r.f64();
      c.visible = r.u8();
      if (r.u8()) c.box = r.box();
      if (r.u8()) {
        TextPlacement t;
        t.width = r.f64(), t.height = r.f64(), t.size = r.f64();
        t.color = r.u32();
        t.align = r.str(), t.text = r.str();
        t.wordWrap = r.u8(), t.bold = r.u8();
        c.text = std::move(t);
      }
      for (uint32_t k = r.count(8); k > 0; --k) {
        ChildKey key;
        key.frame = r.i32();
        key.x = r.optional(), key.y = r.optional(), key.scaleX = r.optional(), key.scaleY = r.optional();
        key.rotation = r.optional(), key.alpha = r.optional();
        // Two flags: whether the key sets visibility at all, then the value.
        if (r.u8()) key.visible = r.u8();
        key.tween = r.u8();
        c.keys.push_back(key);
      }
      sym.children.push_back(std::move(c));
    }
    sym.scripts.resize(r.count(4));
    for (auto& steps : sym.scripts) {
      for (uint32_t n = r.count(8); n > 0; --n) {
        ScriptStep s;
        auto op = r.raw<uint8_t>();
        // Checked before the cast. Glue must stay the last enumerator, or steps placed after it
        // are refused here.
        if (op > static_cast<uint8_t>(ScriptStep::Op::Glue)) r.damaged("symbol " + sym.className + " has an unknown script step");
        s.op = static_cast<ScriptStep::Op>(op);
        s.child = r.str(), s.label = r.str();
        s.frame = r.i32();
        s.x = r.f64(), s.y = r.f64(), s.scaleX = r.f64(), s.scaleY = r.f64();
        steps.push_back(std::move(s));
      }
    }
    sym.childSetChanges.resize(r.count(1));
    for (size_t f = 0; f < sym.childSetChanges.size(); ++f) sym.childSetChanges[f] = r.u8();
    sym.hasKeys = r.u8();
    // Both lists have one slot more than there are frames: 10 frames need 11. The first test
    // matters, since -1 frames would otherwise match empty lists.
    if (sym.totalFrames < 1 || sym.scripts.size() != static_cast<size_t>(sym.totalFrames) + 1 ||
        sym.childSetChanges.size() != sym.scripts.size())
      r.damaged("symbol " + sym.className + " has frames that do not add up");
  }
  // Bytes left over mean that the record was written in another layout.
  if (!r.atEnd()) r.damaged("symbol " + sym.className + " is longer than its record");
  return out;
}


}  // namespace platform
