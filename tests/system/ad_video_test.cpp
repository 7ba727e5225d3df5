// Video ads through the ad manager on the desktop substitute: one result per request,
// the game suspended and resumed around every play, the views counted and the events
// sent, the wait for a rewarded video with its cancel and its time-out.
#include "ad_test_support.h"
#include "lib/SoundMaster.h"
#include "platform/system_services.h"
#include "tessel/pop/BaseVideoLoading.h"
#include "tessel/pop/DefaultVideoLoading.h"

namespace adtest {
namespace {

// Each test asks the manager for a video, presses a button on the substitute's full-screen view
// and checks what the recorder heard. A request either plays at once, which suspends the game
// until the video ends, or, for a rewarded video that is not loaded, waits behind the overlay
// without suspending anything. The answer is a single word: finished, canceled, failed or timeout.
// Rewarded results need settle before they are checked, while an interstitial's arrives during the
// press itself. Views and analytics events are recorded only for a video that finished.
class VideoTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    main->soundMaster = std::make_unique<SoundMaster>(main.get());
    startUpAds();
    startScenes();
  }

  AdManager::VideoCallback recorder() {
    return [this](const std::string& result) {
      results.push_back(result);
      // The suspend flag is noted at the moment of the answer, so a test can tell whether the game
      // was resumed before its caller heard, and not merely by the end.
      suspendedWhenHeard.push_back(main->chudanFlg);
    };
  }

  bool eventSent(const std::string& name) const {
    for (const auto& e : platform::headlessServices().analyticsEvents())
      if (e.name == name) return true;
    return false;
  }

  // Waits out the driver's second after a rewarded close.
  void settle() { advanceMs(1200); }

  std::vector<std::string> results;
  std::vector<int> suspendedWhenHeard;
};

struct RewardCase {
  const char* what;
  // A pointer to a member function lets the table name the button before any view exists; the test
  // applies it to the live view later.
  platform::Sprite* (MaxStubVideoAdView::*button)() const;
  std::string result;
  bool counted;
};

// Every row runs the same play from start to end; only the button pressed and what should follow
// from it differ.
class RewardedButtons : public VideoTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedButtons, TheResultComesOnceAfterTheGameIsResumed) {
  const RewardCase& c = GetParam();
  startSdk();
  loadRewarded();
  // The rate is read before the play because suspending sets it to 0. Resuming must bring back
  // this value, not some default.
  const int fps = static_cast<int>(runtime->stage().frameRate);
  ads->playRewardedAd("StageHint", recorder());

  EXPECT_TRUE(ads->isPlayingVideoAd());
  EXPECT_TRUE(ads->isPlayingInterstitial()) << "both questions cover either kind";
  EXPECT_EQ(main->chudanFlg, 1);
  EXPECT_TRUE(MainShori::chudanSystemFlg);
  EXPECT_EQ(runtime->stage().frameRate, 0);
  EXPECT_TRUE(main->soundMaster->sm->isMutedFromSystem());
  EXPECT_EQ(linesWith("[AdManager] -------------------- VIDEO AD START --------------------"), 1);

  // The window coming back while the video plays leaves the game suspended.
  runtime->postInput(platform::Runtime::InputKind::Activate);
  runtime->step();
  // Activation normally resumes a suspended game, but a playing video keeps its own hold on it
  // until the video ends.
  EXPECT_EQ(main->chudanFlg, 1);

  pressOn(*(stub()->videoView()->*c.button)());
  settle();
  EXPECT_EQ(results, std::vector<std::string>{c.result}) << c.what;
  EXPECT_EQ(suspendedWhenHeard, std::vector<int>{0}) << "the game is resumed before the caller hears";
  EXPECT_EQ(runtime->stage().frameRate, fps);
  EXPECT_FALSE(MainShori::chudanSystemFlg);
  EXPECT_FALSE(main->soundMaster->sm->isMutedFromSystem());
  EXPECT_FALSE(ads->isPlayingVideoAd());
  EXPECT_EQ(ads->getRewardedAdViewsCount(), c.counted ? 1 : 0) << c.what;
  EXPECT_EQ(eventSent("RV-StageHint"), c.counted) << c.what;
  // Only a finished video restarts the seconds since the last one, so the other rows make no claim
  // about them.
  if (c.counted) { EXPECT_LE(ads->getLastRewardVideoSec(), 1); }
  // The extra frames give a late second answer time to arrive and be caught.
  runtime->runFrames(200);
  EXPECT_EQ(results.size(), 1u) << "exactly once";
}

// Stopping and closing both give "canceled", and a playback failure gives "failed". None of these
// three is counted or sends an event; only watching to the end does.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RewardedButtons,
    ::testing::Values(RewardCase{"watched to the end", &MaxStubVideoAdView::rewardButton, "finished", true},
                      RewardCase{"stopped", &MaxStubVideoAdView::cancelButton, "canceled", false},
                      RewardCase{"closed", &MaxStubVideoAdView::xButton, "canceled", false},
                      RewardCase{"failed to play", &MaxStubVideoAdView::failedButton, "failed", false}));

TEST_F(VideoTest, ARewardedVideoThatIsNotReadyYetPlaysOnceItHasLoaded) {
  startSdk();
  // loadRewarded is left out on purpose, so the request finds nothing ready and has to wait.
  ads->playRewardedAd("StickerHint", recorder());
  auto* overlay = ads->videoLoadingPop();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->visible);
  EXPECT_EQ(main->getChildIndex(overlay), main->numChildren() - 1) << "the overlay covers the scene";
  EXPECT_TRUE(ads->isWaitingForRewardedAd());
  for (int n = 0; n < 200 && !ads->isPlayingVideoAd(); ++n) runtime->runFrames(1);
  ASSERT_TRUE(ads->isPlayingVideoAd());
  EXPECT_FALSE(overlay->visible);
  EXPECT_TRUE(results.empty()) << "the wait counts nothing and answers nothing";
  pressOn(*stub()->videoView()->rewardButton());
  settle();
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
  EXPECT_TRUE(eventSent("RV-StickerHint"));
}

// No ad-unit reply is handed over here, unlike in startSdk. With the default empty server setting,
// setup alone is enough for a placeholder video to load.
TEST_F(VideoTest, WithNoServerAHintVideoIsThePlaceholderAndWatchingItToTheEndFinishes) {
  ads->setup("dummy-idfa", true);  // what the opt-in chain hands over on a desktop
  loadRewarded();
  ads->playRewardedAd("StageHint", recorder());
  ASSERT_NE(stub(), nullptr);
  ASSERT_NE(stub()->videoView(), nullptr);
  EXPECT_EQ(stub()->videoView()->parent(), stub()->adLayer());
  EXPECT_EQ(stub()->videoView()->titleText(), "ダミー動画リワード (VideoAd)");
  pressOn(*stub()->videoView()->rewardButton());
  settle();
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
  EXPECT_TRUE(eventSent("RV-StageHint"));
}

// The maker's server does not answer: no ad unit ever comes, so no video can be had.
class VideoWithoutUnitsTest : public VideoTest {
 protected:
  // The address is set in the constructor because the fixture's SetUp passes it on before it
  // builds the application object; setting it in the test body would come too late.
  VideoWithoutUnitsTest() { server = "127.0.0.1:1"; }
};

TEST_F(VideoWithoutUnitsTest, NoRewardedVideoWithinThirtySecondsEndsTheWaitWithTimeout) {
  ads->playRewardedAd("StageHint", recorder());
  // The wait is checked on both sides of its limit: at 29.9 seconds nothing has been answered, and
  // 0.2 seconds later, at 30.1, the time-out has.
  advanceMs(29900);
  EXPECT_EQ(linesWith("isReadyRewardedAd() @ 利用不可"), 1) << "said once for the wait, not once a frame";
  EXPECT_TRUE(results.empty());
  advanceMs(200);
  EXPECT_EQ(results, std::vector<std::string>{"timeout"});
  EXPECT_FALSE(ads->videoLoadingPop()->visible);
  EXPECT_FALSE(ads->isWaitingForRewardedAd());
  EXPECT_EQ(ads->getRewardedAdViewsCount(), 0);
  EXPECT_EQ(linesWith("VIDEO AD START"), 0) << "no video started, so the game was never suspended";
}

TEST_F(VideoTest, TheCancelButtonOfTheWaitGivesCanceledAtTheNextFrame) {
  ads->playRewardedAd("StageHint", recorder());
  auto* overlay = dynamic_cast<tessel::DefaultVideoLoading*>(ads->videoLoadingPop());
  ASSERT_NE(overlay, nullptr);
  pressOn(*overlay->cancelButton());
  // The press only sets the overlay's flag. The wait looks at it on a frame, so one more has to
  // run before the answer comes.
  runtime->runFrames(1);
  EXPECT_EQ(results, std::vector<std::string>{"canceled"});
  EXPECT_FALSE(overlay->visible);
  // This is longer than the thirty-second limit, so a timer left running would add a "timeout" to
  // the results.
  advanceMs(31000);
  EXPECT_EQ(results.size(), 1u) << "the stopped timer answers nothing later";
}

TEST_F(VideoTest, AnInterstitialWithNothingLoadedFailsAtOnceCountingNothing) {
  ads->playInterstitial("SceneChange", recorder(), InterAdType::SCENE_CHANGE);
  // No frame has run since the call: an interstitial has no wait, and the answer is given before
  // playInterstitial returns.
  EXPECT_EQ(results, std::vector<std::string>{"failed"});
  EXPECT_EQ(ads->getInterstitialViewsCount(), 0);
  EXPECT_FALSE(eventSent("IS-SceneChange"));
  EXPECT_TRUE(interCalls.empty()) << "the start callback waits for a video that plays";
}

TEST_F(VideoTest, AClosedInterstitialIsFinishedCountedAndSent) {
  startSdk();
  // Unlike a rewarded video, the interstitial is ready as soon as the SDK has started, so no
  // frames are run for it.
  ASSERT_TRUE(ads->isReadyInterstitial());
  ads->playInterstitial("SceneChange", recorder(), InterAdType::SCENE_CHANGE);
  EXPECT_EQ(interCalls, std::vector<std::string>{"start video SceneChange"});
  EXPECT_EQ(main->chudanFlg, 1);
  pressOn(*stub()->videoView()->closeButton());
  EXPECT_EQ(results, std::vector<std::string>{"finished"}) << "an interstitial ends at its close";
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_EQ(ads->getInterstitialViewsCount(), 1);
  // The count is also read straight from the store, to show that it is kept under this key and not
  // only inside the manager.
  EXPECT_EQ(store.data["System.ISCount"].toInt(), 1);
  EXPECT_TRUE(eventSent("IS-SceneChange"));
}

// The two refused requests answer their own callback at once. The first request's callback and its
// placement name must survive them, which is why the event sent at the end is for StageHint and
// not StickerHint.
TEST_F(VideoTest, ARequestWhileAVideoPlaysFailsOnItsOwnAndThePlayingOneKeepsItsCaller) {
  startSdk();
  loadRewarded();
  std::vector<std::string> second;
  ads->playRewardedAd("StageHint", recorder());
  ads->playInterstitial("SceneChange", [&](const std::string& r) { second.push_back(r); });
  ads->playRewardedAd("StickerHint", [&](const std::string& r) { second.push_back(r); });
  EXPECT_EQ(second, (std::vector<std::string>{"failed", "failed"}));
  pressOn(*stub()->videoView()->rewardButton());
  settle();
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
  EXPECT_TRUE(eventSent("RV-StageHint"));
  EXPECT_FALSE(eventSent("RV-StickerHint"));
}

TEST_F(VideoTest, TheSceneControllersInterstitialPlaysBehindTheCurtainAndResetsTheConditions) {
  startSdk();
  // The controller asks this check during a change, so it has to be true before toScene is called.
  interstitialDue = true;
  controller->toScene(sctest::SceneB::sceneClass());
  for (int n = 0; n < 400 && !ads->isPlayingVideoAd(); ++n) runtime->runFrames(1);
  ASSERT_TRUE(ads->isPlayingVideoAd());
  EXPECT_TRUE(controller->loading->isShown());
  pressOn(*stub()->videoView()->closeButton());
  // Scene B starts only after the video is closed; until then the change stays held behind the
  // curtain.
  for (int n = 0; n < 400 && controller->getStartClass() != &sctest::SceneB::sceneClass(); ++n) runtime->runFrames(1);
  EXPECT_EQ(controller->getStartClass(), &sctest::SceneB::sceneClass());
  // The count is 0 even though a change has just been made, because the interstitial resets the
  // conditions.
  EXPECT_EQ(ads->getLastInterChangeCnt(), 0);
  EXPECT_TRUE(eventSent("IS-SceneChange"));
  EXPECT_EQ(interCalls, (std::vector<std::string>{"start video SceneChange", "end video SceneChange"}));
}

}  // namespace
}  // namespace adtest
