// The services' request object against a loopback server: success and failure
// callbacks, the cache-buster, time-out, retries and their end, abort and dispose.
#ifdef PIPO_HAVE_HTTPLIB
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/server_setting.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "system/Utils/ApiHelper.h"
#include "support/fake_server.h"

namespace {

// Drives one ApiHelper against a scripted loopback server and checks what its handlers, its state
// and the server's record of requests say afterwards. The fixture's handlers append to lists that
// the tests read, and a trace sink collects the log lines the same way. Time-outs and retry delays
// run on the runtime's virtual clock, so nothing comes due unless a test steps frames, through
// stepUntil for an expected event or runSeconds for a stretch of time. A test first scripts the
// server, then sets the URL, sends and steps.
struct Failure {
  std::string description;
  int status;
  int retryCount;
};

class ApiHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    // The sink writes into a member of this fixture, so TearDown has to remove it before the
    // fixture goes away.
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    api = std::make_unique<ApiHelper>("TestApi", true);
    api->successHandler = [this](const std::string& body) { successes.push_back(body); };
    api->errorHandler = [this](const std::string& d, int s, int r) { failures.push_back({d, s, r}); };
  }
  void TearDown() override {
    // The helper goes first, while the runtime it was stepped by still exists. The HTTP client is
    // shared by the whole process, so abortAll keeps a load left over from this test out of the
    // next one.
    api.reset();
    platform::net::HttpClient::shared().abortAll();
    runtime.reset();
    platform::removeTraceSink(sink);
  }
  // The limit is real time, not the runtime's clock. False means that the condition never held,
  // which is why callers wrap this in ASSERT_TRUE before they read any results.
  bool stepUntil(const std::function<bool()>& done, int realMs = 5000) {
    return nettest::stepUntil(*runtime, done, realMs);
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  int linesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  // Runs seconds of the runtime's clock, waiting on the network between frames.
  void runSeconds(double seconds) {
    // At 24 frames a second the product is cut to a whole number and one frame is added, so the
    // stretch never falls short: 1.1 s gives 26.4, cut to 26, plus 1 makes 27 frames.
    const int frames = static_cast<int>(seconds * 24) + 1;
    for (int i = 0; i < frames; ++i) {
      platform::net::HttpClient::shared().waitForActivity(2);
      runtime->step();
    }
  }

  nettest::FakeServer server;
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<ApiHelper> api;
  std::vector<std::string> successes;
  std::vector<Failure> failures;
  std::vector<std::string> lines;
  int sink = 0;
};

TEST_F(ApiHelperTest, SendWithoutUrlLogsAndSendsNothing) {
  api->sendRequest();
  runSeconds(1);
  EXPECT_EQ(linesWith("[TestApi] <ERROR> URL が指定されていません。"), 1);
  EXPECT_EQ(server.count(), 0u);
  EXPECT_TRUE(successes.empty());
  EXPECT_TRUE(failures.empty());
}

TEST_F(ApiHelperTest, NoServerSetFailsAtOnceWithOneLine) {
  platform::net::setServerSetting("");
  EXPECT_EQ(ApiHelper::serverUrl("api_v1/get_shinsei.php?app_id=196"), "");
  api->setUrl(ApiHelper::serverUrl("api_v1/get_shinsei.php?app_id=196"));
  // Taken after serverUrl and setUrl, so the one new line can only come from sendRequest.
  const size_t before = lines.size();
  api->sendRequest();
  EXPECT_EQ(lines.size(), before + 1);
  runSeconds(30);  // nothing waits to be retried
  EXPECT_EQ(lines.size(), before + 1);
  EXPECT_TRUE(successes.empty());
  EXPECT_TRUE(failures.empty());
}

TEST_F(ApiHelperTest, ServerUrlFollowsTheSetting) {
  platform::net::setServerSetting("example.com");
  EXPECT_EQ(ApiHelper::serverUrl("api_v1/get_max.php?app_id=196"), "https://example.com/api_v1/get_max.php?app_id=196");
  platform::net::setServerSetting("http://example.com");
  // Plain http to a host other than loopback yields an empty URL, the same result as having no
  // server set.
  EXPECT_EQ(ApiHelper::serverUrl("x"), "");
  // The setting is shared by the process, so it is emptied again for the tests that follow.
  platform::net::setServerSetting("");
}

// One URL with the cache-buster switched on or off. A path that already has a query gets "&rnd=",
// a bare one gets "?rnd=".
struct BusterCase {
  const char* path;
  bool addRnd;
  const char* expectedPrefix;  // of the sent target, before the number
};

class CacheBuster : public ApiHelperTest, public ::testing::WithParamInterface<BusterCase> {};

TEST_P(CacheBuster, IsAddedAfterQueryOrPath) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "ok"}; });
  api->setUrl(server.url(GetParam().path), true, 10, 10, GetParam().addRnd);
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return !successes.empty(); }));
  const std::string target = server.received().at(0).target;
  const std::string prefix = GetParam().expectedPrefix;
  // This must hold before the number is cut out below, since substr throws when its start lies
  // past the end of the text.
  ASSERT_EQ(target.substr(0, prefix.size()), prefix) << target;
  if (GetParam().addRnd) {
    // For "/api_v1/ping?rnd=42" the prefix ends after the equals sign and "42" is left to parse.
    // With nothing after the prefix, stoi would throw and fail the test.
    const int n = std::stoi(target.substr(prefix.size()));
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 999);
  } else {
    EXPECT_EQ(target, prefix);
  }
  // The server's base URL ends in a slash and the target begins with one, so the last character of
  // the base is dropped before joining. The reported URL must include the number that was really
  // sent.
  EXPECT_EQ(api->getLastRequestInfo().url, server.url("").substr(0, server.url("").size() - 1) + target);
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheBuster,
                         ::testing::Values(BusterCase{"api_v1/get_max.php?app_id=196", true, "/api_v1/get_max.php?app_id=196&rnd="},
                                           BusterCase{"api_v1/ping", true, "/api_v1/ping?rnd="},
                                           BusterCase{"api_v1/get_max.php?app_id=196", false, "/api_v1/get_max.php?app_id=196"}));

struct OutcomeCase {
  int status;
  bool success;
};

class ReplyOutcome : public ApiHelperTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ReplyOutcome, ErrorStatusIsAFailureNotASuccess) {
  const int code = GetParam().status;
  // The body is the same for every status, so the status alone decides which handler runs.
  server.script([code](const nettest::Received&) { return nettest::Reply{code, "sinsei_v_no=1.0.0"}; });
  // Retrying is off here, so a failure is final: one call with retry count 0, and the helper then
  // reports itself finished.
  api->setUrl(server.url("api_v1/get_shinsei.php?app_id=196"), false);
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return !successes.empty() || !failures.empty(); }));
  EXPECT_EQ(api->httpStatusCode(), code);
  if (GetParam().success) {
    ASSERT_EQ(successes.size(), 1u);
    EXPECT_EQ(successes[0], "sinsei_v_no=1.0.0");
    EXPECT_TRUE(failures.empty());
  } else {
    EXPECT_TRUE(successes.empty());
    ASSERT_EQ(failures.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the description open.
    EXPECT_EQ(failures[0].description.rfind("IOError: ", 0), 0u) << failures[0].description;
    EXPECT_EQ(failures[0].status, code);
    EXPECT_EQ(failures[0].retryCount, 0);
  }
  EXPECT_TRUE(api->isFinished());
}

INSTANTIATE_TEST_SUITE_P(Codes, ReplyOutcome,
                         ::testing::Values(OutcomeCase{200, true}, OutcomeCase{201, true}, OutcomeCase{400, false},
                                           OutcomeCase{403, false}, OutcomeCase{500, false}, OutcomeCase{502, false}));

TEST_F(ApiHelperTest, PlainHttpToAnotherMachineIsASecurityError) {
  api->setUrl("http://example.com/api_v1/get_max.php?app_id=196", false);
  api->sendRequest();
  // One frame is enough, with no wait on the network, because the refusal does not depend on any
  // answer.
  runtime->step();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].description.rfind("SecurityError: ", 0), 0u) << failures[0].description;
}

TEST_F(ApiHelperTest, SlowReplyTimesOutWithTheLastStatusAndRetriesAfterTheDelay) {
  // Only the first request is held; the retry is answered at once.
  auto first = std::make_shared<std::atomic<bool>>(true);
  // exchange returns the old value and leaves false behind, so request one gets hold = true and
  // request two hold = false. The script runs on a server thread, hence the atomic, and the shared
  // pointer keeps the flag alive in each copy of the script.
  server.script([first](const nettest::Received&) { return nettest::Reply{200, "reply", 0, first->exchange(false)}; });
  // Time-out after 1 s, retry 0.5 s later. The 27 frames run below pass the first limit but end
  // before the second, which leaves the retry still waiting when it is checked.
  api->setUrl(server.url("slow"), true, 1, 0.5);
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return server.count() == 1; }));
  runSeconds(1.1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].description, "Timeout.");
  // No status had arrived when the time ran out, so the handler gets -1.
  EXPECT_EQ(failures[0].status, -1);
  EXPECT_EQ(failures[0].retryCount, 0);
  EXPECT_TRUE(api->isRetryWaiting());
  ASSERT_TRUE(stepUntil([&] { return !successes.empty(); }));
  EXPECT_EQ(server.count(), 2u);
  EXPECT_EQ(linesWith("Retrying... (1)"), 1);
  server.releaseHeld();
  runSeconds(0.3);
  EXPECT_EQ(successes.size(), 1u);  // the first load was cancelled; its late reply is not heard
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(ApiHelperTest, RetryCountsRiseUntilTheErrorHandlerAborts) {
  server.script([](const nettest::Received&) { return nettest::Reply{503, ""}; });
  api->errorHandler = [this](const std::string& d, int s, int r) {
    failures.push_back({d, s, r});
    // The handler sees counts 0, 1 and 2, and aborts on the third failure, from inside the
    // callback. That must cancel the retry that would otherwise follow.
    if (r == 2) api->abortRequest();
  };
  api->setUrl(server.url("busy"), true, 10, 0.2);
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return failures.size() == 3; }));
  // Five times the retry delay of 0.2 s, enough for a fourth request to show up if the abort had
  // not held.
  runSeconds(1);
  ASSERT_EQ(failures.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(failures[i].retryCount, i);
  EXPECT_EQ(server.count(), 3u);
  EXPECT_FALSE(api->isRetryWaiting());
  EXPECT_EQ(api->retryCount(), 0);
}

TEST_F(ApiHelperTest, SendWhileInFlightStartsOverWithoutACallback) {
  server.script([](const nettest::Received& r) {
    // Only the first path is held, so its load is certain to be in flight when the second one is
    // sent.
    return nettest::Reply{200, r.path, 0, r.path == "/first"};
  });
  api->setUrl(server.url("first"));
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return server.count() == 1; }));
  api->setUrl(server.url("second"));
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return !successes.empty(); }));
  // Lets the replaced load's reply go late; the frames after it show that no handler hears it.
  server.releaseHeld();
  runSeconds(0.3);
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0], "/second");
  EXPECT_TRUE(failures.empty());
}

TEST_F(ApiHelperTest, RetryRequestFromTheSuccessHandlerSendsAgainWithANewBuster) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "unusable"}; });
  api->successHandler = [this](const std::string& body) {
    successes.push_back(body);
    // Only the first success asks for another request; without this condition each answer would
    // start the next.
    if (successes.size() == 1) api->retryRequest();
  };
  api->setUrl(server.url("settings?app_id=196"), true, 10, 0.5);
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return successes.size() == 2; }));
  auto got = server.received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].path, got[1].path);
  EXPECT_TRUE(got[1].query.count("rnd"));
}

TEST_F(ApiHelperTest, ForceRetryRunsAWaitingRetryAtOnce) {
  server.script([](const nettest::Received&) { return nettest::Reply{500, ""}; });
  // The retry delay of 60 s keeps the retry waiting, so the second request comes from the forced
  // call and not from the timer.
  api->setUrl(server.url("x"), true, 10, 60);
  api->forceRetryRequest();  // nothing waits: nothing happens
  EXPECT_EQ(server.count(), 0u);
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return failures.size() == 1; }));
  ASSERT_TRUE(api->isRetryWaiting());
  api->forceRetryRequest();
  ASSERT_TRUE(stepUntil([&] { return failures.size() == 2; }));
  EXPECT_EQ(server.count(), 2u);
  // A forced retry counts like a timed one, so the second failure carries 1.
  EXPECT_EQ(failures[1].retryCount, 1);
}

TEST_F(ApiHelperTest, DisposeInsideTheSuccessHandlerEndsEverything) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "sinsei_v_no=1"}; });
  api->successHandler = [this](const std::string& body) {
    successes.push_back(body);
    // Disposes the helper while its own callback is still running, so the code after the handler
    // call must cope with a helper that has already ended.
    api->dispose();
  };
  api->setUrl(server.url("x"));
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return !successes.empty(); }));
  api->dispose();  // a second dispose does nothing
  api->sendRequest();
  runSeconds(0.5);
  // Still the one request from before: sending after dispose does nothing.
  EXPECT_EQ(server.count(), 1u);
  auto info = api->getLastRequestInfo();
  // Dispose also clears the record of the last load: the fields are unset and the response code is
  // back to -1.
  EXPECT_FALSE(info.date);
  EXPECT_FALSE(info.method);
  EXPECT_FALSE(info.url);
  EXPECT_EQ(info.responseCode, -1);
  EXPECT_FALSE(info.responseData);
}

TEST_F(ApiHelperTest, LastRequestInfoDescribesTheLoadAndCanMaskTheHost) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "body"}; });
  // The last argument turns the cache-buster off, so the reported URL can be compared as a whole.
  api->setUrl(server.url("p?a=1"), true, 10, 10, false);
  api->setMethod("POST");
  api->sendRequest();
  ASSERT_TRUE(stepUntil([&] { return !successes.empty(); }));
  auto info = api->getLastRequestInfo();
  EXPECT_TRUE(info.date);
  EXPECT_EQ(info.method, "POST");
  EXPECT_EQ(info.url, server.url("p?a=1"));
  EXPECT_EQ(info.responseCode, 200);
  EXPECT_EQ(info.responseData, "body");
  // Masking replaces the host only; scheme, port, path and query stay readable.
  EXPECT_EQ(api->getLastRequestInfo(true).url, "http://***:" + std::to_string(server.port()) + "/p?a=1");
}

}  // namespace
#endif
