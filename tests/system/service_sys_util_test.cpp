// The system facade: the pages it opens in the browser, the events it hands to the
// analytics queue, the play data, the legacy user id, and the two operations that
// need a server-access component this game does not have.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/text_pattern.h"
#include "platform/system_services.h"
#include "service_test_support.h"
#include "system/MyAnalytics.h"
#include "system/Utils/SysUtil.h"

using namespace svctest;

namespace {

// The headless services are shared between tests. Analytics events are simply cleared, while
// opened addresses are told apart by position: opened0 marks the end of the list at set-up, and
// opened() returns what came after it.
class SysUtilFacadeTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    main->domain = "maker.example";
    platform::headlessServices().clearAnalyticsEvents();
    opened0 = platform::headlessServices().openedUrls().endIndex();
  }
  void TearDown() override {
    platform::headlessServices().clearAnalyticsEvents();
    SysUtil::setCorporateSite("");
    // A test may have installed a browser that lives in its own body. Going back to null here
    // drops that pointer before the rest of the tear-down runs.
    platform::setSystemServices(nullptr);
    ServiceTest::TearDown();
  }
  std::vector<std::string> opened() const {
    return platform::headlessServices().openedUrls().list(opened0);
  }
  size_t opened0 = 0;
};

// Only openUrl throws; the clipboard methods do nothing, so a failure seen in the test comes from
// opening a page.
struct ThrowingBrowser : platform::SystemServices {
  void setClipboardText(const std::string&) override {}
  std::string clipboardText() override { return ""; }
  bool openUrl(const std::string&) override { throw std::runtime_error("no browser"); }
};

}  // namespace

TEST_F(SysUtilFacadeTest, PagesOpenOnTheMakersServer) {
  SysUtil::openReview();
  SysUtil::openLineFriend();
  // storeRedirectUrl only builds the address and openUrl opens it. With no name given, the builder
  // falls back to pipo, which the last check reads without opening a page.
  SysUtil::openUrl(SysUtil::storeRedirectUrl("pipo2"));
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://maker.example/api_v1/review.php?app_id=196",
                                                "https://maker.example/qz-friend?196-banner",
                                                "https://maker.example/qz-pipo2"}));
  EXPECT_EQ(SysUtil::storeRedirectUrl(), "https://maker.example/qz-pipo");
}

// With no argument the Japanese page opens. Both "en" and an empty language give the English one,
// so an unknown language does not end up on a page in Japanese. The refused first call adds
// nothing to the list.
TEST_F(SysUtilFacadeTest, ThePrivacyPageIsJapaneseOnlyForJa) {
  SysUtil::openPrivacyPolicy();
  EXPECT_TRUE(opened().empty()) << "no corporate site set";
  EXPECT_TRUE(logged("[SysUtil] <WARNING> openPrivacyPolicy() @ "));
  SysUtil::setCorporateSite("corp.example");
  SysUtil::openPrivacyPolicy();
  SysUtil::openPrivacyPolicy("en");
  SysUtil::openPrivacyPolicy("");
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://corp.example/app_p/privacy.html",
                                                "https://corp.example/app_p/privacy_en.html",
                                                "https://corp.example/app_p/privacy_en.html"}));
}

// The first two calls check for the server themselves and log one line each. The third is stopped
// later, in openUrl, which finds no address to open and logs its own line.
TEST_F(SysUtilFacadeTest, WithoutAServerNoPageOpens) {
  main->domain = "";
  SysUtil::openReview();
  SysUtil::openLineFriend();
  SysUtil::openUrl(SysUtil::storeRedirectUrl("pipo2"));  // the sequel's button
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(linesWith("サーバーが設定されていないため開きません。"), 2);
  EXPECT_EQ(linesWith("openUrl() @ アドレスがないため開きません。"), 1);
  EXPECT_EQ(SysUtil::appLinkLine(), "") << "no link line for the share texts";
  // The domain is read at the time of the call, so setting it again is enough to bring the link
  // back.
  main->domain = "maker.example";
  EXPECT_EQ(SysUtil::appLinkLine(), "アプリ→https://maker.example/qz-pipo");
}

TEST_F(SysUtilFacadeTest, TheContactPageAndDebugDataNeedAServerAccessComponent) {
  SysUtil::openContact();
  SysUtil::sendDebugData("Game", "stage", "{}");
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(logged("[SysUtil] <ERROR> openContact() @ 問い合わせを使うには ServerAccessManager が必要。"));
  EXPECT_TRUE(logged("[SysUtil] <ERROR> sendDebugData() @ デバッグデータ送信を使うには ServerAccessManager が必要。"));
}

// The page call is made from the game, where an exception would break off whatever asked for the
// page. A review page that fails to open is not worth that.
TEST_F(SysUtilFacadeTest, ABrowserFailureIsSwallowed) {
  ThrowingBrowser browser;
  platform::setSystemServices(&browser);
  EXPECT_NO_THROW(SysUtil::openReview());
}

// Numbers are padded to three digits and never cut, so 7 becomes 007 and 1234 stays whole. Nine
// calls give eleven entries: starting or clearing stage 3 with false queues both an #F and a #T
// entry, while starting stage 12 with true queues the #F one alone.
TEST_F(SysUtilFacadeTest, EventsGoToTheAnalyticsQueueWithTheirNumbers) {
  shori().analytics = std::make_unique<MyAnalytics>();
  SysUtil::sendEvent("StickerGet", 7);
  SysUtil::sendEvent("StickerGet", 1234);
  SysUtil::sendEvent("OpenReview");
  SysUtil::sendEventUnique("hint-005", 2);
  SysUtil::sendStageStartEvent(12, true);
  SysUtil::sendStageStartEvent(3, false);
  SysUtil::sendStageClearEvent(3, false);
  SysUtil::sendStageHintEvent(3, 1);
  SysUtil::sendAfterEvent(5);
  std::vector<std::string> queued;
  // No step runs before this, so the events are read while they still wait in the queue.
  for (const auto& e : shori().analytics->DEBUG_getWaitingQueue()) queued.push_back(e.toString());
  EXPECT_EQ(queued, (std::vector<std::string>{"StickerGet-007", "StickerGet-1234", "OpenReview", "*hint-005-002",
                                              "#F012B", "#F003B", "#T003B", "#F003C", "#T003C", "*hint-003-001",
                                              "AfterPart-005"}));
  shori().analytics.reset();
}

TEST_F(SysUtilFacadeTest, PlayDataReadsAndResetsTheStoredCounts) {
  EXPECT_EQ(SysUtil::getPlayTimeSec(), 0) << "a fresh install";
  // Counts can come back from the store as text or as a number; both kinds are set here and must
  // read the same.
  store.data["System.PlayTimeSec"] = "3600";
  store.data["System.ISCount"] = 4;
  store.data["System.RVCount"] = "2";
  EXPECT_EQ(SysUtil::getPlayTimeSec(), 3600);
  EXPECT_EQ(SysUtil::getISViewsCount(), 4);
  EXPECT_EQ(SysUtil::getRVViewsCount(), 2);
  SysUtil::resetPlayData();
  // The three counts are reset with a single flush.
  EXPECT_EQ(store.flushes, 1);
  EXPECT_EQ(SysUtil::getPlayTimeSec() + SysUtil::getISViewsCount() + SysUtil::getRVViewsCount(), 0);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// The first call makes sixteen letters and stores them under qz_user_id. Later calls must return
// that stored value, since a fresh one would turn the same player into a new user.
TEST_F(SysUtilFacadeTest, TheLegacyUserIdIsMadeOnceAndKept) {
  const std::string id = SysUtil::getUserId();
  EXPECT_TRUE(testsupport::matchesPattern(id, "[a-zA-Z]{16}")) << id;
  EXPECT_EQ(saved("qz_user_id"), id);
  EXPECT_EQ(SysUtil::getUserId(), id);
  EXPECT_EQ(store.flushes, 1) << "the second call stores nothing";
  EXPECT_EQ(SysUtil::zeroPadding(7), "007");
}
#pragma GCC diagnostic pop
