// The ads and services of a whole run, the game started as the program starts it
// with a server set: the maker's server on the loopback address hands out the ad
// units, the desktop's stand-in ads load once the opt-in chain has run, and a phone's
// push facility (played by the test) hands out a registration token. The services
// are made while the application object is still being built.
#include <gtest/gtest.h>

#ifdef PIPO_HAVE_HTTPLIB
#include <algorithm>
#include <string>

#include "GameScene.h"
#include "SelectScene.h"
#include "TitleScene.h"
#include "lib/InterAdMC.h"
#include "max/Max.h"
#include "support/fake_server.h"
#include "platform/mouse_event.h"
#include "platform/net/server_setting.h"
#include "service_fake_facilities_test.h"
#include "support/whole_game_test.h"
#include "system/Ad/AppLovinMax.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MyAnalytics.h"
#include "system/MyPushNotifications.h"

namespace {

// Both paths are written without a leading slash, as route() and countOf() take them.
const char* const kTokenPath = "api/v1/firebase_token";
const char* const kEventPath = "api_v1/send_event_ver2.php";
// The token contains APA91b, which the log test also looks for by itself, to catch a line that
// prints only part of the token.
const std::string kToken = "fcm-8f3a:APA91bHsecretPart_x";
const std::string kAdvertisingId = "dummy-idfa";  // what the desktop's tracking stand-in gives
// This is 1440 frames. The tests accept a clip after 1393 to 1440 counted frames on the stage
// select.
constexpr int kIdleFrames = 60 * 24;

class WholeRunTest : public testsupport::WholeGameTest {
 protected:
  WholeRunTest() : WholeGameTest("run") {}

  void SetUp() override {
    server.route("api_v1/get_max.php", [](const nettest::Received&) {
      return nettest::Reply{200, "max_in_and=IS1&max_re_and=RV1&max_ban_and=BN1&max_rec_and=MR1"};
    });
    server.route(kTokenPath, [](const nettest::Received&) { return nettest::Reply{200, "ok"}; });
    platform::net::setServerSetting(server.setting());
    MyPushNotifications::setTokenServer(server.setting());
    push->status = MyPushNotificationsFacility::AUTHORISED;  // a player who allowed notifications before
    push->permitted = true;
    MyPushNotificationsFacility::useInstead(push);
    WholeGameTest::SetUp();
  }

  // Requests are aborted first, so that no answer arrives for objects being taken down. The game
  // goes next, then the ad service, and the replaced push facility and server settings are put
  // back last, so nothing carries over to the next test.
  void TearDown() override {
    platform::net::HttpClient::shared().abortAll();
    runtime->stage().removeChildren();
    main.reset();
    Max::service()->dispose();
    WholeGameTest::TearDown();
    MyPushNotificationsFacility::useInstead(nullptr);
    MyPushNotifications::setTokenServer("");
    platform::net::setServerSetting("");
  }

  AdManager& ads() { return *main->adManager; }
  // This looks the key up with find, because polling through operator[] would add an empty entry
  // to the save.
  std::string savedToken() const {
    auto it = main->so->data.find("System.FCMToken");
    return it == main->so->data.end() ? "" : it->second.toString();
  }

  // A failed ASSERT leaves only this helper, not the calling test. The 8 extra frames let the new
  // scene settle.
  void goTo(const SceneClass& cls) {
    controller().toScene(cls);
    ASSERT_GT(framesUntilStarted(), 0);
    frames(8);
  }
  // From the first title to the stage select, which starts the opt-in chain, until
  // the stand-in rectangle has loaded.
  void toSelectWithAdsLoaded() {
    goTo(SelectScene::sceneClass());
    ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return ads().isReadyInterAdRectan(); }));
  }
  // Frames without a touch until the inter-ad clip shows; how many, or -1.
  int idleFramesUntilTheClip() {
    // Each check follows a frame, so the smallest result is 1. The loop gives up after 1488
    // frames, 48 past the idle time, and callers see -1 fail their greater-than-zero check.
    for (int n = 1; n <= kIdleFrames + 48; ++n) {
      frames(1);
      if (ads().isShownInterAdMC()) return n;
    }
    return -1;
  }

  nettest::FakeServer server;
  std::shared_ptr<svctest::FakePush> push = std::make_shared<svctest::FakePush>();
};

TEST_F(WholeRunTest, TheHouseFullScreenAdOverTheFirstTitleIsNotShownForAPageThatNeverLoaded) {
  ASSERT_GT(framesUntilStarted(), 0);
  frames(8);
  // The request is counted even though no ad gets shown, which separates an ad that was asked for
  // from one that was never tried.
  EXPECT_EQ(ads().zengamenCnt, 1) << "the first title asked for it";
  EXPECT_FALSE(ads().isShownJishaZengamen()) << "the desktop loads no page";
  EXPECT_EQ(controller().getStartClass(), &TitleScene::sceneClass()) << "the title goes on without it";
}

TEST_F(WholeRunTest, AnIdlePlayerGetsTheIdleClipOnTheStageSelectAndOnTheTitle) {
  ASSERT_GT(framesUntilStarted(), 0);
  toSelectWithAdsLoaded();
  // The count before the wait is the baseline, so lines logged earlier do not matter and exactly
  // one new one is expected.
  const int lines0 = linesWith("interAdStartCallback() @ 静止インステ開始。 区分: Houchi");
  const int waited = idleFramesUntilTheClip();
  // The lower bound is 1392, exclusive. The 48 frames of slack allow for idle time that passed
  // while the scene settled and the ads loaded.
  EXPECT_GT(waited, kIdleFrames - 48) << "not before the idle time";
  EXPECT_LE(waited, kIdleFrames);
  ASSERT_TRUE(ads().isShownInterAdMC());
  EXPECT_EQ(ads().interAdMC()->currentFrame(), 2) << "the idle design";
  EXPECT_EQ(linesWith("interAdStartCallback() @ 静止インステ開始。 区分: Houchi"), lines0 + 1);

  // The back key closes the clip. Input is posted and then takes effect in the next frame, hence
  // the single frame before the check.
  runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
  frames(1);
  EXPECT_FALSE(ads().isShownInterAdMC());
  goTo(TitleScene::sceneClass());
  const int waitedOnTitle = idleFramesUntilTheClip();
  // The title has no lower bound; this check only rules out the -1 of a clip that never came.
  EXPECT_GT(waitedOnTitle, 0);
  EXPECT_LE(waitedOnTitle, kIdleFrames);
  EXPECT_EQ(ads().interAdMC()->currentFrame(), 2);
}

TEST_F(WholeRunTest, NoLogLineOfAWholeRunHoldsThePushTokenOrTheAdvertisingId) {
  ASSERT_GT(framesUntilStarted(), 0);
  toSelectWithAdsLoaded();
  ASSERT_EQ(std::count(push->asked.begin(), push->asked.end(), "register"), 1) << "the opt-in chain registers";
  // The test plays the phone's part and raises both events with the same token. The server must
  // still receive it only once.
  push->raise(MyPushEvent::TOKEN_CHANGED, kToken);
  push->raise(MyPushEvent::REGISTER_SUCCESS, kToken);
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return savedToken() == kToken; }));
  ASSERT_EQ(server.countOf(kTokenPath), 1u);
  EXPECT_EQ(server.received().back().query.at("token"), kToken) << "the server has the token";
  EXPECT_TRUE(ads().maxAd()->isInitializedSDK()) << "the ad SDK was started with the advertising id";

  // From here on the run only produces log lines: the idle clip, then a stage, the select and the
  // title again.
  EXPECT_GT(idleFramesUntilTheClip(), 0);
  runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
  pro().setStageSelectNo(1);
  goTo(GameScene::sceneClass());
  goTo(SelectScene::sceneClass());
  goTo(TitleScene::sceneClass());

  // Without this, a run that logged almost nothing would pass the search below.
  ASSERT_GT(lines.size(), 100u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    EXPECT_EQ(line.find("APA91b"), std::string::npos) << line;
    EXPECT_EQ(line.find(kAdvertisingId), std::string::npos) << line;
  }
}

TEST_F(WholeRunTest, TheAnalyticsQueueStopsWithItsExit) {
  server.route(kEventPath, [](const nettest::Received&) { return nettest::Reply{200, "ok"}; });
  ASSERT_GT(framesUntilStarted(), 0);
  MyAnalytics& analytics = *main->mainShori->analytics;
  analytics.sendEvent("BeforeExit");
  // Waiting for the completion line means BeforeExit is no longer under way when the request count
  // is taken, so any later rise would come from AfterExit.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return linesWith("送信完了: BeforeExit") == 1; }));
  const size_t sent = server.countOf(kEventPath);
  analytics.exit();
  analytics.sendEvent("AfterExit");
  // The 24 frames give a queue that was still running time to pick up the second event.
  frames(24);
  EXPECT_EQ(analytics.DEBUG_getSendingEventName(), "") << "its frame step went with it";
  EXPECT_EQ(server.countOf(kEventPath), sent);
}

}  // namespace
#endif  // PIPO_HAVE_HTTPLIB
