// The art library: every clip and bitmap symbol of the manifest (assets/art/*.json),
// and the classes written in code for some of them. Symbols are created by class name;
// a name that nothing defines is an error that names it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/art_pack.h"
#include "platform/bitmap_data.h"
#include "platform/clip_symbol.h"
#include "platform/display_object.h"

namespace platform {

class MovieClip;

// A manifest that does not load: names the file and the entry.
class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A class name that neither the manifest nor the code defines.
class UnknownSymbolError : public std::runtime_error {
 public:
  explicit UnknownSymbolError(const std::string& className)
      : std::runtime_error("unknown symbol class: " + className), className_(className) {}
  const std::string& className() const { return className_; }

 private:
  std::string className_;
};

class Library {
 public:
  using Factory = std::function<DisplayObjectPtr()>;

  // The one library of the program.
  static Library& global();

  // Loads every .json file of a folder, in name order, then checks references.
  void loadFolder(const std::string& folder);
  // Loads one manifest text; sourceName names it in errors.
  void loadText(const std::string& json, const std::string& sourceName);
  // Takes the symbols of the compact manifest made from artFolder at build time; each is
  // decoded when first asked for. Throws ManifestError naming the pack when it is
  // missing, damaged, or made from other JSON than artFolder holds now.
  void loadPack(const std::string& packPath, const std::string& artFolder);
  // Forgets every symbol (code classes stay registered).
  void clearSymbols();

  const ClipSymbol* find(const std::string& className) const;
  bool hasClass(const std::string& className) const;
  std::vector<std::string> classNames() const;

  // A code class: created by this factory wherever its class name is asked for,
  // including where the art places it inside another clip.
  void registerClass(const std::string& className, Factory factory);
  template <class T>
  void registerClass(const std::string& className) {
    registerClass(className, [] { return std::make_shared<T>(); });
  }

  // A new instance of the class: the code class when one is registered, else a clip or
  // a bitmap of the manifest. Throws UnknownSymbolError.
  DisplayObjectPtr create(const std::string& className) const;
  std::shared_ptr<MovieClip> createClip(const std::string& className) const;
  // The pixels of a bitmap symbol (a labelled placeholder); throws UnknownSymbolError.
  BitmapDataPtr createBitmapData(const std::string& className) const;
  // An instance for a symbol definition (code class first).
  DisplayObjectPtr instantiate(const ClipSymbol& symbol) const;

 private:
  void parse(const std::string& json, const std::string& sourceName, std::vector<ClipSymbol*>& added);
  void resolve(const std::vector<ClipSymbol*>& added);
  const ClipSymbol* unpack(size_t index) const;
  // Symbols decoded from the pack join the map on first use, hence mutable.
  mutable std::map<std::string, std::unique_ptr<ClipSymbol>, std::less<>> symbols_;
  std::shared_ptr<const ArtPack> pack_;
  std::string packFolder_;
  std::map<std::string, Factory> factories_;
};

// Parses one step of a frame script, e.g. "hide", "stop", "gotoAndPlay newmark",
// "childGotoAndPlay _pip1 1", "place -375 -560 1.2". Throws ManifestError.
ScriptStep parseScriptStep(const std::string& text);

}  // namespace platform
