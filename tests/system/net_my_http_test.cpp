// The transfer's request object against a loopback server: one request at a time,
// the 5 s limit, the address form, and the reply decoded with its status.
#ifdef PIPO_HAVE_HTTPLIB
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/text_pattern.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "system/MyHTTP.h"
#include "support/fake_server.h"
#include "value_printer.h"

namespace {

using Result = MyHTTP::Result;

// Each test gets its own loopback server, runtime and request object. The server is a plain
// member, so it already exists when SetUp asks it for its address.
class MyHTTPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    // The sink writes into this fixture, so TearDown has to remove it before the fixture goes
    // away.
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    http = std::make_unique<MyHTTP>(server.setting());
  }
  void TearDown() override {
    // The request object goes first, then whatever the process-wide client still has in flight is
    // aborted, and only then does the runtime go. A transfer left in the shared client would
    // otherwise run on into the next test.
    http.reset();
    platform::net::HttpClient::shared().abortAll();
    runtime.reset();
    platform::removeTraceSink(sink);
  }
  // Sends one POST and runs until its answer.
  Result post(const std::string& path, const MyHTTP::Params& params = {}) {
    // The optional tells "no answer yet" apart from an answer that is an empty Result.
    std::optional<Result> got;
    int calls = 0;
    EXPECT_TRUE(http->_request(path, params, [&](const Result& r) {
      got = r;
      ++calls;
    }));
    EXPECT_TRUE(nettest::stepUntil(*runtime, [&] { return got.has_value(); }));
    // Two extra frames give a repeated callback the chance to show up in the count below.
    runtime->runFrames(2);
    EXPECT_EQ(calls, 1);
    // Without an answer the caller gets an empty Result, so its comparison fails instead of an
    // empty optional being read.
    return got.value_or(Result{});
  }
  void reply(const std::string& body, int status = 200) {
    // Body and status are captured by copy, because the server runs the handler after this
    // function has returned.
    server.script([body, status](const nettest::Received&) { return nettest::Reply{status, body}; });
  }

  nettest::FakeServer server;
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<MyHTTP> http;
  std::vector<std::string> lines;
  int sink = 0;
};

struct ReplyCase {
  const char* name;
  std::string body;
  Result expected;
};

class ReplyDecoding : public MyHTTPTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyDecoding, GivesStatusAndVariables) {
  reply(GetParam().body);
  EXPECT_EQ(post("ikou_ver2/get_savekey.php?"), GetParam().expected);
}

const Result kComplete{{"as_stat", 1}, {"http_stat", "complete"}};

// Works on a copy of the base and overwrites equal names. In ReplyNamesAsStat the number 1 of
// as_stat is thereby replaced by the text "5".
Result with(Result base, std::initializer_list<std::pair<const std::string, platform::Value>> more) {
  for (auto& [k, v] : more) base[k] = v;
  return base;
}

// Decoding is all or nothing: "res_stat=ok&oops" gives only the two status entries, and the good
// first pair is dropped as well. Reply values stay text, a plus sign becomes a space and %2B
// becomes a plus, so "a+b%20c" reads "a b c".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyDecoding,
    ::testing::Values(
        ReplyCase{"TwoPairs", "res_stat=ok&savekey=AB12CD34", with(kComplete, {{"res_stat", "ok"}, {"savekey", "AB12CD34"}})},
        ReplyCase{"TrimmedLine", "  res_stat=ok\r\n", with(kComplete, {{"res_stat", "ok"}})},
        ReplyCase{"PercentAndPlus", "jsonStr=ab%2B%2F%3D&msg=a+b%20c&jp=%E3%81%82",
                  with(kComplete, {{"jsonStr", "ab+/="}, {"msg", "a b c"}, {"jp", "あ"}})},
        ReplyCase{"EmptyValue", "res_stat=&rand_id=", with(kComplete, {{"res_stat", ""}, {"rand_id", ""}})},
        ReplyCase{"Empty", "", kComplete},
        ReplyCase{"OnlyWhiteSpace", " \n\t ", kComplete},
        ReplyCase{"Garbage", "<html>Internal error</html>", kComplete},
        ReplyCase{"BadPercent", "res_stat=ok&savekey=%ZZ", kComplete},
        ReplyCase{"NameWithoutValue", "res_stat=ok&oops", kComplete},
        ReplyCase{"ReplyNamesAsStat", "as_stat=5&res_stat=ok", with(kComplete, {{"as_stat", "5"}, {"res_stat", "ok"}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
  const char* name;
  int status;
};

class ErrorStatus : public MyHTTPTest, public ::testing::WithParamInterface<FailCase> {};

// The HTTP status decides before the body does: none of the reply's variables may appear in the
// result.
TEST_P(ErrorStatus, IsAnErrorEvenWithAGoodBody) {
  reply("res_stat=ok&savekey=AB12CD34", GetParam().status);
  EXPECT_EQ(post("ikou_ver2/save_json.php?"), (Result{{"as_stat", 9}, {"http_stat", "error"}}));
}

INSTANTIATE_TEST_SUITE_P(Codes, ErrorStatus,
                         ::testing::Values(FailCase{"BadRequest", 400}, FailCase{"NotFound", 404},
                                           FailCase{"ServerError", 500}, FailCase{"Unavailable", 503}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyHTTPTest, PostBodyCarriesTheParametersFormEncoded) {
  reply("res_stat=ok");
  post("ikou_ver2/save_json.php?", {{"jsonStr", "ab+/=="}, {"savekey", "K&=1"}, {"app_id", 196}});
  ASSERT_EQ(server.count(), 1u);
  auto got = server.received()[0];
  EXPECT_EQ(got.method, "POST");
  // The exact text fixes the order of the parameters as well as the escapes: "K&=1" must travel as
  // K%26%3D1, or the ampersand would start a new parameter. The number 196 is sent as its digits.
  EXPECT_EQ(got.body, "jsonStr=ab%2B%2F%3D%3D&savekey=K%26%3D1&app_id=196");
  EXPECT_EQ(got.form.at("jsonStr"), "ab+/==");
  EXPECT_EQ(got.form.at("savekey"), "K&=1");
}

struct PathCase {
  const char* path;
  const char* targetPattern;
};

class AddressForm : public MyHTTPTest, public ::testing::WithParamInterface<PathCase> {};

// The request object adds "?xram=..&xtime=.." to whatever path it gets. A path that already ends
// in a question mark therefore reaches the server with two of them, which the first pattern
// expects.
TEST_P(AddressForm, PathIsUsedAsGivenWithTheBuster) {
  reply("");
  // Taken before sending, so that xtime can be compared with it; both are in milliseconds, and the
  // check allows a minute either way.
  const double before = platform::Runtime::current().clock().epochMs();
  post(GetParam().path);
  auto target = server.received().at(0).target;
  const auto m = testsupport::TextPattern(GetParam().targetPattern).match(target);
  ASSERT_TRUE(m) << target;
  const int xram = std::stoi((*m)[1]);
  EXPECT_GE(xram, 1);
  EXPECT_LE(xram, 10000);
  const double xtime = std::stod((*m)[2]);
  EXPECT_NEAR(xtime, before, 60000);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressForm,
                         ::testing::Values(PathCase{"ikou_ver2/save_can.php?", R"(/ikou_ver2/save_can\.php\?\?xram=(\d+)&xtime=(\d+))"},
                                           PathCase{"ikou_ver2/save_get.php", R"(/ikou_ver2/save_get\.php\?xram=(\d+)&xtime=(\d+))"}));

TEST_F(MyHTTPTest, SecondRequestWhileOneIsOutIsRefusedAndNeverAnswered) {
  // The reply names the path it answers, without the leading slash, so "/one" comes back as
  // which=one.
  server.script([](const nettest::Received& r) { return nettest::Reply{200, "res_stat=ok&which=" + r.path.substr(1), 0, false}; });
  int firstCalls = 0, secondCalls = 0;
  Result first;
  ASSERT_TRUE(http->_request("one", {}, [&](const Result& r) {
    first = r;
    ++firstCalls;
  }));
  EXPECT_TRUE(http->is_setuzokuchu());
  // A refusal is the return value false and nothing else: the callback of the refused call is
  // dropped, not queued for later.
  EXPECT_FALSE(http->_request("two", {}, [&](const Result&) { ++secondCalls; }));
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return firstCalls == 1; }));
  runtime->runFrames(5);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(first["which"], platform::Value("one"));
  // One request at the server shows that the second was stopped before it was sent.
  EXPECT_EQ(server.count(), 1u);
  EXPECT_FALSE(http->is_setuzokuchu());
}

TEST_F(MyHTTPTest, NoAnswerWithin5SecondsIsATimeoutAndTheLateReplyIsIgnored) {
  // The last field, true here, makes the server hold the reply until releaseHeld.
  server.script([](const nettest::Received&) { return nettest::Reply{200, "res_stat=ok", 0, true}; });
  std::vector<Result> got;
  ASSERT_TRUE(http->_request("ikou_ver2/save_get.php", {}, [&](const Result& r) { got.push_back(r); }));
  // Waits for the request to arrive first, so the frames counted below run while the reply is
  // being held.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  // The runtime makes 24 frames a second: after 4 s there is no answer yet, and after 2 s more the
  // 5 s limit has passed.
  runtime->runFrames(24 * 4);
  EXPECT_TRUE(got.empty());
  runtime->runFrames(24 * 2);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Result{{"as_stat", 8}, {"http_stat", "timeout"}}));
  server.releaseHeld();
  // Gives the released reply twenty turns to come through; the timeout must stay the only answer.
  for (int i = 0; i < 20; ++i) {
    platform::net::HttpClient::shared().waitForActivity(5);
    runtime->step();
  }
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(MyHTTPTest, ChainedRequestGetsItsOwnFiveSeconds) {
  // The first reply leaves after 1 s of the runtime's clock; the second is held.
  server.route("one", [](const nettest::Received&) { return nettest::Reply{200, "res_stat=ok", 0, true}; });
  server.route("two", [](const nettest::Received&) { return nettest::Reply{200, "res_stat=ok", 0, true}; });
  std::vector<Result> got;
  ASSERT_TRUE(http->_request("one", {}, [&](const Result& r) {
    got.push_back(r);
    // Starting a request from inside the callback only works if the object counts as free before
    // it calls back.
    EXPECT_TRUE(http->_request("two", {}, [&](const Result& r2) { got.push_back(r2); }));
  }));
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  runtime->runFrames(24);
  // Frees the first reply only. The second request arrives later and is held in its turn.
  server.releaseHeld();
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return got.size() == 1; }));
  EXPECT_EQ(got[0]["as_stat"], platform::Value(1));
  // Six seconds after the first began, the second has not yet run out of time.
  runtime->runFrames(24 * 4);
  EXPECT_EQ(got.size(), 1u);
  runtime->runFrames(24 * 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1]["as_stat"], platform::Value(8));
}

TEST_F(MyHTTPTest, NothingListeningIsAnError) {
  // Replaces the fixture's object with one that points at a port where no server listens.
  http = std::make_unique<MyHTTP>("http://127.0.0.1:" + std::to_string(nettest::closedPort()));
  EXPECT_EQ(post("x"), (Result{{"as_stat", 9}, {"http_stat", "error"}}));
}

TEST_F(MyHTTPTest, ReplyPastTheSizeBoundIsAnError) {
  // The body is 8 + 20000 = 20008 bytes long, about twice the bound set on the next line.
  reply("jsonStr=" + std::string(20000, 'A'));
  http->maxReplyBytes = 10000;
  EXPECT_EQ(post("ikou_ver2/save_get.php"), (Result{{"as_stat", 9}, {"http_stat", "error"}}));
}

struct BaseCase {
  const char* domain;
  const char* rootDir;
  const char* base;
};

// Needs neither server nor runtime, because only the address is built and nothing is sent.
class BaseAddress : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseAddress, IsHttpsUnlessLoopback) {
  MyHTTP h(GetParam().domain);
  h.setRootDir(GetParam().rootDir);
  EXPECT_EQ(h.getRootURL(), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseAddress,
                         ::testing::Values(BaseCase{"example.com", "", "https://example.com/"},
                                           BaseCase{"example.com", "game", "https://example.com/game/"},
                                           BaseCase{"http://127.0.0.1:8080", "", "http://127.0.0.1:8080/"},
                                           BaseCase{"http://example.com", "", ""},
                                           BaseCase{"", "", ""}));

TEST_F(MyHTTPTest, NoServerFailsAtTheNextTurnWithOneLine) {
  http = std::make_unique<MyHTTP>("");
  std::vector<Result> got;
  // Counted after the new object is built, so that only the lines of the request itself are
  // measured.
  const size_t before = lines.size();
  ASSERT_TRUE(http->_request("ikou_ver2/get_savekey.php?", {{"app_id", 196}}, [&](const Result& r) { got.push_back(r); }));
  // Even a request that cannot be sent is accepted and answered later. The callback never runs
  // inside _request, so callers may finish their own set-up first.
  EXPECT_TRUE(got.empty());
  runtime->step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Result{{"as_stat", 9}, {"http_stat", "error"}}));
  EXPECT_EQ(lines.size(), before + 1);
}

}  // namespace
#endif
