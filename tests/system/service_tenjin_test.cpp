// Attribution: the conversion tables, the server switch against a loopback server,
// the set-up once both the switch and the consent answer are in (opted out without
// consent), the revenue totals, and the conversion values handed out on iOS only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/native/extension_context.h"
#include "service_test_support.h"
#include "system/MyTenjin.h"
#include "system/MyTenjinConversionMap.h"
#include "tenjin/TenjinExtension.h"

using namespace svctest;
using platform::Value;

// The cases sit on and just beside the row limits: 0.0199 is still row 1 and 0.02 is row 2, while
// 0.29 is low and 0.3 medium. A value below the first row gives 0, and one past the last row stays
// at 63. An unknown mode uses the AD_ONLY table, as 0.5 giving 46 shows.
TEST(MyTenjinConversionMap, TheLastRowAtOrBelowTheLifetimeValueGivesTheValues) {
  struct Case {
    const char* mode;
    double ltv;
    int fine;
    const char* coarse;
  } cases[] = {
      {"AD_ONLY", 0, 1, "low"},        {"AD_ONLY", 0.0199, 1, "low"},   {"AD_ONLY", 0.02, 2, "low"},
      {"AD_ONLY", 0.11, 7, "low"},     {"AD_ONLY", 0.29, 25, "low"},    {"AD_ONLY", 0.3, 26, "medium"},
      {"AD_ONLY", 0.5, 46, "medium"},  {"AD_ONLY", 0.7, 56, "high"},    {"AD_ONLY", 0.95, 63, "high"},
      {"AD_ONLY", 12, 63, "high"},     {"AD_ONLY", -1, 0, "low"},       {"AD_IAP", 0.49, 13, "low"},
      {"AD_IAP", 1, 26, "medium"},     {"AD_IAP", 2, 46, "high"},       {"AD_IAP", 3.5, 56, "high"},
      {"AD_IAP", 17.5, 63, "high"},    {"AD_IAP", 100, 63, "high"},     {"SOMETHING", 0.5, 46, "medium"},
  };
  for (const Case& c : cases) {
    MyTenjin::setAdType(c.mode);
    EXPECT_EQ(MyTenjinConversionMap::ConvertLtvToConversionValue(c.ltv), c.fine) << c.mode << " " << c.ltv;
    EXPECT_EQ(MyTenjinConversionMap::ConvertLtvToCoarseValue(c.ltv), c.coarse) << c.mode << " " << c.ltv;
  }
  // The mode is static, so it goes back to the default here. The revenue tests further down count
  // on the AD_ONLY limits.
  MyTenjin::setAdType();
  EXPECT_EQ(MyTenjinConversionMap::adType(), "AD_ONLY");
}

// The lookup takes the last row whose limit is not above the value, which has one clear answer
// only while the limits rise strictly. Values run from 1 to 63, which leaves 0 for a value below
// the first row.
TEST(MyTenjinConversionMap, BothFineTablesHaveSixtyThreeRisingRows) {
  for (const auto* table :
       {&MyTenjinConversionMap::SkanConversionValueMapAdOnly(), &MyTenjinConversionMap::SkanConversionValueMapAdIap()}) {
    ASSERT_EQ(table->size(), 63u);
    for (size_t k = 0; k < table->size(); ++k) {
      EXPECT_EQ((*table)[k].cv, static_cast<int>(k) + 1);
      // The first row has nothing before it, and k - 1 would wrap round to a huge index there.
      if (k) {
        EXPECT_LT((*table)[k - 1].min, (*table)[k].min) << k;
      }
    }
  }
  // Compared exactly on purpose. A limit reached by adding steps could land a hair above 0.11, and
  // a lifetime value of 0.11 would then fall back to row 6.
  EXPECT_EQ(MyTenjinConversionMap::SkanConversionValueMapAdOnly()[6].min, 0.11) << "the decimal, not a sum of steps";
  EXPECT_EQ(MyTenjinConversionMap::SkanConversionValueMapAdIap()[26].min, 1.05);
}

#ifdef PIPO_HAVE_HTTPLIB
#include "support/fake_server.h"

namespace {

const char* const kSwitch = "tenjin/get_tenjin_stat.php";

// Stands in for the native side of the SDK and for the server. sdkCalls and sdkArgs grow together,
// so an index in one belongs to the same call in the other.
class TenjinTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    platform::native::ExtensionRegistry::install(
        {TenjinExtension::EXTENSION_ID, "1.12.0"},
        [this](const std::string&, platform::native::ExtensionHandler::StatusEmitter) {
          // A local struct cannot reach the fixture's members by itself, so it is handed pointers
          // to the two lists. They belong to the fixture, which has to outlive the handler.
          struct Handler : platform::native::ExtensionHandler {
            std::vector<std::string>* calls;
            std::vector<std::vector<Value>>* args;
            Value call(const std::string& name, const std::vector<Value>& a) override {
              calls->push_back(name);
              args->push_back(a);
              return Value();
            }
          };
          auto h = std::make_unique<Handler>();
          h->calls = &sdkCalls;
          h->args = &sdkArgs;
          return h;
        });
    // Set before any MyTenjin is built, because the object asks for the switch without being told
    // to.
    platform::net::setServerSetting(server.setting());
    server.route(kSwitch, [this](const nettest::Received&) { return switchReply; });
    MyTenjin::setApiKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  }
  void TearDown() override {
    // The object goes first, then the shared service, then the extension beneath it. The service
    // ignores a second set-up, so without the dispose the next test would find it already set up
    // and miss the KTWTenjinSetup call it expects.
    tenjin.reset();
    TenjinExtension::service().dispose();
    platform::native::ExtensionRegistry::uninstall(TenjinExtension::EXTENSION_ID);
    MyTenjin::setApiKey("");
    ServiceTest::TearDown();
  }

  // The device is set first because the switch request names the system and the SDK is used only
  // on supported devices.
  MyTenjin& make(const platform::DeviceFacts& facts) {
    setDevice(facts);
    tenjin = std::make_unique<MyTenjin>();
    return *tenjin;
  }
  // True once a usable reply is in, even an empty one. A failed request does not count, so waiting
  // goes on through it.
  bool answered() {
    return nettest::stepUntil(*runtime, [&] { return tenjin->isCompletedServerCheck(); });
  }

  nettest::FakeServer server;
  nettest::Reply switchReply{200, "1"};
  std::unique_ptr<MyTenjin> tenjin;
  std::vector<std::string> sdkCalls;
  std::vector<std::vector<Value>> sdkArgs;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(TenjinTest, TheSwitchIsAskedOnceWithTheAppAndTheOs) {
  make(platform::DeviceFacts::iphone());
  ASSERT_TRUE(answered());
  ASSERT_EQ(server.countOf(kSwitch), 1u);
  EXPECT_TRUE(server.received()[0].target.rfind("/tenjin/get_tenjin_stat.php?app_id=196&os=ios&rnd=", 0) == 0)
      << server.received()[0].target;
  tenjin->onDeactivate();
  tenjin->onActivate();
  // Eleven seconds is long enough for a repeat, as the failed request below shows, so a resume
  // that started the question over would be noticed.
  runSeconds(11);
  EXPECT_EQ(server.countOf(kSwitch), 1u) << "not asked again on a resume";
}

TEST_F(TenjinTest, TheServersAnswerSwitchesTheServiceOnOrOff) {
  struct Case {
    const char* body;
    bool enabled;
  } cases[] = {{"1", true}, {"0", false}, {"", false}, {" 0", true}, {"00", true}, {"0\n", true}};
  // The body is compared as it stands, neither trimmed nor read as a number. Only an exact "0" or
  // an empty body switches the service off, so "0" with a line break after it means on.
  for (const Case& c : cases) {
    switchReply = {200, c.body};
    make(platform::DeviceFacts::android());
    ASSERT_TRUE(answered()) << c.body;
    EXPECT_EQ(tenjin->isEnabled(), c.enabled) << "[" << c.body << "]";
    tenjin.reset();
  }
  EXPECT_EQ(linesWith("[MyTenjin] <WARNING> apiSuccessHandler() @ 取得データが空のため終了。"), 1);
  EXPECT_EQ(linesWith("[MyTenjin] apiSuccessHandler() @ サーバー側で機能が無効化されています。"), 1);
}

TEST_F(TenjinTest, AnEmptyAnswerEndsTheQuestionForTheRun) {
  switchReply = {200, ""};
  make(platform::DeviceFacts::android());
  ASSERT_TRUE(answered());
  // An empty body is an answer and ends the matter, unlike a failed request. Twenty-five seconds
  // would have room for two repeats.
  runSeconds(25);
  EXPECT_EQ(server.countOf(kSwitch), 1u);
}

TEST_F(TenjinTest, AFailedSwitchRequestIsRepeatedUntilAnswered) {
  switchReply = {503, "busy"};
  make(platform::DeviceFacts::android());
  // The reply is changed only after the first request has been counted, so that one meets the
  // failure and the repeat meets the success.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.countOf(kSwitch) == 1; }));
  switchReply = {200, "1"};
  // Eleven seconds at 24 steps each, taken by hand. Each round waits briefly for the network, so
  // the game's clock does not run far ahead of a reply that takes real time.
  for (int i = 0; i < 11 * 24 && !tenjin->isCompletedServerCheck(); ++i) {
    platform::net::HttpClient::shared().waitForActivity(2);
    runtime->step();
  }
  ASSERT_TRUE(answered());
  EXPECT_EQ(server.countOf(kSwitch), 2u);
  EXPECT_TRUE(tenjin->isEnabled());
}

TEST_F(TenjinTest, TheSdkStartsWhenBothTheSwitchAndTheConsentAreIn) {
  // Consent first, then the switch.
  MyTenjin& t = make(platform::DeviceFacts::android());
  t.setOptInOut(true);
  EXPECT_TRUE(sdkCalls.empty());
  EXPECT_TRUE(logged("initialize() @ スキップ: サーバーチェックが未完了。"));
  // Nothing is asked of t here: the consent was kept, and the arriving answer finishes the start
  // by itself.
  ASSERT_TRUE(answered());
  EXPECT_EQ(sdkCalls, (Calls{"KTWTenjinSetup", "KTWTenjinConnect"})) << "no postback off iOS";
  EXPECT_EQ(sdkArgs[0], std::vector<Value>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"});
  EXPECT_TRUE(t.isInitialized());
  EXPECT_FALSE(logged("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")) << "the key is never logged";
}

// The opt-out has to come after the set-up, which creates what it acts on, and before the connect,
// so that the SDK never connects for this player without knowing the refusal.
TEST_F(TenjinTest, WithoutConsentTheSdkIsOptedOutBeforeItConnects) {
  MyTenjin& t = make(platform::DeviceFacts::iphone());
  ASSERT_TRUE(answered());
  EXPECT_TRUE(sdkCalls.empty());
  t.setOptInOut(false);
  EXPECT_EQ(sdkCalls, (Calls{"KTWTenjinSetup", "KTWTenjinOptOut", "KTWTenjinConnect",
                             "KTWTenjinUpdatePostbackConversionValue"}));
  // With no revenue the lifetime value is 0, which is row 1 of the table: value 1 and low.
  EXPECT_EQ(sdkArgs.back(), (std::vector<Value>{1, "low", false}));
  // A second answer repeats everything but the set-up, which the facade ignores.
  sdkCalls.clear();
  t.setOptInOut(false);
  EXPECT_EQ(sdkCalls, (Calls{"KTWTenjinOptOut", "KTWTenjinConnect", "KTWTenjinUpdatePostbackConversionValue"}));
}

TEST_F(TenjinTest, AConsentingPlayerGetsNoOptOut) {
  MyTenjin& t = make(platform::DeviceFacts::iphone());
  ASSERT_TRUE(answered());
  t.setOptInOut(true);
  EXPECT_EQ(sdkCalls, (Calls{"KTWTenjinSetup", "KTWTenjinConnect", "KTWTenjinUpdatePostbackConversionValue"}));
}

TEST_F(TenjinTest, SwitchedOffOrOnTheDesktopTheSdkIsNeverCalled) {
  switchReply = {200, "0"};
  MyTenjin& off = make(platform::DeviceFacts::iphone());
  ASSERT_TRUE(answered());
  off.setOptInOut(true);
  EXPECT_TRUE(logged("initialize() @ スキップ: サーバー側で無効化されている。"));
  // Destroyed before the next device is set, so off must not be used from here on. The second half
  // has the server say yes, which leaves the device as the one reason for the refusal.
  tenjin.reset();
  switchReply = {200, "1"};
  MyTenjin& desktop = make(platform::DeviceFacts::desktop());
  ASSERT_TRUE(answered());
  desktop.setOptInOut(true);
  EXPECT_TRUE(logged("initialize() @ この端末はサポートされていません。"));
  EXPECT_TRUE(sdkCalls.empty());
  EXPECT_TRUE(server.received().back().target.find("os=other") != std::string::npos);
}

TEST_F(TenjinTest, AdRevenueInDollarsAddsUpAndOtherCurrenciesAreIgnored) {
  MyTenjin& t = make(platform::DeviceFacts::android());
  // The total is stored as text and has to be read as a number before adding: 0.25 and 0.0123 make
  // 0.2623. Joining the texts would spoil it.
  store.data["System.Tenjin.AdRevenue"] = "0.25";  // as the store gives it back after a restart
  t.addAdRevenue(0.0123, "USD");
  EXPECT_DOUBLE_EQ(t.getAdRevenue(), 0.2623);
  EXPECT_EQ(store.flushes, 1);
  // The currency code must match exactly, so lower-case usd is ignored just as JPY is.
  t.addAdRevenue(1, "usd");
  t.addAdRevenue(1, "JPY");
  EXPECT_DOUBLE_EQ(t.getAdRevenue(), 0.2623);
  // Purchases are taken in yen and kept in dollars at 150 to one, so 300 yen add 2. For purchases
  // it is USD that is ignored, the reverse of ad revenue.
  t.addIapRevenue(300, "JPY");
  EXPECT_DOUBLE_EQ(t.getIapRevenue(), 2);
  t.addIapRevenue(3, "USD");
  EXPECT_DOUBLE_EQ(t.getIapRevenue(), 2);
  EXPECT_EQ(saved("System.Tenjin.ConversionValue"), "<absent>") << "no conversion values off iOS";
}

// Each revenue finite, their sum not: the saved total would read "Infinity" for good.
TEST_F(TenjinTest, ARevenueWhoseSumIsNotFiniteIsRefusedAndTheTotalKept) {
  MyTenjin& t = make(platform::DeviceFacts::android());
  t.addAdRevenue(1e308, "USD");
  // The sum would be 2e308, above the largest double of about 1.797e308, so it becomes infinite.
  // The check has to be on the sum, since both parts pass on their own.
  t.addAdRevenue(1e308, "USD");
  EXPECT_DOUBLE_EQ(t.getAdRevenue(), 1e308);
  EXPECT_EQ(saved("System.Tenjin.AdRevenue"), platform::Value(1e308).toString());
  store.data["System.Tenjin.IAPRevenue"] = "1.79e308";  // as a long life of purchases left it
  t.addIapRevenue(1.5e308, "JPY");                      // 1e306 dollars more: past the largest number
  EXPECT_DOUBLE_EQ(t.getIapRevenue(), 1.79e308);
  EXPECT_EQ(store.flushes, 1) << "only the first sum, which stayed finite, was written";
  EXPECT_TRUE(logged("AddAdRevenue() @ 合計が有効な数値にならないため加算しません: "));
  EXPECT_TRUE(logged("AddIapRevenue() @ 合計が有効な数値にならないため加算しません: "));
}

// The pair is worked out and saved from the start, and held back until the SDK is connected.
// Revenue earned before the consent answer is therefore not lost for the conversion values.
TEST_F(TenjinTest, OnIosTheValuesAreKeptBeforeTheSdkIsUpAndDeliveredWhenItIs) {
  MyTenjin& t = make(platform::DeviceFacts::iphone());
  t.updatePostbackConversionValue(true);  // as the life cycle asks at start-up
  EXPECT_EQ(saved("System.Tenjin.ConversionValue"), "1") << "a fresh install reads (0, low): LTV 0 is a change";
  EXPECT_EQ(saved("System.Tenjin.CoarseValue"), "low");
  t.addAdRevenue(0.3, "USD");
  EXPECT_EQ(saved("System.Tenjin.ConversionValue"), "26");
  EXPECT_EQ(saved("System.Tenjin.CoarseValue"), "medium");
  EXPECT_TRUE(sdkCalls.empty()) << "no context yet";
  const int flushes = store.flushes;
  // The total becomes 0.301, still row 26 and medium, so the pair is not written again.
  t.addAdRevenue(0.001, "USD");
  EXPECT_EQ(store.flushes, flushes + 1) << "only the revenue: the pair did not change";
  ASSERT_TRUE(answered());
  t.setOptInOut(true);
  // The connect delivers the pair saved earlier, with no new revenue needed to set it off.
  EXPECT_EQ(sdkArgs.back(), (std::vector<Value>{26, "medium", false}));
  t.addAdRevenue(0.5, "USD");
  EXPECT_EQ(sdkCalls.back(), "KTWTenjinUpdatePostbackConversionValue");
  // 0.301 and 0.5 make 0.801, which lies between the rows for 0.7 and 0.95, that is 56 and 63, and
  // is now high. With the SDK up, the change is passed on within the call.
  EXPECT_EQ(sdkArgs.back(), (std::vector<Value>{59, "high", false}));
}

TEST_F(TenjinTest, WithoutAServerTheSwitchIsNotAsked) {
  platform::net::setServerSetting("");
  MyTenjin& t = make(platform::DeviceFacts::iphone());
  runSeconds(1);
  EXPECT_EQ(server.count(), 0u);
  // The check stays open instead of counting as a yes or a no. The SDK waits for this answer, so
  // without a server it does not start.
  EXPECT_FALSE(t.isCompletedServerCheck());
  EXPECT_EQ(linesWith("[MyTenjin] <WARNING> requestServerSwitch() @ "), 1);
}
#endif  // PIPO_HAVE_HTTPLIB
