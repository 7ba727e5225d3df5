// The tracking, Firebase and local-notification services on stand-in phone
// facilities: what they ask the facility, the refusals of a reservation, the badge
// on Android, and a start from a notification reported to analytics.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_services.h"
#include "service_fake_facilities_test.h"
#include "service_test_support.h"
#include "system/MyFirebase.h"
#include "system/MyIDFA.h"
#include "system/MyNotifications.h"
#include "system/Utils/SysUtil.h"

using namespace svctest;

namespace {

class FakeFirebase : public MyFirebaseFacility {
 public:
  bool supported = true;
  bool starts = true;
  int startsAsked = 0;
  std::vector<std::pair<std::string, std::map<std::string, platform::Value>>> events;
  bool isSupported() override { return supported; }
  std::string version() override { return "11.0"; }
  bool initializeApp() override {
    ++startsAsked;
    return starts;
  }
  std::string options() override { return "{}"; }
  void logEvent(const std::string& name, const std::map<std::string, platform::Value>& p) override {
    events.emplace_back(name, p);
  }
};

class FakeLocal : public MyNotificationsFacility {
 public:
  bool permitted = true;
  std::vector<Notification> reserved;
  std::vector<std::string> asked;
  std::string version() override { return "fake"; }
  bool isSupported() override { return true; }
  void setup(bool, const std::vector<Channel>& channels) override {
    // at(0) throws when no channel is passed, so a setup without one fails the test instead of
    // being recorded as blank.
    asked.push_back("setup " + channels.at(0).id + " " + channels.at(0).name);
  }
  bool hasAuthorisation() override { return permitted; }
  void reserve(const Notification& n) override { reserved.push_back(n); }
  void cancelAll() override { asked.push_back("cancelAll"); }
  void setBadgeNumber(int n) override { asked.push_back("badge " + std::to_string(n)); }
  bool canOpenDeviceSettings() override { return false; }
  void openDeviceSettings() override {}
  // Plays the selection of a notification; startup tells whether it launched the game or came
  // while it was running.
  void started(bool fromNotification) {
    MyLocalNotificationEvent e(MyLocalNotificationEvent::NOTIFICATION_SELECTED);
    e.startup = fromNotification;
    e.id = "7";
    dispatchEvent(e);
  }
};

}  // namespace

TEST_F(ServiceTest, TrackingAsksOnlyAnUndecidedPlayerAndAnswersOnce) {
  setDevice(platform::DeviceFacts::iphone());
  auto facility = std::make_shared<FakeTracking>();
  MyIDFA idfa(false, nullptr, facility);
  EXPECT_TRUE(idfa.isAuthorisationRequired());
  int answers = 0;
  idfa.requestAuthorisation([&] { ++answers; });
  // The callback is held until the player has answered; asking alone does not count.
  EXPECT_EQ(answers, 0);
  facility->answer(MyIDFAFacility::AUTHORISED);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(idfa.hasAuthorisation());
  idfa.requestAuthorisation([&] { ++answers; });
  // Once decided, the second request is answered at once from the known status. The facility's
  // record still shows a single request, so the player was not asked again.
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(facility->asked, std::vector<std::string>{"requestAuthorisation"});
}

TEST_F(ServiceTest, TheFetchedIdentifierIsHeldButNeverWrittenToTheLog) {
  setDevice(platform::DeviceFacts::iphone());
  const std::string id = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
  auto facility = std::make_shared<FakeTracking>();
  MyIDFA idfa(false, nullptr, facility);
  // A null callback is allowed: the fetch still runs and its result is held.
  idfa.getIDFA(nullptr);
  facility->giveId(id);
  EXPECT_EQ(idfa.idfa(), id);
  EXPECT_TRUE(logged("getIDFACompleteHandler() @ IDFA 取得完了 (有効: true)"));
  // The whole identifier is searched for in the log and must not be found; the completion line
  // reports only that it is valid.
  EXPECT_EQ(linesWith(id), 0);
}

TEST_F(ServiceTest, TheAllZeroIdentifierIsHeldButNotValidAndAFailureHoldsNone) {
  setDevice(platform::DeviceFacts::iphone());
  auto facility = std::make_shared<FakeTracking>();
  MyIDFA idfa(false, nullptr, facility);
  int fetched = 0;
  idfa.getIDFA([&] { ++fetched; });
  facility->giveId(MyIDFA::ZERO_IDFA);
  // hasIDFA() tells that something is held, hasValidIDFA() that it can be used. The constant
  // ZERO_IDFA passes the first and not the second.
  EXPECT_TRUE(idfa.hasIDFA());
  EXPECT_FALSE(idfa.hasValidIDFA());
  idfa.getIDFA([&] { ++fetched; });
  facility->failId();
  EXPECT_EQ(fetched, 2);
  // The failed fetch also discards the identifier held from the earlier one. Its callback ran all
  // the same, so a caller is not left waiting.
  EXPECT_FALSE(idfa.hasIDFA());
  EXPECT_EQ(idfa.idfa(), "");
  EXPECT_TRUE(logged("[MyIDFA] <ERROR> getIDFAErrorHandler() @ IDFA 取得エラー"));
}

TEST_F(ServiceTest, FirebaseStartsOnceAndReportsPaidImpressions) {
  auto facility = std::make_shared<FakeFirebase>();
  MyFirebase firebase(false, facility);
  // Firebase has not been started, so this impression is dropped rather than stored for later; the
  // count of one further down rests on that.
  firebase.logAdImpression("early", "BANNER", "net", 1);
  facility->starts = false;
  firebase.initialize();
  EXPECT_TRUE(logged("[MyFirebase] <ERROR> initialize @ 初期化エラー"));
  facility->starts = true;
  firebase.initialize();
  firebase.initialize();
  // Three calls, two starts: the first fails, the second succeeds and the third finds the service
  // running.
  EXPECT_EQ(facility->startsAsked, 2) << "a failed start is tried again, a good one not";
  firebase.logAdImpression("rv-unit", "REWARDED", "AppLovin Bidding", 0.0123);
  ASSERT_EQ(facility->events.size(), 1u) << "the early impression is not kept";
  EXPECT_EQ(facility->events[0].first, "ad_impression");
  const auto& p = facility->events[0].second;
  EXPECT_EQ(p.at("ad_platform"), platform::Value("AppLovin"));
  EXPECT_EQ(p.at("ad_source"), platform::Value("AppLovin Bidding"));
  EXPECT_EQ(p.at("ad_format"), platform::Value("REWARDED"));
  EXPECT_EQ(p.at("ad_unit_name"), platform::Value("rv-unit"));
  EXPECT_EQ(p.at("value"), platform::Value(0.0123));
  // The caller passes no currency, so the service adds it; the value goes through unchanged beside
  // it.
  EXPECT_EQ(p.at("currency"), platform::Value("USD"));
}

TEST_F(ServiceTest, AReservationIsRefusedForEachMissingCondition) {
  setDevice(platform::DeviceFacts::android());
  auto facility = std::make_shared<FakeLocal>();
  MyNotifications notes(false, facility);
  // Before initialize() the cancellation must not reach the facility at all, not even for the
  // badge.
  notes.cancelReservedNotifications();
  EXPECT_TRUE(facility->asked.empty()) << "not switched on: nothing cancelled, the badge left";
  notes.initialize();
  EXPECT_EQ(facility->asked, std::vector<std::string>{"setup app_channel アプリからのお知らせ"});
  facility->permitted = false;
  notes.reserveNotification("t", "m", 60);
  EXPECT_TRUE(logged("reserveNotification() @ 通知が許可されていません。"));
  facility->permitted = true;
  // Each case breaks one condition: an empty title, an empty message, a delay of zero and a
  // negative delay.
  for (auto [title, message, delay] : {std::tuple{"", "m", 60}, {"t", "", 60}, {"t", "m", 0}, {"t", "m", -5}})
    notes.reserveNotification(title, message, delay);
  EXPECT_EQ(linesWith("reserveNotification() @ パラメータに不備があります。"), 4);
  // Five attempts have been made but only four reservation lines logged. The permission is thus
  // checked before that line and the parameters after it, so the line does not prove a
  // reservation.
  EXPECT_EQ(linesWith("reserveNotification() @ 通知を予約。"), 4) << "the reservation line comes first";
  EXPECT_TRUE(facility->reserved.empty());
  notes.reserveNotification("お知らせ", "続きを遊ぼう", 3600);
  ASSERT_EQ(facility->reserved.size(), 1u);
  const auto& n = facility->reserved[0];
  // The id is not fixed, so only its being non-zero is checked. The title is passed twice, as
  // title and as alert.
  EXPECT_NE(n.id, 0);
  EXPECT_EQ(n.channelId, "app_channel");
  EXPECT_EQ(n.icon, "ic_stat_qz_default");
  EXPECT_EQ(n.alert, "お知らせ");
  EXPECT_EQ(n.title, "お知らせ");
  EXPECT_EQ(n.body, "続きを遊ぼう");
  EXPECT_EQ(n.delaySec, 3600);
  notes.cancelReservedNotifications();
  // On Android resetting the badge is the last thing asked of the facility; on iOS the
  // cancellation itself is the last.
  EXPECT_EQ(facility->asked.back(), "badge 0");
}

TEST_F(ServiceTest, OnIosCancellingLeavesTheBadge) {
  setDevice(platform::DeviceFacts::iphone());
  auto facility = std::make_shared<FakeLocal>();
  MyNotifications notes(false, facility);
  notes.initialize();
  notes.cancelReservedNotifications();
  EXPECT_EQ(facility->asked.back(), "cancelAll");
}

TEST_F(ServiceTest, AStartFromANotificationIsReported) {
  // The headless services outlive a single test, so the list is emptied before the check and again
  // at the end for the tests that follow.
  platform::headlessServices().clearAnalyticsEvents();
  auto facility = std::make_shared<FakeLocal>();
  setDevice(platform::DeviceFacts::android());
  MyNotifications notes(false, facility);
  notes.initialize();
  // A selection without the startup flag came while the game was running and is not reported.
  facility->started(false);
  EXPECT_TRUE(platform::headlessServices().analyticsEvents().empty());
  facility->started(true);
  // The name is compared as it was raised, with an underscore; turning it into a hyphen is left to
  // the analytics queue.
  EXPECT_EQ(platform::headlessServices().analyticsEvents().list(),
            (std::vector<platform::AnalyticsEvent>{
                {platform::AnalyticsEvent::Kind::Ordinary, "SYS_StartupFromNotification"}}));
  platform::headlessServices().clearAnalyticsEvents();
}
