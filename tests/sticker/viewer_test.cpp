// The sticker viewer on its own, as the result popup and the album drive it: the
// list, the arrows at the ends, the seven-frame slide with the incoming sticker's
// "new" mark, presses lost during a slide, the close area and the share request.
#include "pop/StickerPop.h"

#include <gtest/gtest.h>

#include "platform/library.h"
#include "pop/ResultGuestPops.h"
#include "title/game_fixture.h"

using gametest::GameTest;

// Drives a StickerPop without its usual hosts: the fixture adds it to main and steps its _loop
// from the frame event, and each test supplies the list it pages through.
class ViewerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startTitle();
    viewer = std::make_shared<StickerPop>();
    main->addChild(viewer);
    viewer->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { viewer->_loop(); });
    frames(1);
  }
  void TearDown() override {
    // The viewer is removed, detached from main and released before the base fixture takes the
    // game down.
    viewer->_remove();
    main->removeChild(viewer.get());
    viewer.reset();
    GameTest::TearDown();
  }
  void openOn(const std::vector<int>& list, const std::vector<int>& news, int serial) {
    // An empty news list is passed as null, so a test that gives {} runs the viewer with no list
    // of new stickers at all.
    viewer->setStickerArr(&list, news.empty() ? nullptr : &news);
    viewer->_open(serial);
    frames(12);  // the opening ends on frame 10
    ASSERT_EQ(viewer->stat, 1);
  }
  bool leftShown() const { return viewer->leftBtn()->visible; }
  bool rightShown() const { return viewer->rightBtn()->visible; }

  std::shared_ptr<StickerPop> viewer;
};

TEST_F(ViewerTest, ArrowsShowOnlyWhereThereIsAStickerToPageTo) {
  struct Case {
    std::vector<int> list;
    int serial;
    bool left, right;
  };
  // Covers a lone sticker and the first, middle and last of three. An arrow depends on the place
  // in the list, not on the serial: 9 has neighbours on both sides although 8 and 10 are not
  // listed.
  for (const Case& c : {Case{{7}, 7, false, false}, Case{{5, 9, 12}, 5, false, true}, Case{{5, 9, 12}, 9, true, true},
                        Case{{5, 9, 12}, 12, true, false}}) {
    openOn(c.list, {}, c.serial);
    EXPECT_EQ(leftShown(), c.left) << "opened on " << c.serial << " of " << c.list.size();
    EXPECT_EQ(rightShown(), c.right) << "opened on " << c.serial << " of " << c.list.size();
    EXPECT_EQ(viewer->centreFrame()->getStickerNo(), c.serial);
    viewer->closeCommon();
    frames(12);
    EXPECT_FALSE(viewer->visible);
  }
}

TEST_F(ViewerTest, ASlideTakesSevenFramesAndCarriesTheNewMarkOfTheIncomingSticker) {
  // 5 and 9 are new and 12 is not, so the first slide brings in a marked sticker and the second an
  // unmarked one.
  openOn({5, 9, 12}, {5, 9}, 5);
  EXPECT_TRUE(viewer->centreFrame()->newMark()->visible);
  tap(*viewer->rightBtn(), 1);
  frames(1);  // the press is acted on: the slide starts
  // moveFlg is 2 while sliding to the next sticker, 1 while sliding to the previous one and 0 at
  // rest. The incoming frame starts at x 690 or -690 to match.
  ASSERT_EQ(viewer->moveFlg, 2);
  EXPECT_EQ(viewer->moveNo, 9);
  EXPECT_DOUBLE_EQ(viewer->nextFrame()->x, 690);
  EXPECT_TRUE(viewer->nextFrame()->newMark()->visible) << "9 is new: marked while it slides in";
  int frameCount = 0;
  // The cap of 20 makes a slide that never ends fail on the count below instead of hanging the
  // test.
  while (viewer->moveFlg != 0 && frameCount < 20) {
    frames(1);
    ++frameCount;
  }
  EXPECT_EQ(frameCount, 7);
  // The two frames keep their roles: at the end of the slide the centre frame shows the incoming
  // sticker at x 0, and the next frame is hidden and parked at 2000 until the following slide.
  EXPECT_EQ(viewer->centreFrame()->getStickerNo(), 9);
  EXPECT_NEAR(viewer->centreFrame()->x, 0, 1e-9);
  EXPECT_TRUE(viewer->centreFrame()->newMark()->visible);
  EXPECT_FALSE(viewer->nextFrame()->visible) << "parked";
  EXPECT_DOUBLE_EQ(viewer->nextFrame()->x, 2000);

  tap(*viewer->rightBtn(), 1);
  frames(1);
  EXPECT_FALSE(viewer->nextFrame()->newMark()->visible) << "12 is not new";
  frames(7);
  EXPECT_EQ(viewer->centreFrame()->getStickerNo(), 12);
  EXPECT_FALSE(viewer->centreFrame()->newMark()->visible);
  EXPECT_TRUE(leftShown());
  EXPECT_FALSE(rightShown());
}

TEST_F(ViewerTest, APressDuringASlideIsLostAndOneAfterItActs) {
  openOn({5, 9, 12}, {}, 5);
  tap(*viewer->rightBtn(), 1);
  frames(1);
  ASSERT_EQ(viewer->moveFlg, 2);
  // Written straight into btnFlg so that it arrives while moveFlg is still 2.
  viewer->btnFlg = StickerPop::BTN_RIGHT;  // a press landing mid-slide
  frames(7);
  EXPECT_EQ(viewer->moveFlg, 0);
  EXPECT_EQ(viewer->centreFrame()->getStickerNo(), 9);
  frames(2);
  EXPECT_EQ(viewer->centreFrame()->getStickerNo(), 9) << "the press was dropped";
  tap(*viewer->leftBtn(), 1);
  frames(1);
  // Had the earlier press been kept, a slide to 12 would be running and moveFlg would be 2. A 1
  // shows that the viewer was at rest and took the left press.
  EXPECT_EQ(viewer->moveFlg, 1);
  EXPECT_DOUBLE_EQ(viewer->nextFrame()->x, -690);
  frames(7);
  EXPECT_EQ(viewer->centreFrame()->getStickerNo(), 5);
}

TEST_F(ViewerTest, ThePlainListOfTheAlbumIsEveryCollectedStickerInSerialOrder) {
  // Set in descending order, so the ascending list below cannot come from the order of collecting.
  // Serial 1 is in the list without being set here.
  pro().setStickerStat(30);
  pro().setStickerStat(4);
  viewer->setStickerArr();
  // Entry 0 is a filler that makes the list count from 1. stickerNum leaves it out, giving 3, and
  // serial 4 sits at index 2.
  EXPECT_EQ(viewer->STICKER_NO_ARR, (std::vector<int>{0, 1, 4, 30}));
  EXPECT_EQ(viewer->stickerNum, 3);
  viewer->_open(4);
  frames(12);
  EXPECT_EQ(viewer->stickerIndex, 2);
  EXPECT_FALSE(viewer->centreFrame()->newMark()->visible);
}

TEST_F(ViewerTest, TheShareButtonAsksForTheStickerShownAndTheCloseAreaCloses) {
  openOn({5, 9}, {}, 9);
  tap(*viewer->shareBtn());
  // The request is the serial of the sticker on show, not its index: 9 is second in the list. It
  // stays set until the test clears it with 0.
  EXPECT_EQ(viewer->getOpenShareFlg(), 9);
  EXPECT_EQ(viewer->stat, 1) << "sharing leaves the viewer open";
  viewer->setOpenShareFlg(0);
  int calls = 0;
  viewer->setCallBackFunction([&calls] { ++calls; });
  tapAt(40, 150);
  // stat falls as soon as the tap is handled, but the viewer remains visible until its closing
  // frames are over. The callback must have run exactly once by then.
  EXPECT_EQ(viewer->stat, 0);
  frames(12);
  EXPECT_FALSE(viewer->visible);
  EXPECT_EQ(calls, 1);
}

TEST_F(ViewerTest, APressWhileTheViewerOpensIsDropped) {
  std::vector<int> list{5, 9};
  viewer->setStickerArr(&list, nullptr);
  viewer->_open(5);
  frames(2);
  // The opposite rule to the hint popup, which keeps such a press: here nothing may be left of it
  // when the viewer reaches stat 1.
  viewer->btnFlg = StickerPop::BTN_SHARE;
  frames(10);
  ASSERT_EQ(viewer->stat, 1);
  EXPECT_EQ(viewer->openShareFlg, 0);
}

// A plain TEST with no game fixture: finding the class by name must not depend on a title screen
// or a viewer having been set up.
TEST(ViewerClass, TheResultPopupMakesItByItsClassName) {
  EXPECT_TRUE(platform::Library::global().hasClass(StickerPop::CLASS_NAME));
}

TEST_F(ViewerTest, TheLibraryMakesAViewerTheResultPopupCanHost) {
  auto made = platform::Library::global().create("StickerPop");
  // The library hands back a general display object, so the cast checks that the viewer also
  // offers the interface through which a host uses it.
  EXPECT_TRUE(dynamic_cast<IFStickerViewer*>(made.get()));
  EXPECT_FALSE(made->visible) << "closed until opened";
}
