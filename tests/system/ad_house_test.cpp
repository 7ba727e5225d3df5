// The house ads: the full-screen ad and the app wall opened and closed through the ad
// manager, their page addresses, the failed-page test, the link rule, and the web
// view parked while a page loads or after a stop. Pages load in a view of the tests'
// own; the desktop's view loads none.
#include "Appjisha.h"
#include "Zengamen.h"
#include "ad_loaded_page.h"
#include "ad_test_support.h"
#include "platform/mouse_event.h"
#include "platform/text/text_field.h"
#include "common/AdAppJisha.h"
#include "common/AdZengamen.h"
#include "system/Ad/HouseAdPage.h"
#include "system/Ad/NativeWebViewPackage.h"
#include "system/Ad/StandInWebView.h"

namespace adtest {
namespace {

// The server has to be set before startUpAds, because a house view keeps the server it was built
// with. The setting outlives the test, so TearDown clears it again.
class HouseTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    platform::net::setServerSetting("example.test");
    platform::headlessServices();
    // The list of opened addresses is shared by the tests of the whole run. Remembering its end
    // here lets opened() return only what this test has opened.
    opened0 = platform::headlessServices().openedUrls().endIndex();
    startUpAds();
  }
  void TearDown() override {
    platform::net::setServerSetting("");
    AdTest::TearDown();
  }

  // Both helpers follow the chain without checks, so the ad manager must still hold the view.
  // After closeJishaZengamen, or after one house ad has closed the other, that pointer is null.
  StandInWebView* zengamenView() { return ads->jishaZengamen()->adZengamen()->webView()->nativeView(); }
  StandInWebView* wallView() { return ads->jishaWall()->adAppJisha()->webView()->nativeView(); }
  std::vector<std::string> opened() const {
    return platform::headlessServices().openedUrls().list(opened0);
  }

  LoadedPages pages;
  size_t opened0 = 0;
};

// Showing has two phases. The call puts the ad on the stage with its loading mark while the web
// view stays parked, and the page's result arrives with the next runtime step, which moves the web
// view into the frame.
TEST_F(HouseTest, TheFullScreenAdLoadsItsPageWhileParkedAndThenShowsItInItsFrame) {
  ads->showJishaZengamen();
  Zengamen* z = ads->jishaZengamen();
  EXPECT_EQ(ads->zengamenCnt, 1);
  EXPECT_TRUE(ads->isShownJishaZengamen());
  EXPECT_EQ(z->parent(), main.get());
  // The last child is drawn on top, so the ad covers the game.
  EXPECT_EQ(main->getChildIndex(z), main->numChildren() - 1);
  EXPECT_DOUBLE_EQ(z->x, 0);
  EXPECT_FALSE(z->adFrame()->visible) << "the close button shows with the page";
  EXPECT_TRUE(z->loadingAnim()->visible);
  EXPECT_DOUBLE_EQ(zengamenView()->viewPort().y, -1000) << "parked while the page loads";
  const std::string url = z->adZengamen()->adUrlRam();
  // Only the beginning is compared: the requested address is the plain one followed by an xram
  // key, whose value is not fixed here.
  EXPECT_EQ(url.rfind(z->adZengamen()->adUrl() + "&xram=", 0), 0u);

  runtime->step();
  EXPECT_EQ(z->stat, Zengamen::STAT_SUCCESS);
  EXPECT_TRUE(z->adFrame()->visible);
  EXPECT_FALSE(z->loadingAnim()->visible);
  const platform::Rect r = zengamenView()->viewPort();
  EXPECT_DOUBLE_EQ(r.x, 80);
  EXPECT_DOUBLE_EQ(r.y, 360);
  EXPECT_DOUBLE_EQ(r.width, 480);
  EXPECT_DOUBLE_EQ(r.height, 400);
  EXPECT_EQ(zengamenView()->panelText(), "app_cm/300x250_disp_ver2.php") << "the page's title";
  // Four seconds is past the three-second limit for loading, so a timer still running after the
  // success would have closed the ad by now.
  advanceMs(4000);
  EXPECT_TRUE(ads->isShownJishaZengamen()) << "a page that loaded is not timed out";
}

TEST_F(HouseTest, TheCloseButtonStopsTheAdAndTheNextShowLoadsAgain) {
  startSdk();
  ads->showFooter();
  ads->showJishaZengamen();
  runtime->step();
  Zengamen* z = ads->jishaZengamen();
  // The count is taken before the close, so that the next show must add exactly one load. Unlike
  // the app wall, this ad requests its page again even when the last load was good.
  const int loads = zengamenView()->loads();
  pressOn(*z->closeButton());
  EXPECT_FALSE(ads->isShownJishaZengamen());
  EXPECT_EQ(z->parent(), nullptr);
  EXPECT_DOUBLE_EQ(z->x, Zengamen::PARK);
  EXPECT_DOUBLE_EQ(zengamenView()->viewPort().y, -2000) << "parked higher after a stop";
  // The banner counts as shown when it is a child of the ad layer, so its parent is checked here.
  EXPECT_EQ(stub()->bannerView()->parent(), stub()->adLayer()) << "the stop shows the banner again";
  ads->showJishaZengamen();
  EXPECT_EQ(ads->jishaZengamen(), z) << "the player's close keeps the view";
  EXPECT_EQ(zengamenView()->loads(), loads + 1);
  EXPECT_EQ(ads->zengamenCnt, 2);
}

TEST_F(HouseTest, APageThatDoesNotLoadWithinThreeSecondsEndsTheAdAsIfClosed) {
  ads->showJishaZengamen();
  // Stopping the web view keeps the load from ever answering, neither with success nor with
  // failure, which leaves the timer as the only way out. The clock is then read at 2.9 and at 3.1
  // seconds.
  zengamenView()->stop();
  advanceMs(2900);
  EXPECT_TRUE(ads->isShownJishaZengamen());
  advanceMs(200);
  EXPECT_FALSE(ads->isShownJishaZengamen());
  EXPECT_EQ(ads->jishaZengamen()->timerFlg, 0);
}

TEST_F(HouseTest, WithoutAServerThePageFailsAndTheViewStaysParkedForGood) {
  platform::net::setServerSetting("");
  // The view made in SetUp already knows the example server. It has to be dropped and built again,
  // or clearing the setting would have no effect on this ad.
  ads->closeJishaZengamen();
  ads->useJishaZengamen();  // a view built with no server to ask
  ads->showJishaZengamen();
  runtime->step();
  Zengamen* z = ads->jishaZengamen();
  EXPECT_EQ(z->stat, Zengamen::STAT_FAILURE);
  EXPECT_FALSE(ads->isShownJishaZengamen());
  EXPECT_DOUBLE_EQ(z->x, Zengamen::PARK);
  // Failure is final for this view: a second show leaves it parked. The app wall behaves
  // differently and requests a failed page again.
  ads->showJishaZengamen();
  EXPECT_FALSE(ads->isShownJishaZengamen()) << "a view whose load failed never loads again";
  EXPECT_DOUBLE_EQ(z->x, Zengamen::PARK);
}

// The desktop has no browser: it must not claim a page it never fetched.
TEST_F(HouseTest, OnTheDesktopNoPageLoadsSoNeitherHouseAdClaimsOne) {
  // Without the maker, the web view is the desktop's own, which loads no page, so both ads have to
  // end in their failure state.
  StandInWebView::setMaker(nullptr);
  ads->showJishaZengamen();
  runtime->step();
  Zengamen* z = ads->jishaZengamen();
  EXPECT_EQ(z->stat, Zengamen::STAT_FAILURE);
  EXPECT_FALSE(ads->isShownJishaZengamen()) << "the game goes on without the ad";
  EXPECT_DOUBLE_EQ(z->x, Zengamen::PARK);
  ads->showJishaWall();
  runtime->step();
  EXPECT_EQ(ads->jishaWall()->stat, Appjisha::STAT_FAILURE);
  EXPECT_DOUBLE_EQ(wallView()->viewPort().y, -2000) << "no page is placed over the wall";
}

// Pressing the panel stands for tapping a link. The link's address goes to the browser, while the
// web view's location must not change, or the ad page would be lost behind the browser.
TEST_F(HouseTest, ATapOnALinkOfTheLoadedPageOpensTheBrowserAndTheViewStays) {
  ads->showJishaZengamen();
  runtime->step();
  const std::string page = zengamenView()->location();
  pressOn(*zengamenView()->panel());
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.test/"});
  EXPECT_EQ(zengamenView()->location(), page) << "the navigation was cancelled";
}

// The two halves cover the two exceptions to the link rule. Until the step the page is still
// loading, so a redirect must be followed inside the view. After it, only the page's own address
// is exempt.
TEST_F(HouseTest, NavigationBeforeTheLoadOrToThePageItselfStaysInTheView) {
  ads->showJishaZengamen();
  zengamenView()->navigate("https://example.test/redirect");
  EXPECT_TRUE(opened().empty()) << "before the page has loaded";
  runtime->step();
  zengamenView()->navigate(zengamenView()->location());
  EXPECT_TRUE(opened().empty()) << "a reload of the page itself";
}

TEST_F(HouseTest, ClosingTheAdDropsTheViewAndItsWebView) {
  // The count rises with the show and not with the start-up, so the web view is created only when
  // the ad is first needed. closeJishaZengamen gives it back, unlike the player's close button,
  // which keeps it.
  const int before = StandInWebView::liveViews();
  ads->showJishaZengamen();
  EXPECT_EQ(StandInWebView::liveViews(), before + 1);
  ads->closeJishaZengamen();
  EXPECT_EQ(ads->jishaZengamen(), nullptr);
  EXPECT_EQ(StandInWebView::liveViews(), before);
  ads->showJishaZengamen();
  EXPECT_NE(ads->jishaZengamen(), nullptr) << "the next show builds a fresh view";
}

// The close button only moves the wall off the stage and leaves it a child of main. Because the
// page loaded well, the next show moves the same web view back into its box without a request.
TEST_F(HouseTest, TheAppWallKeepsAGoodPageAcrossItsCloseButton) {
  startSdk();
  ads->showFooter();
  ads->showJishaWall();
  Appjisha* wall = ads->jishaWall();
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(ads->isShownJishaWall());
  EXPECT_DOUBLE_EQ(wall->x, 0);
  EXPECT_EQ(main->getChildIndex(wall), main->numChildren() - 1);
  runtime->step();
  EXPECT_EQ(wall->stat, Appjisha::STAT_SUCCESS);
  EXPECT_FALSE(wall->loadingAnim()->visible);
  EXPECT_FALSE(wall->failedNotice()->visible);
  const platform::Rect box = wall->adAppJisha()->pageBox();
  EXPECT_DOUBLE_EQ(wallView()->viewPort().y, box.y);
  EXPECT_DOUBLE_EQ(wallView()->viewPort().height, 1000);

  pressOn(*wall->closeButton());
  EXPECT_FALSE(ads->isShownJishaWall());
  EXPECT_EQ(wall->parent(), main.get()) << "the wall is only parked";
  EXPECT_DOUBLE_EQ(wall->x, Appjisha::PARK);
  EXPECT_DOUBLE_EQ(wallView()->viewPort().y, -2000);
  EXPECT_EQ(stub()->bannerView()->parent(), stub()->adLayer()) << "the stop shows the banner again";

  const int loads = wallView()->loads();
  ads->showJishaWall();
  EXPECT_EQ(wallView()->loads(), loads) << "no new request for a good page";
  EXPECT_DOUBLE_EQ(wallView()->viewPort().y, box.y);
  EXPECT_FALSE(wall->loadingAnim()->visible);
}

// A failure shown as a load still under way would be a failure reported as something
// else: the loading mark stops and the box says that the page could not be shown.
TEST_F(HouseTest, AFailedWallStopsItsLoadingMarkSaysSoInItsBoxAndIsAskedAgainNextTime) {
  platform::net::setServerSetting("");
  ads->showJishaWall();
  Appjisha* wall = ads->jishaWall();
  runtime->step();
  EXPECT_EQ(wall->stat, Appjisha::STAT_FAILURE);
  EXPECT_TRUE(ads->isShownJishaWall()) << "the wall stays up with its close button";
  EXPECT_DOUBLE_EQ(wall->x, 0);
  EXPECT_FALSE(wall->loadingAnim()->visible);
  EXPECT_FALSE(wall->loadingAnim()->isPlaying());
  ASSERT_NE(wall->failedNotice(), nullptr);
  EXPECT_TRUE(wall->failedNotice()->visible);
  EXPECT_EQ(wall->failedNotice()->text(), "ページを表示できませんでした");
  // Both rectangles are requested in the same coordinate space, so their edges can be compared
  // directly.
  const platform::Rect box = wall->pageBoxPiece()->getBounds(nullptr);
  const platform::Rect notice = wall->failedNotice()->getBounds(nullptr);
  EXPECT_TRUE(notice.x >= box.x && notice.y >= box.y && notice.x + notice.width <= box.x + box.width &&
              notice.y + notice.height <= box.y + box.height)
      << "the notice lies in the page box";
  EXPECT_DOUBLE_EQ(wallView()->viewPort().y, -2000);

  // Taken before the close, so the one extra load is known to come from the new show. The failed
  // state must be cleared at that point too: the mark plays again and the notice is hidden until
  // the second failure.
  const int loads = wallView()->loads();
  pressOn(*wall->closeButton());
  EXPECT_FALSE(ads->isShownJishaWall());
  ads->showJishaWall();
  EXPECT_EQ(wallView()->loads(), loads + 1) << "a failed page is requested again";
  EXPECT_TRUE(wall->loadingAnim()->visible) << "loading again";
  EXPECT_TRUE(wall->loadingAnim()->isPlaying());
  EXPECT_FALSE(wall->failedNotice()->visible);
  runtime->step();
  EXPECT_TRUE(wall->failedNotice()->visible) << "and failed again";
  EXPECT_FALSE(wall->loadingAnim()->visible);
}

// Showing one house ad drops the other entirely: the wall's pointer becomes null, whereas its own
// close button would only have parked it.
TEST_F(HouseTest, EachHouseAdClosesTheOther) {
  ads->showJishaWall();
  ads->showJishaZengamen();
  EXPECT_FALSE(ads->isShownJishaWall());
  EXPECT_EQ(ads->jishaWall(), nullptr);
  ads->showJishaWall();
  EXPECT_FALSE(ads->isShownJishaZengamen());
}

TEST_F(HouseTest, TheBackKeyClosesTheFullScreenAdFirst) {
  ads->showJishaZengamen();
  platform::KeyboardEvent back(platform::KeyboardEvent::KEY_DOWN, platform::KeyboardEvent::BACK);
  main->keyDown(back);
  EXPECT_FALSE(ads->isShownJishaZengamen());
}

// ---- page addresses and layout by device ----

platform::DeviceFacts phone(int w, int h) {
  platform::DeviceFacts f = platform::DeviceFacts::iphone();
  f.screenResolutionX = w;
  f.screenResolutionY = h;
  return f;
}

// dw and dh are the display size in stage units, where the stage is 640 by 1120. A taller screen
// keeps the width: 640 * 2436 / 1125 = 1385.8, cut to 1385. A wider one keeps the height: 1120 *
// 1536 / 2048 = 840.
struct UrlCase {
  const char* what;
  platform::DeviceFacts device;
  int dw, dh;
};

class ZengamenUrl : public AdTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(ZengamenUrl, ThePageIsToldTheDisplaySize) {
  // The device must be set before the view is built, since the address is made from the display
  // size at that time.
  setDevice(GetParam().device);
  Zengamen z(main.get(), "example.test", 196, "1.2.3");
  EXPECT_EQ(z.adZengamen()->adUrl(), "https://example.test/app_cm/300x250_disp_ver2.php?app_id=196&d_h=" +
                                         std::to_string(GetParam().dh) + "&d_w=" + std::to_string(GetParam().dw) +
                                         "&v_no=1.2.3&airVer=1&platform=native")
      << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Devices, ZengamenUrl,
                         ::testing::Values(UrlCase{"a tall phone", phone(1125, 2436), 640, 1385},
                                           UrlCase{"a wide tablet", phone(1536, 2048), 840, 1120},
                                           UrlCase{"the desktop", platform::DeviceFacts::desktop(), 640, 1120}));

// The box is 120 lower than the display. For the tall phone the height 1385 is first bounded to
// 1280, giving 1160, and half of the 160 beyond the stage's 1120 moves the button and title up by
// 80. The tablet is 200 wider than the stage, so its box grows from 620 to 820 and the button and
// title move outwards by 100 each.
struct WallCase {
  const char* what;
  platform::DeviceFacts device;
  int urlHeight;
  double boxW, boxH;
  double closeDx, closeDy, titleDx, titleDy;
};

class WallLayout : public AdTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallLayout, TheWallFollowsTheDisplayArea) {
  const WallCase& c = GetParam();
  setDevice(c.device);
  auto wall = Appjisha::create(main.get(), "example.test", 196, "1.2.3", 1, nullptr, nullptr, nullptr);
  // The width in the address is 620 in every row, even for the tablet, whose box is 820 wide. Only
  // the height follows the device.
  EXPECT_EQ(wall->adAppJisha()->adUrl(), "https://example.test/prof/index_ver3.php?app_id=196&v_no=1.2.3&width=620&height=" +
                                             std::to_string(c.urlHeight) + "&airVer=1&platform=native")
      << c.what;
  const platform::Rect box = wall->adAppJisha()->pageBox();
  EXPECT_DOUBLE_EQ(box.width, c.boxW) << c.what;
  EXPECT_DOUBLE_EQ(box.height, c.boxH) << c.what;
  // The numbers subtracted here and below are the pieces' places on the plain 640 by 1120 stage,
  // which is why the desktop row expects no shift at all.
  EXPECT_DOUBLE_EQ(wall->closeButton()->x - 548, c.closeDx) << c.what;
  EXPECT_DOUBLE_EQ(wall->closeButton()->y - 10, c.closeDy) << c.what;
  EXPECT_DOUBLE_EQ(wall->title()->x - 20, c.titleDx) << c.what;
  EXPECT_DOUBLE_EQ(wall->title()->y - 16, c.titleDy) << c.what;
  EXPECT_EQ(wall->parent(), main.get());
  EXPECT_DOUBLE_EQ(wall->x, Appjisha::PARK);
  wall->_remove();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, WallLayout,
    ::testing::Values(WallCase{"a tall phone: the height is bounded to 1280", phone(1125, 2436), 1160, 620, 1160, 0, -80, 0, -80},
                      WallCase{"a wide tablet", phone(1536, 2048), 1000, 820, 1000, 100, 0, -100, 0},
                      WallCase{"the desktop", platform::DeviceFacts::desktop(), 1000, 620, 1000, 0, 0, 0, 0}));

// ---- the page rules ----

TEST(HouseAdPage, FailedTitles) {
  struct Case {
    std::string title;
    bool failed;
  };
  for (const Case& c : std::vector<Case>{{"404 Not Found", true},
                                         {"404", true},
                                         {"ページが見つかりません", true},
                                         {"", true},
                                         {"Error 404", true},
                                         {"Not Found", true},
                                         {"お知らせのページが", true},
                                         {"app_cm/300x250_disp_ver2.php", false},
                                         {"新作アプリのお知らせ", false}})
    EXPECT_EQ(houseads::isFailedPageTitle(c.title), c.failed) << c.title;
}

// The first argument is where the view is now and the last is where it wants to go. The browser
// opens only if the page has loaded, the view is still on it, and the target is neither of the
// page's two addresses, with or without the xram key.
TEST(HouseAdPage, OnlyATapOnTheLoadedPageItselfOpensTheBrowser) {
  const std::string base = "https://h/app_cm/p.php?app_id=1";
  const std::string requested = base + "&xram=7";
  EXPECT_TRUE(houseads::opensInBrowser(requested, base, requested, true, "https://store/app"));
  EXPECT_FALSE(houseads::opensInBrowser(requested, base, requested, false, "https://store/app")) << "not loaded yet";
  EXPECT_FALSE(houseads::opensInBrowser(requested, base, requested, true, requested)) << "the page itself";
  EXPECT_FALSE(houseads::opensInBrowser(requested, base, requested, true, base)) << "the page without its key";
  EXPECT_FALSE(houseads::opensInBrowser("https://elsewhere/", base, requested, true, "https://store/app"))
      << "the view has moved away from the ad page";
  // Navigation to this host stays in the view even after the load. The host is a global, so it is
  // cleared again at the end to keep it from affecting other tests.
  houseads::idSyncHost = "sync.example";
  EXPECT_FALSE(houseads::opensInBrowser(requested, base, requested, true, "https://sync.example/id"));
  houseads::idSyncHost.clear();
}

}  // namespace
}  // namespace adtest
