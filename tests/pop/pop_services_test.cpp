// The services the popups call by default: the video answer without an ad service,
// the links of the share texts and the sequel, and the three lines of a share text.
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

TEST_F(DefaultServicesTest, InstalledServicesStandInUntilRemoved) {
  PopServices::install(&services);
  EXPECT_EQ(&PopServices::current(), &services);
  PopServices::install(nullptr);
  EXPECT_NE(&PopServices::current(), &services);
}

}  // namespace
