// The wait overlay of a rewarded video: show and close, its cancel flag, its
// background colour and its language.
#include "ad_test_support.h"
#include "platform/sprite.h"
#include "tessel/pop/DefaultVideoLoading.h"

namespace adtest {
namespace {

// The overlay is tested both as the one the manager owns and as objects built alone. Showing it
// makes it visible, raises it above its siblings, starts its animation and clears the cancel flag;
// closing hides it and stops the animation but leaves the flag alone. The manager reads that flag
// while it waits, so the flag has to outlive the press that set it.
TEST_F(AdTest, TheManagersOverlayIsOnTheApplicationObjectHiddenAtTheStageCentre) {
  auto* overlay = ads->videoLoadingPop();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->parent(), main.get());
  EXPECT_FALSE(overlay->visible);
  EXPECT_DOUBLE_EQ(overlay->x, 320);
  EXPECT_DOUBLE_EQ(overlay->y, 560);
  EXPECT_FALSE(overlay->isPlaying());
  EXPECT_EQ(overlay->lang(), "ja");
}

TEST_F(AdTest, ShowTwiceStaysOnTopAndClearsTheCancelAgain) {
  auto* overlay = dynamic_cast<tessel::DefaultVideoLoading*>(ads->videoLoadingPop());
  ASSERT_NE(overlay, nullptr);
  // A sibling is added before each show, because otherwise the overlay might already be on top and
  // the raise would go unnoticed.
  main->addChild(std::make_shared<platform::Sprite>());
  overlay->show();
  EXPECT_EQ(main->getChildIndex(overlay), main->numChildren() - 1);
  EXPECT_TRUE(overlay->isPlaying());
  pressOn(*overlay->cancelButton());
  EXPECT_TRUE(overlay->isCancel());
  EXPECT_TRUE(overlay->visible) << "a cancel press leaves it up";
  main->addChild(std::make_shared<platform::Sprite>());
  overlay->show();
  EXPECT_EQ(main->getChildIndex(overlay), main->numChildren() - 1);
  EXPECT_FALSE(overlay->isCancel());
  runtime->runFrames(5);
  overlay->close();
  EXPECT_FALSE(overlay->visible);
  // Five frames have run since the show, so frame 1 means that closing rewinds the animation as
  // well as stopping it.
  EXPECT_EQ(overlay->currentFrame(), 1);
  EXPECT_FALSE(overlay->isPlaying());
}

TEST_F(AdTest, ACancelBeforeAnyShowIsKeptUntilTheNextShow) {
  auto* overlay = dynamic_cast<tessel::DefaultVideoLoading*>(ads->videoLoadingPop());
  overlay->visible = true;  // pressable for the test; the flag does not look at visibility
  pressOn(*overlay->cancelButton());
  // Closing does not clear the flag; only the next show does.
  overlay->close();
  EXPECT_TRUE(overlay->isCancel());
  overlay->show();
  EXPECT_FALSE(overlay->isCancel());
}

TEST_F(AdTest, TheBackgroundTakesASolidColourAndItsAlpha) {
  auto overlay = std::make_shared<tessel::DefaultVideoLoading>("ja");
  // With no second argument the alpha is 0.3.
  overlay->setBgColor(0x000000);
  const auto& ct = overlay->background()->colorTransform;
  // A multiplier of 0 removes the art's own colour, and the offsets alone then give the new one:
  // all 0 for black, 255 per channel for 0xffffff.
  EXPECT_DOUBLE_EQ(ct.redMultiplier, 0);
  EXPECT_DOUBLE_EQ(ct.redOffset + ct.greenOffset + ct.blueOffset, 0);
  EXPECT_DOUBLE_EQ(overlay->background()->alpha, 0.3);
  overlay->setBgColor(0xffffff, 1);
  const auto& white = overlay->background()->colorTransform;
  EXPECT_DOUBLE_EQ(white.redOffset, 255);
  EXPECT_DOUBLE_EQ(white.greenOffset, 255);
  EXPECT_DOUBLE_EQ(white.blueOffset, 255);
  EXPECT_DOUBLE_EQ(overlay->background()->alpha, 1);
}

TEST_F(AdTest, AnyLanguageButJapaneseShowsTheEnglishPanel) {
  // Korean and the empty string stand for languages without a panel of their own, and both fall
  // back to "en".
  for (const auto& [lang, label] : std::vector<std::pair<std::string, std::string>>{
           {"ja", "ja"}, {"en", "en"}, {"ko", "en"}, {"", "en"}}) {
    tessel::DefaultVideoLoading overlay(lang);
    EXPECT_EQ(overlay.panelLabel(), label) << "'" << lang << "'";
  }
}

TEST_F(AdTest, AnOverlayPutInPlaceOfTheOldOneTakesItsPlaceOnTheApplicationObject) {
  // Holding a shared pointer keeps the old overlay alive after the manager lets go of it, so its
  // state can still be checked.
  auto old = ads->videoLoadingPop()->self();
  // No SDK has been started, so no video is ready and the request turns into a wait.
  ads->playRewardedAd("StageHint", [](const std::string&) {});  // a wait under way
  auto replacement = std::make_shared<tessel::DefaultVideoLoading>("en");
  ads->setVideoLoadingPop(replacement);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_FALSE(old->visible);
  EXPECT_EQ(replacement->parent(), main.get());
  EXPECT_TRUE(replacement->visible) << "the wait goes on with the new overlay";
  EXPECT_TRUE(ads->isWaitingForRewardedAd());
}

}  // namespace
}  // namespace adtest
