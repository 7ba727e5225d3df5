// Containers, transforms, bounds and hit tests of the display list.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/shape.h"
#include "platform/sprite.h"
#include "platform/stage.h"
#include "platform/text/text_field.h"
#include "runtime_fixture.h"

using platform::Sprite;

namespace {

// The rectangle is drawn from the sprite's own origin, so x and y alone place it, and w and h are
// its size before scaling.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->x = x;
  s->y = y;
  s->graphics.beginFill(0xff0000);
  s->graphics.drawRect(0, 0, w, h);
  s->graphics.endFill();
  return s;
}

class DisplayListTest : public RuntimeTest {};

TEST_F(DisplayListTest, ChildrenKeepTheirOrder) {
  auto root = std::make_shared<Sprite>();
  auto a = box("a", 0, 0, 1, 1), b = box("b", 0, 0, 1, 1), c = box("c", 0, 0, 1, 1);
  root->addChild(a);
  root->addChild(b);
  // The order is now c, a, b, which puts b at 2. Moving c to 2 gives a, b, c, and adding a again
  // gives b, c, a.
  root->addChildAt(c, 0);
  EXPECT_EQ(root->numChildren(), 3);
  EXPECT_EQ(root->getChildAt(0), c);
  EXPECT_EQ(root->getChildIndex(b.get()), 2);
  root->setChildIndex(c.get(), 2);
  EXPECT_EQ(root->getChildAt(2), c);
  root->addChild(a);  // re-adding moves it to the top
  EXPECT_EQ(root->getChildAt(2), a);
  EXPECT_EQ(root->getChildByName("b"), b);
  EXPECT_EQ(root->removeChild(b.get()), b);
  EXPECT_EQ(b->parent(), nullptr);
  // Removing something that is not a child gives null instead of an error.
  EXPECT_EQ(root->removeChild(b.get()), nullptr);
  auto other = std::make_shared<Sprite>();
  // Before this call root holds c and a, so one child is left afterwards.
  other->addChild(a);  // moving to another parent takes it out of the first
  EXPECT_EQ(root->numChildren(), 1);
  EXPECT_TRUE(other->contains(a.get()));
  EXPECT_FALSE(root->contains(a.get()));
}

TEST_F(DisplayListTest, PathsAndDepthFirstSearch) {
  auto root = std::make_shared<Sprite>();
  auto mid = box("mainMC", 0, 0, 1, 1);
  // deep and later share one name, so the result of the search shows which of them is visited
  // first.
  auto deep = box("doorAtari", 0, 0, 1, 1);
  auto later = box("doorAtari", 0, 0, 1, 1);
  root->addChild(mid);
  mid->addChild(deep);
  root->addChild(later);
  EXPECT_EQ(root->findByPath("mainMC.doorAtari"), deep);
  EXPECT_EQ(root->findByPath("mainMC.nothing"), nullptr);
  EXPECT_EQ(root->findDescendant("doorAtari"), deep) << "depth first: inside the first child before its siblings";
}

TEST_F(DisplayListTest, TransformsAndPointConversion) {
  auto outer = box("outer", 100, 50, 10, 10);
  auto inner = box("inner", 10, 0, 20, 10);
  outer->scaleX = 2;
  outer->addChild(inner);
  stage().addChild(outer);
  // The inner x counts first, 10 + 5 = 15, then the outer scale and place: 2 * 15 + 100 = 130. The
  // y is not scaled: 50 + 0 + 5 = 55.
  auto p = inner->localToGlobal({5, 5});
  EXPECT_DOUBLE_EQ(p.x, 100 + 2 * (10 + 5));
  EXPECT_DOUBLE_EQ(p.y, 55);
  auto back = inner->globalToLocal(p);
  EXPECT_NEAR(back.x, 5, 1e-9);
  // Scale applies before rotation: the inner origin (10, 0) becomes (20, 0), then turns to (0,
  // 20), as y points down. With the outer place added that is (100, 70).
  outer->rotation = 90;
  p = inner->localToGlobal({0, 0});
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 50 + 20, 1e-9);
}

TEST_F(DisplayListTest, SizeComesFromBoundsAndSettingItScales) {
  auto s = box("s", 0, 0, 40, 20);
  // The child covers 30 to 50 across and 10 to 30 down, so together with the 40 by 20 of its
  // parent the size is 50 by 30.
  s->addChild(box("kid", 30, 10, 20, 20));
  EXPECT_DOUBLE_EQ(s->width(), 50);
  EXPECT_DOUBLE_EQ(s->height(), 30);
  // The scale follows from the measured width, children included: 100 / 50 = 2. The drawing itself
  // is unchanged.
  s->setWidth(100);
  EXPECT_DOUBLE_EQ(s->scaleX, 2);
  auto bounds = s->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(bounds.width, 100);
}

TEST_F(DisplayListTest, HitTestUsesBoundsAndIgnoresVisibility) {
  auto area = box("doorAtari", 100, 100, 50, 50);
  area->visible = false;
  stage().addChild(area);
  EXPECT_TRUE(area->hitTestPoint(120, 120));
  EXPECT_FALSE(area->hitTestPoint(99, 120));
  // A ring: inside the bounds, off the drawn shape.
  auto ring = std::make_shared<Sprite>();
  // Two squares in opposite corners give bounds from 0 to 100 each way. The point (50, 50) lies
  // within them but on neither square, so the last argument decides the answer.
  ring->graphics.beginFill(0);
  ring->graphics.drawRect(0, 0, 10, 10);
  ring->graphics.endFill();
  ring->graphics.beginFill(0);
  ring->graphics.drawRect(90, 90, 10, 10);
  ring->graphics.endFill();
  stage().addChild(ring);
  EXPECT_TRUE(ring->hitTestPoint(50, 50, false));
  EXPECT_FALSE(ring->hitTestPoint(50, 50, true));
  EXPECT_TRUE(ring->hitTestPoint(95, 95, true));
}

TEST_F(DisplayListTest, AlphaAboveOneReadsBackUnchanged) {
  auto s = box("black", 0, 0, 1, 1);
  s->alpha = 1.5;
  EXPECT_DOUBLE_EQ(s->alpha, 1.5);
  // The value is not cut off at 1 when stored, so a fade starts from 1.5 and reads 1.45 after one
  // step; cut off, it would read 0.95.
  s->alpha -= 0.05;
  EXPECT_DOUBLE_EQ(s->alpha, 1.45);
}

TEST_F(DisplayListTest, StageEventsReachTheWholeSubtree) {
  auto parent = box("p", 0, 0, 1, 1);
  auto child = box("c", 0, 0, 1, 1);
  parent->addChild(child);
  int added = 0, removed = 0;
  // The listeners sit on the child while the parent is what gets added and removed, so the events
  // have to be passed down, exactly once each.
  child->addEventListener(platform::Event::ADDED_TO_STAGE, [&](platform::Event&) { ++added; });
  child->addEventListener(platform::Event::REMOVED_FROM_STAGE, [&](platform::Event&) { ++removed; });
  stage().addChild(parent);
  stage().removeChild(parent.get());
  EXPECT_EQ(added, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(child->isOnStage());
}

}  // namespace
