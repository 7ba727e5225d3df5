// The wrapper: neutral answers before set-up, the substitute on the desktop, and on a
// phone the named native calls and the status events of the extension.
#include <memory>
#include <string>
#include <vector>

#include "max/MaxAdViewPosition.h"
#include "max/stub/MaxStub.h"
#include "max_fixture.h"
#include "platform/native/extension_context.h"

using platform::Value;
using platform::native::ExtensionHandler;
using platform::native::ExtensionRegistry;

namespace {

// The native side of a phone: records each call with its arguments, answers the
// readiness questions with true and lets the test raise status events.
struct FakeNative : ExtensionHandler {
  explicit FakeNative(StatusEmitter e) : emit(std::move(e)) {}
  Value call(const std::string& name, const std::vector<Value>& args) override {
    std::string line = name;
    for (const Value& a : args) line += " " + a.toString();
    // Name and arguments are joined with one space before each argument, so CreateBanner with "BN"
    // and "bottom_center" is recorded as "jp.mirabo.Max.CreateBanner BN bottom_center". An
    // argument whose text is empty still adds its space, which leaves the line with a space at its
    // end.
    calls().push_back(line);
    // A part of the name decides the answer: "jp.mirabo.Max.ShowRewardedAd" contains ".Show" and
    // gets true. A name with neither part gets a default Value.
    if (name.find(".IsReady") != std::string::npos || name.find(".Show") != std::string::npos) return Value(true);
    return Value();
  }
  // One static list serves all instances, so the record outlives the handler that wrote it. SetUp
  // has to clear it, or a test would see the calls of the test before.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
  // Does not own the handler. It returns a reference so that the factory in SetUp can store the
  // newest handler there; the pointer is good only as long as that handler lives.
  static FakeNative*& last() {
    static FakeNative* p = nullptr;
    return p;
  }
  StatusEmitter emit;
};

class MaxNativeTest : public MaxTest {
 protected:
  void SetUp() override {
    MaxTest::SetUp();
    FakeNative::calls().clear();
    // The extension has to be registered before a test calls setup(), which throws on a phone when
    // the native side is absent.
    ExtensionRegistry::install({Max::EXTENSION_ID, "6.1.0"}, [](const std::string&, ExtensionHandler::StatusEmitter e) {
      auto handler = std::make_unique<FakeNative>(std::move(e));
      // The raw pointer is taken before the return hands ownership on; the object itself stays at
      // the same address on the heap.
      FakeNative::last() = handler.get();
      return handler;
    });
    setDevice(platform::DeviceFacts::android());
  }
  void TearDown() override {
    MaxTest::TearDown();
    // The registry is shared by the whole program. Left in place, the entry would still be found
    // by later tests such as the one that expects the version of a missing extension to be
    // "ERROR".
    ExtensionRegistry::uninstall(Max::EXTENSION_ID);
  }
};

TEST_F(MaxTest, BeforeSetUpEveryCallDoesNothingAndEveryQuestionAnswersFalse) {
  auto max = Max::service();
  record(*max);
  max->initializeSdk(true);
  max->loadInterstitialAd();
  max->createBanner("b", MaxAdViewPosition::BOTTOM_CENTER);
  EXPECT_FALSE(max->isInitializedSdk());
  EXPECT_FALSE(max->isReadyInterstitialAd());
  EXPECT_FALSE(max->isReadyRewardedAd());
  EXPECT_FALSE(max->showInterstitialAd());
  EXPECT_FALSE(max->showRewardedAd());
  EXPECT_FALSE(max->isMuted());
  // Events may also arrive on a later turn, so two frames pass before the list is checked. Without
  // them the test would prove only that nothing was raised inside the calls.
  runtime->runFrames(2);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(max->hasContext());
  EXPECT_EQ(max->stub(), nullptr);
}

TEST_F(MaxTest, OnTheDesktopSetUpMakesOneSubstituteThatAnswersTheCalls) {
  auto max = Max::service();
  record(*max);
  max->setup(runtime->stage());
  MaxStub* stub = max->stub();
  ASSERT_NE(stub, nullptr);
  EXPECT_TRUE(max->isUseStub());
  max->setup(runtime->stage());
  EXPECT_EQ(max->stub(), stub) << "a second set-up does nothing";
  EXPECT_EQ(runtime->stage().numChildren(), 1) << "one ad layer";

  max->setConsentFlowSettings(false, "https://example.invalid/app_p/privacy.html");
  max->setMute(true);
  EXPECT_FALSE(max->isMuted()) << "the desktop has no mute of its own";
  EXPECT_FALSE(max->isInitializedSdk());
  max->initializeSdk();
  EXPECT_TRUE(max->isInitializedSdk());
  // No frame runs between initializeSdk() and this line, so the event can only have come from
  // inside the call.
  EXPECT_EQ(events, std::vector<std::string>{"didInitializeSdk null"}) << "raised inside the call";
}

TEST_F(MaxTest, TheVersionOfAMissingExtensionIsError) {
  EXPECT_EQ(Max::extensionVersion(), "ERROR");
  EXPECT_TRUE(logged("[Max] <ERROR> getExtensionVersion() @ ExtensionError: "));
}

TEST_F(MaxTest, SupportedDevicesAreThePhonesAndWindows) {
  EXPECT_TRUE(Max::isSupported());
  platform::DeviceFacts other = platform::DeviceFacts::desktop();
  // The rest of the facts stay those of the desktop, so the change from supported to unsupported
  // rests on this one field.
  other.manufacturer = "Desktop Linux";
  setDevice(other);
  EXPECT_FALSE(Max::isSupported());
  // Drops the current wrapper, so that the next service() makes a new one and logs again. The log
  // is cleared in between, so the line can come only from that second call.
  Max::service()->dispose();
  lines.clear();
  Max::service();
  EXPECT_TRUE(logged("[Max] Unsupported platform. All calls will be ignored."));
}

TEST_F(MaxTest, DisposeLeavesAFreshWrapperForTheNextUse) {
  auto first = Max::service();
  first->setup(runtime->stage());
  first->dispose();
  auto second = Max::service();
  // Holding first keeps its memory in use, so the second wrapper cannot get the same address by
  // chance.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(second->stub(), nullptr);
  second->setup(runtime->stage());
  EXPECT_EQ(runtime->stage().numChildren(), 1) << "the new substitute takes over the ad layer";
}

TEST_F(MaxNativeTest, OnAPhoneEachOperationIsOneNamedCallWithItsArguments) {
  auto max = Max::service();
  max->setup(runtime->stage());
  EXPECT_TRUE(max->hasContext());
  EXPECT_FALSE(max->isUseStub());
  max->setConsentFlowSettings(false, "https://x/app_p/privacy.html");
  max->initializeSdk(false);
  max->initInterstitialAd("IS");
  EXPECT_TRUE(max->isReadyInterstitialAd());
  EXPECT_TRUE(max->showRewardedAd());
  max->createBanner("BN", MaxAdViewPosition::BOTTOM_CENTER);
  max->updateMRecPosition("MR", 0.5, 540, 1170);
  max->setMute(true);
  // The whole list is compared, so a missing, extra or reordered call fails. It begins with the
  // consent settings, which shows that setup() itself makes no recorded call.
  EXPECT_EQ(FakeNative::calls(), (std::vector<std::string>{
                                     "jp.mirabo.Max.SetConsentFlowSettings false https://x/app_p/privacy.html ",
                                     "jp.mirabo.Max.InitializeSdk false",
                                     "jp.mirabo.Max.InitInterstitialAd IS",
                                     "jp.mirabo.Max.IsReadyInterstitialAd",
                                     "jp.mirabo.Max.ShowRewardedAd",
                                     "jp.mirabo.Max.CreateBanner BN bottom_center",
                                     "jp.mirabo.Max.UpdateMRecPosition MR 0.5 540 1170",
                                     "jp.mirabo.Max.SetMute true",
                                 }));
  EXPECT_EQ(Max::extensionVersion(), "6.1.0");
}

TEST_F(MaxNativeTest, StatusEventsBecomeMaxEventsOnALaterTurnAndOnesWithoutACodeAreDropped) {
  auto max = Max::service();
  record(*max);
  max->setup(runtime->stage());
  ASSERT_NE(FakeNative::last(), nullptr);
  // Of the three events raised here the first alone gets through, as "didLoad IS": the ad unit is
  // cut out of the text without the space before the comma. An empty code and an unknown code both
  // lead to nothing.
  FakeNative::last()->emit("didLoad", "AdUnitID:IS , AdNetworkName:AppLovin");
  FakeNative::last()->emit("", "AdUnitID:IS");
  FakeNative::last()->emit("somethingElse", "AdUnitID:IS");
  // emit() has already returned, yet nothing has been recorded; the event waits until step() runs
  // the next turn.
  EXPECT_TRUE(events.empty());
  runtime->step();
  EXPECT_EQ(events, std::vector<std::string>{"didLoad IS"});
}

TEST_F(MaxNativeTest, SetUpFailsWhenTheNativeSideIsMissingAndMayBeTriedAgain) {
  ExtensionRegistry::uninstall(Max::EXTENSION_ID);
  auto max = Max::service();
  EXPECT_THROW(max->setup(runtime->stage()), std::exception);
  // A failed set-up must not count as done, or the second setup() below would have no effect.
  EXPECT_FALSE(max->hasContext());
  // Unlike the factory in SetUp, this one leaves last() alone, so the new handler cannot be
  // reached through it.
  ExtensionRegistry::install({Max::EXTENSION_ID, "6.1.0"}, [](const std::string&, ExtensionHandler::StatusEmitter e) {
    return std::make_unique<FakeNative>(std::move(e));
  });
  max->setup(runtime->stage());
  EXPECT_TRUE(max->hasContext());
}

}  // namespace
