// The life cycle's start-up: the stage fitted to the screen of the desktop and of
// phones and tablets, the black bands, the save keys and the version texts, and the
// services it creates.
#include <gtest/gtest.h>

#include "main_shori_support.h"

using namespace mstest;

namespace {

// Runs start-up once per device and compares what it derives from the screen: stage size, vertical
// shift, scale, window size and band flag. Each row of kScreens becomes one
// FitsTheStageToTheScreen test, which installs the row's facts, sets the height cap and calls
// init() a second time, because the fixture has already started up on the desktop. The later tests
// use the same fixture to look at what init() leaves in the stage, the save store and the
// services. Static fields of MainShori outlive a test, so TearDown() puts the band switches back.
struct Screen {
  const char* what;
  platform::DeviceFacts facts;
  int heightMax;  // the application's displayHeightMax
  // adjY is half of what the stage has above 1120, rounded down: 1185 gives 65 / 2 = 32 and 1270
  // gives 75. It stops at 80, or at 50 on an iPhone with a Dynamic Island.
  int displayWidth, displayHeight, adjY;
  // The original size is the one before the cap, in stage units: 1080 x 2340 at scale 1080 / 640 =
  // 1.6875 is 640 x 1386, and a cap of 1270 then shortens only displayHeight.
  double originalWidth, originalHeight, screenScale;
  double resolutionX, resolutionY;  // also the window's size
};

// Takes the facts by value, so the shared constants below stay as they are. A null os keeps the
// system string of the base device.
platform::DeviceFacts device(platform::DeviceFacts facts, int resX, int resY, const char* os = nullptr) {
  facts.screenResolutionX = resX;
  facts.screenResolutionY = resY;
  if (os) facts.os = os;
  return facts;
}

// These must stay above kScreens: globals of one source file are initialised from top to bottom,
// and the table copies them while it is built.
const platform::DeviceFacts kDesktop = platform::DeviceFacts::desktop();
const platform::DeviceFacts kAndroid = platform::DeviceFacts::android();
const platform::DeviceFacts kIos = platform::DeviceFacts::iphone();
const char* const kIphone13Pro = "iPhone OS 17.4 iPhone14,2";  // notch, no Dynamic Island
const char* const kIphone14Pro = "iPhone OS 17.4 iPhone15,2";  // Dynamic Island
const char* const kIpadAir = "iPadOS 17.4 iPad13,1";

// On phones and tablets the smaller of width / 640 and height / 1120 is the scale, and the other
// side grows to fill the screen. For the iPad 1536 / 640 = 2.4 but 2048 / 1120 = 1.8286, so the
// height decides and the stage becomes 1536 / 1.8286 = 840 wide. The desktop rows expect 640 x
// 1120 at scale 1 whatever the monitor.
const Screen kScreens[] = {
    {"desktop", kDesktop, 1270, 640, 1120, 0, 640, 1120, 1, 640, 1120},
    {"desktop with a large monitor", device(kDesktop, 1920, 1080), 1270, 640, 1120, 0, 640, 1120, 1, 640, 1120},
    {"phone of the stage's shape", device(kAndroid, 720, 1260), 1270, 640, 1120, 0, 640, 1120, 1.125, 720, 1260},
    {"a little taller", device(kAndroid, 1080, 2000), 1270, 640, 1185, 32, 640, 1185, 1.6875, 1080, 2000},
    {"tall phone, height capped", device(kAndroid, 1080, 2340), 1270, 640, 1270, 75, 640, 1386, 1.6875, 1080, 2340},
    {"the default Android phone", kAndroid, 1270, 640, 1270, 75, 640, 1422, 1.6875, 1080, 2400},
    {"iPhone without an island", device(kIos, 1170, 2532, kIphone13Pro), 1270, 640, 1270, 75, 640, 1385,
     1170.0 / 640, 1170, 2532},
    {"iPhone with an island", device(kIos, 1080, 2340, kIphone14Pro), 1270, 640, 1270, 50, 640, 1386, 1.6875, 1080,
     2340},
    {"the default iPhone", kIos, 1270, 640, 1270, 50, 640, 1387, 1179.0 / 640, 1179, 2556},
    {"iPad, wider than the stage", device(kIos, 1536, 2048, kIpadAir), 1270, 840, 1120, 0, 840, 1120, 1536.0 / 840,
     1536, 2048},
    {"landscape tablet", device(kAndroid, 2048, 1536), 1270, 1493, 1120, 0, 1493, 1120, 1536.0 / 1120, 2048, 1536},
    {"higher cap: the shift stops at 80", device(kAndroid, 1080, 2340), 1400, 640, 1386, 80, 640, 1386, 1.6875, 1080,
     2340},
    {"higher cap with an island: 50", device(kIos, 1080, 2340, kIphone14Pro), 1400, 640, 1386, 50, 640, 1386, 1.6875,
     1080, 2340},
};

class ShoriDisplayTest : public ShoriTest, public ::testing::WithParamInterface<Screen> {};

}  // namespace

TEST_P(ShoriDisplayTest, FitsTheStageToTheScreen) {
  const Screen& s = GetParam();
  // The facts have to be in place before init(), since SetUp() left those of the desktop behind.
  setDevice(s.facts);
  main->displayHeightMax = s.heightMax;
  main->displayWidth = 1;  // a second start-up begins afresh
  shori().init();
  EXPECT_EQ(main->displayWidth, s.displayWidth);
  EXPECT_EQ(main->displayHeight, s.displayHeight);
  EXPECT_EQ(main->adjY, s.adjY);
  EXPECT_DOUBLE_EQ(MainShori::originalDisplayWidth, s.originalWidth);
  EXPECT_DOUBLE_EQ(MainShori::originalDisplayHeight, s.originalHeight);
  EXPECT_DOUBLE_EQ(MainShori::screenScale, s.screenScale);
  EXPECT_DOUBLE_EQ(MainShori::screenResolutionX, s.resolutionX);
  EXPECT_DOUBLE_EQ(MainShori::screenResolutionY, s.resolutionY);
  EXPECT_DOUBLE_EQ(MainShori::STAGE_WIDTH, s.resolutionX);
  EXPECT_DOUBLE_EQ(MainShori::STAGE_HEIGHT, s.resolutionY);
  // This test never sets USE_FILL_BLACK, so the flag is expected to be false even in the rows
  // whose height is capped.
  EXPECT_FALSE(MainShori::kuroobiFlg) << "no black bands on a 1120-high stage";
}

INSTANTIATE_TEST_SUITE_P(Screens, ShoriDisplayTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name and needs each name to be unique, so two rows must not
                           // differ in punctuation alone.
                           std::string name = info.param.what;
                           // The cast matters because isalnum() is undefined for a negative char.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(ShoriTest, BlackBandsOnlyWhenAllowedAndTheHeightWasCapped) {
  struct Case {
    platform::DeviceFacts facts;
    bool allowed;
    bool bands;
  };
  // The first two rows differ only in the permission, the first and third only in the screen
  // height, so each condition is shown to be needed by itself.
  const Case cases[] = {
      {device(kAndroid, 1080, 2340), true, true},
      {device(kAndroid, 1080, 2340), false, false},
      {device(kAndroid, 1080, 2000), true, false},  // 1185 high: nothing cut off
      {kDesktop, true, false},
  };
  for (const Case& c : cases) {
    // The log lines pile up over the cases; the message of the first row would otherwise still be
    // found in the second, which expects none.
    lines.clear();
    setDevice(c.facts);
    MainShori::USE_FILL_BLACK = c.allowed;
    shori().init();
    EXPECT_EQ(MainShori::kuroobiFlg, c.bands) << c.facts.screenResolutionY << " allowed " << c.allowed;
    EXPECT_EQ(logged("[MainShori] init() @ 黒帯を使用します。"), c.bands);
  }
}

TEST_F(ShoriTest, StartUpSetsTheStageAndReadsTheVersions) {
  auto& stage = runtime->stage();
  // Colour and frame rate start at values init() cannot be credited with: the colour has to be
  // overwritten, the rate has to be taken over into fps.
  stage.color = 0xffffff;
  stage.frameRate = 30;
  runtime->app().applicationVersion = "2.4.1";
  runtime->app().runtimeVersion = "";
  shori().init();
  EXPECT_EQ(stage.color, 0x000000u);
  EXPECT_EQ(stage.quality, "low");
  EXPECT_EQ(stage.scaleMode, "showAll");
  EXPECT_EQ(main->fps, 30) << "the stage's rate is the one frame counts are measured against";
  EXPECT_EQ(MainShori::vNo, "2.4.1");
  EXPECT_EQ(MainShori::airVer, "0") << "an unreadable runtime version";
  // The getter reads the runtime version at the time of the call, so it sees the change without
  // another start-up.
  runtime->app().runtimeVersion = "33.1";
  EXPECT_EQ(MainShori::getAirVerFromManifest(), "33.1");
}

TEST_F(ShoriTest, TheEventUserKindIsMarkedUntilTheInstallPingSucceeded) {
  struct Case {
    platform::Value install;  // undefined: not stored
    bool marked;
  };
  const Case cases[] = {{platform::Value(), true}, {0, true}, {"0", true}, {1, false}, {"1", false}};
  for (const Case& c : cases) {
    // Removes the mark the previous case left, so that each result comes from its own start-up.
    store.data.clear();
    if (!c.install.isUndefined()) store.data["install"] = c.install;
    store.flushes = 0;
    shori().init();
    // saved() gives -1 for a missing key, so an expected 0 also demands that the key was written.
    EXPECT_EQ(saved("System.EventUserKubun"), c.marked ? 1 : 0) << c.install.toString();
    EXPECT_GE(store.flushes, 1) << "the migrated map is written at once";
  }
}

TEST_F(ShoriTest, StartUpMigratesTheStoresKeys) {
  // SetUp() has already run init() on this store; clearing it makes the next start-up meet only
  // the old key.
  store.data.clear();
  store.data["lastAppData"] = 1700000000;
  shori().init();
  EXPECT_EQ(saved("System.LastLaunch"), 1700000000);
  EXPECT_TRUE(store.data.count("System.MigrationNo"));
  ASSERT_TRUE(shori().migration);
}

TEST_F(ShoriTest, StartUpCreatesTheAdManagerAndEveryService) {
  // These are the services init() made in SetUp(), not the recording ones, which only
  // buildWholeGame() puts in.
  EXPECT_TRUE(main->adManager);
  EXPECT_TRUE(shori().share && shori().pushNotification && shori().notification && shori().analytics &&
              shori().firebase && shori().tenjin && shori().idfa && shori().ump && shori().optIn);
  EXPECT_TRUE(logged("[MyPushNotifications] initialize() @")) << "push is prepared (or says why not) at once";
  EXPECT_TRUE(shori().optIn->optInCompleted) << "on the desktop the chain has no steps: it completes as it is made";
  shori().optIn->call();
  EXPECT_TRUE(logged("[MainShori] initAfterOptIn() @ オプトイン完了後の初期化処理"));
}

TEST_F(ShoriTest, KeepsAnIphoneAwakeButNotTheDesktop) {
  // The desktop half of the test: SetUp() has already run init() with the desktop facts.
  EXPECT_EQ(runtime->app().systemIdleMode, "normal");
  setDevice(kIos);
  shori().init();
  EXPECT_EQ(runtime->app().systemIdleMode, "keepAwake");
}

TEST_F(ShoriTest, ListensToTheWindowsEvents) {
  // The events go through the runtime's input queue, so this also covers the listeners init()
  // registers, which a direct call of deactivate() would bypass.
  windowDeactivate();
  EXPECT_EQ(main->chudanFlg, 1);
  windowActivate();
  EXPECT_EQ(main->chudanFlg, 0);
  post(platform::Runtime::InputKind::Exiting);
  EXPECT_TRUE(runtime->app().exitRequested);
}
