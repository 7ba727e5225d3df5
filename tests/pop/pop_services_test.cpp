// The services the popups call by default: the video answer without an ad service,
// the links of the share texts and the sequel, and the three lines of a share text,
// with its link line left out when no server is set.
#include "common/MyUtil.h"
#include "pop/CameraPop.h"
#include "pop/StageSharePop.h"
#include "pop/TrophyPop.h"
#include "popup_test_support.h"

namespace {

using poptest::PopupTest;

class DefaultServicesTest : public PopupTest {
 public:
  void SetUp() override {
    PopupTest::SetUp();
    PopServices::install(nullptr);
  }
};

TEST_F(DefaultServicesTest, WithoutAnAdServiceARewardedVideoFailsAtOnce) {
  std::vector<std::string> answers;
  PopServices::current().playRewardedAd("StageHint", [&](const std::string& result) { answers.push_back(result); });
  EXPECT_EQ(answers, (std::vector<std::string>{"failed"}));
  EXPECT_TRUE(PopServices::current().sinsaCheck());
}

TEST_F(DefaultServicesTest, LinksLeadToTheMakersServer) {
  EXPECT_EQ(PopServices::appLink(), "https://maker.example/qz-pipo");
  EXPECT_EQ(PopServices::storeRedirectUrl("pipo2"), "https://maker.example/qz-pipo2");
  EXPECT_EQ(PopServices::storeRedirectUrl(), "https://maker.example/qz-pipo");
}

TEST_F(DefaultServicesTest, AShareTextIsThreeLinesWithoutATrailingBreak) {
  EXPECT_EQ(PopServices::shareText("第1話 - ヤベーやつきた"),
            "第1話 - ヤベーやつきた\nアプリ→https://maker.example/qz-pipo\n#ピポロン");
}

// With no server set a link would have no host ("https:///qz-pipo"): there is none,
// and every share text leaves its link line out.
TEST_F(DefaultServicesTest, WithNoServerNoShareTextCarriesALink) {
  main->domain = "";
  EXPECT_EQ(PopServices::appLink(), "");
  EXPECT_EQ(PopServices::storeRedirectUrl("pipo2"), "");
  struct Text {
    const char* what;
    std::string text, want;
  };
  const Text texts[] = {
      {"a share text", PopServices::shareText("第1話 - ヤベーやつきた"), "第1話 - ヤベーやつきた\n#ピポロン"},
      {"the stage share", StageSharePop::shareTextOf(1), "第1話 - ヤベーやつきた\n#ピポロン"},
      {"the snapshot", CameraPop::shareTextOf(2), "第2話 - " + main->tables->getStageName(2) + "\n#ピポロン"},
      {"the completion share", TrophyPop::shareText(), "シール★コンプリート＾▽＾\n#ピポロン"},
      {"the share message", MyUtil::shareMessage("ステージ1"), "ピポロン\nステージ1\n"},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(t.text, t.want) << t.what;
    EXPECT_EQ(t.text.find("://"), std::string::npos) << t.what;
  }
}

TEST_F(DefaultServicesTest, InstalledServicesStandInUntilRemoved) {
  PopServices::install(&services);
  EXPECT_EQ(&PopServices::current(), &services);
  PopServices::install(nullptr);
  EXPECT_NE(&PopServices::current(), &services);
}

}  // namespace
