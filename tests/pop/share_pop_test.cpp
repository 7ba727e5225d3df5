// The two share popups: the share texts of stages, bonus games and stickers, the
// thumbnails and their sizes, the card drawn for the share sheet, and sharing again.
#include <ostream>

#include "platform/bitmap.h"
#include "platform/text/text_field.h"
#include "pop/SharePop.h"
#include "pop/StageSharePop.h"
#include "popup_test_support.h"

namespace {

using poptest::PopupTest;

// Places and opens either popup and runs frames until it has settled. The members keep the popups
// alive, and the loop callbacks reach them through this fixture, so a popup must stay in its
// member while frames run.
class SharePopupTest : public PopupTest {
 public:
  // Each call makes a new popup, selects the stage first and returns after the opening has ended.
  // It does not unlock the stage; a test that needs another stage state sets it beforehand.
  StageSharePop& openStageShare(const std::string& tag) {
    int stage = stageOf(tag);
    main->pro->setStageSelectNo(stage);
    stageShare = place(std::make_shared<StageSharePop>(), [this] { stageShare->_loop(); });
    frames(4);
    stageShare->_open(stage);
    frames(10);
    return *stageShare;
  }
  // The popup is made on the first call and reused on later ones, so a second sticker is set on
  // the same cards and anything left from the first would show.
  SharePop& openStickerShare(int serial) {
    if (!stickerShare) {
      stickerShare = place(std::make_shared<SharePop>(), [this] { stickerShare->_loop(); });
      frames(4);
    }
    stickerShare->_open();
    stickerShare->setSticker(serial);
    frames(10);
    return *stickerShare;
  }
  std::string faceText(const std::string& name) {
    return stageShare->face()->getChild<platform::TextField>(name)->text();
  }
  // Lines count from 0, and the text must hold at least n line feeds. For "a\nb\nc" and n = 2 the
  // start moves from 0 to 2 to 4, which gives "c". On the last line find() returns npos, and
  // substr() cuts the oversized length at the end of the text.
  std::string lineOf(const std::string& text, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
  }
  // A text as a text field keeps it: line feeds become paragraph breaks.
  static std::string inField(std::string text) {
    // Going byte by byte is fine for the Japanese texts, because no byte of a multi-byte UTF-8
    // character equals a line feed.
    for (auto& ch : text)
      if (ch == '\n') ch = '\r';
    return text;
  }
  // Returns the lowest serial of that rarity, or 0 when there is none; serials start at 1, so 0
  // cannot be mistaken for a sticker.
  int serialWithRarity(int rarity) {
    for (int s = 1; s <= main->tables->getStickerMax(); ++s)
      if (main->tables->getStickerRarity(s) == rarity) return s;
    return 0;
  }

  std::shared_ptr<StageSharePop> stageShare;
  std::shared_ptr<SharePop> stickerShare;
};

// A stage with the first line of its share text and the size its thumbnail must have. A width of 0
// skips the picture checks and leaves only the text to compare.
struct StageCase {
  const char* tag;
  const char* firstLine;
  double thumbWidth, thumbHeight;  // 0: no picture in the art
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.tag; }

class StageShareTextTest : public SharePopupTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageShareTextTest, TheTextNamesTheStageAsThePlayerSeesItAndEndsWithTheHashtag) {
  const auto& c = GetParam();
  auto& pop = openStageShare(c.tag);
  // The first line varies by stage, while the link and the hashtag are the same for story stages
  // and bonus games.
  EXPECT_EQ(pop.shareStr, std::string(c.firstLine) + "\nアプリ→https://maker.example/qz-pipo\n#ピポロン");
  EXPECT_EQ(faceText("shareTxt"), inField(pop.shareStr));
  if (c.thumbWidth > 0) {
    ASSERT_TRUE(pop.thumbnail()->bitmapData);
    EXPECT_DOUBLE_EQ(pop.thumbnail()->width(), c.thumbWidth);
    EXPECT_DOUBLE_EQ(pop.thumbnail()->height(), c.thumbHeight);
    // Centring puts the left edge at minus half the width: 400 wide gives -200.
    EXPECT_DOUBLE_EQ(pop.thumbnail()->x, -c.thumbWidth / 2) << "centred on its holder";
    EXPECT_DOUBLE_EQ(pop.layoutPicture()->width(), c.thumbWidth);
  }
}

// Story stages are numbered in the form 第12話 and bonus games in the form BS1. The three pictures
// differ in proportion, so a thumbnail forced into one fixed size would fail.
INSTANTIATE_TEST_SUITE_P(Stages, StageShareTextTest,
                         ::testing::Values(StageCase{"CINEMA", "第12話 - ピポシネマ", 400, 300},
                                           StageCase{"BUS", "第38話 - ピポバス乗車", 600, 600},
                                           StageCase{"KARIMONO", "第32話 - 借り物競争", 0, 0},
                                           StageCase{"BONAS1", "BS1 - モリモリ！みのりの森", 500, 400},
                                           StageCase{"BONAS3", "BS3 - バレない？しゃべらナイト！", 0, 0}));

// Both faces are children of the same dialog, so showing one means hiding the other. The number is
// written twice, on the face the player sees and on the layout drawn for the card.
TEST_F(SharePopupTest, AStoryStageUsesTheStoryFaceWithItsNumber) {
  auto& pop = openStageShare("BUS");
  EXPECT_FALSE(pop.isBonus());
  EXPECT_EQ(pop.face()->name, "_stageShare");
  EXPECT_FALSE(pop.getChild<platform::MovieClip>("_dialogMC")->getChild<platform::MovieClip>("_bonasstageShare")->visible);
  EXPECT_EQ(faceText("_stgNoText"), "38");
  EXPECT_EQ(pop.layout()->getChild<platform::TextField>("_satueiSetStgNoText")->text(), "38");
  EXPECT_FALSE(pop.layout()->visible) << "the layout is only drawn, never shown";
}

TEST_F(SharePopupTest, ABonusGameUsesTheBonusFaceWithItsFrameAndNoNumbers) {
  // The state is set before the popup is made, because the frame picture expected below is the one
  // for stage 32.
  main->pro->changeStageStat(32, Tables::STEP_KAIHO_TAIKI);
  auto& pop = openStageShare("BONAS1");
  EXPECT_TRUE(pop.isBonus());
  EXPECT_EQ(pop.face()->name, "_bonasstageShare");
  EXPECT_FALSE(pop.getChild<platform::MovieClip>("_dialogMC")->getChild<platform::MovieClip>("_stageShare")->visible);
  EXPECT_FALSE(pop.face()->getChild<platform::TextField>("_stgNoText")->visible);
  EXPECT_FALSE(pop.layout()->getChild<platform::TextField>("_satueiSetStgNoText")->visible);
  // The face and the layout each hold their own copy of the frame, so both are checked. The
  // picture is centred like the thumbnail: 560 wide stands at -280.
  for (auto holder : {pop.face()->getChild<platform::MovieClip>("_bonasWaku"),
                      pop.layout()->getChild<platform::MovieClip>("bonus_waku")}) {
    ASSERT_EQ(holder->numChildren(), 1);
    auto frame = std::dynamic_pointer_cast<platform::Bitmap>(holder->getChildAt(0));
    ASSERT_TRUE(frame && frame->bitmapData);
    EXPECT_EQ(frame->bitmapData->width(), 560) << "BONAS_WAKU32_OFF";
    EXPECT_DOUBLE_EQ(frame->x, -280);
  }
}

TEST_F(SharePopupTest, EachShareHandsANewWhiteCardOfTheLayoutToTheShareSheet) {
  auto& pop = openStageShare("CINEMA");
  auto share = pop.face()->getChild<platform::MovieClip>("_shareBtn");
  tapAndSettle(*share);
  frames(4);
  tapAndSettle(*share);
  // Exactly two shares for two taps; the ASSERT guards the indexing of both entries below.
  ASSERT_EQ(services.shares.size(), 2u);
  EXPECT_EQ(services.shares[0].message, pop.shareStr);
  auto& card = services.shares[0].image;
  ASSERT_TRUE(card);
  // The card has a fixed size whatever the thumbnail measures. Its middle is about 397, 282, and
  // the last check reads a pixel 120 to the left of that.
  EXPECT_EQ(card->width(), 795);
  EXPECT_EQ(card->height(), 565);
  EXPECT_FALSE(card->transparent());
  // Both cards are still held in the recorded shares, so different addresses mean two separate
  // bitmaps. A reused one would let the second share draw over the picture already handed out.
  EXPECT_NE(card.get(), services.shares[1].image.get());
  EXPECT_EQ(pop.getIsStat(), 1) << "the popup stays open";
  // The thumbnail drawn at the layout's picture place, not white there.
  EXPECT_NE(card->getPixel32(397 - 120, 282) & 0xffffff, 0xffffffu);
}

TEST_F(SharePopupTest, TheStickerTextBeginsWithItsNumberAndEndsWithTheHashtag) {
  auto& pop = openStickerShare(7);
  std::string name = main->tables->getStickerName(7);
  // The number is padded to three digits, so serial 7 reads No.007.
  EXPECT_EQ(pop.shareStr, "No.007 - " + name + "\nアプリ→https://maker.example/qz-pipo\n#ピポロン");
  EXPECT_EQ(pop.shareUrl, "https://maker.example/qz-pipo");
  EXPECT_EQ(lineOf(pop.shareStr, 2), "#ピポロン");
  auto dialog = pop.getChild<platform::MovieClip>("_dialogMC");
  EXPECT_EQ(dialog->getChild<platform::TextField>("_shareTxt")->text(), inField(pop.shareStr));
  // One card is shown in the dialog and the other belongs to the capture layout; both must carry
  // the same number and name, or the shared picture would differ from the one on screen.
  for (auto* card : {pop.card(), pop.captureCard()}) {
    EXPECT_TRUE(card->visible);
    EXPECT_EQ(card->getChild<platform::TextField>("_noTxt")->text(), "No.007");
    EXPECT_EQ(card->getChild<platform::TextField>("_nameTxt")->text(), name);
  }
  EXPECT_FALSE(pop.captureLayout()->visible);
}

TEST_F(SharePopupTest, WithNoServerTheStickerTextShowsNoLink) {
  // The domain is emptied before the popup is opened, as the text is built from it. The link line
  // then disappears completely instead of leaving an empty line, so the hashtag follows the name
  // directly.
  main->domain = "";
  auto& pop = openStickerShare(7);
  EXPECT_EQ(pop.shareStr, "No.007 - " + main->tables->getStickerName(7) + "\n#ピポロン");
  EXPECT_EQ(pop.shareUrl, "");
  auto dialog = pop.getChild<platform::MovieClip>("_dialogMC");
  EXPECT_EQ(dialog->getChild<platform::TextField>("_shareTxt")->text(), inField(pop.shareStr)) << "as the player reads it";
}

// The order matters: the rare sticker comes first and turns the glow on, and the common one must
// turn it off again on the same cards.
TEST_F(SharePopupTest, ASecondStickerOfRarityOneLosesTheGlowOfTheFirst) {
  int rare = serialWithRarity(3), common = serialWithRarity(1);
  ASSERT_GT(rare, 0);
  auto& pop = openStickerShare(rare);
  for (auto* card : {pop.card(), pop.captureCard()}) {
    EXPECT_TRUE(card->getChild<platform::MovieClip>("_hikariMC")->visible);
    EXPECT_EQ(card->getChild<platform::MovieClip>("_sitaziMC")->currentFrame(), 3);
  }
  pop.closeCommon();
  frames(10);
  // The popup is reused here, so the reference pop taken above still points at the one being
  // checked.
  openStickerShare(common);
  for (auto* card : {pop.card(), pop.captureCard()}) {
    EXPECT_FALSE(card->getChild<platform::MovieClip>("_hikariMC")->visible);
    EXPECT_EQ(card->getChild<platform::MovieClip>("_sitaziMC")->currentFrame(), 1);
  }
}

TEST_F(SharePopupTest, ACardsPictureIsTheStickersOwn) {
  // Sticker 1 is stage 1's first: the test art holds its picture.
  int serial = serialOf(1, 1);
  auto& pop = openStickerShare(serial);
  auto holder = pop.card()->getChild<platform::MovieClip>("_stickerMC");
  auto picture = std::dynamic_pointer_cast<platform::Bitmap>(holder->getChildAt(0));
  ASSERT_TRUE(picture && picture->bitmapData);
  EXPECT_EQ(picture->bitmapData, main->bitmapDataMaster->getStickerBmp(serial));
  // Dividing by 2.0 keeps the half of an odd width: a picture 75 wide stands at -37.5, not -37.
  EXPECT_DOUBLE_EQ(picture->x, -picture->bitmapData->width() / 2.0);
}

TEST_F(SharePopupTest, AShareTappedDuringTheOpeningIsSentOnceTheOpeningEnds) {
  // The popup is placed by hand because openStickerShare() runs ten frames after opening, and by
  // then the opening would be over.
  stickerShare = place(std::make_shared<SharePop>(), [this] { stickerShare->_loop(); });
  frames(4);
  stickerShare->_open();
  stickerShare->setSticker(7);
  frames(1);
  tapAndSettle(*stickerShare->getChild<platform::MovieClip>("_dialogMC")->getChild<platform::MovieClip>("_shareBtn"));
  // The tap falls inside the opening, so nothing may be sent yet. The request is kept, and eight
  // frames later there must be exactly one share, neither lost nor doubled.
  EXPECT_TRUE(services.shares.empty());
  frames(8);
  ASSERT_EQ(services.shares.size(), 1u);
  EXPECT_EQ(services.shares[0].message.substr(0, 6), "No.007");
}

TEST_F(SharePopupTest, TheStickerShareClosesOnItsCloseButton) {
  auto& pop = openStickerShare(7);
  tapAndSettle(*pop.getChild<platform::MovieClip>("_dialogMC")->getChild<platform::MovieClip>("_closeBtn"));
  frames(10);
  EXPECT_FALSE(pop.visible);
  // Once closed, _loop() returns false, which tells its caller that the popup is no longer
  // running.
  EXPECT_FALSE(pop._loop());
}

}  // namespace
