// The HTTP transport against a loopback server: what a reply, a refusal, an error
// status, a time-out and an abort deliver, and that the frame loop never waits.
#ifdef PIPO_HAVE_HTTPLIB
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "support/fake_server.h"

using platform::net::HttpClient;
using platform::net::HttpError;
using platform::net::HttpFailure;
using platform::net::HttpRequest;

namespace {

// What one request delivered. The optionals tell "never arrived" from "arrived empty", which
// matters for replies with an empty body. calls counts completions and errors but not the status,
// so a request that ended properly has exactly 1.
struct Outcome {
  std::optional<int> status;
  std::optional<std::string> body;
  std::optional<HttpError> error;
  int calls = 0;
  // A status alone does not end a request; the body or an error still has to follow.
  bool ended() const { return body.has_value() || error.has_value(); }
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
  }
  void TearDown() override {
    // The client is shared by the whole process, so a request left pending would reach into the
    // next test. It is emptied while the runtime still exists.
    HttpClient::shared().abortAll();
    runtime.reset();
  }

  // Each handler holds its own reference to the outcome, so a reply that comes after a failed
  // assertion has left the test body still writes to live memory.
  std::shared_ptr<Outcome> send(HttpRequest request) {
    auto out = std::make_shared<Outcome>();
    HttpClient::shared().send(std::move(request),
                              {[out](int status) { out->status = status; },
                               [out](int, const std::string& body) {
                                 out->body = body;
                                 ++out->calls;
                               },
                               [out](const HttpError& e) {
                                 out->error = e;
                                 ++out->calls;
                               }});
    return out;
  }
  HttpRequest get(const std::string& path) {
    HttpRequest r;
    r.url = server.url(path);
    return r;
  }
  // Steps the runtime until the request ends, because handlers run from its turns and not from the
  // network side. The result is false if the end never came, so callers assert it before they read
  // the outcome.
  bool waitFor(const std::shared_ptr<Outcome>& out) {
    return nettest::stepUntil(*runtime, [&] { return out->ended(); });
  }

  nettest::FakeServer server;
  std::unique_ptr<platform::Runtime> runtime;
};

TEST_F(HttpClientTest, GetDeliversStatusAndBody) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "res_stat=ok"}; });
  auto out = send(get("api_v1/get_shinsei.php?app_id=196"));
  ASSERT_TRUE(waitFor(out));
  EXPECT_EQ(out->status, 200);
  EXPECT_EQ(out->body, "res_stat=ok");
  EXPECT_FALSE(out->error);
  ASSERT_EQ(server.count(), 1u);
  EXPECT_EQ(server.received()[0].method, "GET");
  EXPECT_EQ(server.received()[0].query.at("app_id"), "196");
}

TEST_F(HttpClientTest, PostSendsTheFormBody) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, ""}; });
  HttpRequest r = get("ikou_ver2/save_can.php?");
  r.method = "POST";
  // %26 is an escaped ampersand. The body must be split at the plain & first and decoded
  // afterwards, which gives savekey "AB&CD" and app_id "196" and not a third field.
  r.body = "savekey=AB%26CD&app_id=196";
  auto out = send(r);
  ASSERT_TRUE(waitFor(out));
  ASSERT_EQ(server.count(), 1u);
  auto got = server.received()[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.form.at("savekey"), "AB&CD");
  EXPECT_EQ(got.form.at("app_id"), "196");
  // An empty reply is still a completion: the body must be present and empty, since an absent one
  // would not equal "".
  EXPECT_EQ(out->body, "");
}

struct StatusCase {
  int status;
  bool success;
};

class HttpStatusTest : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpStatusTest, StatusOf400OrMoreIsAnError) {
  const int code = GetParam().status;
  server.script([code](const nettest::Received&) { return nettest::Reply{code, "res_stat=ok"}; });
  auto out = send(get("x"));
  ASSERT_TRUE(waitFor(out));
  EXPECT_EQ(out->calls, 1);
  // The status handler runs for error replies too, before the request ends in an error.
  EXPECT_EQ(out->status, code);
  EXPECT_EQ(out->body.has_value(), GetParam().success);
  if (!GetParam().success) {
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->kind, HttpFailure::HttpStatus);
    EXPECT_EQ(out->error->status, code);
  }
}

// The border lies at 400: a 302 completes with its body like a 200, and 204 completes although it
// stands for no content.
INSTANTIATE_TEST_SUITE_P(Codes, HttpStatusTest,
                         ::testing::Values(StatusCase{200, true}, StatusCase{204, true}, StatusCase{302, true},
                                           StatusCase{400, false}, StatusCase{404, false}, StatusCase{500, false},
                                           StatusCase{503, false}));

TEST_F(HttpClientTest, RefusedAddressFailsAtTheNextTurnNotInsideSend) {
  struct Case {
    std::string url;
  };
  // Three ways to be refused: no address at all, plain http to a host that is not loopback, and
  // https without a host.
  for (const Case& c : {Case{""}, Case{"http://example.com/install/pipo_install.php"}, Case{"https:///x"}}) {
    HttpRequest r;
    r.url = c.url;
    auto out = send(r);
    EXPECT_EQ(out->calls, 0) << c.url;  // the caller finishes its own step first
    runtime->step();
    ASSERT_TRUE(out->error) << c.url;
    EXPECT_EQ(out->error->kind, HttpFailure::NotAllowed) << c.url;
    EXPECT_EQ(out->calls, 1);
  }
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(HttpClientTest, NothingListeningIsATransportError) {
  HttpRequest r;
  r.url = "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/x";
  auto out = send(r);
  ASSERT_TRUE(waitFor(out));
  ASSERT_TRUE(out->error);
  EXPECT_EQ(out->error->kind, HttpFailure::Transport);
  // No HTTP status was ever received, and -1 marks that.
  EXPECT_EQ(out->error->status, -1);
}

TEST_F(HttpClientTest, HttpsToAPlainServerIsASecurityOrTransportError) {
  HttpRequest r;
  r.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/x";
  auto out = send(r);
  ASSERT_TRUE(waitFor(out));
  ASSERT_TRUE(out->error);
  // The TLS handshake cannot succeed against a plain server, but whether that shows as a security
  // or a connection failure is left open. What matters is that no body gets through.
  EXPECT_TRUE(out->error->kind == HttpFailure::Security || out->error->kind == HttpFailure::Transport);
  EXPECT_FALSE(out->body);
}

TEST_F(HttpClientTest, SlowReplyPastTheTimeOutIsATimeoutAndTheLateReplyIsDropped) {
  // The last field makes the server hold the reply until releaseHeld, so the time-out does not
  // depend on how fast the machine is.
  server.script([](const nettest::Received&) { return nettest::Reply{200, "late", 0, true}; });
  HttpRequest r = get("slow");
  r.timeoutMs = 500;
  auto out = send(r);
  // 500 ms of the runtime's clock are 12 frames at 24 fps.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  // One frame more than the limit needs: 13 frames at 24 fps are about 542 ms.
  runtime->runFrames(13);
  ASSERT_TRUE(out->error);
  EXPECT_EQ(out->error->kind, HttpFailure::Timeout);
  // The reply is let go only after the time-out was reported, and the frames that follow give it
  // the chance to be delivered wrongly as a second call.
  server.releaseHeld();
  runtime->runFrames(5);
  EXPECT_EQ(out->calls, 1);
  EXPECT_FALSE(out->body);
}

TEST_F(HttpClientTest, FramesRunOnWhileAReplyIsHeld) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "held", 0, true}; });
  auto out = send(get("held"));
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  const auto before = runtime->frameCount();
  runtime->runFrames(48);  // two seconds of frames while the server holds its reply
  // The frame count alone would pass even if frames were slow; together with the unfinished
  // request it shows that stepping does not depend on the reply.
  EXPECT_EQ(runtime->frameCount(), before + 48);
  EXPECT_FALSE(out->ended());
  server.releaseHeld();
  ASSERT_TRUE(waitFor(out));
  EXPECT_EQ(out->body, "held");
}

TEST_F(HttpClientTest, AbortedRequestCallsNothing) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "x"}; });
  auto out = std::make_shared<Outcome>();
  // Here the status handler counts as well, unlike in send, because an aborted request may not
  // report even its status.
  auto id = HttpClient::shared().send(get("x"), {[out](int) { ++out->calls; },
                                                 [out](int, const std::string&) { ++out->calls; },
                                                 [out](const HttpError&) { ++out->calls; }});
  EXPECT_TRUE(HttpClient::shared().isPending(id));
  HttpClient::shared().abort(id);
  EXPECT_FALSE(HttpClient::shared().isPending(id));
  // Several short waits, each followed by a step, give a reply already on its way time to arrive
  // and be delivered if the abort had missed it.
  for (int i = 0; i < 10; ++i) {
    HttpClient::shared().waitForActivity(10);
    runtime->step();
  }
  EXPECT_EQ(out->calls, 0);
}

TEST_F(HttpClientTest, AbortFromTheStatusHandlerStopsTheCompletion) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, "x"}; });
  int completions = 0;
  bool statusSeen = false;
  platform::net::RequestId id = 0;
  // The handler reads id by reference because the number is known only when send returns. This
  // relies on send never running a handler itself; otherwise the abort would get 0.
  id = HttpClient::shared().send(get("x"), {[&](int) {
                                              statusSeen = true;
                                              HttpClient::shared().abort(id);
                                            },
                                            [&](int, const std::string&) { ++completions; },
                                            [&](const HttpError&) { ++completions; }});
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return statusSeen; }));
  // The completion would come with the status or soon after it, so a few more frames are run
  // before the count is trusted to stay 0.
  runtime->runFrames(3);
  EXPECT_EQ(completions, 0);
}

TEST_F(HttpClientTest, ReplyLargerThanTheLimitIsRefused) {
  server.script([](const nettest::Received&) { return nettest::Reply{200, std::string(5000, 'a')}; });
  HttpRequest r = get("big");
  // The reply has 5000 bytes, 904 over this limit, and must end as an error without handing over a
  // shortened body.
  r.maxResponseBytes = 4096;
  auto out = send(r);
  ASSERT_TRUE(waitFor(out));
  ASSERT_TRUE(out->error);
  EXPECT_EQ(out->error->kind, HttpFailure::TooLarge);
  EXPECT_FALSE(out->body);
}

TEST_F(HttpClientTest, HandlerMaySendTheNextRequest) {
  server.script([](const nettest::Received& r) { return nettest::Reply{200, r.path}; });
  std::shared_ptr<Outcome> second;
  auto first = std::make_shared<Outcome>();
  // Handlers that are not needed may be null. The second request starts inside the first one's
  // completion, so the client must allow its list of requests to change while it delivers.
  HttpClient::shared().send(get("one"), {nullptr,
                                         [&](int, const std::string& body) {
                                           first->body = body;
                                           second = send(get("two"));
                                         },
                                         nullptr});
  // second stays null until the first completion has run, so it is tested before it is used.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return second && second->ended(); }));
  EXPECT_EQ(first->body, "/one");
  EXPECT_EQ(second->body, "/two");
}

}  // namespace
#endif
