// The result popup with the game's own sticker viewer and messaging-account popup
// and the whole art: both are made by class name, open over the result and bring
// the rectangle ad back when they close.
#include "pop/LineAtPop.h"
#include "art_pack_path.h"
#include "asset_dir.h"
#include "pop/StickerPop.h"
#include "result_test_support.h"

namespace {

using poptest::ResultTest;

class ResultGuestsTest : public ResultTest {
 public:
  void SetUp() override {
    ResultTest::SetUp();
    auto& library = platform::Library::global();
    library.clearSymbols();
    library.loadPack(PIPO_ART_PACK, std::string(PIPO_ASSET_DIR "/art"));
    library.registerClass<StickerPop>(StickerPop::CLASS_NAME);
    library.registerClass<LineAtPop>(LineAtPop::CLASS_NAME);
  }
};

TEST_F(ResultGuestsTest, TheViewerAndTheMessagingPopupOpenOverTheResult) {
  play("OUDAN", "CLEAR1", {1, 2});
  auto& pop = showResult("CLEAR1");
  auto* viewer = dynamic_cast<StickerPop*>(pop.stickerPop());
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->visible);
  untilButtons();
  frames(2);
  tapAndSettle(*pop.stickerFrame());
  frames(12);
  EXPECT_TRUE(viewer->visible);
  EXPECT_EQ(viewer->getIsStat(), 1);
  viewer->closeCommon();
  frames(12);
  EXPECT_FALSE(viewer->visible);
  EXPECT_EQ(services.calls.back(), "showRectan _adDummy");

  tapAndSettle(*panelPart("_lineAtBtn"));
  frames(12);
  auto* line = dynamic_cast<LineAtPop*>(pop.lineAtPop());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getIsStat(), 1);
  EXPECT_EQ(pop.getChildAt(pop.numChildren() - 1).get(), line);
}

}  // namespace
