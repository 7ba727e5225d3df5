// The install and activity ping against a loopback server: which ping goes out on
// which start, what an answer stores, and that a failure stores nothing.
#ifdef PIPO_HAVE_HTTPLIB
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "support/text_pattern.h"
#include "platform/net/server_setting.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "system/BaseSharedObject.h"
#include "system/MyDB.h"
#include "support/fake_server.h"
#include "value_printer.h"

namespace {

// Checks which ping MyDB sends for a given set of stored keys and what it writes back, using a
// store that lives in memory and counts its flushes. The fixture points the server setting at a
// loopback server and fixes the runtime's start date, so the day labels are predictable. A test
// fills the store, calls _install, steps frames until the network is quiet, then compares the
// request received with the store. Keys are written only once a good answer arrives, so checks on
// them must come after the stepping.
struct MemoryStore : BaseSharedObject {
  int flushes = 0;
  bool flush() override {
    ++flushes;
    return true;
  }
};

// Milliseconds since the epoch of a local date and time.
double localEpochMs(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value makes mktime work out for itself whether daylight saving time applies on that
  // date.
  t.tm_isdst = -1;
  return static_cast<double>(std::mktime(&t)) * 1000.0;
}

class MyDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    // Noon local time leaves hours before the date changes, so the frames a test runs cannot move
    // the label to the next day.
    runtime->clock().setStartEpochMs(localEpochMs(2024, 3, 5, 12, 0, 0));
    platform::net::setServerSetting(server.setting());
    server.script([](const nettest::Received&) { return nettest::Reply{200, "ok"}; });
  }
  void TearDown() override {
    // MyDB goes first because an answer is written through the store pointer given to _install.
    // Members are destroyed in reverse order, so without this reset the store would be gone before
    // MyDB.
    myDB.reset();
    platform::net::HttpClient::shared().abortAll();
    platform::net::setServerSetting("");
    runtime.reset();
    platform::removeTraceSink(sink);
  }
  // Runs until no request is on the wire.
  void settle() {
    // The result is ignored: after 3 s of real time the wait ends anyway, and the caller's own
    // checks then show what is missing. The two frames afterwards give late work a chance to run.
    nettest::stepUntil(*runtime, [&] { return platform::net::HttpClient::shared().pendingCount() == 0; }, 3000);
    runtime->runFrames(2);
  }

  nettest::FakeServer server;
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<MyDB> myDB = std::make_unique<MyDB>();
  MemoryStore so;
  std::vector<std::string> lines;
  int sink = 0;
};

TEST_F(MyDBTest, FirstStartSendsTheInstallPingAndStoresTodayWhenAnswered) {
  myDB->_install(&so);
  settle();
  ASSERT_EQ(server.count(), 1u);
  const auto got = server.received()[0];
  EXPECT_EQ(got.method, "GET");
  EXPECT_EQ(got.path, "/install/pipo_install.php");
  // Checks the order of the parameters as well as their values; ram differs between runs, so it is
  // matched as digits here and by range below.
  EXPECT_TRUE(testsupport::matchesPattern(got.target, R"(/install/pipo_install\.php\?ram=\d+&os=2&mode=ini&app_id=196)"))
      << got.target;
  const int ram = std::stoi(got.query.at("ram"));
  EXPECT_GE(ram, 1);
  EXPECT_LE(ram, 99999);
  EXPECT_EQ(so.data["install"], platform::Value(1));
  EXPECT_EQ(so.data["install_date_label"], platform::Value("2024-03-05"));
  EXPECT_EQ(so.data["active_label"], platform::Value("2024-03-05"));
  // The three keys are saved with a single flush.
  EXPECT_EQ(so.flushes, 1);
  // The field is 1 while a ping is out and also when there was nothing to send. It returns to 0
  // after an answer or a failure.
  EXPECT_EQ(myDB->install_chu, 0);
}

// The stored keys before a start and the mode of the ping they should lead to. An undefined value
// means that the key is left out of the store, which is not the same as an empty text.
struct PingCase {
  const char* name;
  platform::Value install;
  platform::Value installDate;
  platform::Value active;
  const char* mode;  // "" when nothing is sent
};

class WhichPing : public MyDBTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(WhichPing, FollowsTheStoredKeys) {
  const PingCase& c = GetParam();
  if (!c.install.isUndefined()) so.data["install"] = c.install;
  if (!c.installDate.isUndefined()) so.data["install_date_label"] = c.installDate;
  if (!c.active.isUndefined()) so.data["active_label"] = c.active;
  // Copied after the keys are filled in, so later comparisons show only what _install changed.
  auto before = so.data;
  myDB->_install(&so);
  settle();
  const std::string mode = c.mode;
  if (mode.empty()) {
    EXPECT_EQ(server.count(), 0u);
    EXPECT_EQ(so.data, before);
    EXPECT_EQ(myDB->install_chu, 1);  // nothing more in this run
    // A second call in the same run must stay silent too.
    myDB->_install(&so);
    settle();
    EXPECT_EQ(server.count(), 0u);
    return;
  }
  ASSERT_EQ(server.count(), 1u);
  auto got = server.received()[0];
  EXPECT_EQ(got.query.at("mode"), mode);
  if (mode == "act") {
    EXPECT_TRUE(testsupport::matchesPattern(got.target, R"(.*\?ram=\d+&os=2&mode=act&app_id=196&install_date=.*)"))
        << got.target;
    EXPECT_EQ(got.query.at("install_date"), c.installDate.toString());
    // Only the day of activity changes.
    EXPECT_EQ(so.data["install"], before["install"]);
    EXPECT_EQ(so.data["install_date_label"], before["install_date_label"]);
  } else {
    // The install ping carries no install date, since none has been stored at that point.
    EXPECT_FALSE(got.query.count("install_date"));
  }
  EXPECT_EQ(so.data["active_label"], platform::Value("2024-03-05"));
}

// The cases are relative to the fixture's day, 5 March: last active on the 4th sends "act", on the
// 5th nothing. An install value of 1 counts as number or text, while 0 is treated like a fresh
// store. An installed store with an empty or missing install date sends nothing, even when the
// last activity was the day before.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhichPing,
    ::testing::Values(PingCase{"Fresh", {}, {}, {}, "ini"},
                      PingCase{"LastActiveYesterday", 1, "2024-01-10", "2024-03-04", "act"},
                      PingCase{"RestartedStoreReadsTextOne", "1", "2024-01-10", "2024-03-04", "act"},
                      PingCase{"AlreadyActiveToday", 1, "2024-01-10", "2024-03-05", ""},
                      PingCase{"EmptyInstallDate", 1, "", "2024-03-04", ""},
                      PingCase{"MissingInstallDate", 1, {}, "2024-03-04", ""},
                      PingCase{"InstallZeroSendsInstallPing", 0, {}, {}, "ini"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  nettest::Reply reply;
};

class PingFailure : public MyDBTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PingFailure, StoresNothingSoTheNextStartSendsAgain) {
  server.script([](const nettest::Received&) { return GetParam().reply; });
  myDB->_install(&so);
  // The request has to reach the server before the clock is run on, so the case tests a missing
  // answer and not a missing request.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  if (GetParam().reply.hold) {
    // 24 * 29 is 696 frames, or 29 s; the 48 frames after the check add 2 s and pass the limit.
    runtime->runFrames(24 * 29);  // short of the 30 s limit of the runtime's clock
    EXPECT_EQ(myDB->install_chu, 1);
    runtime->runFrames(48);
  } else {
    nettest::stepUntil(*runtime, [&] { return myDB->install_chu == 0; });
  }
  EXPECT_EQ(myDB->install_chu, 0);
  // An empty store is what a first start finds, so the next start sends the install ping again.
  EXPECT_TRUE(so.data.empty());
  EXPECT_EQ(so.flushes, 0);
  // The held reply's handler is still waiting on the server's side after the time-out; this lets
  // it finish.
  server.releaseHeld();
}

INSTANTIATE_TEST_SUITE_P(Cases, PingFailure,
                         ::testing::Values(FailureCase{"ServerError", {500, "ok"}},
                                           FailureCase{"NotFound", {404, ""}},
                                           FailureCase{"NoAnswerWithin30Seconds", {200, "ok", 0, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyDBTest, PingSentBeforeMidnightAndAnsweredAfterStoresTheNewDay) {
  // Replaces the noon start from SetUp before any frame has run. One second before midnight, the
  // 48 frames below (2 s) carry the clock into 6 March while the reply is held.
  runtime->clock().setStartEpochMs(localEpochMs(2024, 3, 5, 23, 59, 59));
  // The body is empty, yet the keys are stored: the status decides, not the text.
  server.script([](const nettest::Received&) { return nettest::Reply{200, "", 0, true}; });
  myDB->_install(&so);
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  runtime->runFrames(48);
  server.releaseHeld();
  settle();
  // Both labels take the day of the answer, not the day of sending.
  EXPECT_EQ(so.data["install_date_label"], platform::Value("2024-03-06"));
  EXPECT_EQ(so.data["active_label"], platform::Value("2024-03-06"));
}

TEST_F(MyDBTest, NoServerSetLogsOneLineAndSendsNothing) {
  platform::net::setServerSetting("");
  const size_t before = lines.size();
  myDB->_install(&so);
  // Checked before any frame runs, so a request that was started and then failed would still be
  // seen here.
  EXPECT_EQ(platform::net::HttpClient::shared().pendingCount(), 0u) << "nothing waits on the network";
  runtime->runFrames(3);
  EXPECT_EQ(lines.size(), before + 1);
  EXPECT_NE(lines.back().find("[MyDB] <WARNING> "), std::string::npos) << lines.back();
  EXPECT_EQ(server.count(), 0u);
  EXPECT_TRUE(so.data.empty());
}

TEST_F(MyDBTest, DomainGivenToTheConstructorWinsOverTheSetting) {
  // With the setting empty, only the address given to the constructor can lead to the server.
  platform::net::setServerSetting("");
  myDB = std::make_unique<MyDB>(server.setting());
  myDB->_install(&so);
  settle();
  EXPECT_EQ(server.count(), 1u);
  EXPECT_EQ(so.data["install"], platform::Value(1));
}

}  // namespace
#endif
