// The sticker album: pages for the sticker total, the last page's short row, the
// counts and trophy of a new save and of a full collection, the cells' looks, paging
// by arrows, dots and the viewer, and what a tap on a cell opens.
#include "StickerScene.h"

#include <gtest/gtest.h>

#include "SelectScene.h"
#include "Tables.h"
#include "mc/FooterMC.h"
#include "mc/StickerListMC.h"
#include "mc/StickerMC.h"
#include "platform/text/text_field.h"
#include "pop/KaihoPop.h"
#include "pop/SharePop.h"
#include "pop/StickerHintPop.h"
#include "pop/StickerPop.h"
#include "pop/TrophyPop.h"
#include "system/AdManager.h"
#include "tessel/pop/BaseVideoLoading.h"
#include "title/game_fixture.h"

using gametest::GameTest;

namespace {

// A missing field gives a text that names it, so the comparison fails with a readable message
// instead of a null dereference.
std::string textOf(platform::DisplayObjectContainer& parent, const std::string& name) {
  auto field = parent.getChild<platform::TextField>(name);
  return field ? field->text() : "(no " + name + ")";
}

}  // namespace

class AlbumTest : public GameTest {
 protected:
  // Tests that need certain stickers or hints write them to the save before this call, so that the
  // album is built from them. The scene is kept in a member, which keeps it alive for checks made
  // after the game has moved on.
  void enterAlbum() {
    startTitle();
    goTo(StickerScene::sceneClass());
    album = scene<StickerScene>();
    ASSERT_TRUE(album);
  }
  // Gives the lowest serial of that rarity, or 0 if there is none. Serials start at 1, so 0 cannot
  // be mistaken for a sticker.
  int serialWithRarity(int rarity) {
    for (int s = 1; s <= pro().getStickerMAX(); ++s)
      if (main->tables->getStickerRarity(s) == rarity) return s;
    return 0;
  }
  // Runs frames until no page slides.
  int framesUntilSettled(int limit = 60) {
    // A frame is run before each look at moveFlg, so the result is at least 1 even when nothing
    // was sliding. Running into the limit gives -1, which is why callers assert a result above 0.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (album->moveFlg == 0) return n;
    }
    return -1;
  }
  platform::MovieClip& compMC() { return *album->getChild<platform::MovieClip>("_compMC"); }

  std::shared_ptr<StickerScene> album;
};

TEST(AlbumPages, SixteenStickersToAPageAndAtLeastOnePage) {
  struct Case {
    int total, pages;
  };
  // The count rounds up and never falls below one: 33 stickers fill two pages and start a third,
  // and 170 fill ten pages with 160 and leave 10 for the eleventh.
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{16, 1}, Case{32, 2}, Case{33, 3}, Case{170, 11}})
    EXPECT_EQ(StickerScene::pageCount(c.total), c.pages) << c.total << " stickers";
}

// The last page hides the cells past the total and centres a short last row.
TEST_F(AlbumTest, TheLastPageCentresAShortRow) {
  struct Case {
    int page, total;
    std::vector<int> hidden;
    std::vector<std::pair<int, double>> xs;  // cell, x (col2 -75, col3 75, pitch 150)
  };
  // A full row runs from -225 to 225. With 13 stickers the last row holds one, placed at 0; with
  // 14 it holds two at -75 and 75; with 15 three at -150, 0 and 150. Page 3 of 33 follows the same
  // rule, as 33 - 32 leaves a single cell.
  const std::vector<Case> table = {
      {1, 16, {}, {{13, -225}, {16, 225}}},
      {1, 12, {13, 14, 15, 16}, {{9, -225}, {12, 225}}},
      {1, 13, {14, 15, 16}, {{13, 0}}},
      {1, 14, {15, 16}, {{13, -75}, {14, 75}}},
      {1, 15, {16}, {{13, -150}, {14, 0}, {15, 150}}},
      {1, 1, {2, 3, 16}, {{1, 0}}},
      {3, 33, {2, 16}, {{1, 0}}},
  };
  startTitle();
  for (const auto& c : table) {
    auto page = std::make_shared<StickerListMC>();
    // The page number comes first, because the cells to hide depend on it: a total of 33 leaves
    // one sticker on page 3, but would fill page 1.
    page->setFirstStat(c.page);
    page->listEnd(c.total);
    for (int i : c.hidden) EXPECT_FALSE(page->cell(i)->visible) << "total " << c.total << ", cell " << i;
    for (auto [i, x] : c.xs) {
      EXPECT_TRUE(page->cell(i)->visible) << "total " << c.total << ", cell " << i;
      EXPECT_DOUBLE_EQ(page->cell(i)->x, x) << "total " << c.total << ", cell " << i;
    }
    page->_remove();
  }
}

TEST_F(AlbumTest, ANewSaveShowsItsOneStickerAndElevenPages) {
  enterAlbum();
  EXPECT_EQ(textOf(compMC(), "_perTxt"), "1");
  // The remainder is the total less the collected: 170 - 1 = 169.
  EXPECT_EQ(textOf(compMC(), "_nokoriTxt"), "残り 169枚");
  EXPECT_EQ(album->listMax, 11);
  EXPECT_TRUE(album->page(1)->visible);
  // The shown page rests at x 320. The others are hidden and parked at 2000, outside the range the
  // slides use.
  EXPECT_DOUBLE_EQ(album->page(1)->x, 320);
  for (int n = 2; n <= 11; ++n) {
    EXPECT_FALSE(album->page(n)->visible) << n;
    EXPECT_DOUBLE_EQ(album->page(n)->x, 2000) << n;
  }
  EXPECT_FALSE(album->leftBtn()->visible);
  EXPECT_TRUE(album->rightBtn()->visible);
  EXPECT_TRUE(album->getChild<platform::MovieClip>("trophy_text")->visible);
  EXPECT_FALSE(album->getChild<platform::MovieClip>("trophy_icon")->visible);
  EXPECT_TRUE(main->adManager->isShownFooter()) << "the album asks for the footer banner";
  // 170 = 10 pages of 16 and 10 on the last: its last row of two uses the middle columns.
  StickerListMC& last = *album->page(11);
  EXPECT_DOUBLE_EQ(last.cell(9)->x, -75);
  EXPECT_DOUBLE_EQ(last.cell(10)->x, 75);
  EXPECT_FALSE(last.cell(11)->visible);
  // The viewer, the hint popup and the share popup stand above the pages.
  int top = album->numChildren() - 1;
  // The share popup may be absent when its art is missing, and then the hint popup must be
  // topmost. The casts give both branches of the choice one pointer type.
  EXPECT_EQ(album->getChildIndex(album->sharePop() ? static_cast<platform::DisplayObject*>(album->sharePop())
                                                    : static_cast<platform::DisplayObject*>(album->stickerHintPop())),
            top);
  EXPECT_GT(album->getChildIndex(album->stickerPop()), album->getChildIndex(album->page(11)));
}

TEST_F(AlbumTest, CellsShowCollectedAndMissingStickersInTheLookOfTheirRarity) {
  int rare = serialWithRarity(3);
  ASSERT_GT(rare, 16) << "the test wants a rare sticker off the first page";
  // Marked as collected before the album opens, so that its cell is already built with the
  // collected look.
  pro().setStickerStat(rare);
  enterAlbum();
  StickerMC& owned = *album->page(1)->cell(1);
  EXPECT_EQ(owned.noTxt()->text(), "No.001");
  EXPECT_TRUE(owned.wakuOpen()->visible);
  EXPECT_FALSE(owned.wakuClose()->visible);
  EXPECT_TRUE(owned.holder()->visible);
  // Both pointers are asserted first because the next line reads the bitmap's width through them.
  ASSERT_TRUE(owned.picture() && owned.picture()->bitmapData);
  EXPECT_DOUBLE_EQ(owned.picture()->x, -owned.picture()->bitmapData->width() / 2.0) << "centred on the holder";

  StickerMC& missing = *album->page(1)->cell(2);
  EXPECT_EQ(missing.noTxt()->text(), "No.002");
  EXPECT_FALSE(missing.wakuOpen()->visible);
  EXPECT_TRUE(missing.wakuClose()->visible);
  EXPECT_FALSE(missing.holder()->visible);
  EXPECT_FALSE(missing.hikari()->visible) << "rarity 1 has no glow";

  // Serials count from 1, so 1 is taken off before dividing and added back after: serial 16 is
  // cell 16 of page 1, and serial 17 is cell 1 of page 2.
  int page = (rare - 1) / 16 + 1, i = (rare - 1) % 16 + 1;
  StickerMC& glowing = *album->page(page)->cell(i);
  // The rarity picks the frame of both borders, so rarity 3 shows frame 3 whether the sticker is
  // collected or missing.
  EXPECT_EQ(glowing.wakuOpen()->currentFrame(), 3);
  EXPECT_EQ(glowing.wakuClose()->currentFrame(), 3);
  EXPECT_TRUE(glowing.hikari()->visible);
}

TEST_F(AlbumTest, AFullCollectionReadsCompleteAndShowsTheTrophyIcon) {
  for (int s = 1; s <= pro().getStickerMAX(); ++s) pro().setStickerStat(s);
  enterAlbum();
  EXPECT_EQ(textOf(compMC(), "_perTxt"), "170");
  // With nothing left to collect the field shows this word instead of a remainder of 0.
  EXPECT_EQ(textOf(compMC(), "_nokoriTxt"), "COMPLETE!");
  auto icon = album->getChild<platform::MovieClip>("trophy_icon");
  EXPECT_TRUE(icon->visible);
  EXPECT_FALSE(album->getChild<platform::MovieClip>("trophy_text")->visible);
  tap(*icon);
  ASSERT_TRUE(album->trophyPop());
  EXPECT_EQ(album->getChildIndex(album->trophyPop()), album->numChildren() - 1) << "on top of everything";
  frames(1);
  EXPECT_GT(album->trophyPop()->currentFrame(), 2) << "played from frame 2";
}

// ---- paging ----

TEST_F(AlbumTest, TheRightArrowSlidesTheNextPageInAndAPressDuringTheSlideWaits) {
  enterAlbum();
  tap(*album->rightBtn(), 1);  // released; acted on in the next frame
  frames(1);
  // While a slide runs, moveFlg holds the number of the page coming in; 0 means that the album is
  // at rest.
  ASSERT_EQ(album->moveFlg, 2);
  // The next page starts 760 to the right of the resting place, 320 + 760 = 1080, and covers that
  // distance in twelve steps of about 63.3.
  EXPECT_DOUBLE_EQ(album->page(2)->x, 1080);
  EXPECT_NEAR(album->moveSpeedX, 760.0 / 12, 1e-9);
  EXPECT_FALSE(album->page(1)->mouseChildren) << "pages take no touches while they slide";
  EXPECT_TRUE(album->leftBtn()->visible);
  // Written straight into the request field, which the album must leave alone until the slide has
  // ended.
  album->pageMoveFlg = StickerScene::MOVE_NEXT;  // pressed again during the slide
  ASSERT_GT(framesUntilSettled(), 0);
  EXPECT_EQ(album->pageNo, 2);
  EXPECT_DOUBLE_EQ(album->page(2)->x, 320);
  EXPECT_DOUBLE_EQ(album->page(1)->x, 2000);
  EXPECT_FALSE(album->page(1)->visible);
  EXPECT_TRUE(album->page(2)->mouseChildren);
  frames(1);
  EXPECT_EQ(album->moveFlg, 3) << "the waiting press is carried out after the slide";
  ASSERT_GT(framesUntilSettled(), 0);
  EXPECT_EQ(album->pageNo, 3);
}

TEST_F(AlbumTest, PagesComeInFromWhereTheirRequestSays) {
  enterAlbum();
  ASSERT_TRUE(album->footer());
  ASSERT_EQ(album->footer()->dotCount(), 11) << "one dot per page";
  tap(*album->footer()->dot(3), 1);  // a dot two pages up
  frames(1);
  ASSERT_EQ(album->moveFlg, 3);
  // A jump of two pages still starts 760 away, just like a step by the arrow; the page between
  // them is not passed through.
  EXPECT_DOUBLE_EQ(album->page(3)->x, 1080);
  ASSERT_GT(framesUntilSettled(), 0);
  album->pageMoveFlg = StickerScene::MOVE_PREV;  // the left arrow: 760 away
  frames(1);
  // The same distance on the left side: 320 - 760 = -440.
  EXPECT_DOUBLE_EQ(album->page(2)->x, -440);
  ASSERT_GT(framesUntilSettled(), 0);
  album->pageJumpFlg = 1;  // a dot one page down: the pages adjoin
  frames(1);
  // Here the start is only 640 away, 320 - 640 = -320, and the speed is negative because
  // moveSpeedX is the start's offset from 320 divided by twelve.
  EXPECT_DOUBLE_EQ(album->page(1)->x, -320);
  EXPECT_NEAR(album->moveSpeedX, -640.0 / 12, 1e-9);
  ASSERT_GT(framesUntilSettled(), 0);
  EXPECT_EQ(album->pageNo, 1);
  EXPECT_FALSE(album->leftBtn()->visible);
}

TEST_F(AlbumTest, ADotInTheFrameOfAnArrowStepIsDroppedAndRequestsPastTheEndsAreIgnored) {
  enterAlbum();
  // Both requests are set before one frame runs, so the album meets them together. The arrow wins
  // and the dot's request is cleared, not kept for later.
  album->pageMoveFlg = StickerScene::MOVE_NEXT;
  album->pageJumpFlg = 5;
  frames(1);
  ASSERT_GT(framesUntilSettled(), 0);
  // These extra frames would start a slide to page 5 if the dot's request had survived the first
  // slide.
  frames(2);
  EXPECT_EQ(album->pageNo, 2);
  album->pageJumpFlg = 2;  // the page shown
  frames(1);
  EXPECT_EQ(album->moveFlg, 0);
  // The album has eleven pages, so 12 is the first number past the end.
  album->pageJumpFlg = 12;  // beyond the last page
  frames(1);
  EXPECT_EQ(album->moveFlg, 0);
  EXPECT_EQ(album->pageNo, 2);
}

// ---- taps on cells ----

TEST_F(AlbumTest, ATapOpensTheViewerOnACollectedStickerAndTheHintPopupOnTheOthers) {
  // Gives three kinds of cell on one page: sticker 1 is collected in a new save, 2 is untouched,
  // and 3 has its hint released but is not collected.
  pro().setStickerHintKaiho(3);
  enterAlbum();
  tap(*album->page(1)->cell(1));
  EXPECT_TRUE(album->stickerPop()->visible);
  EXPECT_EQ(album->stickerPop()->centreFrame()->getStickerNo(), 1);
  EXPECT_FALSE(album->stickerHintPop()->visible);
  // The page raises this flag to ask for a popup, and the album must put it back to 0, or the same
  // request would be seen again.
  EXPECT_EQ(album->page(1)->stickerPopCallFlg, 0);
  EXPECT_DOUBLE_EQ(album->page(1)->cell(1)->wakuOpen()->scaleX, 1) << "back to full size after the release";
  frames(12);
  tapAt(40, 150);  // beside the sticker frame: the close area
  frames(14);
  EXPECT_FALSE(album->stickerPop()->visible);

  // Missing stickers go to the hint popup whether or not their hint is released. The popup is
  // closed on each round, so the second one shows that it opens again with the new number.
  for (int serial : {2, 3}) {
    tap(*album->page(1)->cell(serial));
    EXPECT_TRUE(album->stickerHintPop()->visible) << serial;
    EXPECT_EQ(album->stickerHintPop()->stickerNo, serial);
    frames(12);
    tap(*album->stickerHintPop()->getChild<platform::MovieClip>("_dialogMC")->getChild<platform::MovieClip>("_closeBtn"));
    frames(14);
    EXPECT_FALSE(album->stickerHintPop()->visible) << serial;
  }
  EXPECT_FALSE(album->stickerPop()->visible);
}

// No video is ready, the player waits, and leaves with the back key: the wait ends
// with the visit, its 30 s time-out finds nothing to call, and the game goes on.
TEST_F(AlbumTest, LeavingWhileAHintVideoIsAwaitedEndsTheWaitAndTheGameGoesOn) {
  hideStickerHints({2});
  enterAlbum();
  tap(*album->page(1)->cell(2));
  // This reference is into the scene, which the fixture's pointer keeps alive; the ad manager
  // below belongs to the game and outlives the visit.
  StickerHintPop& hint = *album->stickerHintPop();
  frames(12);
  tap(*hint.findDescendant("_hintBtn"));
  frames(12);
  tap(*hint.kaihoPop()->adButton());
  AdManager& ads = *main->adManager;
  ASSERT_TRUE(ads.isWaitingForRewardedAd());
  runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
  ASSERT_GT(framesUntilStarted(), 0);
  ASSERT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
  EXPECT_FALSE(ads.isWaitingForRewardedAd());
  EXPECT_FALSE(ads.videoLoadingPop()->visible);
  // Runs 35 seconds' worth of frames, past the 30 second time-out, so a callback left behind by
  // the album would fire within this stretch.
  frames(35 * main->fps);
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
  // The sticker's state is unchanged: leaving during the wait releases no hint.
  EXPECT_EQ(pro().getStickerStat(2), Tables::STICKER_STEP_MIKAIHO);
}

TEST_F(AlbumTest, TheViewerListsTheCollectedStickersWithoutNewMarks) {
  pro().setStickerStat(5);
  enterAlbum();
  StickerPop& viewer = *album->stickerPop();
  EXPECT_EQ(viewer.stickerNum, 2);
  // Entry 0 is a filler, so the collected stickers start at index 1 and the array is one longer
  // than stickerNum.
  EXPECT_EQ(viewer.STICKER_NO_ARR, (std::vector<int>{0, 1, 5}));
  tap(*album->page(1)->cell(5));
  frames(12);
  EXPECT_FALSE(viewer.centreFrame()->newMark()->visible);
  // Sticker 5 is the last in the viewer's list, so only the way back to sticker 1 is offered.
  EXPECT_TRUE(viewer.leftBtn()->visible);
  EXPECT_FALSE(viewer.rightBtn()->visible);
}

TEST_F(AlbumTest, PagingTheViewerToAStickerOnAnotherPageSlidesTheAlbumThere) {
  // 16 is the last cell of page 1 and 17 the first of page 2, so a single step in the viewer
  // crosses the page border.
  pro().setStickerStat(16);
  pro().setStickerStat(17);
  enterAlbum();
  StickerPop& viewer = *album->stickerPop();
  tap(*album->page(1)->cell(16));
  frames(12);
  ASSERT_TRUE(viewer.rightBtn()->visible);
  tap(*viewer.rightBtn(), 1);
  frames(1);  // the viewer starts its slide, the album reads moveNo and starts its own
  EXPECT_EQ(viewer.moveNo, 0) << "the album took it";
  EXPECT_FALSE(viewer.mouseChildren) << "the viewer waits for the album";
  ASSERT_EQ(album->moveFlg, 2);
  EXPECT_DOUBLE_EQ(album->page(2)->x, 1080);
  ASSERT_GT(framesUntilSettled(), 0);
  EXPECT_EQ(album->pageNo, 2);
  // Touches come back to the viewer only once the album has settled, so a second step cannot
  // overtake the page slide.
  EXPECT_TRUE(viewer.mouseChildren);
  EXPECT_EQ(viewer.centreFrame()->getStickerNo(), 17);
}

TEST_F(AlbumTest, TheViewersShareRequestOpensTheSharePopupOnThatSticker) {
  enterAlbum();
  tap(*album->page(1)->cell(1));
  frames(12);
  tap(*album->stickerPop()->shareBtn());
  // Checked before the skip below, so the handing over of the request is tested even without the
  // popup's art.
  EXPECT_EQ(album->stickerPop()->openShareFlg, 0) << "the album took the request";
  if (!album->sharePop()) GTEST_SKIP() << "no share popup art";
  frames(2);
  EXPECT_TRUE(album->sharePop()->visible);
  EXPECT_GT(album->sharePop()->currentFrame(), 1);
}

TEST_F(AlbumTest, TheBackButtonLeadsToTheStageSelect) {
  enterAlbum();
  tap(*album->getChild<platform::MovieClip>("_backBtn"));
  // The album's loop stops with the tap itself, before the next scene has started.
  EXPECT_FALSE(album->isLooping());
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
}
