// The network watchers and the network error dialog: the watcher the game installs,
// the probing one against a loopback server, and the dialog whose close takes the
// game to the failed scene.
#include "ad_test_support.h"
#include "system/Ad/Common/DummyNetworkWatcher.h"
#include "system/Ad/Common/NetworkWatcher.h"
#include "tessel/pop/DefaultNetworkErrorPop.h"
#ifdef PIPO_HAVE_HTTPLIB
#include "support/fake_server.h"
#endif

namespace adtest {
namespace {

// Two watchers answer the same question, isNetworkReachable. The dummy one ignores events and
// requests, while the probing one sends requests and changes its answer according to how they end.
// Replies to probes are taken in only while the runtime is stepped, so the probe tests step it
// until the server's count and the client's pending requests show that an attempt is over. They
// are compiled only where the HTTP library is present. The dialog is tested once through the
// manager, with scenes running, and once alone for its lists of actions.
TEST(DummyWatcher, AnswersReachableWhateverHappens) {
  DummyNetworkWatcher watcher;
  for (const char* e : {"Start", "Stop", "Reset", "Other"}) {
    watcher.dispatchEvent(e);
    watcher.sendRequest();
    EXPECT_TRUE(watcher.isNetworkReachable()) << e;
  }
}

// The concrete type is checked as well as the answer, since a probing watcher without failures
// would also say reachable. Deactivating, activating and resetting must not change the answer.
TEST_F(AdTest, TheGameInstallsTheAlwaysReachableWatcherAndKeepsItsSettings) {
  startUpAds();
  EXPECT_NE(dynamic_cast<DummyNetworkWatcher*>(ads->networkWatcher()), nullptr);
  EXPECT_TRUE(ads->isNetworkReachable());
  EXPECT_TRUE(ads->isRegularNetworkCheck());
  EXPECT_EQ(ads->failedSceneClass(), &sctest::FailedScene::sceneClass());
  EXPECT_FALSE(ads->isOpenNetworkErrorPop());
  ads->onDeactivate();
  ads->onActivate();
  ads->reset();
  EXPECT_TRUE(ads->isNetworkReachable());
}

TEST_F(AdTest, TheErrorDialogOpensOnceAndItsCloseGoesToTheFailedScene) {
  startUpAds();
  startScenes();
  ads->openNetworkErrorPop(*main, 320, 480);
  auto* pop = ads->networkErrorPop();
  ASSERT_TRUE(ads->isOpenNetworkErrorPop());
  EXPECT_EQ(pop->parent(), main.get());
  EXPECT_DOUBLE_EQ(pop->x, 320);
  EXPECT_DOUBLE_EQ(pop->y, 480);
  // Another sprite goes above the dialog so that raising it can be seen. The second call passes 0,
  // 0, yet x stays 320: an open dialog is not moved.
  main->addChild(std::make_shared<platform::Sprite>());
  ads->openNetworkErrorPop(*main, 0, 0);
  EXPECT_EQ(main->getChildIndex(pop), main->numChildren() - 1) << "an open dialog is only raised";
  EXPECT_DOUBLE_EQ(pop->x, 320);

  pressOn(*pop->closeButton());
  EXPECT_FALSE(ads->isOpenNetworkErrorPop());
  EXPECT_EQ(pop->parent(), nullptr);
  EXPECT_FALSE(ads->transitioningFailedScene());
  // The scene change takes many frames. The limit of 400 lets a change that never comes fail at
  // the check below instead of looping forever.
  for (int n = 0; n < 400 && controller->getStartClass() != &sctest::FailedScene::sceneClass(); ++n)
    runtime->runFrames(1);
  EXPECT_EQ(controller->getStartClass(), &sctest::FailedScene::sceneClass());
}

// The shared pointer is the identity of an action. With a, b, a registered, a close runs all three
// in that order; removing a once drops both of its entries and leaves b. The open action is in a
// list of its own and survives the removal.
TEST(NetworkErrorPop, ActionsRunInOrderAndRemovingOneTakesEveryEntryOfIt) {
  platform::Runtime runtime;
  auto pop = std::make_shared<tessel::DefaultNetworkErrorPop>();
  std::vector<std::string> ran;
  auto a = std::make_shared<std::function<void()>>([&] { ran.push_back("a"); });
  auto b = std::make_shared<std::function<void()>>([&] { ran.push_back("b"); });
  auto opened = std::make_shared<std::function<void()>>([&] { ran.push_back("open"); });
  pop->addOnCloseFunction(a);
  pop->addOnCloseFunction(b);
  pop->addOnCloseFunction(a);
  pop->addOnOpenFunction(opened);
  pop->open(10, 20);
  EXPECT_TRUE(pop->visible);
  pop->close();
  EXPECT_EQ(ran, (std::vector<std::string>{"open", "a", "b", "a"}));
  pop->removeOnCloseFunction(a);
  ran.clear();
  pop->open();
  pop->close();
  EXPECT_EQ(ran, (std::vector<std::string>{"open", "b"}));
  EXPECT_FALSE(pop->visible);
}

#ifdef PIPO_HAVE_HTTPLIB
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
    // The address is static and must be set before a test builds its watcher, which may probe from
    // then on.
    NetworkWatcher::probeUrl = server.url();
  }
  void TearDown() override {
    // The watcher goes first and the open requests are aborted next, while the runtime still
    // exists. Nothing is then left under way when the runtime is destroyed.
    watcher.reset();
    platform::net::HttpClient::shared().abortAll();
    runtime.reset();
  }
  // Runs until the server has seen n probes.
  void untilProbes(size_t n) {
    // A failed assertion here leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() >= n; }, 10000));
    // The server counts a probe before the client has handled its reply. Without this second wait
    // the caller could read the watcher's state from before that attempt ended.
    nettest::stepUntil(*runtime, [&] { return platform::net::HttpClient::shared().pendingCount() == 0; }, 3000);
  }

  nettest::FakeServer server;
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<NetworkWatcher> watcher;
};

TEST_F(ProbeTest, ThreeFailedAttemptsInARowMakeTheNetworkUnreachableUntilAReplyCompletes) {
  std::atomic<int> failures{3};
  server.script([&](const nettest::Received&) {
    // The counter is compared before it is lowered: probes one to three see 3, 2 and 1 and get a
    // 500, and the fourth sees 0 and gets a 200.
    return failures-- > 0 ? nettest::Reply{500, "down"} : nettest::Reply{200, "ok"};
  });
  watcher = std::make_unique<NetworkWatcher>(300);
  untilProbes(1);
  EXPECT_TRUE(watcher->isNetworkReachable());
  untilProbes(2);
  EXPECT_TRUE(watcher->isNetworkReachable()) << "two failures are not enough";
  untilProbes(3);
  EXPECT_FALSE(watcher->isNetworkReachable());
  untilProbes(4);
  EXPECT_TRUE(watcher->isNetworkReachable());
  // One completed reply clears the run of failures, so a later outage has to fail three times
  // again.
  EXPECT_EQ(watcher->connectFailedCount(), 0);
  EXPECT_FALSE(watcher->isWatching());
}

TEST_F(ProbeTest, TimerTicksDuringACheckSendNothingAndStopHoldsTheRetryUntilStart) {
  server.script([](const nettest::Received&) { return nettest::Reply{500, "down"}; });
  watcher = std::make_unique<NetworkWatcher>(1);
  untilProbes(1);
  // One failed attempt does not end the check: the watcher still counts as watching while it waits
  // to retry, which is why the sendRequest below adds no probe.
  EXPECT_TRUE(watcher->isWatching());
  watcher->sendRequest();
  watcher->dispatchEvent(NetworkWatcher::TIMER_STOP);
  EXPECT_FALSE(watcher->isTimerRunning());
  const size_t seen = server.count();
  // The condition is never true, so this runs to its limit on purpose. The steps after it give a
  // held retry more chances to slip out.
  nettest::stepUntil(*runtime, [] { return false; }, 300);
  for (int n = 0; n < 24 * 8; ++n) runtime->step();
  EXPECT_EQ(server.count(), seen) << "no attempt while stopped";
  watcher->dispatchEvent(NetworkWatcher::TIMER_START);
  untilProbes(seen + 1);
  EXPECT_TRUE(watcher->isTimerRunning());
}
#endif

}  // namespace
}  // namespace adtest
