// The in-house base: its log lines, its debug switch and its logger copy.
#include "tessel/core/BaseClass.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/trace.h"
#include "tessel/core/Log.h"

namespace {

// Compares whole lists of trace lines and logger calls, so a missing, extra or reordered line
// fails a test. The fixture's sink gathers what reaches the trace, while RecordingLogger flattens
// each call it receives into one string. Probe opens logDebug and isActive to the tests, which
// drive it and then read both records. The last test needs neither, as it reads back a single Log
// entry.
struct RecordingLogger : tessel::IFLogger {
  std::vector<std::string> calls;
  void log(const std::string& a, const std::string& b, const std::string& c) override { calls.push_back("log " + a + b + c); }
  void debug(const std::string& m, const std::string& n) override { calls.push_back("debug " + m + " / " + n); }
  void info(const std::string& m, const std::string& n) override { calls.push_back("info " + m + " / " + n); }
  void warning(const std::string& m, const std::string& n) override { calls.push_back("warning " + m + " / " + n); }
  void error(const std::string& m, const std::string& n) override { calls.push_back("error " + m + " / " + n); }
};

struct Probe : tessel::BaseClass {
  using BaseClass::BaseClass;
  using BaseClass::logDebug;
  bool active() const { return isActive; }
};

class BaseClassLines : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  // The sink's lambda holds this fixture, so it must go before the fixture does, or a later trace
  // line would write into a dead object.
  void TearDown() override { platform::removeTraceSink(sink); }
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace

TEST_F(BaseClassLines, ThreeFormsOfLine) {
  tessel::Log::logInfo("DisplayInfo", "setup()");
  tessel::Log::logWarning("DisplayInfo", "safeArea() @ Not initialize. Please setup() first.");
  tessel::Log::logError("DisplayInfo", "x");
  const std::vector<std::string> want = {"[DisplayInfo] setup()",
                                         "[DisplayInfo] <WARNING> safeArea() @ Not initialize. Please setup() first.",
                                         "[DisplayInfo] <ERROR> x"};
  EXPECT_EQ(lines, want);
}

// With only a name given, the debug switch is off. Deactivating before activating makes the flag
// change at least once whatever its starting value.
TEST_F(BaseClassLines, DebugSwitchOffWritesNothingButStateStillChanges) {
  Probe probe("MyIDFA");
  probe.onDeactivate();
  EXPECT_FALSE(probe.active());
  probe.onActivate();
  EXPECT_TRUE(probe.active());
  probe.exit();
  EXPECT_TRUE(lines.empty());
}

// The third argument attaches the logger and the second turns debug on. The trace line carries
// name and tag in one text, while the logger gets the bare message and the name separately.
TEST_F(BaseClassLines, DebugLinesLookLikeInformationAndReachTheLoggerAsInfo) {
  auto logger = std::make_shared<RecordingLogger>();
  Probe probe("AdManager", true, logger);
  probe.onDeactivate();
  probe.logInfo("ready");
  probe.logWarning("slow");
  probe.logError("failed");
  const std::vector<std::string> want = {"[AdManager] onDeactivate()", "[AdManager] ready",
                                         "[AdManager] <WARNING> slow", "[AdManager] <ERROR> failed"};
  EXPECT_EQ(lines, want);
  const std::vector<std::string> calls = {"info onDeactivate() / AdManager", "info ready / AdManager",
                                          "warning slow / AdManager", "error failed / AdManager"};
  EXPECT_EQ(logger->calls, calls);
}

// "off" is dropped by the switch before a logger is attached. "a" reaches both outputs, and "b"
// the trace alone, so the trace does not depend on having a logger.
TEST_F(BaseClassLines, SwitchesAndLoggerCanChange) {
  auto logger = std::make_shared<RecordingLogger>();
  Probe probe("Migration");
  probe.setDebugLogEnabled();
  probe.logDebug("on");
  probe.setDebugLogDisabled();
  probe.logDebug("off");
  probe.setLogger(logger);
  probe.logInfo("a");
  probe.setLogger(nullptr);
  probe.logInfo("b");
  EXPECT_EQ(lines, (std::vector<std::string>{"[Migration] on", "[Migration] a", "[Migration] b"}));
  EXPECT_EQ(logger->calls, (std::vector<std::string>{"info a / Migration"}));
}

TEST(LogRecord, KeepsItsFields) {
  tessel::Log entry(tessel::Log::LEVEL_WARNING, "2024-03-05 09:07:00", "msg", "Name");
  // The level reads back as its text, not as a number.
  EXPECT_EQ(entry.level(), "loglevel:warning");
  EXPECT_EQ(entry.time(), "2024-03-05 09:07:00");
  EXPECT_EQ(entry.message(), "msg");
  EXPECT_EQ(entry.name(), "Name");
}
