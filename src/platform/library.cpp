/*
 * Turns art manifests into clip and bitmap definitions kept by class name, and makes display
 * objects from them. JSON text goes through parse, which checks and stores its entries, then
 * through resolve, which links children to their symbols and checks script steps; resolve runs
 * last because it needs the symbols of the whole load in the map. A compact pack skips both steps:
 * its symbols are decoded when find first meets them and then join the same map. Creation asks the
 * registered factories first and the definitions second. Two caches shared by the process, for
 * parsed folders and checked packs, spare repeated loads while the files' stamps still match.
 */
#include "platform/library.h"

#include "platform/art_pack_layout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/bitmap.h"
#include "platform/movie_clip.h"
#include "platform/render/canvas.h"
#include "platform/text/font_engine.h"
#include "platform/text/label_fit.h"

namespace platform {

using nlohmann::json;

namespace {

// Callers rely on this not returning: the code after a failed check goes on as if the check had
// held. An empty entry leaves the symbol part out, for errors that concern the whole source.
[[noreturn]] void fail(const std::string& source, const std::string& entry, const std::string& what) {
  throw ManifestError(source + ": " + (entry.empty() ? "" : "symbol " + entry + ": ") + what);
}

// Six digits get full alpha and eight bring their own, so "#ff0000" gives 0xffff0000 and
// "80ff0000" stays 0x80ff0000. A null value, which callers pass for a missing field, gives the
// fallback unchanged.
uint32_t parseArgb(const json& v, uint32_t fallback, const std::string& source, const std::string& entry) {
  if (v.is_null()) return fallback;
  if (!v.is_string()) fail(source, entry, "colour must be a text like \"#rrggbb\"");
  std::string s = v.get<std::string>();
  if (!s.empty() && s[0] == '#') s = s.substr(1);
  if (s.size() != 6 && s.size() != 8) fail(source, entry, "bad colour \"" + v.get<std::string>() + "\"");
  uint32_t c = static_cast<uint32_t>(std::stoul(s, nullptr, 16));
  return s.size() == 6 ? (0xff000000 | c) : c;
}

// Where the art puts a caption: "top-left", "top", "top-right", "left", "middle",
// "right", "bottom-left", "bottom" or "bottom-right", as fractions of the room left over.
void parseCaptionAt(const json& j, const std::string& source, const std::string& entry, double& alignX,
                    double& alignY) {
  // Without the field both fractions keep what the caller had, which lets createBitmapData tell
  // "not given" (negative) from a real position.
  if (!j.contains("captionAt")) return;
  const std::string at = j["captionAt"].is_string() ? j["captionAt"].get<std::string>() : "";
  const size_t dash = at.find('-');
  const std::string v = dash == std::string::npos ? at : at.substr(0, dash);
  const std::string h = dash == std::string::npos ? "" : at.substr(dash + 1);
  // The -1 marks a word that is not known; the check at the end turns it into an error. So
  // "left-top" fails, since "left" is no vertical word, and a value that is not a text fails as
  // the empty word.
  auto vertical = [](const std::string& w) { return w == "top" ? 0.0 : w == "bottom" ? 1.0 : w == "middle" ? 0.5 : -1.0; };
  auto horizontal = [](const std::string& w) { return w == "left" ? 0.0 : w == "right" ? 1.0 : -1.0; };
  // A single word names one edge and centres the other direction: "left" gives alignX 0 and alignY
  // 0.5, "top" gives 0.5 and 0, "middle" gives 0.5 for both.
  if (dash == std::string::npos) {
    alignY = v == "left" || v == "right" ? 0.5 : vertical(v);
    alignX = v == "left" ? 0.0 : v == "right" ? 1.0 : 0.5;
  } else {
    alignY = vertical(v);
    alignX = horizontal(h);
  }
  if (alignX < 0 || alignY < 0) fail(source, entry, "bad captionAt \"" + at + "\"");
}

// Fields left out take the defaults given here. A field of the wrong type throws a json exception,
// which parse turns into a ManifestError naming the symbol.
PlaceholderBox parseBox(const json& j, const std::string& source, const std::string& entry) {
  PlaceholderBox b;
  b.x = j.value("x", 0.0);
  b.y = j.value("y", 0.0);
  b.width = j.value("w", 0.0);
  b.height = j.value("h", 0.0);
  // The contains test must come first: operator[] on a const json may not be used with a key that
  // is missing. The empty json() is null, which selects the fallback colour.
  b.argb = parseArgb(j.contains("color") ? j["color"] : json(), 0xff808080, source, entry);
  b.caption = j.value("caption", std::string());
  b.captionSize = j.value("captionSize", 16.0);
  b.captionArgb = parseArgb(j.contains("captionColor") ? j["captionColor"] : json(), 0, source, entry);
  b.outline = j.value("outline", false);
  parseCaptionAt(j, source, entry, b.captionAlignX, b.captionAlignY);
  return b;
}

// A field the key leaves out is not assigned, so it keeps the default of ChildKey. The common
// scale is read before the single axes so that they can override it: scale 2 with scaleY 1 gives 2
// across and 1 down.
ChildKey parseKey(const json& j) {
  ChildKey k;
  k.frame = j.value("frame", 1);
  if (j.contains("x")) k.x = j["x"].get<double>();
  if (j.contains("y")) k.y = j["y"].get<double>();
  if (j.contains("scale")) k.scaleX = k.scaleY = j["scale"].get<double>();
  if (j.contains("scaleX")) k.scaleX = j["scaleX"].get<double>();
  if (j.contains("scaleY")) k.scaleY = j["scaleY"].get<double>();
  if (j.contains("rotation")) k.rotation = j["rotation"].get<double>();
  if (j.contains("alpha")) k.alpha = j["alpha"].get<double>();
  if (j.contains("visible")) k.visible = j["visible"].get<bool>();
  k.tween = j.value("tween", false);
  return k;
}

// Takes an optional minus sign and then digits only: "12" and "-3" pass, while "", "-", "+3" and
// "1.5" do not. Whether the number is in range is for the caller to check.
bool isInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  return std::all_of(s.begin() + static_cast<long>(i), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Writes the step in the manifest's own words for the error messages of resolve. Both forms of
// gotoAndPlay read the same here, and a place step leaves out its numbers.
std::string ScriptStep::describe() const {
  switch (op) {
    case Op::HideSelf: return "hide";
    case Op::ShowSelf: return "show";
    case Op::HideChild: return "hideChild " + child;
    case Op::ShowChild: return "showChild " + child;
    case Op::Stop: return "stop";
    case Op::GotoAndStop: return "gotoAndStop " + std::to_string(frame);
    case Op::GotoAndPlay: return "gotoAndPlay " + std::to_string(frame);
    case Op::GotoLabelAndPlay: return "gotoAndPlay " + label;
    case Op::PlayChild: return "playChild " + child;
    case Op::ChildGotoAndPlay: return "childGotoAndPlay " + child + " " + std::to_string(frame);
    case Op::StopChild: return "stopChild " + child;
    case Op::Place: return "place";
    case Op::RemoveSelf: return "removeSelf";
    case Op::Glue: return "glue";
  }
  return "?";
}

// Splits the text at white space; the first word selects the operation and the rest are its
// arguments. Only the form is checked here: whether a frame, label or child exists is known once
// the clip is complete, so resolve checks that.
ScriptStep parseScriptStep(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  ScriptStep s;
  using Op = ScriptStep::Op;
  // n counts the verb too, so need(2) asks for one argument, and the message says n - 1. It has to
  // run before w[1] or w[2] is read, as those exist only when the count is right.
  auto need = [&](size_t n) {
    if (w.size() != n) throw ManifestError("script step \"" + text + "\" takes " + std::to_string(n - 1) + " argument(s)");
  };
  auto number = [&](const std::string& v) {
    if (!isInteger(v)) throw ManifestError("script step \"" + text + "\": \"" + v + "\" is not a frame number");
    return std::stoi(v);
  };
  // A text of blanks alone gives no words, so this must stand before w[0] is read.
  if (w.empty()) throw ManifestError("empty script step");
  const std::string& verb = w[0];
  if (verb == "hide") { need(1); s.op = Op::HideSelf; }
  else if (verb == "show") { need(1); s.op = Op::ShowSelf; }
  else if (verb == "hideChild") { need(2); s.op = Op::HideChild; s.child = w[1]; }
  else if (verb == "showChild") { need(2); s.op = Op::ShowChild; s.child = w[1]; }
  else if (verb == "stop") { need(1); s.op = Op::Stop; }
  else if (verb == "gotoAndStop") { need(2); s.op = Op::GotoAndStop; s.frame = number(w[1]); }
  else if (verb == "gotoAndPlay") {
    need(2);
    // A whole number is taken as a frame and anything else as a label, so a label made only of
    // digits cannot be reached by this step.
    if (isInteger(w[1])) { s.op = Op::GotoAndPlay; s.frame = std::stoi(w[1]); }
    else { s.op = Op::GotoLabelAndPlay; s.label = w[1]; }
  }
  else if (verb == "playChild") { need(2); s.op = Op::PlayChild; s.child = w[1]; }
  else if (verb == "childGotoAndPlay") { need(3); s.op = Op::ChildGotoAndPlay; s.child = w[1]; s.frame = number(w[2]); }
  else if (verb == "stopChild") { need(2); s.op = Op::StopChild; s.child = w[1]; }
  else if (verb == "place") {
    if (w.size() < 3 || w.size() > 5) throw ManifestError("script step \"" + text + "\" takes x y [scale | scaleX scaleY]");
    s.op = Op::Place;
    try {
      s.x = std::stod(w[1]);
      s.y = std::stod(w[2]);
      // One scale serves both axes, and a fifth word then replaces the vertical one: "place 10 20
      // 2" scales by 2 and 2, "place 10 20 2 3" by 2 and 3.
      if (w.size() >= 4) s.scaleX = s.scaleY = std::stod(w[3]);
      if (w.size() == 5) s.scaleY = std::stod(w[4]);
    } catch (const std::exception&) {
      throw ManifestError("script step \"" + text + "\": bad number");
    }
  }
  else if (verb == "removeSelf") { need(1); s.op = Op::RemoveSelf; }
  else if (verb == "glue") { s.op = Op::Glue; }
  else throw ManifestError("unknown script step \"" + text + "\"");
  return s;
}

Library& Library::global() {
  static Library library;
  return library;
}

namespace {

// A folder's files as they stood when it was parsed: name, size and modification time.
using FolderStamp = std::vector<std::tuple<std::string, std::uintmax_t, long long>>;

struct ParsedFolder {
  FolderStamp stamp;
  std::vector<ClipSymbol> symbols;
};

// The game's art is read by every test that starts the game; parsing it once per
// process and copying the definitions afterwards keeps that cheap.
std::map<std::string, ParsedFolder>& parsedFolders() {
  static std::map<std::string, ParsedFolder> folders;
  return folders;
}

}  // namespace

// Uses the remembered definitions when the folder's stamp is unchanged, and otherwise reads and
// parses each file. Both ways end in resolve, after the last symbol is in the map, so a child may
// name a symbol from a later file.
void Library::loadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> files = artpack::jsonFiles(folder);
  std::error_code ec;
  // The stamp is taken before the files are read. If one changes in between, the older stamp is
  // what gets stored, so the next load sees a difference and parses again.
  FolderStamp stamp;
  for (auto& f : files) {
    auto size = fs::file_size(f, ec);
    auto time = fs::last_write_time(f, ec).time_since_epoch().count();
    stamp.emplace_back(f.string(), size, static_cast<long long>(time));
  }
  std::vector<ClipSymbol*> added;
  auto cached = parsedFolders().find(folder);
  if (cached != parsedFolders().end() && cached->second.stamp == stamp) {
    // Each library gets its own copies, as it owns its symbols. The duplicate check of parse is
    // repeated because this library may already hold other symbols, loaded from a text or a pack.
    for (const ClipSymbol& def : cached->second.symbols) {
      if (const ClipSymbol* other = find(def.className))
        fail(def.sourceFile, def.className, "defined twice (also in " + other->sourceFile + ")");
      auto sym = std::make_unique<ClipSymbol>(def);
      added.push_back(sym.get());
      symbols_[def.className] = std::move(sym);
    }
    // The copies still carry child pointers into the library that first parsed the folder.
    // Resolving again points them at the symbols of this one; without it they could outlive what
    // they point to.
    resolve(added);
    return;
  }
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed but not at its end, which is what
    // this catches. An empty file passes and is then refused by parse as invalid JSON.
    if (!in.good() && !in.eof()) throw ManifestError(f.string() + ": cannot read");
    parse(text.str(), f.string(), added);
  }
  resolve(added);
  // Reached only when parse and resolve have both succeeded, so a folder with an error in it is
  // never remembered and reports the error again on the next load.
  ParsedFolder parsed{stamp, {}};
  for (ClipSymbol* sym : added) parsed.symbols.push_back(*sym);
  parsedFolders()[folder] = std::move(parsed);
}

void Library::loadText(const std::string& jsonText, const std::string& sourceName) {
  std::vector<ClipSymbol*> added;
  parse(jsonText, sourceName, added);
  resolve(added);
}

// Destroys the definitions, so pointers got from find before this must no longer be used. It also
// lets go of the pack, after which loadPack may be called again; the process-wide caches stay
// filled.
void Library::clearSymbols() {
  symbols_.clear();
  pack_.reset();
  packFolder_.clear();
}

namespace {

// A file as it stood when it was checked: size and modification time.
using FileStamp = std::pair<std::uintmax_t, long long>;

// Does not throw for a missing file: the error code form returns fixed error values instead, which
// differ from the stamp of a real file. Opening the file is left to report the problem.
FileStamp stampOf(const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  auto time = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  return {size, static_cast<long long>(time)};
}

struct CheckedPack {
  FileStamp packStamp;
  std::vector<std::pair<std::string, FileStamp>> folderStamp;
  std::shared_ptr<const ArtPack> pack;
};

// Sorted because a directory is listed in no fixed order, and two stamps of the same unchanged
// folder must compare equal.
std::vector<std::pair<std::string, FileStamp>> folderStampOf(const std::string& folder) {
  std::vector<std::pair<std::string, FileStamp>> stamp;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") stamp.emplace_back(entry.path().filename().string(), stampOf(entry.path()));
  std::sort(stamp.begin(), stamp.end());
  return stamp;
}

// Tests start the game many times in one process: a pack checked against an art folder
// that has not changed since is taken as it is.
std::map<std::pair<std::string, std::string>, CheckedPack>& checkedPacks() {
  static std::map<std::pair<std::string, std::string>, CheckedPack> packs;
  return packs;
}

}  // namespace

// A library holds one pack at a time. The members are set at the very end, so a pack that fails a
// check leaves the library without one.
void Library::loadPack(const std::string& packPath, const std::string& artFolder) {
  if (pack_) throw ManifestError(packPath + ": a compact art manifest is loaded already (" + pack_->path() + ")");
  FileStamp packStamp = stampOf(packPath);
  auto folderStamp = folderStampOf(artFolder);
  // The first use of this pair of paths creates an entry with no pack, which the test below treats
  // like an outdated one.
  auto& cached = checkedPacks()[{packPath, artFolder}];
  if (!cached.pack || cached.packStamp != packStamp || cached.folderStamp != folderStamp) {
    // Dropped before the new pack is opened, so if opening or the hash check throws, the entry
    // stays empty and the next call checks again.
    cached.pack.reset();
    auto pack = ArtPack::open(packPath);
    if (pack->sourceHash() != hashArtFolder(artFolder))
      throw ManifestError(packPath + ": the compact art manifest was made from other art than " + artFolder +
                          " holds; build the game again to remake it");
    cached = {packStamp, std::move(folderStamp), std::move(pack)};
  }
  // Looks for names that JSON loaded earlier has already defined. The opposite order is caught in
  // parse and loadFolder, whose find also looks into the pack.
  for (auto& [name, sym] : symbols_)
    if (cached.pack->indexOf(name))
      fail(sym->sourceFile, name, "defined twice (also in " + packPath + ")");
  pack_ = cached.pack;
  packFolder_ = artFolder;
}

// Gives the symbol at this place in the pack, decoding it on first use together with the symbols
// its children reach. It is const because find calls it, so it relies on symbols_ being mutable.
const ClipSymbol* Library::unpack(size_t index) const {
  auto known = symbols_.find(pack_->name(index));
  if (known != symbols_.end()) return known->second.get();
  ArtPack::Decoded decoded = pack_->decode(index, packFolder_);
  ClipSymbol* sym = decoded.symbol.get();
  // In the map before its children, so a clip that shows itself does not loop here.
  symbols_.emplace(sym->className, std::move(decoded.symbol));
  // The recursion may add more entries to symbols_, but sym stays valid, as the map owns each
  // symbol through a pointer and does not move it.
  for (auto [child, symbolIndex] : decoded.childSymbols) sym->children[child].symbol = unpack(symbolIndex);
  return sym;
}

// Stores each entry under its class name and appends it to added for the caller to resolve. Child
// names are kept as text here, because the symbol they name may come later in the same text or in
// another file.
void Library::parse(const std::string& text, const std::string& source, std::vector<ClipSymbol*>& added) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    fail(source, "", std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_array())
    fail(source, "", "needs a \"symbols\" list");
  for (auto& j : doc["symbols"]) {
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) fail(source, "", "an entry without \"class\"");
    auto sym = std::make_unique<ClipSymbol>();
    sym->className = j["class"].get<std::string>();
    sym->sourceFile = source;
    const std::string& entry = sym->className;
    if (const ClipSymbol* other = find(entry)) fail(source, entry, "defined twice (also in " + other->sourceFile + ")");
    // Covers the reading of one entry, so that a field of the wrong type is reported with its
    // symbol. The ManifestErrors thrown by fail inside it are not json exceptions and pass through
    // unchanged.
    try {
      std::string kind = j.value("kind", std::string("clip"));
      if (kind == "bitmap") {
        sym->kind = ClipSymbol::Kind::Bitmap;
        sym->bitmapWidth = j.value("width", 0);
        sym->bitmapHeight = j.value("height", 0);
        sym->bitmapArgb = parseArgb(j.contains("color") ? j["color"] : json(), 0xffc0c0c0, source, entry);
        // Without a caption the class name is shown; an empty caption in the manifest gives a
        // picture with no text.
        sym->bitmapCaption = j.value("caption", entry);
        parseCaptionAt(j, source, entry, sym->bitmapCaptionAlignX, sym->bitmapCaptionAlignY);
        if (sym->bitmapWidth <= 0 || sym->bitmapHeight <= 0) fail(source, entry, "a bitmap needs a width and a height");
        added.push_back(sym.get());
        symbols_[entry] = std::move(sym);
        // A bitmap leaves here with no frame tables filled, which is why resolve passes over
        // symbols that are not clips before it indexes scripts.
        continue;
      }
      if (kind != "clip") fail(source, entry, "unknown kind \"" + kind + "\"");
      sym->totalFrames = j.value("frames", 1);
      if (sym->totalFrames < 1) fail(source, entry, "needs at least one frame");
      if (j.contains("labels")) {
        for (auto& [label, frame] : j["labels"].items()) {
          int f = frame.get<int>();
          if (f < 1 || f > sym->totalFrames)
            fail(source, entry, "label \"" + label + "\" on frame " + std::to_string(f) + " outside 1.." + std::to_string(sym->totalFrames));
          sym->labels.push_back({label, f});
        }
        std::sort(sym->labels.begin(), sym->labels.end(), [](auto& a, auto& b) { return a.second < b.second; });
      }
      if (j.contains("box")) sym->boxes.push_back(parseBox(j["box"], source, entry));
      if (j.contains("boxes"))
        for (auto& b : j["boxes"]) sym->boxes.push_back(parseBox(b, source, entry));
      if (j.contains("children")) {
        for (auto& c : j["children"]) {
          ChildPlacement p;
          p.symbolName = c.value("symbol", std::string());
          p.name = c.value("name", std::string());
          // A child is present on all frames unless "on" narrows it: 5 means frame 5 alone, and
          // [3, 8] means frames 3 to 8, both included.
          p.firstFrame = 1;
          p.lastFrame = sym->totalFrames;
          if (c.contains("on")) {
            auto& on = c["on"];
            if (on.is_number()) p.firstFrame = p.lastFrame = on.get<int>();
            else if (on.is_array() && on.size() == 2) {
              p.firstFrame = on[0].get<int>();
              p.lastFrame = on[1].get<int>();
            } else fail(source, entry, "child " + p.name + ": \"on\" is a frame or [first, last]");
          }
          if (p.firstFrame < 1 || p.lastFrame > sym->totalFrames || p.firstFrame > p.lastFrame)
            fail(source, entry, "child " + p.name + " on frames " + std::to_string(p.firstFrame) + ".." +
                                    std::to_string(p.lastFrame) + " outside 1.." + std::to_string(sym->totalFrames));
          p.x = c.value("x", 0.0);
          p.y = c.value("y", 0.0);
          // The common scale is only the default of each axis, so scale 2 with scaleY 1 gives 2
          // across and 1 down.
          double scale = c.value("scale", 1.0);
          p.scaleX = c.value("scaleX", scale);
          p.scaleY = c.value("scaleY", scale);
          p.rotation = c.value("rotation", 0.0);
          p.alpha = c.value("alpha", 1.0);
          p.visible = c.value("visible", true);
          if (c.contains("box")) p.box = parseBox(c["box"], source, entry);
          if (c.contains("text")) {
            auto& t = c["text"];
            TextPlacement tp;
            tp.width = t.value("w", 100.0);
            tp.height = t.value("h", 30.0);
            tp.size = t.value("size", 24.0);
            // Text colours are kept without alpha: "#80ff0000" is stored as 0xff0000.
            tp.color = parseArgb(t.contains("color") ? t["color"] : json(), 0xff000000, source, entry) & 0xffffff;
            tp.align = t.value("align", std::string("left"));
            tp.text = t.value("value", std::string());
            tp.wordWrap = t.value("wrap", false);
            tp.bold = t.value("bold", false);
            p.text = tp;
          }
          if (c.contains("keys")) {
            for (auto& k : c["keys"]) {
              ChildKey key = parseKey(k);
              if (key.frame < p.firstFrame || key.frame > p.lastFrame)
                fail(source, entry, "child " + p.name + ": key on frame " + std::to_string(key.frame) + " outside its frames");
              p.keys.push_back(key);
            }
            // The manifest may list keys in any order; they are stored by rising frame.
            std::sort(p.keys.begin(), p.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
            sym->hasKeys = true;
          }
          sym->children.push_back(std::move(p));
        }
      }
      // Indexed by frame number, which starts at 1, so there is one slot more than frames and slot
      // 0 stays empty.
      sym->scripts.assign(sym->totalFrames + 1, {});
      if (j.contains("scripts")) {
        for (auto& [frameText, steps] : j["scripts"].items()) {
          if (!isInteger(frameText)) fail(source, entry, "script key \"" + frameText + "\" is not a frame number");
          int f = std::stoi(frameText);
          if (f < 1 || f > sym->totalFrames)
            fail(source, entry, "script on frame " + std::to_string(f) + " past its " + std::to_string(sym->totalFrames) + " frames");
          for (auto& stepText : steps) {
            try {
              // The inner catch adds the frame number to the step's own message, and fail puts the
              // source and symbol in front of it.
              sym->scripts[f].push_back(parseScriptStep(stepText.get<std::string>()));
            } catch (const ManifestError& e) {
              fail(source, entry, "frame " + std::to_string(f) + ": " + e.what());
            }
          }
        }
      }
    } catch (const json::exception& e) {
      fail(source, entry, std::string("bad field: ") + e.what());
    }
    // The plain pointer must be taken before the move, which leaves sym empty. The name in entry
    // remains usable, since it lives in the symbol itself and only its ownership changes.
    added.push_back(sym.get());
    symbols_[entry] = std::move(sym);
  }
}

// Finishes the clips of one load: links children, checks script steps against the frames, labels
// and children that exist, and works out where the set of children changes. It can be run again on
// a copied symbol, as it overwrites its earlier results.
void Library::resolve(const std::vector<ClipSymbol*>& added) {
  for (ClipSymbol* sym : added) {
    if (sym->kind != ClipSymbol::Kind::Clip) continue;
    const std::string& source = sym->sourceFile;
    const std::string& entry = sym->className;
    for (auto& p : sym->children) {
      // A child need not name a symbol; one that has just a box or a text keeps no link.
      if (p.symbolName.empty()) continue;
      p.symbol = find(p.symbolName);
      if (!p.symbol) fail(source, entry, "child " + p.name + " names unknown symbol " + p.symbolName);
    }
    // Script steps must name what exists on their frame.
    for (int f = 1; f <= sym->totalFrames; ++f) {
      for (auto& step : sym->scripts[f]) {
        using Op = ScriptStep::Op;
        std::string where = "frame " + std::to_string(f) + " \"" + step.describe() + "\": ";
        if (step.op == Op::GotoAndStop || step.op == Op::GotoAndPlay || step.op == Op::ChildGotoAndPlay) {
          int limit = sym->totalFrames;
          // A limit of 0 switches off the check against this clip, whose own count is at least 1.
          // Frame 0 is accepted by both checks; negative frames and those past the end are not.
          if (step.op == Op::ChildGotoAndPlay) limit = 0;  // checked below against the child
          if (limit && (step.frame < 0 || step.frame > limit)) fail(source, entry, where + "frame outside the clip");
        }
        if (step.op == Op::GotoLabelAndPlay && !sym->frameOfLabel(step.label))
          fail(source, entry, where + "no such label");
        if (step.op == Op::HideChild || step.op == Op::ShowChild || step.op == Op::PlayChild || step.op == Op::ChildGotoAndPlay ||
            step.op == Op::StopChild) {
          const ChildPlacement* found = nullptr;
          // The child must be present on the script's own frame, not just somewhere in the clip.
          // If several of that name are, the last one listed is the one checked.
          for (auto& p : sym->children)
            if (p.name == step.child && f >= p.firstFrame && f <= p.lastFrame) found = &p;
          if (!found) fail(source, entry, where + "no child " + step.child + " on that frame");
          bool needsClip = step.op == Op::PlayChild || step.op == Op::ChildGotoAndPlay || step.op == Op::StopChild;
          if (needsClip && found->symbol && found->symbol->kind != ClipSymbol::Kind::Clip)
            fail(source, entry, where + step.child + " is not a clip");
          if (step.op == Op::ChildGotoAndPlay && found->symbol && (step.frame < 0 || step.frame > found->symbol->totalFrames))
            fail(source, entry, where + "frame outside " + step.child);
        }
      }
    }
    // Which frames change the set of children present.
    int n = sym->totalFrames;
    sym->childSetChanges.assign(n + 1, false);
    auto present = [&](int f) {
      std::vector<bool> set(sym->children.size());
      for (size_t i = 0; i < sym->children.size(); ++i)
        set[i] = f >= sym->children[i].firstFrame && f <= sym->children[i].lastFrame;
      return set;
    };
    // Frame 1 is compared with the last frame, the one before it when the clip loops. With 3
    // frames and a child on 2 to 3, frames 1 and 2 are marked and 3 is not; a clip of one frame is
    // compared with itself and never marked.
    for (int f = 1; f <= n; ++f) sym->childSetChanges[f] = present(f) != present(f == 1 ? n : f - 1);
  }
}

// Looks in the map first, so a pack symbol is decoded once and later calls return the same
// pointer. It stays valid until clearSymbols or the end of the library. An unknown name gives
// null.
const ClipSymbol* Library::find(const std::string& className) const {
  auto it = symbols_.find(className);
  if (it != symbols_.end()) return it->second.get();
  if (!pack_) return nullptr;
  auto index = pack_->indexOf(className);
  return index ? unpack(*index) : nullptr;
}

// Answers from the pack's index without decoding the symbol. A class known only by its factory
// counts too, although classNames does not list it.
bool Library::hasClass(const std::string& className) const {
  return symbols_.count(className) || factories_.count(className) || (pack_ && pack_->indexOf(className));
}

std::vector<std::string> Library::classNames() const {
  std::vector<std::string> names;
  for (auto& [n, s] : symbols_) names.push_back(n);
  if (pack_) {
    for (size_t i = 0; i < pack_->size(); ++i) names.emplace_back(pack_->name(i));
    // A pack symbol that was already decoded is in the map as well and so appears twice; unique
    // removes only neighbours, so the sort has to come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
  }
  return names;
}

// Registering a name again replaces its earlier factory.
void Library::registerClass(const std::string& className, Factory factory) { factories_[className] = std::move(factory); }

DisplayObjectPtr Library::instantiate(const ClipSymbol& symbol) const {
  auto f = factories_.find(symbol.className);
  if (f != factories_.end()) return f->second();
  // The pixels are built from the class name, so the symbol must be one this library can find;
  // otherwise createBitmapData throws.
  if (symbol.kind == ClipSymbol::Kind::Bitmap) return std::make_shared<Bitmap>(createBitmapData(symbol.className));
  // The clip is given the address of the definition, not a copy, so the definition must outlive
  // it.
  return std::make_shared<MovieClip>(&symbol);
}

// Asks the factories before find, so a code class needs no manifest entry, and one that has an
// entry in the pack is created without decoding it.
DisplayObjectPtr Library::create(const std::string& className) const {
  auto f = factories_.find(className);
  if (f != factories_.end()) return f->second();
  const ClipSymbol* sym = find(className);
  if (!sym) throw UnknownSymbolError(className);
  return instantiate(*sym);
}

std::shared_ptr<MovieClip> Library::createClip(const std::string& className) const {
  auto obj = create(className);
  auto clip = std::dynamic_pointer_cast<MovieClip>(obj);
  // Also thrown when the class exists but makes something other than a MovieClip, such as a
  // bitmap.
  if (!clip) throw UnknownSymbolError(className);
  return clip;
}

BitmapDataPtr Library::createBitmapData(const std::string& className) const {
  const ClipSymbol* sym = find(className);
  if (!sym || sym->kind != ClipSymbol::Kind::Bitmap) throw UnknownSymbolError(className);
  auto data = std::make_shared<BitmapData>(sym->bitmapWidth, sym->bitmapHeight, true, sym->bitmapArgb);
  // A darker frame and the caption, so a placeholder says what it stands for.
  uint32_t a = sym->bitmapArgb & 0xff000000;
  // Halves each channel in one go: the mask clears the bit that the shift carries over from the
  // channel above. 0xffc0c0c0 gives 0xff606060, with the alpha kept from the fill.
  uint32_t dark = a | ((sym->bitmapArgb >> 1) & 0x7f7f7f);
  int w = sym->bitmapWidth, h = sym->bitmapHeight;
  data->fillRect({0, 0, static_cast<double>(w), 2}, dark);
  data->fillRect({0, static_cast<double>(h - 2), static_cast<double>(w), 2}, dark);
  data->fillRect({0, 0, 2, static_cast<double>(h)}, dark);
  data->fillRect({static_cast<double>(w - 2), 0, 2, static_cast<double>(h)}, dark);
  if (!sym->bitmapCaption.empty()) {
    // As large as the picture holds (up to a quarter of its height), so that it can
    // still be read where the picture is shown small, as in the item box.
    const double inset = 4;
    TextStyle style;
    // The size to start from: a picture 200 high asks for 50, and one 60 high for 20, since a
    // quarter of it would be only 15.
    style.size = std::max(20.0, h / 4.0);
    style.color = inkFor(sym->bitmapArgb & 0xffffff);
    FontEngine& engine = fontEngine();
    FittedLabel label = fitLabel(engine, sym->bitmapCaption, style, w - 2 * inset, h - 2 * inset, 1);
    // The fitted size has to go into the style before the lines are rendered, or they would not
    // match the widths and line height that place them.
    style.size = label.size;
    Canvas canvas(data->surface());
    // In the middle, unless the art puts it elsewhere (beside what is drawn on the picture).
    const double alignX = sym->bitmapCaptionAlignX >= 0 ? sym->bitmapCaptionAlignX : 0.5;
    const double alignY = sym->bitmapCaptionAlignY >= 0 ? sym->bitmapCaptionAlignY : 0.5;
    // Shares out the height left over: with h 100, a label 30 high and alignY 0.5, top is 4 + 62 *
    // 0.5 = 35. A label taller than the room leaves nothing to share and starts at the inset.
    double top = inset + std::max(0.0, h - 2 * inset - label.height) * alignY;
    for (size_t i = 0; i < label.lines.size(); ++i) {
      Surface line = engine.render(label.lines[i].text, style);
      double x = std::round(inset + (w - 2 * inset - label.lines[i].width) * alignX);
      double y = std::round(top + label.lineHeight * static_cast<double>(i));
      canvas.drawImage(line, Matrix{1, 0, 0, 1, x, y}, {}, 1.0);
      // Gathers the area of the lines as they are drawn. The tiny least width keeps the rectangle
      // of an empty line from having no width at all.
      data->captionArea = data->captionArea.united({x, y, std::max(label.lines[i].width, 1e-9), label.lineHeight});
    }
    data->caption = sym->bitmapCaption;
    data->captionSize = label.size;
  }
  return data;
}

}  // namespace platform
