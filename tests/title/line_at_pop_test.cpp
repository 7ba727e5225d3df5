// The messaging-account popup: its add-friend button opens the friend page every time
// and leaves the popup open, a press during the opening waits for it, the close
// button closes it and calls the owner back, and owners that know only its class
// name get one from the library.
#include "pop/LineAtPop.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/library.h"
#include "platform/system_services.h"

using gametest::GameTest;

class LineAtPopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startTitle();
    pop = std::make_shared<LineAtPop>();
    main->addChild(pop);
    pop->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { pop->_loop(); });
    frames(1);
  }
  void TearDown() override {
    pop->_remove();
    main->removeChild(pop.get());
    pop.reset();
    GameTest::TearDown();
  }
  platform::MovieClip& closeBtn() {
    return *pop->getChild<platform::MovieClip>("_dialogMC")->getChild<platform::MovieClip>("_closeBtn");
  }

  std::shared_ptr<LineAtPop> pop;
};

TEST_F(LineAtPopTest, AddFriendOpensTheFriendPageEachTimeAndStaysOpen) {
  pop->_open();
  frames(12);
  ASSERT_TRUE(pop->isOpen());
  main->domain = "example.test";  // the maker's server, set only now: nothing else asks it
  tap(*pop->tuikaBtn());
  frames(3);  // past the button's guard against a second press
  tap(*pop->tuikaBtn());
  const std::string page = "https://example.test/qz-friend?196-banner";
  EXPECT_EQ(platform::headlessServices().openedUrls().list(), (std::vector<std::string>{page, page}));
  EXPECT_TRUE(pop->isOpen());
  EXPECT_TRUE(pop->visible);
}

TEST_F(LineAtPopTest, APressDuringTheOpeningActsOnceTheOpeningHasEnded) {
  main->domain = "example.test";
  pop->_open();
  frames(2);
  pop->btnFlg = LineAtPop::BTN_TUIKA;
  frames(1);
  EXPECT_TRUE(platform::headlessServices().openedUrls().empty()) << "still opening";
  frames(10);
  EXPECT_EQ(platform::headlessServices().openedUrls().size(), 1u);
}

TEST_F(LineAtPopTest, TheCloseButtonClosesAndCallsTheOwnerBackAtTheEnd) {
  int calls = 0;
  pop->setCallBackFunction([&calls] { ++calls; });
  pop->_open();
  frames(12);
  tap(closeBtn());
  EXPECT_FALSE(pop->isOpen());
  EXPECT_TRUE(pop->visible) << "on screen while it closes";
  EXPECT_EQ(calls, 0);
  frames(12);
  EXPECT_FALSE(pop->visible);
  EXPECT_EQ(calls, 1);
  pop->_open();  // opens again on the next press of the owner's button
  frames(12);
  EXPECT_TRUE(pop->isOpen());
}

TEST_F(LineAtPopTest, OpeningAnOpenPopupDoesNotRestartIt) {
  pop->_open();
  frames(12);
  pop->_open();
  EXPECT_EQ(pop->currentFrame(), 10);
  EXPECT_TRUE(pop->isOpen());
}

TEST_F(LineAtPopTest, TheLibraryMakesOneTheResultPopupCanHost) {
  auto made = platform::Library::global().create(LineAtPop::CLASS_NAME);
  auto* guest = dynamic_cast<IFLineAtPop*>(made.get());
  ASSERT_TRUE(guest);
  EXPECT_FALSE(made->visible) << "closed until opened";
  guest->_remove();
}
