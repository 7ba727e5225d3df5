// The analytics queue against a loopback server: the order and the query of the
// requests, the names that are refused, unique and first-time stage events sent once
// per installation, retries that keep the queue waiting, an error status not counted
// as sent, and the waiting events kept across a suspension and a restart.
#ifdef PIPO_HAVE_HTTPLIB
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "service_test_support.h"
#include "system/MyAnalytics.h"
#include "support/fake_server.h"

using namespace svctest;

namespace {

// Drives MyAnalytics frame by frame against a local fake server and compares the prefix parameter
// of the received requests with the events raised. An event moves from the waiting queue into
// flight, and leaves flight once the server has answered with success; unique and first-time stage
// events are then recorded in the store. The fixture shares one server, one changeable reply and
// the store between service instances, so a restart is played by destroying the service and making
// another. Request counts therefore run on across restarts within a test.
const char* const kPath = "api_v1/send_event_ver2.php";

class AnalyticsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    platform::net::setServerSetting(server.setting());
    reply = {200, "ok"};
    // The handler reads the fixture's reply at each request, so a test can switch from an error to
    // a success in the middle of a run by assigning to reply.
    server.route(kPath, [this](const nettest::Received&) { return reply; });
    MainShori::vNo = "1.2.3";
  }
  void TearDown() override {
    // The service is destroyed before the base fixture is torn down; as a member it would
    // otherwise live on until the fixture itself is destroyed.
    analytics.reset();
    MainShori::vNo = "";
    ServiceTest::TearDown();
  }

  MyAnalytics& make() {
    // make_unique builds the new service before the assignment deletes the old one. A test that
    // plays a restart resets the pointer first, so that the two never live at the same time.
    analytics = std::make_unique<MyAnalytics>();
    return *analytics;
  }
  // Runs frames until n requests have reached the server and nothing is in flight.
  bool sent(size_t n) {
    return nettest::stepUntil(*runtime, [&] {
      // The count alone is not enough: the server has seen a request before the client has handled
      // its answer. Waiting for the in-flight name to clear means that the sent lists are up to
      // date as well.
      return server.countOf(kPath) >= n && analytics->DEBUG_getSendingEventName().empty();
    });
  }
  std::vector<std::string> prefixes() const {
    std::vector<std::string> out;
    for (const auto& r : server.received()) out.push_back(r.query.count("prefix") ? r.query.at("prefix") : "?");
    return out;
  }
  // Used after sent() to leave time for a request that should not come, and on its own where no
  // success is expected.
  void settleFrames(int n) {
    for (int i = 0; i < n; ++i) {
      platform::net::HttpClient::shared().waitForActivity(5);
      runtime->step();
    }
  }

  nettest::FakeServer server;
  nettest::Reply reply;
  std::unique_ptr<MyAnalytics> analytics;
};

}  // namespace

TEST_F(AnalyticsTest, EventsGoOutOneAtATimeInOrderWithTheirQuery) {
  store.data["System.EventUserKubun"] = 1;
  MyAnalytics& a = make();
  a.sendEvent("First");
  a.sendEventUnique("Second");
  a.sendStageEvent(7, true, false);
  // Raising only queues. Nothing has left yet because no frame has run, so all three are still
  // counted as waiting.
  EXPECT_EQ(a.DEBUG_getWaitingQueueCount(), 3u);
  ASSERT_TRUE(sent(3));
  EXPECT_EQ(prefixes(), (std::vector<std::string>{"First", "Second", "Stage-First-007-Clear"}));
  const auto r = server.received()[0];
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.path, "/api_v1/send_event_ver2.php");
  // rfind with position 0 tests for a prefix. The comparison stops at rnd= because the value after
  // it is not fixed, while the order of the parameters before it is.
  EXPECT_TRUE(r.target.rfind("/api_v1/send_event_ver2.php?app_id=196&os=2&v_no=1.2.3&event_user_kubun=1&prefix=First&rnd=",
                             0) == 0)
      << r.target;
  EXPECT_EQ(r.query.count("install_date"), 0u) << "not before the install ping has been answered";
  EXPECT_TRUE(logged("[MyAnalytics] apiSuccessHandler() @ 送信完了: Second(Unique)"));
  EXPECT_TRUE(logged("[MyAnalytics] sendEvent() @ First"));
}

TEST_F(AnalyticsTest, AnInstalledPlayersEventsCarryTheInstallDateTakenWhenSent) {
  MyAnalytics& a = make();
  a.sendEvent("Before");
  // The install values are stored after the event was raised but before any frame has run. Their
  // presence in the request shows that the query is put together at sending, not at queueing.
  store.data["install"] = "1";  // as the store gives it back after a restart
  store.data["install_date_label"] = "2024-03-05";
  ASSERT_TRUE(sent(1));
  const auto q = server.received()[0].query;
  EXPECT_EQ(q.at("install_date"), "2024-03-05");
  EXPECT_EQ(q.at("event_user_kubun"), "0");
}

TEST_F(AnalyticsTest, NamesAreNormalisedOrRefused) {
  MyAnalytics& a = make();
  struct Case {
    const char* raised;
    const char* queued;  // "" when refused
  } cases[] = {
      {"Stage_Clear_001", "Stage-Clear-001"},
      {"SYS_StartupFromNotification", "SYS-StartupFromNotification"},
      {"event 01", ""},
      {"event&01", ""},
      {"", ""},
      {"イベント", ""},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    a.sendEvent(c.raised);
    if (*c.queued) expected.push_back(c.queued);
  }
  // Four of the six names are refused: the one with a space, the one with an ampersand, the empty
  // one and the Japanese one. The two with underscores pass, with hyphens in their place.
  EXPECT_EQ(linesWith("<WARNING> sendEvent() @ 使用不可の文字が含まれているためイベントのため送信しません。"), 4);
  ASSERT_TRUE(sent(expected.size()));
  settleFrames(5);
  EXPECT_EQ(prefixes(), expected);
}

TEST_F(AnalyticsTest, AUniqueEventIsSentOncePerInstallation) {
  MyAnalytics& a = make();
  a.sendEventUnique("OpenReview");
  a.sendEventUnique("OpenReview");  // raised again before the first copy went
  a.sendEvent("After");
  // Three events were raised but only two requests are expected: the second copy is dropped when
  // its turn comes or earlier, and After still follows.
  ASSERT_TRUE(sent(2));
  settleFrames(5);
  EXPECT_EQ(prefixes(), (std::vector<std::string>{"OpenReview", "After"}));
  EXPECT_EQ(saved("System.SentUniqueEvents"), "OpenReview");

  // The next start reads the list back and drops the name at once.
  analytics.reset();
  MyAnalytics& again = make();
  EXPECT_EQ(again.DEBUG_getSentUniqueEventList(), std::vector<std::string>{"OpenReview"});
  again.sendEventUnique("OpenReview");
  again.sendEventUnique("ToReview");
  // The server still counts the two requests from before the restart, so the third is ToReview.
  ASSERT_TRUE(sent(3));
  settleFrames(5);
  EXPECT_EQ(prefixes(), (std::vector<std::string>{"OpenReview", "After", "ToReview"}));
  EXPECT_EQ(saved("System.SentUniqueEvents"), "OpenReview,ToReview");
}

TEST_F(AnalyticsTest, FirstStageEventsGoOnceAndTotalOnesEveryTime) {
  MyAnalytics& a = make();
  a.sendStageEvent(7, false, true);
  // The second argument chooses Clear over Begin and the third adds the Total event. This call
  // gives two requests; the repeated one gives only the Total request, which makes three.
  ASSERT_TRUE(sent(2));
  a.sendStageEvent(7, false, true);
  ASSERT_TRUE(sent(3));
  settleFrames(5);
  EXPECT_EQ(prefixes(), (std::vector<std::string>{"Stage-First-007-Begin", "Stage-Total-007-Begin",
                                                  "Stage-Total-007-Begin"}));
  EXPECT_EQ(saved("System.SentUniqueStageEvents"), "F007B") << "the total events are not recorded";
}

TEST_F(AnalyticsTest, AnErrorStatusIsNotSentAndTheQueueWaitsForTheRetry) {
  reply = {500, "broken"};
  MyAnalytics& a = make();
  a.sendEventUnique("OpenReview");
  a.sendEvent("Behind");
  // sent(1) would never come true here, because after the error the event stays in flight. Only
  // the arrival at the server is awaited, and the frames after it let the error answer be handled.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.countOf(kPath) == 1; }));
  settleFrames(24);
  EXPECT_EQ(a.DEBUG_getSendingEventName(), "OpenReview") << "still in flight, waiting for its retry";
  EXPECT_TRUE(a.DEBUG_getSentUniqueEventList().empty());
  EXPECT_EQ(saved("System.SentUniqueEvents"), "<absent>");
  // The waiting count leaves out the event in flight, so it is Behind alone.
  EXPECT_EQ(a.DEBUG_getWaitingQueueCount(), 1u);
  EXPECT_FALSE(logged("送信完了"));

  reply = {200, "ok"};
  runSeconds(MyAnalytics::RETRY_DELAY_SEC);
  // Three requests in all: the failed try, its retry and then Behind, which could not overtake.
  ASSERT_TRUE(sent(3));
  EXPECT_EQ(prefixes(), (std::vector<std::string>{"OpenReview", "OpenReview", "Behind"}));
  EXPECT_EQ(saved("System.SentUniqueEvents"), "OpenReview");
}

TEST_F(AnalyticsTest, AnUnreachableServerIsTriedEveryThirtySeconds) {
  platform::net::setServerSetting("http://127.0.0.1:" + std::to_string(nettest::closedPort()));
  MyAnalytics& a = make();
  a.sendEvent("Lonely");
  settleFrames(24);
  EXPECT_EQ(a.DEBUG_getSendingEventName(), "Lonely");
  for (int retry = 1; retry <= 2; ++retry) {
    // The count is taken anew in each round, so every delay must add exactly one retry line,
    // neither none nor several.
    const int before = linesWith("[MyAnalytics_API] Retrying...");
    runSeconds(MyAnalytics::RETRY_DELAY_SEC);
    settleFrames(5);
    EXPECT_EQ(linesWith("[MyAnalytics_API] Retrying..."), before + 1) << retry;
  }
  EXPECT_EQ(a.DEBUG_getSendingEventName(), "Lonely");
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(AnalyticsTest, ASuspensionPutsTheEventInFlightBackFirstAndSavesTheQueue) {
  reply = {200, "ok", 0, true};  // held until released
  MyAnalytics& a = make();
  a.sendEventUnique("OpenReview");
  a.sendStageEvent(3, true, false);
  a.sendEvent("StickerGet-012");
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.countOf(kPath) == 1; }));
  a.onDeactivate();
  // The unanswered event goes back to the head of the queue, ahead of the two that were waiting,
  // and each is written in its text form.
  EXPECT_EQ(saved("System.SendWaitingEvents"), "*OpenReview,#F003C,StickerGet-012");
  EXPECT_GE(store.flushes, 1);
  // The answer is let go only after the suspension. If it were still accepted, OpenReview would be
  // recorded as sent while also standing in the saved queue.
  server.releaseHeld();
  settleFrames(24);
  EXPECT_EQ(server.countOf(kPath), 1u) << "nothing goes while suspended";
  EXPECT_FALSE(logged("送信完了")) << "the aborted request's answer is not taken";

  reply = {200, "ok"};
  a.onActivate();
  // One aborted request plus the three events sent after the resume make four. The server
  // therefore sees OpenReview twice; an event whose answer was lost is sent again rather than
  // dropped.
  ASSERT_TRUE(sent(4));
  EXPECT_EQ(prefixes(), (std::vector<std::string>{"OpenReview", "OpenReview", "Stage-First-003-Clear", "StickerGet-012"}));
}

TEST_F(AnalyticsTest, WaitingEventsSavedAtASuspensionAreSentAfterARestart) {
  platform::net::setServerSetting("");  // the first run has no server
  MyAnalytics& a = make();
  a.sendEventUnique("OpenReview");
  a.sendStageEvent(3, true, false);
  a.sendEvent("StickerGet-012");
  settleFrames(3);
  EXPECT_EQ(linesWith("サーバーが設定されていないため送信できません。"), 1) << "one line, then it waits";
  // Without a server the first event is still taken out of the queue and held in flight, which is
  // why the suspension has to put it back before saving.
  EXPECT_EQ(a.DEBUG_getSendingEventName(), "OpenReview");
  a.onDeactivate();
  EXPECT_EQ(saved("System.SendWaitingEvents"), "*OpenReview,#F003C,StickerGet-012");
  analytics.reset();

  platform::net::setServerSetting(server.setting());
  MyAnalytics& next = make();
  // The queue is looked at before any frame runs, since the first frames would take its head into
  // flight.
  const auto& queue = next.DEBUG_getWaitingQueue();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0], MyAnalyticsEvent("OpenReview", true));
  EXPECT_EQ(queue[1], MyAnalyticsEvent("Stage-First-003-Clear", false, true));
  EXPECT_EQ(queue[2], MyAnalyticsEvent("StickerGet-012", false));
  ASSERT_TRUE(sent(3));
  EXPECT_EQ(prefixes(), (std::vector<std::string>{"OpenReview", "Stage-First-003-Clear", "StickerGet-012"}));
  EXPECT_EQ(saved("System.SentUniqueStageEvents"), "F003C");
}

TEST_F(AnalyticsTest, ADamagedSavedQueueLosesOnlyItsBadEntries) {
  // Of the four entries, the empty one and the one with the ampersand are dropped with a warning
  // each. The asterisk is taken off the last and becomes its unique flag.
  store.data["System.SendWaitingEvents"] = "Good,,bad&name,*Also-Good";
  MyAnalytics& a = make();
  ASSERT_EQ(a.DEBUG_getWaitingQueueCount(), 2u);
  EXPECT_EQ(a.DEBUG_getWaitingQueue()[1], MyAnalyticsEvent("Also-Good", true));
  EXPECT_EQ(linesWith("保存された送信待ちイベントが不正なため破棄します。"), 2);
}

TEST_F(AnalyticsTest, NothingIsSentWhileInactive) {
  MyAnalytics& a = make();
  a.onDeactivate();
  a.sendEvent("Later");
  settleFrames(24);
  EXPECT_EQ(server.count(), 0u);
  // An event raised while inactive is accepted and kept; only the sending stands still until
  // onActivate().
  EXPECT_EQ(a.DEBUG_getWaitingQueueCount(), 1u);
  a.onActivate();
  ASSERT_TRUE(sent(1));
}

TEST_F(AnalyticsTest, OffTheNetworkEventsCountAsSentAtOnce) {
  MyAnalytics& a = make();
  // With production off no request is made, yet events pass through the same bookkeeping, so
  // unique ones are recorded as if the server had answered.
  a.DEBUG_setProduction(false);
  a.sendEventUnique("OpenReview");
  a.sendStageEvent(1, false, false);
  settleFrames(3);
  EXPECT_EQ(server.count(), 0u);
  EXPECT_EQ(a.DEBUG_getSentUniqueEventList(), std::vector<std::string>{"OpenReview"});
  EXPECT_EQ(a.DEBUG_getSentUniqueStageEventList(), std::vector<std::string>{"F001B"});
  EXPECT_EQ(linesWith("iOS または Android 環境ではないので実際には送信しません。"), 2);
}

TEST_F(AnalyticsTest, AnUnchangedEmptyQueueIsNotWrittenAgain) {
  MyAnalytics& a = make();
  a.onDeactivate();
  // The queue was empty at the start and is empty now, so the suspension has nothing new to write.
  EXPECT_EQ(store.flushes, 0);
  a.onActivate();
  a.sendEvent("One");
  a.onDeactivate();
  EXPECT_EQ(saved("System.SendWaitingEvents"), "One");
  EXPECT_EQ(store.flushes, 1);
}

TEST_F(AnalyticsTest, TheFrameStepStopsWithTheService) {
  MyAnalytics& a = make();
  a.exit();
  a.sendEvent("Never");
  settleFrames(10);
  EXPECT_EQ(server.count(), 0u);
}

// Offline for long, the queue keeps the latest events only, in memory and in the save.
TEST_F(AnalyticsTest, AQueueThatCannotBeSentKeepsItsLatestEvents) {
  platform::net::setServerSetting("");
  MyAnalytics& a = make();
  // The limit is 1000, so this raises E1 to E1002 before any frame runs. The last two each push
  // out the oldest event, first E1 and then E2.
  for (size_t n = 1; n <= MyAnalytics::MAX_WAITING_EVENTS + 2; ++n) a.sendEvent("E" + std::to_string(n));
  settleFrames(3);
  // The frames may have taken E3 into flight. The suspension puts it back at the front, so the
  // count is the full limit again and the save begins with E3.
  a.onDeactivate();
  ASSERT_EQ(a.DEBUG_getWaitingQueueCount(), MyAnalytics::MAX_WAITING_EVENTS);
  EXPECT_EQ(a.DEBUG_getWaitingQueue().front().eventName, "E3");
  EXPECT_EQ(a.DEBUG_getWaitingQueue().back().eventName, "E1002");
  EXPECT_TRUE(logged("最も古いイベントを破棄します: E1"));
  EXPECT_TRUE(logged("最も古いイベントを破棄します: E2"));
  std::string saved = store.data["System.SendWaitingEvents"].toString();
  EXPECT_EQ(saved.rfind("E3,", 0), 0u) << saved.substr(0, 40);
}

#endif  // PIPO_HAVE_HTTPLIB
