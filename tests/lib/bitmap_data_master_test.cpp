// The bitmap cache: names built from the stage and sticker tables, one picture per
// name, nothing kept for names without art.
#include "lib/BitmapDataMaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibTestSupport.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/TextManager.h"
#include "platform/library.h"

namespace {

// Pictures of the same size class differ by one pixel in height, so a test can tell from the
// height which symbol a getter asked for. A_CLIP is a movie clip and covers the case of a name
// that exists but is no bitmap.
const char* kArt = R"({"symbols": [
  {"class": "TITLE_BMP_SKETCH_1", "kind": "bitmap", "width": 200, "height": 60},
  {"class": "TITLE_BMP_SKETCH_2", "kind": "bitmap", "width": 200, "height": 61},
  {"class": "STAGE_GREY_BMP_OUDAN", "kind": "bitmap", "width": 100, "height": 100},
  {"class": "STAGE_BMP_CURRY_5", "kind": "bitmap", "width": 100, "height": 101},
  {"class": "CUT_IN_STAGE_BMP_CURRY", "kind": "bitmap", "width": 640, "height": 300},
  {"class": "UNIMPLEMENTED_BMP", "kind": "bitmap", "width": 100, "height": 102},
  {"class": "STICKER_BMP_TENKOUSEI_1", "kind": "bitmap", "width": 150, "height": 150},
  {"class": "STICKER_BMP_OUDAN_2", "kind": "bitmap", "width": 150, "height": 151},
  {"class": "START_BTN_SANPAI", "kind": "bitmap", "width": 300, "height": 120},
  {"class": "ITEM_BMP_FURO_1", "kind": "bitmap", "width": 90, "height": 90},
  {"class": "BONAS_NUM_7", "kind": "bitmap", "width": 30, "height": 40},
  {"class": "A_CLIP", "frames": 3}
]})";

class BitmapDataMasterTest : public ::testing::Test {
 protected:
  // The members depend on each other in declaration order: tables reads text, pro uses store and
  // tables, and cache uses tables and pro. Reordering the fields would hand out references to
  // objects not yet constructed.
  BitmapDataMasterTest() : text(libtest::shippedFolder()), tables(text), pro(store, tables), cache(tables, pro) {
    for (const auto& name : TextManager::dataFileNames()) text.addFile(name);
    pro.createPlayData();
    tables.getStageNum();  // the first stage accessor builds the sticker list
    // The library is global to the process, so symbols left by other tests are removed before the
    // art is loaded, and the destructor removes these in turn.
    platform::Library::global().clearSymbols();
    platform::Library::global().loadText(kArt, "test.json");
  }
  ~BitmapDataMasterTest() override { platform::Library::global().clearSymbols(); }

  // A missing picture becomes -1, so a failed lookup shows as a wrong number instead of a crash.
  static int heightOf(const platform::BitmapDataPtr& p) { return p ? p->height() : -1; }

  TextManager text;
  libtest::MemoryStore store;
  Tables tables;
  Pro pro;
  BitmapDataMaster cache;
};

}  // namespace

TEST_F(BitmapDataMasterTest, EachGetterBuildsItsName) {
  // Heights tell the pictures apart.
  EXPECT_EQ(heightOf(cache.getTitleBmp(3, 1)), 60);
  // The first argument is a stage number, turned into its tag by the stage table: stage 3 is
  // SKETCH, so picture 2 is TITLE_BMP_SKETCH_2.
  EXPECT_EQ(heightOf(cache.getTitleBmp(3, 2)), 61);
  EXPECT_EQ(heightOf(cache.getStageGreyBmp(2)), 100);
  EXPECT_EQ(heightOf(cache.getStageBmp(4, 5)), 101);
  EXPECT_EQ(cache.getCutInStageBmp(4)->width(), 640);
  // Item pictures are asked for by their full symbol name, with no tag added.
  EXPECT_EQ(heightOf(cache.getItemBmp("ITEM_BMP_FURO_1")), 90);
  EXPECT_EQ(heightOf(cache.getItemBmp("BONAS_NUM_7")), 40);
  // Takes no stage or serial: 150 is the height of the first TENKOUSEI sticker alone.
  EXPECT_EQ(heightOf(cache.sharePopSampleBmp()), 150);
  EXPECT_EQ(heightOf(cache.startBtneBmp()), 120);
}

TEST_F(BitmapDataMasterTest, StickersAreNamedByTheProgress) {
  ASSERT_EQ(pro.getStickerTag(1), BitmapDataMaster::stickerTag + "TENKOUSEI_1");
  EXPECT_EQ(heightOf(cache.getStickerBmp(1)), 150);
  // Looks up the serial by its tag instead of fixing a number, since serials follow from the
  // tables. The assertion after the loop stops the test if the tag is not there.
  int oudan2 = 0;
  for (int s = 1; s <= pro.getStickerMAX(); ++s)
    if (pro.getStickerTag(s) == "STICKER_BMP_OUDAN_2") oudan2 = s;
  ASSERT_GT(oudan2, 0);
  EXPECT_EQ(heightOf(cache.getStickerBmp(oudan2)), 151);
  EXPECT_EQ(cache.getStickerBmp(0), nullptr) << "no sticker, no picture";
}

TEST_F(BitmapDataMasterTest, APictureIsMadeOnceAndShared) {
  auto first = cache.getTitleBmp(3, 1);
  ASSERT_NE(first, nullptr);
  // Compares pointers, so an equal but separately made picture would fail.
  EXPECT_EQ(cache.getTitleBmp(3, 1), first);
  // Made once: even a new art library does not make it again.
  platform::Library::global().clearSymbols();
  EXPECT_EQ(cache.getTitleBmp(3, 1), first);
  // The title picture is cached, but the item getter does not see it and finds the library empty.
  EXPECT_EQ(cache.getItemBmp("TITLE_BMP_SKETCH_1"), nullptr) << "each getter keeps its own table";
}

TEST_F(BitmapDataMasterTest, StagesPastTheLastUseTheStandIn) {
  ASSERT_EQ(tables.getStageNum(), 43);
  EXPECT_EQ(heightOf(cache.getStageBmp(44, 1)), 102);
  EXPECT_EQ(heightOf(cache.getCutInStageBmp(50)), 102);
  // Both getters fall back to UNIMPLEMENTED_BMP and must return the same object, not two copies.
  EXPECT_EQ(cache.getStageBmp(44, 1), cache.getCutInStageBmp(44)) << "one picture under one name";
  EXPECT_EQ(cache.getStageBmp(43, 1), nullptr) << "the last stage still uses its own name";
}

TEST_F(BitmapDataMasterTest, NamesWithoutArtGiveNothingAndAreLookedUpAgain) {
  // The second pass shows that a miss gives the same answer when repeated.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cache.getItemBmp("ITEM_BMP_NONE_1"), nullptr);
    EXPECT_EQ(cache.getItemBmp("A_CLIP"), nullptr) << "a clip is no picture";
    EXPECT_EQ(cache.getItemBmp(""), nullptr);
  }
  platform::Library::global().loadText(R"({"symbols": [
    {"class": "ITEM_BMP_NONE_1", "kind": "bitmap", "width": 90, "height": 91}]})",
                                       "later.json");
  // Had the earlier miss been stored, this would still be null after the new art came in.
  EXPECT_EQ(heightOf(cache.getItemBmp("ITEM_BMP_NONE_1")), 91) << "found once the art has it";
}
