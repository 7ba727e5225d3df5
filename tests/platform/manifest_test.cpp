// The art manifest refuses entries that would break the clips at run time.
#include <gtest/gtest.h>
#include "asset_dir.h"

#include <string>

#include "runtime_fixture.h"

namespace {

// Feeds manifests to the global Library and checks both outcomes: a ManifestError that points to
// the bad entry, or symbols from which pictures and clips can be made. Faulty entries have to be
// refused while loading, before any clip is created from them. The Library is shared state, so the
// table of bad manifests clears its symbols before each case, and the creating tests load their
// art first and then ask for it by class name.
class ManifestTest : public RuntimeTest {};

TEST_F(ManifestTest, LoadErrorsNameTheFileAndTheEntry) {
  struct Case {
    const char* what;
    const char* json;
    // Only a part of the message, so the wording around it may change without breaking the case.
    const char* mustSay;
  };
  const Case cases[] = {
      {"script past the last frame", R"({"symbols":[{"class":"A","frames":18,"scripts":{"20":["stop"]}}]})",
       "symbol A: script on frame 20 past its 18 frames"},
      {"label outside its clip", R"({"symbols":[{"class":"A","frames":5,"labels":{"POP_OPEN":9}}]})",
       "label \"POP_OPEN\" on frame 9"},
      {"child naming an unknown symbol", R"({"symbols":[{"class":"A","children":[{"symbol":"Nope","name":"x"}]}]})",
       "child x names unknown symbol Nope"},
      {"step naming a child that is not there", R"({"symbols":[{"class":"A","frames":3,"scripts":{"1":["hideChild x"]}}]})",
       "no child x on that frame"},
      {"child stopped that is not a clip",
       R"({"symbols":[{"class":"B","kind":"bitmap","width":9,"height":9},)"
       R"({"class":"A","frames":3,"children":[{"symbol":"B","name":"x"}],"scripts":{"2":["stopChild x"]}}]})",
       "x is not a clip"},
      {"go-to to a missing label", R"({"symbols":[{"class":"A","frames":3,"scripts":{"3":["gotoAndPlay loop"]}}]})",
       "no such label"},
      {"unknown step", R"({"symbols":[{"class":"A","scripts":{"1":["jump"]}}]})", "unknown script step \"jump\""},
      {"class defined twice", R"({"symbols":[{"class":"A"},{"class":"A"}]})", "defined twice"},
      {"child range outside", R"({"symbols":[{"class":"A","frames":4,"children":[{"name":"x","on":[2,6]}]}]})",
       "child x on frames 2..6 outside 1..4"},
      {"caption placed nowhere", R"({"symbols":[{"class":"A","box":{"w":9,"h":9,"caption":"x","captionAt":"up"}}]})",
       "bad captionAt \"up\""},
      {"picture caption placed nowhere",
       R"({"symbols":[{"class":"B","kind":"bitmap","width":9,"height":9,"captionAt":"top-middle"}]})",
       "bad captionAt \"top-middle\""},
      {"not JSON", "{symbols", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // The cases reuse the class names A and B, and a symbol left from an earlier case could raise
    // the defined-twice error instead of the expected one.
    platform::Library::global().clearSymbols();
    try {
      // The second argument only names the source for error messages; the text itself comes from
      // the case.
      platform::Library::global().loadText(c.json, "art/test.json");
      // Records the failure without leaving the loop, so the remaining cases are still checked.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const platform::ManifestError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("art/test.json"), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.mustSay), std::string::npos) << c.what << ": " << msg;
    }
  }
}

TEST_F(ManifestTest, ReferencesAcrossFilesResolveInAFolder) {
  // The two literals are joined at compile time, so the macro has to expand to a string literal.
  auto dir = std::string(PIPO_ASSET_DIR "/art");
  // The game's own manifest must load cleanly.
  platform::Library::global().loadFolder(dir);
  // Reached only when loading threw nothing; an exception would have failed the test.
  SUCCEED();
}

TEST_F(ManifestTest, BitmapSymbolsMakeLabelledPictures) {
  loadArt(R"({"symbols":[{"class":"ITEM_BMP_FURO_1","kind":"bitmap","width":80,"height":60,"color":"#3366cc"}]})");
  auto data = platform::Library::global().createBitmapData("ITEM_BMP_FURO_1");
  EXPECT_EQ(data->width(), 80);
  EXPECT_EQ(data->height(), 60);
  // The six-digit colour comes back fully opaque: #3366cc reads as 0xff3366cc.
  EXPECT_EQ(data->getPixel32(40, 50), 0xff3366ccu);
  auto bmp = platform::Library::global().create("ITEM_BMP_FURO_1");
  EXPECT_FALSE(bmp->isInteractive());
}

TEST_F(ManifestTest, CodeClassesAreMadeWhereverTheArtPlacesThem) {
  struct Special : platform::MovieClip {
    // Passing its own class name to the base ties the code class to the manifest symbol, which
    // supplies the timeline.
    Special() : platform::MovieClip("Special") { name = "made in code"; }
  };
  loadArt(R"({"symbols":[{"class":"Special","frames":2},
    {"class":"Holder","children":[{"symbol":"Special","name":"pop"}]}]})");
  // Registered after the art is loaded but before the holder is created, so the code class is
  // looked up when a clip is made, not when the manifest is read.
  platform::Library::global().registerClass<Special>("Special");
  auto holder = platform::Library::global().createClip("Holder");
  // Finding the child as pop shows that the name given by the placement replaces the one set in
  // the constructor.
  auto pop = holder->getChildByName("pop");
  ASSERT_TRUE(pop);
  EXPECT_TRUE(dynamic_cast<Special*>(pop.get()));
  // The two frames come from the manifest, since the class itself sets no frame count.
  EXPECT_EQ(pop->asMovieClip()->totalFrames(), 2);
}

}  // namespace
