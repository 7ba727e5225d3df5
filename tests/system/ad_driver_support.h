// The mediation driver alone: an owner that records what the driver tells it, and a
// phone's native extension whose answers and events the test controls.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ad_test_support.h"
#include "platform/native/extension_context.h"
#include "platform/timer.h"
#include "system/Ad/AdMaxOwner.h"

namespace adtest {

// By default it wants each kind of ad loaded and has no rectangle on show; a test flips the flags
// it needs. The callbacks go into one list, so their order across both kinds of ad can be checked,
// with the result after a space, as in "finishedRewarded canceled".
struct FakeOwner : AdMaxOwner {
  bool footer = true, rectan = true, interstitial = true, shownRectan = false;
  std::vector<std::string> calls;
  bool shouldLoadFooter() override { return footer; }
  bool shouldLoadRectan() override { return rectan; }
  bool shouldLoadInterstitial() override { return interstitial; }
  bool shouldLoadRewardedAd() override { return true; }
  bool isShownRectan() override { return shownRectan; }
  void willPlayInterstitialCallback() override { calls.push_back("willPlayInterstitial"); }
  void willPlayRewardedAdCallback() override { calls.push_back("willPlayRewarded"); }
  void finishedInterstitialCallback(const std::string& r) override { calls.push_back("finishedInterstitial " + r); }
  void finishedRewardedAdCallback(const std::string& r) override { calls.push_back("finishedRewarded " + r); }
  void tapVideoAdCallback() override { calls.push_back("tap"); }
};

// The SDK on a phone: every named call is recorded; the readiness answers are the
// test's; events are raised by the test and arrive on the next turn.
struct PhoneSdk : platform::native::ExtensionHandler {
  // The emitter is kept so that a test can raise SDK events long after the driver made the
  // extension.
  explicit PhoneSdk(StatusEmitter e) : emit(std::move(e)) {}
  platform::Value call(const std::string& name, const std::vector<platform::Value>& args) override {
    // Keeps what follows the last dot. Without a dot, rfind gives npos, adding 1 wraps to 0, and
    // the whole name stays.
    const std::string op = name.substr(name.rfind('.') + 1);
    std::string line = op;
    // The arguments follow, parted by spaces, so a call reads "UpdateMRecPosition MR 0.5 320 700".
    for (const auto& a : args) line += " " + a.toString();
    calls().push_back(line);
    if (op == "IsReadyInterstitialAd") return readyIS();
    if (op == "IsReadyRewardedAd") return readyRV();
    // Showing succeeds whatever the readiness answers say; calls not named here return an empty
    // value.
    if (op == "ShowInterstitialAd" || op == "ShowRewardedAd") return true;
    return platform::Value();
  }
  // Static, like the answers below, so a test can set and read it without holding the handler,
  // even before one exists. It also lasts from test to test, which is why SetUp resets it.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
  static bool& readyIS() {
    static bool b = false;
    return b;
  }
  static bool& readyRV() {
    static bool b = false;
    return b;
  }
  // The handler made last, not owned here. It is null until the driver sets up its extension.
  static PhoneSdk*& current() {
    static PhoneSdk* p = nullptr;
    return p;
  }
  StatusEmitter emit;
};

// Gives each test a fresh runtime and stage with the fake extension registered, but no driver yet.
// A test calls startOnPhone first, then raises events with sdkEvent and reads the owner's and the
// SDK's call lists.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    platform::net::setServerSetting("");
    setDevice(platform::DeviceFacts::desktop());
    main = std::make_shared<AdMain>();
    runtime->stage().addChild(main);
    PhoneSdk::calls().clear();
    PhoneSdk::readyIS() = PhoneSdk::readyRV() = false;
    PhoneSdk::current() = nullptr;
    // Registered before a driver exists, because setup is what makes the extension and so runs
    // this factory.
    platform::native::ExtensionRegistry::install(
        {Max::EXTENSION_ID, "6.0.0"}, [](const std::string&, platform::native::ExtensionHandler::StatusEmitter e) {
          auto sdk = std::make_unique<PhoneSdk>(std::move(e));
          // Noted before the ownership leaves with the return.
          PhoneSdk::current() = sdk.get();
          return sdk;
        });
  }
  void TearDown() override {
    // The driver goes while the owner, the service and the runtime still stand; the service is
    // disposed before its extension is unregistered.
    driver.reset();
    Max::service()->dispose();
    platform::native::ExtensionRegistry::uninstall(Max::EXTENSION_ID);
    if (main) runtime->stage().removeChild(main.get());
    main.reset();
    runtime.reset();
    setDevice(platform::DeviceFacts::desktop());
    MainShori::screenScale = MainShori::screenResolutionX = MainShori::screenResolutionY = 0;
    MainShori::STAGE_WIDTH = MainShori::STAGE_HEIGHT = 0;
    MainShori::originalDisplayWidth = MainShori::originalDisplayHeight = 0;
    // Removed last, so lines logged during the teardown are still kept, but before the fixture
    // dies, since the sink holds its this pointer.
    platform::removeTraceSink(sink);
  }

  void makeDriver() {
    driver = std::make_unique<AppLovinMax>(owner);
    // Both sinks write to one list, so a test sees the order of the two reports as well as their
    // content.
    driver->revenueSinks.logAdImpression = [this](const std::string& unit, const std::string& format,
                                                  const std::string& network, double revenue) {
      revenue_.push_back("impression " + unit + " " + format + " " + network + " " + platform::Value(revenue).toString());
    };
    driver->revenueSinks.addAdRevenue = [this](double revenue, const std::string& currency) {
      revenue_.push_back("attribution " + platform::Value(revenue).toString() + " " + currency);
    };
  }

  // An Android phone whose SDK has started with all four units.
  void startOnPhone(const std::string& units = "max_in_and=IS&max_re_and=RV&max_ban_and=BN&max_rec_and=MR") {
    setDevice(platform::DeviceFacts::android());
    makeDriver();
    // The unit ids are handed over before setup, so the driver knows them when the SDK starts.
    driver->apiSuccessHandler(units);
    driver->setup("idfa", true);
    ASSERT_NE(PhoneSdk::current(), nullptr);
    sdkEvent("didInitializeSdk", "AdUnitID:null");
    // Drops the calls of the start-up, so a test sees only those it causes itself.
    PhoneSdk::calls().clear();
  }

  // An event of the phone's SDK, delivered on the next turn.
  void sdkEvent(const std::string& code, const std::string& level) {
    PhoneSdk::current()->emit(code, level);
    runtime->step();
  }

  void advanceMs(double ms) {
    // The end is fixed once, and whole turns run until it is reached, so the clock may pass it by
    // part of a turn. Zero or less runs no turn.
    const double until = runtime->clock().now() + ms;
    while (runtime->clock().now() < until) runtime->step();
  }

  int countCalls(const std::string& op) const {
    int n = 0;
    for (auto& c : PhoneSdk::calls()) n += c == op;
    return n;
  }
  int linesWith(const std::string& part) const {
    // Counts lines, not occurrences: a line holding the part twice adds one.
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<AdMain> main;
  // Declared before the driver, which reports to it, and so destroyed after it.
  FakeOwner owner;
  std::unique_ptr<AppLovinMax> driver;
  std::vector<std::string> revenue_;
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace adtest
