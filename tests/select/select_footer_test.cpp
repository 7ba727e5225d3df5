// The footer's page dots: laid out with equal gaps between the arrows, numbered by
// page, and marked for the current page.
#include <gtest/gtest.h>

#include "select_fixture.h"

using namespace selecttest;

namespace {

// Tests the footer by itself: the tests build footers on main, lay out the dots with a page
// handler, then measure their positions or mark and tap them. The select screen is not entered
// here, so the fixture's scene stays null and page(), frame() and settle() must not be called;
// press(), release() and tapObject() need only the running game.
class SelectFooterTest : public SelectTest {
 protected:
  std::shared_ptr<FooterMC> makeFooter() {
    auto footer = std::make_shared<FooterMC>();
    main->addChild(footer);
    return footer;
  }
  // The free room between neighbours, from the left arrow's right edge to the right
  // arrow's left edge.
  std::vector<double> gaps(FooterMC& f) {
    std::vector<double> out;
    // Here x is taken as the middle of a button or dot, and edge carries the right side of the
    // previous one: with edge at 100, a dot 20 wide at x 130 leaves 130 - 10 - 100 = 20 and moves
    // edge to 140. An overlap gives a negative gap, and n dots give n + 1 gaps.
    double edge = f.leftBtn->x + f.leftBtn->width() / 2;
    for (int i = 1; i <= f.dotCount(); ++i) {
      auto* d = f.dot(i);
      out.push_back(d->x - d->width() / 2 - edge);
      edge = d->x + d->width() / 2;
    }
    out.push_back(f.rightBtn->x - f.rightBtn->width() / 2 - edge);
    return out;
  }
  std::string numberShown(FooterMC& f, int i) {
    auto number = f.dot(i)->getChild<platform::MovieClip>("_suziMC");
    // A missing part gives an empty string, so the comparison fails instead of reading through a
    // null pointer.
    auto text = number ? number->getChild<platform::TextField>("suziTxt") : nullptr;
    return text ? text->text() : "";
  }
};

TEST_F(SelectFooterTest, TenDotsShareTheRoomBetweenTheArrowsWithElevenEqualGaps) {
  auto footer = makeFooter();
  footer->setPageDot(10, [](platform::MouseEvent&) {});
  ASSERT_EQ(footer->dotCount(), 10);
  auto g = gaps(*footer);
  ASSERT_EQ(g.size(), 11u);
  for (double gap : g) EXPECT_NEAR(gap, g[0], 1e-6);
  EXPECT_GT(g[0], 0);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(numberShown(*footer, i), std::to_string(i));
    EXPECT_EQ(footer->dot(i)->name, "_pageMC" + std::to_string(i));
    EXPECT_EQ(footer->dot(i)->y, 0);
  }
  EXPECT_TRUE(footer->dot(1)->getChildByName("_suziMC")->visible) << "dot 1 shows its number from the start";
  EXPECT_FALSE(footer->dot(2)->getChildByName("_suziMC")->visible);
}

TEST_F(SelectFooterTest, ASingleDotStandsHalfwayBetweenTheArrows) {
  for (bool sticker : {false, true}) {
    auto footer = makeFooter();
    if (sticker)
      footer->setStickerPageDot(1, [](platform::MouseEvent&) {});
    else
      footer->setPageDot(1, [](platform::MouseEvent&) {});
    double left = footer->leftBtn->x + footer->leftBtn->width() / 2;
    double right = footer->rightBtn->x - footer->rightBtn->width() / 2;
    EXPECT_NEAR(footer->dot(1)->x, (left + right) / 2, 1e-6) << (sticker ? "album" : "select");
  }
}

TEST_F(SelectFooterTest, MarkingAPageMovesTheNumberAndRunsItsDot) {
  auto footer = makeFooter();
  footer->setPageDot(10, [](platform::MouseEvent&) {});
  // Marking takes two calls: the layout leaves dot 1 marked, so it is ended before dot 3 is
  // started.
  footer->dotAnimEnd(1);
  footer->dotAnimStart(3);
  EXPECT_FALSE(footer->dot(1)->getChildByName("_suziMC")->visible);
  EXPECT_EQ(footer->dot(1)->currentFrame(), footer->dot(1)->frameOfLabel("ANIM_END"));
  EXPECT_FALSE(footer->dot(1)->isPlaying());
  EXPECT_TRUE(footer->dot(3)->getChildByName("_suziMC")->visible);
  EXPECT_EQ(numberShown(*footer, 3), "3");
  EXPECT_TRUE(footer->dot(3)->isPlaying());
  // Longer than the run itself, so frame 21 shows a dot that has stopped, not one passing by.
  frames(30);
  EXPECT_EQ(footer->dot(3)->currentFrame(), 21) << "the run stops on frame 21";
  EXPECT_TRUE(footer->dot(3)->visible);
}

TEST_F(SelectFooterTest, ADotHandsItsPageNumberToTheHandler) {
  auto footer = makeFooter();
  std::vector<int> pages;
  footer->setPageDot(10, [&](platform::MouseEvent& e) { pages.push_back(main->myClickManager->getKey(e)); });
  frames(4);
  platform::Point seven = centreOf(*footer->dot(7));
  press(seven.x, seven.y);
  release(seven.x, seven.y);
  press(seven.x, seven.y);  // 83 ms after the accepted press: ignored
  release(seven.x, seven.y);
  // Lets the 100 ms button guard run out, so that the tap on dot 2 counts.
  frames(4);
  tapObject(*footer->dot(2));
  EXPECT_EQ(pages, (std::vector<int>{7, 2}));
  footer->_remove();
  EXPECT_EQ(footer->dotCount(), 0);
  EXPECT_FALSE(footer->leftBtn);
}

}  // namespace
