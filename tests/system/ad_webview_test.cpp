// The web-view wrapper: rectangles of stage coordinates in device pixels on each
// kind of device, parking above the screen, and the ad role kept out of the way of
// full-screen ad layers.
#include "ad_test_support.h"
#include "system/Ad/NativeWebViewPackage.h"
#include "system/Ad/StandInWebView.h"

namespace adtest {
namespace {

// The web-view wrapper is driven directly, and the native view beneath it is read back for its
// rectangle, visibility and lifetime. One table feeds a single stage rectangle through the pixel
// conversion for several screens; the device facts, display size and window size must be set
// first, because the conversion takes no other input than the rectangle. The other tests go
// through setViewPort, whose result depends on the role of the view and on the ad layer shown at
// that moment. Loads are answered only when the runtime takes a step.
platform::DeviceFacts device(const platform::DeviceFacts& base, int w, int h, double dpi) {
  platform::DeviceFacts f = base;
  f.screenResolutionX = w;
  f.screenResolutionY = h;
  f.dpi = dpi;
  return f;
}

struct RectCase {
  const char* what;
  platform::DeviceFacts device;
  int displayW, displayH;
  double windowW, windowH;
  platform::Rect want;
};

class WebViewRect : public AdTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(WebViewRect, TheRectangleBecomesDevicePixels) {
  const RectCase& c = GetParam();
  setDevice(c.device);
  main->displayWidth = c.displayW;
  main->displayHeight = c.displayH;
  MainShori::STAGE_WIDTH = c.windowW;
  MainShori::STAGE_HEIGHT = c.windowH;
  // The same rectangle is used for each device, so the wanted values differ only through scale and
  // margins.
  const platform::Rect r = NativeWebViewPackage::toDevicePixels({80, 360, 480, 400});
  EXPECT_NEAR(r.x, c.want.x, 1e-9) << c.what;
  EXPECT_NEAR(r.y, c.want.y, 1e-9) << c.what;
  EXPECT_NEAR(r.width, c.want.width, 1e-9) << c.what;
  EXPECT_NEAR(r.height, c.want.height, 1e-9) << c.what;
}

// On a screen wider than the stage's shape the height sets the scale: 2048 device pixels over 1120
// stage units.
const double kWide = 2048.0 / 1120.0;

// On a tall screen the width sets the scale and the spare height is split. The Android window
// gives 1080 / 640 = 1.6875, so the stage takes 1890 of its 2208 pixels and y is 360 * 1.6875 +
// 159 = 766.5; the screen height of 2340 would give a wrong margin. The iPhone's margin is whole
// in stage units: (360 + 133) * 1.7578125 = 866.6015625. The iPad has its margin at the sides,
// 182.86 rounded to 183.
INSTANTIATE_TEST_SUITE_P(
    Devices, WebViewRect,
    ::testing::Values(
        RectCase{"a tall iPhone at 458 DPI", device(platform::DeviceFacts::iphone(), 1125, 2436, 458), 640, 1270, 1125,
                 2436, {140.625, 866.6015625, 843.75, 703.125}},
        RectCase{"an Android phone whose window is shorter than its screen",
                 device(platform::DeviceFacts::android(), 1080, 2340, 420), 640, 1270, 1080, 2208,
                 {135, 766.5, 810, 675}},
        RectCase{"a wide iPad", device(platform::DeviceFacts::iphone(), 1536, 2048, 264), 840, 1120, 1536, 2048,
                 {80 * kWide + 183, 360 * kWide, 480 * kWide, 400 * kWide}},
        RectCase{"a screen of the stage's shape", device(platform::DeviceFacts::iphone(), 1080, 1890, 401), 640, 1120,
                 1080, 1890, {135, 607.5, 810, 675}},
        RectCase{"the desktop", platform::DeviceFacts::desktop(), 640, 1120, 640, 1120, {80, 360, 480, 400}}));

// A y of -1000 must arrive as it is, since scaling would move the parking place. The second call
// shows that hiding is undone by the next rectangle on the screen.
TEST_F(AdTest, ARectangleAboveTheScreenParksTheViewUnconvertedAndOnAndroidHidesIt) {
  setDevice(device(platform::DeviceFacts::android(), 1080, 2340, 420));
  main->displayHeight = 1270;
  NativeWebViewPackage view;
  view.setViewPort(80, -1000, 480, 400);
  const platform::Rect r = view.nativeView()->viewPort();
  EXPECT_DOUBLE_EQ(r.x, 80);
  EXPECT_DOUBLE_EQ(r.y, -1000);
  EXPECT_DOUBLE_EQ(r.width, 480);
  EXPECT_DOUBLE_EQ(r.height, 400);
  EXPECT_FALSE(view.nativeView()->visible());
  view.setViewPort(80, 360, 480, 400);
  EXPECT_TRUE(view.nativeView()->visible());
}

TEST_F(AdTest, AnAdViewStaysAwayWhileAFullScreenAdLayerIsUp) {
  startUpAds();
  startSdk();
  NativeWebViewPackage view;
  ASSERT_EQ(view.type(), NativeWebViewPackage::TYPE_AD);
  ads->showInterAdMC(InterAdType::SCENE_CHANGE);
  // The position asked for is on the screen, yet the view lands at -2000 because the layer is up.
  view.setViewPort(80, 360, 480, 400);
  EXPECT_DOUBLE_EQ(view.nativeView()->viewPort().y, -2000);
  ads->closeInterAdMC();
  // The rectangle is given again after the layer closes; the test does not count on the view
  // returning by itself.
  view.setViewPort(80, 360, 480, 400);
  EXPECT_DOUBLE_EQ(view.nativeView()->viewPort().y, 360);

  NativeWebViewPackage wall;
  wall.setType(NativeWebViewPackage::TYPE_WALL);
  ads->showInterAdMC(InterAdType::SCENE_CHANGE);
  wall.setViewPort(80, 360, 480, 400);
  EXPECT_DOUBLE_EQ(wall.nativeView()->viewPort().y, 360) << "the rule is the ad role's alone";
}

// The desktop fetches nothing, so it answers every load as a page that failed.
TEST_F(AdTest, TheDesktopViewAnswersEveryLoadOnTheNextTurnAsAFailedPage) {
  NativeWebViewPackage view;
  std::vector<std::string> heard;
  view.addEventListener(NativeWebViewPackage::COMPLETE, [&](platform::Event&) { heard.push_back("complete"); });
  view.addEventListener(NativeWebViewPackage::ERROR, [&](platform::Event&) { heard.push_back("error"); });
  // An event type the view does not know gets the id 0 and no registration.
  EXPECT_EQ(view.addEventListener("somethingElse", [&](platform::Event&) { heard.push_back("other"); }), 0u);
  view.loadURL("https://example.test/prof/index_ver3.php?app_id=196");
  EXPECT_EQ(view.nativeUrl(), "https://example.test/prof/index_ver3.php?app_id=196");
  // loadURL only queues the answer, so a caller may still add listeners after it.
  EXPECT_TRUE(heard.empty());
  runtime->step();
  EXPECT_EQ(heard, std::vector<std::string>{"error"});
  EXPECT_EQ(view.title(), "") << "no page, no title";
  view.loadURL("http://example.test/plain");
  runtime->step();
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "error"}));
  view.loadURL("https://example.test/stopped");
  // Stopping before the next step drops the queued answer, so the count stays at the two earlier
  // failures.
  view.stop();
  runtime->step();
  EXPECT_EQ(heard.size(), 2u) << "a stopped load answers nothing";
}

TEST_F(AdTest, TheWebViewServiceGoesOnlyWithTheLastView) {
  {
    NativeWebViewPackage first;
    NativeWebViewPackage second;
    ASSERT_NE(runtime->stage().getChildByName(StandInWebView::LAYER_NAME), nullptr);
    // The views share one layer on the stage. Disposing the first must not take it from the
    // second, and the first is destroyed later at the end of the block although it is already
    // disposed.
    first.dispose();
    EXPECT_NE(runtime->stage().getChildByName(StandInWebView::LAYER_NAME), nullptr) << "the second view still uses it";
    EXPECT_FALSE(second.nativeView()->isDisposed());
  }
  EXPECT_EQ(runtime->stage().getChildByName(StandInWebView::LAYER_NAME), nullptr);
}

}  // namespace
}  // namespace adtest
