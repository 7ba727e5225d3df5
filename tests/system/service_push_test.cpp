// Push notifications on a stand-in facility: the set-up, the permission request and
// the registration answered once each, and the token upload against a loopback
// server: on a new token, again after a week, with the old token when it changed,
// given up after three failed tries, and kept as sent only once the server has it.
// The token itself never reaches the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "service_fake_facilities_test.h"
#include "service_test_support.h"
#include "system/MyPushNotifications.h"
#include "system/MyPushNotificationsDate.h"

using namespace svctest;

// The text holds whole seconds, and 1709607600000 has no odd milliseconds, so nothing is lost on
// the way there and back.
TEST(MyPushNotificationsDate, TheStoredTextReadsBackToTheSameSecond) {
  const double ms = 1709607600000;  // 2024-03-05 03:00:00 UTC
  const std::string text = MyPushNotificationsDate::format(ms);
  EXPECT_TRUE(text.find(" GMT") != std::string::npos) << text;
  EXPECT_TRUE(text.find("2024") == text.size() - 4) << text;
  EXPECT_EQ(MyPushNotificationsDate::parse(text), ms);
  // The offset is applied, not skipped: 12:00 at +0900 is 03:00 UTC, the same instant as ms. A
  // time stored under one zone therefore still reads correctly under another.
  EXPECT_EQ(MyPushNotificationsDate::parse("Tue Mar 5 12:00:00 GMT+0900 2024"), ms);
  // These are an empty text, a text with no date in it, a date without its GMT offset, and a date
  // with an unknown month. The result tests false for them, so a caller can tell a bad text from a
  // time.
  for (const char* bad : {"", "yesterday", "Tue Mar 5 12:00:00 2024", "Tue Xyz 5 12:00:00 GMT+0900 2024"})
    EXPECT_FALSE(MyPushNotificationsDate::parse(bad)) << bad;
}

TEST_F(ServiceTest, PushIsAQuietNoOpWhereItIsNotSupported) {
  MyPushNotifications push;
  push.initialize();
  EXPECT_TRUE(logged("[MyPushNotifications] initialize() @ この端末はサポートされていません。"));
  EXPECT_FALSE(push.isPrepared());
  EXPECT_EQ(push.authorisationStatus(), "unsupported");
  EXPECT_FALSE(push.hasAuthorisation());
  EXPECT_FALSE(push.isAuthorisationRequired());
  int answers = 0;
  // Both callbacks run inside the call, since no runtime step comes before the count is checked. A
  // caller that waits for its callback can go on even where push is missing.
  push.requestAuthorisation([&] { ++answers; });
  push.registerService([&] { ++answers; });
  EXPECT_EQ(answers, 2) << "each answered once, at once";
  push.checkAuthStatusUpdate();
  EXPECT_FALSE(push.canOpenDeviceSettings());
  push.openDeviceSettings();
  EXPECT_TRUE(logged("openDeviceSettings() @ この端末はサポートされていません。"));
}

#ifdef PIPO_HAVE_HTTPLIB
#include "support/fake_server.h"

namespace {

const char* const kPath = "api/v1/firebase_token";
constexpr double kDayMs = 24.0 * 3600 * 1000;

// The facility and the store outlive push, so a second make() in one test plays the next start of
// the app: a new object that finds what the last one saved.
class PushTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The fixed start lets a test place an earlier upload some days back and compare the saved
    // time exactly.
    runtime->clock().setStartEpochMs(1709607600000);
    MyPushNotifications::setTokenServer(server.setting());
    // The handler reads reply when a request comes in, so a test can change the server's answer
    // halfway through.
    server.route(kPath, [this](const nettest::Received&) { return reply; });
    setDevice(platform::DeviceFacts::android());
  }
  void TearDown() override {
    push.reset();
    // The token server is a static setting and would otherwise carry over into the next test.
    MyPushNotifications::setTokenServer("");
    ServiceTest::TearDown();
  }
  MyPushNotifications& make() {
    push = std::make_unique<MyPushNotifications>(false, nullptr, facility);
    push->initialize();
    return *push;
  }
  // Registers and lets the facility hand out the token.
  void registerWith(const std::string& token) {
    push->registerService();
    facility->raise(MyPushEvent::REGISTER_SUCCESS, token);
  }
  // The count runs from the start of the test, so a second upload is awaited with 2. This returns
  // once the server has the request, which can be before the client has handled the reply.
  bool uploads(size_t n) {
    return nettest::stepUntil(*runtime, [&] { return server.countOf(kPath) >= n; });
  }
  // Gives a reply in flight time to reach push, so that what it saves can be checked. Before a
  // check that nothing was sent, it gives an unwanted request the chance to show up.
  void settle() {
    for (int i = 0; i < 10; ++i) {
      platform::net::HttpClient::shared().waitForActivity(5);
      runtime->step();
    }
  }

  nettest::FakeServer server;
  nettest::Reply reply{200, "ok"};
  std::shared_ptr<FakePush> facility = std::make_shared<FakePush>();
  std::unique_ptr<MyPushNotifications> push;
};

}  // namespace

TEST_F(PushTest, TheFacilityIsDescribedWithTheNewsCategoryAndTwoChannels) {
  make();
  const auto& d = facility->description;
  ASSERT_EQ(d.categories.size(), 1u);
  EXPECT_EQ(d.categories[0].identifier, "NEWS");
  ASSERT_EQ(d.categories[0].actions.size(), 1u);
  EXPECT_EQ(d.categories[0].actions[0].identifier, "OPEN");
  EXPECT_EQ(d.categories[0].actions[0].title, "開く");
  ASSERT_EQ(d.channels.size(), 2u);
  EXPECT_EQ(d.channels[0].id, "news_channel");
  EXPECT_EQ(d.channels[0].name, "新作のお知らせ");
  EXPECT_EQ(d.channels[1].id, "default_channel");
  EXPECT_EQ(d.channels[1].name, "その他");
  EXPECT_EQ(push->env(), "production");
  EXPECT_EQ(push->os(), "android");
}

TEST_F(PushTest, ThePermissionRequestIsAnsweredOnce) {
  MyPushNotifications& p = make();
  int answers = 0;
  p.requestAuthorisation([&] { ++answers; });
  EXPECT_EQ(answers, 0);
  facility->answer(true);
  // The first answer used the callback up, so a repeated one, even with the opposite result, must
  // not run it again.
  facility->answer(false);
  EXPECT_EQ(answers, 1);
  p.requestAuthorisation([&] { ++answers; });
  EXPECT_EQ(answers, 2) << "already decided: answered at once";
  EXPECT_EQ(std::count(facility->asked.begin(), facility->asked.end(), "requestAuthorisation"), 1);
}

TEST_F(PushTest, AFreshInstallUploadsItsTokenEscapedAndKeepsItOnceTheServerHasIt) {
  const std::string token = "tok:A1&os=ios+x";  // what a token could hold that would change the query
  MyPushNotifications& p = make();
  int registered = 0;
  // The first callback waits for the facility. The second call finds a registration under way and
  // asks for nothing more, so the count is 1 before the success event and 2 after it.
  p.registerService([&] { ++registered; });
  p.registerService([&] { ++registered; });
  EXPECT_EQ(registered, 1) << "the second is answered at once";
  EXPECT_EQ(std::count(facility->asked.begin(), facility->asked.end(), "register"), 1);
  facility->raise(MyPushEvent::REGISTER_SUCCESS, token);
  EXPECT_EQ(registered, 2);
  // No step has run since the event, so no reply can have been handled yet. If the token were
  // saved here, a lost upload would look like a sent one and the same token would wait a week.
  EXPECT_EQ(saved("System.FCMToken"), "<absent>") << "not before the server has it";
  ASSERT_TRUE(uploads(1));
  settle();
  const auto r = server.received()[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_TRUE(r.body.empty());
  // Unescaped, the token would end at its & and add a second os, and its + would read as a space.
  // The comparison stops at rnd= because the test does not fix the value after it.
  EXPECT_TRUE(r.target.rfind("/api/v1/firebase_token?app_id=196&os=android&env=production&token=tok%3AA1%26os%3Dios%2Bx&rnd=", 0) == 0)
      << r.target;
  EXPECT_EQ(r.query.at("token"), token);
  EXPECT_EQ(r.query.at("os"), "android");
  EXPECT_EQ(saved("System.FCMToken"), token);
  EXPECT_EQ(MyPushNotificationsDate::parse(saved("System.FCMTokenSentAt")), 1709607600000.0);
  EXPECT_EQ(linesWith("tok:A1"), 0) << "the token never goes into the log";
  EXPECT_TRUE(logged("サービス登録成功。token: " + MyPushNotifications::tokenFingerprint(token)));
}

// The stored upload is six days old at the first start and seven once the clock has moved a day,
// which is when the unchanged token is due again.
TEST_F(PushTest, TheSameTokenWaitsAWeekAndANewOneGoesWithTheOld) {
  store.data["System.FCMToken"] = "tok:A1";
  store.data["System.FCMTokenSentAt"] = MyPushNotificationsDate::format(1709607600000 - 6 * kDayMs);
  make();
  registerWith("tok:A1");
  settle();
  EXPECT_EQ(server.countOf(kPath), 0u) << "six days: nothing";

  // The next start, a day later: the same token goes again.
  runtime->clock().moveWallClock(kDayMs);
  make();
  push->registerService();
  // The token may arrive as a change instead of a success while registering; it has to lead to the
  // upload just the same.
  facility->raise(MyPushEvent::TOKEN_CHANGED, "tok:A1");  // heard while registering
  ASSERT_TRUE(uploads(1));
  settle();
  EXPECT_EQ(server.received()[0].query.count("old_token"), 0u);
  // The upload above renewed the stored time, so the week starts over and the same token is left
  // alone.
  facility->raise(MyPushEvent::REGISTER_SUCCESS, "tok:A1");
  settle();
  EXPECT_EQ(server.countOf(kPath), 1u) << "just uploaded";

  // A later start with a new token: at once, with the old one.
  make();
  // A different token does not wait for the week: the last upload was moments ago, yet this one
  // goes out.
  registerWith("tok:B2");
  ASSERT_TRUE(uploads(2));
  settle();
  EXPECT_EQ(saved("System.FCMToken"), "tok:B2");
  EXPECT_EQ(server.received()[1].query.at("token"), "tok:B2");
  EXPECT_EQ(server.received()[1].query.at("old_token"), "tok:A1");
}

TEST_F(PushTest, AFailedUploadKeepsTheLastSentTokenSoTheNextCheckTriesAgain) {
  const std::string sentAt = MyPushNotificationsDate::format(1709607600000 - kDayMs);
  store.data["System.FCMToken"] = "tok:A0";
  store.data["System.FCMTokenSentAt"] = sentAt;
  reply = {500, "down"};
  make();
  registerWith("tok:A1");
  ASSERT_TRUE(uploads(1));
  // The first try is already counted, so these rounds add two more. They also leave time for a
  // fourth, and the total of 3 shows that none comes.
  for (int i = 0; i < 3; ++i) {
    runSeconds(10.5);
    settle();
  }
  EXPECT_EQ(server.countOf(kPath), 3u) << "tried three times, then dropped";
  // Token and time stay as a pair. Because tok:A1 still differs from the stored tok:A0, the next
  // start sees a change and can name the old token.
  EXPECT_EQ(saved("System.FCMToken"), "tok:A0") << "the server still knows the old token";
  EXPECT_EQ(saved("System.FCMTokenSentAt"), sentAt);

  // The next start, the server answering again: the new token goes, with the old one.
  reply = {200, "ok"};
  make();
  registerWith("tok:A1");
  // The three failed tries are in the server's count too, so the new upload is the fourth, at
  // index 3.
  ASSERT_TRUE(uploads(4));
  settle();
  EXPECT_EQ(server.received()[3].query.at("token"), "tok:A1");
  EXPECT_EQ(server.received()[3].query.at("old_token"), "tok:A0");
  EXPECT_EQ(saved("System.FCMToken"), "tok:A1");
}

// An unreadable time cannot show that the token was ever sent.
TEST_F(PushTest, AnUnreadableUploadTimeCountsAsNeverSent) {
  store.data["System.FCMToken"] = "tok:A1";
  store.data["System.FCMTokenSentAt"] = "someday";
  make();
  registerWith("tok:A1");
  ASSERT_TRUE(uploads(1));
  settle();
  EXPECT_EQ(server.received()[0].query.count("old_token"), 0u) << "the token did not change";
  // The upload replaces the unreadable text with a proper time, from which the next week can be
  // counted.
  EXPECT_EQ(MyPushNotificationsDate::parse(saved("System.FCMTokenSentAt")), 1709607600000.0);
}

TEST_F(PushTest, AResumeRegistersAPlayerWhoAllowedNotificationsSince) {
  MyPushNotifications& p = make();
  p.checkAuthStatusUpdate();
  EXPECT_EQ(std::count(facility->asked.begin(), facility->asked.end(), "register"), 0);
  // The status changes without an event, as when the player allows notifications outside the game.
  // The check has to ask the facility for it rather than wait to be told.
  facility->status = MyPushNotificationsFacility::AUTHORISED;
  p.checkAuthStatusUpdate();
  EXPECT_EQ(std::count(facility->asked.begin(), facility->asked.end(), "register"), 1);
  facility->raise(MyPushEvent::REGISTER_FAILED);
  EXPECT_FALSE(p.isRegistered());
  p.checkAuthStatusUpdate();
  EXPECT_EQ(std::count(facility->asked.begin(), facility->asked.end(), "register"), 2) << "a failure tries again";
}
#endif  // PIPO_HAVE_HTTPLIB
