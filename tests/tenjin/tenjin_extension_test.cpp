// The attribution facade: nothing is called before setup, the key goes out once per
// context, each operation is one named call with its arguments in order, and the
// version comes from the extension's descriptor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device_facts.h"
#include "platform/native/extension_context.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "tenjin/TenjinAppStoreType.h"
#include "tenjin/TenjinExtension.h"
#include "tessel/utility/Device.h"

using platform::Value;

namespace {

// One call as the native side received it; the tests compare both the name and the arguments in
// order.
struct Call {
  std::string name;
  std::vector<Value> args;
};

// Stands in for the native extension. It writes through pointers to the fixture's members, which
// it does not own, so the record outlasts the context that made it.
struct Recorder : platform::native::ExtensionHandler {
  explicit Recorder(std::vector<Call>* calls, Value* cmpAnswer) : calls(calls), cmpAnswer(cmpAnswer) {}
  Value call(const std::string& name, const std::vector<Value>& args) override {
    calls->push_back({name, args});
    // Only the CMP call gets a real answer; the others return an empty Value.
    return name == "KTWTenjinOptInOutUsingCMP" ? *cmpAnswer : Value();
  }
  std::vector<Call>* calls;
  Value* cmpAnswer;
};

class TenjinExtensionTest : public ::testing::Test {
 protected:
  // The trace sink is added before the runtime and the extension, so their lines are caught as
  // well.
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    install("1.12.0");
  }
  // The service is shared between tests, so its context is disposed before the extension is
  // uninstalled. The device facts are put back before Device is reset. The sink goes last because
  // its lambda uses this fixture.
  void TearDown() override {
    TenjinExtension::service().dispose();
    platform::native::ExtensionRegistry::uninstall(TenjinExtension::EXTENSION_ID);
    platform::deviceFacts() = platform::DeviceFacts::desktop();
    tessel::Device::reset();
    runtime.reset();
    platform::removeTraceSink(sink);
  }
  void install(const std::string& version) {
    platform::native::ExtensionRegistry::install(
        {TenjinExtension::EXTENSION_ID, version},
        [this](const std::string&, platform::native::ExtensionHandler::StatusEmitter) {
          // This counts contexts opened, not setup calls. Every context's recorder writes to the
          // same list, so calls runs on across a dispose.
          ++opened;
          return std::make_unique<Recorder>(&calls, &cmpAnswer);
        });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
  }
  int linesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::vector<Call> calls;
  // True by default, so a false from optInOutUsingCMP() shows that the handler was not asked.
  Value cmpAnswer = true;
  int opened = 0;
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace

TEST_F(TenjinExtensionTest, NothingIsCalledBeforeSetup) {
  TenjinExtension& sdk = TenjinExtension::service();
  sdk.connect();
  sdk.optOut();
  sdk.updatePostbackConversionValue(5);
  // The recorder would answer true, so this false comes from the facade itself.
  EXPECT_FALSE(sdk.optInOutUsingCMP());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(opened, 0);
}

TEST_F(TenjinExtensionTest, TheKeyGoesOutOncePerContext) {
  TenjinExtension& sdk = TenjinExtension::service();
  sdk.setup("KEY1");
  // With a context already open, this second setup is ignored. One context was opened, and the
  // only call still carries KEY1.
  sdk.setup("KEY2");
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(names(), std::vector<std::string>{"KTWTenjinSetup"});
  EXPECT_EQ(calls[0].args, std::vector<Value>{"KEY1"});
  sdk.dispose();
  sdk.connect();
  // The count is still 1, so neither the dispose nor the connect after it reached the extension.
  EXPECT_EQ(calls.size(), 1u) << "dropped after dispose";
  sdk.setup("KEY2");
  // After a dispose, setup opens a second context and sends its own key, so KEY2 goes out this
  // time.
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(calls.back().args, std::vector<Value>{"KEY2"});
}

TEST_F(TenjinExtensionTest, EachOperationIsOneNamedCallWithItsArguments) {
  TenjinExtension& sdk = TenjinExtension::service();
  sdk.setup("KEY");
  // The setup call is dropped from the record, so that index 0 is the first operation below.
  calls.clear();
  sdk.setAppStoreType(TenjinAppStoreType::GOOGLEPLAY);
  sdk.debugLogs();
  sdk.optIn();
  sdk.optOut();
  EXPECT_TRUE(sdk.optInOutUsingCMP());
  sdk.connect();
  sdk.transaction("p", "USD", 2, 0.99);
  sdk.transactionForAndroid("p", "JPY", 1, 120, "receipt", "signature");
  sdk.transactionForIOS("p", "JPY", 1, 120, "tx", "receipt");
  sdk.eventWithName("name");
  sdk.eventWithNameAndValue("name", 12);
  sdk.updatePostbackConversionValue(5);
  sdk.updatePostbackConversionValue(63, "high", true);
  // The list follows the order of the calls above. Both phone purchases share
  // KTWTenjinTransaction2 and differ in their last two values: receipt and signature for Android,
  // transaction and receipt for iOS. The number 12 goes out as the text "12", and a conversion
  // value given alone is filled up with "medium" and false.
  const std::vector<std::pair<std::string, std::vector<Value>>> expected = {
      {"KTWTenjinSetAppStoreType", {"googleplay"}},
      {"KTWTenjinDebugLogs", {}},
      {"KTWTenjinOptIn", {}},
      {"KTWTenjinOptOut", {}},
      {"KTWTenjinOptInOutUsingCMP", {}},
      {"KTWTenjinConnect", {}},
      {"KTWTenjinTransaction", {"p", "USD", 2, 0.99}},
      {"KTWTenjinTransaction2", {"p", "JPY", 1, 120.0, "receipt", "signature"}},
      {"KTWTenjinTransaction2", {"p", "JPY", 1, 120.0, "tx", "receipt"}},
      {"KTWTenjinEventWithValue", {"name"}},
      {"KTWTenjinEventWithNameAndValue", {"name", "12"}},
      {"KTWTenjinUpdatePostbackConversionValue", {5, "medium", false}},
      {"KTWTenjinUpdatePostbackConversionValue", {63, "high", true}},
  };
  // The size is asserted first, since the loop indexes calls by the length of expected.
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].first) << i;
    EXPECT_EQ(calls[i].args, expected[i].second) << expected[i].first;
  }
}

TEST_F(TenjinExtensionTest, ASetupThatCannotOpenTheContextCallsNothing) {
  platform::native::ExtensionRegistry::uninstall(TenjinExtension::EXTENSION_ID);
  TenjinExtension& sdk = TenjinExtension::service();
  sdk.setup("KEY");
  // A setup that fails must not mark the service as set up, or the later one would be ignored like
  // a repeated setup.
  EXPECT_FALSE(sdk.hasContext());
  install("1.12.0");
  sdk.setup("KEY");
  EXPECT_TRUE(sdk.hasContext()) << "a later setup tries again";
  // Only the second setup shows here; the failed one left no call behind.
  EXPECT_EQ(names(), std::vector<std::string>{"KTWTenjinSetup"});
}

TEST_F(TenjinExtensionTest, TheVersionIsTheDescriptorsOrError) {
  EXPECT_EQ(TenjinExtension::extensionVersion(), "1.12.0");
  platform::native::ExtensionRegistry::uninstall(TenjinExtension::EXTENSION_ID);
  EXPECT_EQ(TenjinExtension::extensionVersion(), "ERROR");
  EXPECT_EQ(linesWith("[TenjinExtension] <ERROR> getExtensionVersion() @ ExtensionError: "), 1);
  // The shorter text is part of the longer one above, so the ExtensionError line counts in both.
  // The 2 therefore means that line and one more error line.
  EXPECT_EQ(linesWith("[TenjinExtension] <ERROR> getExtensionVersion() @ "), 2);
}

TEST_F(TenjinExtensionTest, OnlyPhonesAreSupported) {
  for (auto [facts, supported] : {std::pair{platform::DeviceFacts::iphone(), true},
                                  {platform::DeviceFacts::android(), true},
                                  {platform::DeviceFacts::desktop(), false}}) {
    // The facts are changed before Device is reset, so that what it reports next comes from the
    // new ones.
    platform::deviceFacts() = facts;
    tessel::Device::reset();
    EXPECT_EQ(TenjinExtension::isSupported(), supported) << facts.manufacturer;
  }
}
