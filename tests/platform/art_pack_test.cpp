// The compact art manifest holds exactly what the JSON loader makes of the art, and a
// pack that is damaged or made from other art is refused with its name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "art_pack_path.h"
#include "asset_dir.h"
#include "platform/art_pack.h"
#include "platform/library.h"
#include "runtime_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string describe(const platform::PlaceholderBox& b) {
  std::ostringstream o;
  o << b.x << "," << b.y << "," << b.width << "," << b.height << "," << b.argb << "," << b.caption << "," << b.captionSize
    << "," << b.captionArgb << "," << b.captionAlignX << "," << b.captionAlignY << "," << b.outline;
  return o.str();
}

// A missing value is written as "-", so a key that does not set x differs from one that sets it to
// 0.
template <class T>
std::string describe(const std::optional<T>& v) {
  if (!v) return "-";
  std::ostringstream o;
  o << *v;
  return o.str();
}

// Every field of a symbol in one text, child symbols by name, so two loads compare whole.
std::string describe(const platform::ClipSymbol& s) {
  std::ostringstream o;
  // The file goes in without its folder, which keeps the text independent of where the art lies.
  // The full path is checked on its own for Panel.
  o << s.className << " file=" << fs::path(s.sourceFile).filename().string() << " kind=" << static_cast<int>(s.kind)
    << " frames=" << s.totalFrames << " keys=" << s.hasKeys << " bitmap=" << s.bitmapWidth << "x" << s.bitmapHeight << ","
    << s.bitmapArgb << "," << s.bitmapCaption << "," << s.bitmapCaptionAlignX << "," << s.bitmapCaptionAlignY << "\n";
  for (auto& [label, frame] : s.labels) o << " label " << label << "@" << frame << "\n";
  for (auto& b : s.boxes) o << " box " << describe(b) << "\n";
  for (auto& c : s.children) {
    // Two libraries hold their symbols at different addresses, so the child's pointer is written
    // as the class name it leads to, or "-" when it leads nowhere. Beside it stands the name asked
    // for, so a wrong link shows up too.
    o << " child " << c.name << " symbol=" << c.symbolName << "/" << (c.symbol ? c.symbol->className : "-") << " on "
      << c.firstFrame << ".." << c.lastFrame << " at " << c.x << "," << c.y << "," << c.scaleX << "," << c.scaleY << ","
      << c.rotation << "," << c.alpha << "," << c.visible << " box=" << (c.box ? describe(*c.box) : "-");
    // Nothing is added for a child without text, so a text field present on one side alone makes
    // the two descriptions differ.
    if (c.text)
      o << " text=" << c.text->width << "," << c.text->height << "," << c.text->size << "," << c.text->color << ","
        << c.text->align << "," << c.text->text << "," << c.text->wordWrap << "," << c.text->bold;
    for (auto& k : c.keys)
      o << " key " << k.frame << ":" << describe(k.x) << "," << describe(k.y) << "," << describe(k.scaleX) << ","
        << describe(k.scaleY) << "," << describe(k.rotation) << "," << describe(k.alpha) << "," << describe(k.visible) << ","
        << k.tween;
    o << "\n";
  }
  for (size_t f = 0; f < s.scripts.size(); ++f)
    for (auto& step : s.scripts[f])
      o << " script " << f << ": " << static_cast<int>(step.op) << " " << step.child << " " << step.label << " " << step.frame
        << " " << step.x << "," << step.y << "," << step.scaleX << "," << step.scaleY << "\n";
  o << " changes";
  // Each flag prints as 0 or 1, so the list ends up as one run of digits, such as 010.
  for (bool c : s.childSetChanges) o << c;
  return o.str();
}

// Binary mode keeps every byte as given, which the damaged packs depend on. The stream closes on
// return, so the file is complete before a loader opens it.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class ArtPackTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Process number and test name make the folder unique, so tests that run side by side do not
    // delete each other's files.
    dir = fs::temp_directory_path() / ("art-pack-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // PIPO_TEST_TMP, when set and not empty, replaces the system's folder; the unique last part of
    // the name is kept.
    if (const char* base = std::getenv("PIPO_TEST_TMP"); base && *base)
      dir = fs::path(base) / dir.filename();
    // Files left by an earlier run under the same name would otherwise be loaded as part of the
    // art.
    fs::remove_all(dir);
    fs::create_directories(dir / "art");
    // Panel uses Lamp and Picture, which are defined in b.json, so links have to work across
    // files. The sample mixes forms on purpose: a range of frames and a single one, keys that set
    // different fields, children with a symbol, a box or a text, and script steps with and without
    // arguments.
    writeFile(dir / "art" / "a.json", R"({"symbols": [
      {"class": "Panel", "frames": 6, "labels": {"open": 3},
       "box": {"x": -10, "y": -20, "w": 40, "h": 50, "color": "#80123456", "caption": "窓", "captionSize": 12, "outline": true},
       "children": [
         {"symbol": "Lamp", "name": "lamp", "on": [2, 5], "x": 3, "scale": 1.5, "rotation": 30, "alpha": 0.5,
          "keys": [{"frame": 2, "x": 1, "tween": true}, {"frame": 4, "y": 9, "visible": false}]},
         {"name": "area", "box": {"w": 10, "h": 10, "color": "#00ff0000"}},
         {"name": "score", "text": {"w": 90, "h": 20, "size": 18, "color": "#112233", "align": "center", "value": "点",
                                    "wrap": true, "bold": true}},
         {"symbol": "Picture", "name": "pic", "on": 6}
       ],
       "scripts": {"1": ["hide", "stop"], "2": ["show", "playChild lamp", "childGotoAndPlay lamp 2"],
                   "3": ["hideChild area", "gotoAndPlay open"], "5": ["stopChild lamp", "place -375 -560 1.2 1.3"],
                   "6": ["gotoAndStop 1", "glue"]}}
    ]})");
    writeFile(dir / "art" / "b.json", R"({"symbols": [
      {"class": "Lamp", "frames": 4, "scripts": {"4": ["gotoAndPlay 1", "removeSelf"]}},
      {"class": "Picture", "kind": "bitmap", "width": 30, "height": 20, "color": "#ffcc66", "caption": "石けん"}
    ]})");
    // The pack lies beside the art folder, not in it, so writing it does not change the art it is
    // compared with.
    pack = (dir / "art.pack").string();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    std::error_code ec;
    // With the error code given, a folder that cannot be deleted does not throw and so does not
    // fail the test.
    fs::remove_all(dir, ec);
  }

  // Packs the folder as the build does.
  void makePack(const std::string& to) {
    // A library of its own does the reading. The global one stays free of these symbols, which the
    // tests of refused packs rely on.
    platform::Library json;
    json.loadFolder((dir / "art").string());
    platform::writeArtPack(json, (dir / "art").string(), to);
  }
  // Gives the message of the refusal, or an empty string when the pack loaded. After a good load
  // the symbols stay in the global library, so the caller must clear them before loading again.
  // Other kinds of exception pass through and fail the test.
  std::string loadError(const std::string& packPath) {
    try {
      platform::Library::global().loadPack(packPath, (dir / "art").string());
    } catch (const platform::ManifestError& e) {
      return e.what();
    }
    return "";
  }

  fs::path dir;
  std::string pack;
};

// Both ways of loading one art folder, symbol by symbol.
void expectSameSymbols(const platform::Library& fromJson, const platform::Library& fromPack) {
  auto names = fromJson.classNames();
  // Stops here when the names differ. Past this line each name exists in both libraries, so
  // neither find() in the loop gives null.
  ASSERT_EQ(names, fromPack.classNames());
  for (auto& name : names) EXPECT_EQ(describe(*fromJson.find(name)), describe(*fromPack.find(name)));
}

TEST_F(ArtPackTest, APackHoldsWhatTheJsonSaysFieldForField) {
  makePack(pack);
  platform::Library fromJson, fromPack;
  fromJson.loadFolder((dir / "art").string());
  fromPack.loadPack(pack, (dir / "art").string());
  expectSameSymbols(fromJson, fromPack);
  // Children point at the library's own symbols, and errors name the JSON file.
  const platform::ClipSymbol* panel = fromPack.find("Panel");
  EXPECT_EQ(panel->children[0].symbol, fromPack.find("Lamp"));
  // Even when loaded from a pack, a symbol keeps the full path of the JSON it was made from, and
  // later error texts use it.
  EXPECT_EQ(panel->sourceFile, (dir / "art" / "a.json").string());
}

TEST_F(ArtPackTest, TheBuildsPackHoldsTheGamesArt) {
  std::string art = std::string(PIPO_ASSET_DIR "/art");
  platform::Library fromJson, fromPack;
  fromJson.loadFolder(art);
  // The pack comes from the build and the JSON from the asset folder, so a pack that no longer
  // fits the art fails here, either in loadPack() or in the comparison.
  fromPack.loadPack(PIPO_ART_PACK, art);
  expectSameSymbols(fromJson, fromPack);
}

TEST_F(ArtPackTest, ADamagedOrMissingPackIsRefusedWithItsName) {
  makePack(pack);
  std::string good;
  {
    std::ifstream in(pack, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    good = text.str();
  }
  struct Case {
    const char* what;
    std::string bytes;
    const char* mustSay;
  };
  std::string flipped = good;
  // Flips one bit two thirds of the way in, for 300 bytes the one at index 200. The length stays
  // right, so the hash has to catch it.
  flipped[flipped.size() * 2 / 3] ^= 0x20;
  std::string otherVersion = good;
  // Changing the byte at index 8 must lead to the message about the version, not to the one about
  // the hash.
  otherVersion[8] ^= 0x7f;
  const Case cases[] = {
      {"empty", "", "damaged (not a compact art manifest)"},
      {"cut short", good.substr(0, good.size() - 7), "damaged (its length is not the one recorded)"},
      {"a byte changed", flipped, "damaged (its contents do not match their hash)"},
      {"another format", otherVersion, "made by another version of the generator"},
      {"only the header", good.substr(0, 40), "damaged"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case has its own file, case0.pack, case1.pack and so on, so the path in the message can
    // be matched exactly.
    std::string path = (dir / ("case" + std::to_string(n++) + ".pack")).string();
    writeFile(path, c.bytes);
    std::string error = loadError(path);
    EXPECT_NE(error.find(path + ": "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.mustSay), std::string::npos) << c.what << ": " << error;
    // The check runs after every case: a refused pack must leave no symbols behind, not even those
    // it could have read before the damage.
    EXPECT_FALSE(platform::Library::global().hasClass("Panel")) << c.what;
  }
  std::string missing = (dir / "none.pack").string();
  EXPECT_NE(loadError(missing).find(missing + ": cannot read the compact art manifest"), std::string::npos);
}

TEST_F(ArtPackTest, APackMadeFromOtherArtIsRefusedEvenAfterAGoodLoad) {
  makePack(pack);
  ASSERT_EQ(loadError(pack), "");
  // The symbols of the good load have to go first, since a name defined twice is an error of its
  // own and would hide the one looked for.
  platform::Library::global().clearSymbols();
  // The art changes after the pack was made: one more symbol in a new file.
  writeFile(dir / "art" / "c.json", R"({"symbols": [{"class": "Late"}]})");
  std::string error = loadError(pack);
  EXPECT_NE(error.find(pack + ": the compact art manifest was made from other art"), std::string::npos) << error;
  // Made again, it loads, with the new symbol.
  makePack(pack);
  // No clearing is needed before this load, because the refused one added nothing.
  ASSERT_EQ(loadError(pack), "");
  EXPECT_TRUE(platform::Library::global().hasClass("Late"));
}

TEST_F(ArtPackTest, ManifestTextsLoadedBesideAPackSeeItsSymbols) {
  makePack(pack);
  auto& library = platform::Library::global();
  library.loadPack(pack, (dir / "art").string());
  library.loadText(R"({"symbols": [{"class": "Frame", "children": [{"symbol": "Lamp", "name": "l"}]}]})", "extra.json");
  // Compares addresses: the new symbol must link to the pack's own Lamp, not to a copy.
  EXPECT_EQ(library.find("Frame")->children[0].symbol, library.find("Lamp"));
  EXPECT_TRUE(library.hasClass("Picture"));
  // Frame was loaded last but comes first: the names are in alphabetical order, not in order of
  // loading.
  EXPECT_EQ(library.classNames(), (std::vector<std::string>{"Frame", "Lamp", "Panel", "Picture"}));
  try {
    library.loadText(R"({"symbols": [{"class": "Panel"}]})", "again.json");
    ADD_FAILURE() << "a symbol of the pack was defined twice";
  } catch (const platform::ManifestError& e) {
    // The message names both places, the new text and the JSON file behind the pack's symbol,
    // rather than the pack.
    EXPECT_NE(std::string(e.what()).find("again.json: symbol Panel: defined twice (also in " + (dir / "art" / "a.json").string()),
              std::string::npos)
        << e.what();
  }
  // A clip of the pack plays its decoded scripts: frame 1 hides and stops it.
  auto panel = placeClip("Panel");
  frames(1);
  EXPECT_EQ(panel->currentFrame(), 1);
  EXPECT_FALSE(panel->isPlaying());
  EXPECT_FALSE(panel->visible);
  // Frame 2 shows it; frame 3's go-to to its own label runs nothing.
  panel->gotoAndPlay(2);
  frames(1);
  EXPECT_EQ(panel->currentFrame(), 3);
  EXPECT_TRUE(panel->visible);
  // The clip was built from the library's symbols, so it leaves the stage and is released before
  // they are cleared.
  stage().removeChildren();
  panel.reset();
  library.clearSymbols();
  EXPECT_EQ(library.find("Lamp"), nullptr);
}

}  // namespace
