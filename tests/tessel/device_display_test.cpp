// The safe area in stage units and the two adjustments, for several screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime_fixture.h"
#include "platform/shape.h"
#include "script/trace_recorder.h"
#include "tessel/core/DisplayInfo.h"
#include "tessel/device_fixture.h"

using tessel::Device;
using tessel::DisplayInfo;

namespace {

// Gives Device made-up screens and checks the scale, safe area, adjustments and debug overlay that
// DisplayInfo works out from them. A test first calls pretend(), which sets the facts and resets
// Device, and then setup() with the stage, since queries made earlier only warn and give zero. The
// fixture owns the runtime, so the stage lasts until teardown has taken the overlay off it.
class DisplayTest : public DeviceTest {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
  }
  // The order matters: the overlay comes off while its stage still exists, then the desktop facts
  // return, and the runtime goes last.
  void TearDown() override {
    Device::display().DEBUG_reset();
    DeviceTest::TearDown();
    runtime.reset();
  }

  // Any os other than "ios" or "android" gets the desktop preset. Sizes and safe margins are in
  // screen pixels, not stage units.
  platform::DeviceFacts screen(const std::string& os, int w, int h, double top = 0, double bottom = 0) {
    platform::DeviceFacts f = os == "ios"       ? platform::DeviceFacts::iphone()
                              : os == "android" ? platform::DeviceFacts::android()
                                                : platform::DeviceFacts::desktop();
    f.screenResolutionX = w;
    f.screenResolutionY = h;
    f.safeTop = top;
    f.safeBottom = bottom;
    return f;
  }

  std::unique_ptr<platform::Runtime> runtime;
};

// w, h, top and bottom are screen pixels; the safe and adjust values are stage units, which is
// pixels divided by scale.
struct ScreenCase {
  std::string what;
  std::string os;
  int w, h;
  double top, bottom;
  double scale;
  double safeY, safeW, safeH;
  double adjustTop, adjustBottom;
};

}  // namespace

// For the iPhone 14 Pro the scale is 1179 / 640 = 1.8422, so the screen is 1387.48 units high,
// 133.74 beyond the 1120 stage at each end. The top margin takes 177 / 1.8422 = 96.08 of that,
// leaving 37.66, and the bottom one takes 55.37, leaving 78.37.
TEST_F(DisplayTest, SafeAreaAndAdjustmentsPerScreen) {
  // On Android the height left after the margin is centred: 2400 / 1.6875 - 84 / 1.6875 = 1372.44,
  // and half of what exceeds 1120 is 126.22 at both ends. The caps limit the adjustments but not
  // the area: the very tall iPhone keeps y at -240 while both adjustments stop at 150. An
  // adjustment may also be negative.
  const std::vector<ScreenCase> cases = {
      {"desktop", "windows", 640, 1120, 0, 0, 1, 0, 640, 1120, 0, 0},
      {"desktop, double size: always the whole stage", "windows", 1280, 2240, 50, 50, 2, 0, 640, 1120, 0, 0},
      {"iPhone 14 Pro", "ios", 1179, 2556, 177, 102, 1179.0 / 640, -37.6590, 640, 1236.0305, 37.6590, 78.3715},
      {"tall Android with a status bar", "android", 1080, 2400, 84, 0, 1.6875, -126.2222, 640, 1372.4444, 126.2222,
       126.2222},
      {"Android a little taller than the stage", "android", 1440, 2560, 0, 0, 2.25, -8.8889, 640, 1137.7778, 8.8889,
       8.8889},
      {"iPad, wider than the stage", "ios", 1536, 2048, 0, 0, 2048.0 / 1120, 0, 840, 1120, 0, 0},
      {"exactly the stage's proportions", "ios", 1280, 2240, 0, 0, 2, 0, 640, 1120, 0, 0},
      {"tall iPhone, safe top below the margin", "ios", 1080, 2340, 0, 0, 1.6875, -133.3333, 640, 1386.6667, 133.3333,
       133.3333},
      {"very tall iPhone: both capped", "ios", 1080, 2700, 0, 0, 1.6875, -240, 640, 1600, 150, 150},
      {"short iPhone: the unsafe band reaches into the stage", "ios", 750, 1334, 40, 0, 1.171875, 24.96, 640,
       1104.2133, -24.96, 9.1733},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pretend(screen(c.os, c.w, c.h, c.top, c.bottom));
    DisplayInfo& d = Device::display();
    d.setup(runtime->stage());
    EXPECT_NEAR(d.screenScale(), c.scale, 1e-9);
    platform::Rect r = d.safeArea();
    // x stays 0 even for the iPad, whose area is 840 wide against a stage of 640.
    EXPECT_EQ(r.x, 0);
    EXPECT_NEAR(r.y, c.safeY, 1e-3);
    EXPECT_NEAR(r.width, c.safeW, 1e-3);
    EXPECT_NEAR(r.height, c.safeH, 1e-3);
    EXPECT_NEAR(d.adjustTop(), c.adjustTop, 1e-3);
    EXPECT_NEAR(d.adjustBottom(), c.adjustBottom, 1e-3);
  }
}

// The screen is 2700 / 1.6875 = 1600 units high, so 240 lie beyond the stage at each end. The top
// is cut to its cap of 100, while the bottom just meets its own.
TEST_F(DisplayTest, CapsComeFromSetupAndALaterSetupStartsAfresh) {
  pretend(screen("ios", 1080, 2700));
  DisplayInfo& d = Device::display();
  d.setup(runtime->stage(), 100, 240);
  EXPECT_DOUBLE_EQ(d.adjustTop(), 100);
  EXPECT_DOUBLE_EQ(d.adjustBottom(), 240) << "a value equal to the cap is the cap";
  // The height is changed without resetting Device, so the second setup() has to read it again.
  // The new 133.33 is above the old cap of 100, which shows that the default cap is back.
  platform::deviceFacts().screenResolutionY = 2340;
  d.setup(runtime->stage());
  EXPECT_NEAR(d.adjustTop(), 133.3333, 1e-3);
}

TEST_F(DisplayTest, QueriesBeforeSetupWarnAndGiveZero) {
  pretend(screen("ios", 1080, 2700));
  script::TraceRecorder trace;
  DisplayInfo& d = Device::display();
  platform::Rect r = d.safeArea();
  EXPECT_TRUE(r.width == 0 && r.height == 0 && r.x == 0 && r.y == 0);
  EXPECT_EQ(d.adjustTop(), 0);
  EXPECT_EQ(d.adjustBottom(), 0);
  d.DEBUG_drawSafeArea();
  EXPECT_EQ(runtime->stage().numChildren(), 0) << "no overlay before setup";
  const std::string warning = "[DisplayInfo] <WARNING> safeArea() @ Not initialize. Please setup() first.";
  // There is one warning for each of the four requests, and it names safeArea() even for the
  // adjustments and the drawing.
  EXPECT_EQ(std::count(trace.lines().begin(), trace.lines().end(), warning), 4);
}

TEST_F(DisplayTest, DebugOverlayGoesOnTopOnceAndComesOff) {
  pretend(screen("ios", 1179, 2556, 177, 102));
  auto other = std::make_shared<platform::Shape>();
  runtime->stage().addChild(other);
  DisplayInfo& d = Device::display();
  d.setup(runtime->stage());
  d.DEBUG_drawSafeArea();
  d.DEBUG_drawSafeArea();
  ASSERT_EQ(runtime->stage().numChildren(), 2) << "one layer, drawn again";
  // Index 1 is above the shape added earlier, so the layer covers what was already on the stage.
  auto layer = runtime->stage().getChildAt(1);
  EXPECT_NE(layer, other);
  EXPECT_FALSE(std::dynamic_pointer_cast<platform::Shape>(layer)->graphics.empty());
  d.DEBUG_reset();
  EXPECT_EQ(runtime->stage().numChildren(), 1);
  EXPECT_EQ(runtime->stage().getChildAt(0), other);
  d.DEBUG_reset();  // without a layer: nothing
  EXPECT_EQ(runtime->stage().numChildren(), 1);
}

TEST_F(DisplayTest, ReportListsTheFacts) {
  pretend(screen("ios", 1179, 2556, 177, 102));
  Device::display().setup(runtime->stage());
  script::TraceRecorder trace;
  Device::INFO();
  std::string all;
  // Joining with line breaks lets the three-line header be matched as one piece. The order of the
  // separate parts is not checked.
  for (const auto& l : trace.lines()) all += l + "\n";
  for (const char* part : {"====================\n Device: 1.1.0\n====================\n", "  osName : ios\n",
                           "  osVersion : 17.4\n", "  isIpad : false\n", "  hardware : iphone_14_pro\n",
                           "  hasDynamicIsland : true\n", "  platform os : iPhone OS 17.4 iPhone15,2\n", "[Display]\n",
                           "  safeArea.width : 640\n"})
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}
