// Listener lists, bubbling, and touches turned into pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/mouse_event.h"
#include "platform/shape.h"
#include "platform/sprite.h"
#include "runtime_fixture.h"

using platform::Event;
using platform::MouseEvent;
using platform::Sprite;

namespace {

// Checks how listeners on one object are ordered and removed, and how presses, moves and releases
// given to the runtime's pointer turn into mouse events in the display tree. A box is a named
// sprite whose filled rectangle is the area a touch can hit. The pointer tests put boxes on the
// stage, attach logging listeners for the event types in question, drive the pointer directly and
// compare the whole log, so an extra event fails as surely as a missing one.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->x = x;
  s->y = y;
  s->graphics.beginFill(0x00ff00, 0);  // invisible tap areas still take touches
  s->graphics.drawRect(0, 0, w, h);
  s->graphics.endFill();
  return s;
}

class EventsTest : public RuntimeTest {
 protected:
  std::vector<std::string> log;
  // An entry reads name:type, with @target added when the event came from another object: a click
  // on doorAtari heard by scene logs scene:click@doorAtari.
  void record(const std::shared_ptr<platform::DisplayObject>& obj, const std::string& type) {
    // The listener is held by the object itself, so capturing the shared pointer would make a
    // cycle that keeps the object alive.
    auto* raw = obj.get();
    obj->addEventListener(type, [this, raw, type](Event& e) {
      // The cast gives null when the target is not a display object, and the entry then has no @
      // part.
      auto* target = dynamic_cast<platform::DisplayObject*>(e.target());
      log.push_back(raw->name + ":" + type + (target && target != raw ? "@" + target->name : ""));
    });
  }
};

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsNotCalled) {
  auto s = box("s", 0, 0, 1, 1);
  int second = 0;
  // Declared ahead of the first listener, which captures it by reference; it gets its real value
  // before the dispatch starts.
  platform::ListenerId id2 = 0;
  s->addEventListener("ping", [&](Event&) { s->removeEventListener("ping", id2); });
  id2 = s->addEventListener("ping", [&](Event&) { ++second; });
  s->dispatchEvent(Event("ping"));
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(s->hasEventListener("nothing"));
}

TEST_F(EventsTest, PriorityThenInsertionOrder) {
  auto s = box("s", 0, 0, 1, 1);
  std::string order;
  s->addEventListener("e", [&](Event&) { order += "a"; });
  // Priority 5 puts b ahead of the two listeners at the default priority, which keep their
  // insertion order: b, a, c.
  s->addEventListener("e", [&](Event&) { order += "b"; }, 5);
  s->addEventListener("e", [&](Event&) { order += "c"; });
  s->dispatchEvent(Event("e"));
  EXPECT_EQ(order, "bac");
}

TEST_F(EventsTest, TapBubblesFromTheInnermostObject) {
  auto scene = box("scene", 0, 0, 640, 1120);
  auto stageClip = box("stageClip", 0, 0, 640, 1120);
  auto area = box("doorAtari", 100, 100, 50, 50);
  scene->addChild(stageClip);
  stageClip->addChild(area);
  stage().addChild(scene);
  // Listeners are attached from the outside in, so the inside-out order of the log can only come
  // from bubbling.
  for (auto& o : {scene, stageClip, area}) record(o, MouseEvent::CLICK);
  runtime->pointer().press(120, 120);
  // One pixel away from the press but still within the 100 to 150 range of the area, so it counts
  // as a click.
  runtime->pointer().release(121, 121);
  std::vector<std::string> want{"doorAtari:click", "stageClip:click@doorAtari", "scene:click@doorAtari"};
  EXPECT_EQ(log, want);
}

TEST_F(EventsTest, ClickNeedsPressAndReleaseOnTheSameObject) {
  auto a = box("a", 0, 0, 100, 100), b = box("b", 200, 0, 100, 100);
  stage().addChild(a);
  stage().addChild(b);
  record(a, MouseEvent::CLICK);
  record(b, MouseEvent::CLICK);
  // The mouseUp entry proves that the release did reach b, so the absent clicks are not just a
  // missed target.
  record(b, MouseEvent::MOUSE_UP);
  runtime->pointer().press(50, 50);
  runtime->pointer().move(250, 50);
  runtime->pointer().release(250, 50);
  std::vector<std::string> want{"b:mouseUp"};
  EXPECT_EQ(log, want);
}

TEST_F(EventsTest, RollOutOnlyWhenLeavingTheObjectAsAWhole) {
  auto button = box("button", 0, 0, 200, 100);
  auto left = box("left", 0, 0, 100, 100), right = box("right", 100, 0, 100, 100);
  button->addChild(left);
  button->addChild(right);
  stage().addChild(button);
  for (auto& o : {button, left, right}) {
    record(o, MouseEvent::ROLL_OUT);
    record(o, MouseEvent::ROLL_OVER);
  }
  runtime->pointer().press(50, 50);
  runtime->pointer().move(150, 50);  // child to child: the button is not left
  runtime->pointer().move(300, 50);  // off the button
  // Entering runs from the container to the child and leaving from the child to the container. The
  // step from left to right adds no entry for button.
  std::vector<std::string> want{"button:rollOver", "left:rollOver", "left:rollOut", "right:rollOver",
                                "right:rollOut", "button:rollOut"};
  EXPECT_EQ(log, want);
  log.clear();
  // The finger had already left everything, so lifting it must not send a second rollOut.
  runtime->pointer().release(300, 50);
  EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, LiftingTheFingerLeavesEverything) {
  auto a = box("a", 0, 0, 100, 100);
  stage().addChild(a);
  record(a, MouseEvent::MOUSE_OUT);
  record(a, MouseEvent::MOUSE_OVER);
  runtime->pointer().press(10, 10);
  // The release is still inside a, yet mouseOut follows, because a lifted finger hovers over
  // nothing.
  runtime->pointer().release(10, 10);
  std::vector<std::string> want{"a:mouseOver", "a:mouseOut"};
  EXPECT_EQ(log, want);
}

TEST_F(EventsTest, TargetRules) {
  // Hidden objects take nothing; transparent ones do.
  auto under = box("under", 0, 0, 100, 100);
  auto hidden = box("hidden", 0, 0, 100, 100);
  hidden->visible = false;
  stage().addChild(under);
  // Added after under, so it lies on top and would win the hit if visibility were ignored.
  stage().addChild(hidden);
  EXPECT_EQ(runtime->pointer().targetAt(10, 10), under);

  // A shape inside a sprite: the sprite is the target.
  auto holder = std::make_shared<Sprite>();
  holder->name = "holder";
  auto shape = std::make_shared<platform::Shape>();
  shape->graphics.beginFill(0);
  // Spans x 200 to 250, clear of the boxes that end at 100, so only the holder can answer at 210.
  shape->graphics.drawRect(200, 0, 50, 50);
  holder->addChild(shape);
  stage().addChild(holder);
  EXPECT_EQ(runtime->pointer().targetAt(210, 10), holder);

  // mouseEnabled false lets the touch through to what lies beneath.
  auto overlay = box("overlay", 0, 0, 100, 100);
  overlay->mouseEnabled = false;
  stage().addChild(overlay);
  EXPECT_EQ(runtime->pointer().targetAt(10, 10), under);

  // mouseChildren false makes the container the target of hits inside it.
  auto group = box("group", 300, 0, 10, 10);
  auto inside = box("inside", 0, 20, 50, 50);
  group->addChild(inside);
  group->mouseChildren = false;
  stage().addChild(group);
  // The group's own rectangle ends at y 10, so (310, 30) hits only the child, at its local point
  // (10, 10).
  EXPECT_EQ(runtime->pointer().targetAt(310, 30), group);

  // Nothing hit: the stage.
  EXPECT_EQ(runtime->pointer().targetAt(600, 1000).get(), &stage());
}

TEST_F(EventsTest, LocalPositionMovesTheStagePosition) {
  auto a = box("a", 100, 100, 100, 100);
  a->scaleX = 2;
  stage().addChild(a);
  MouseEvent* kept = nullptr;
  std::shared_ptr<Event> copy;
  // A clone is kept so the event can be read and changed after the dispatch; kept points into it,
  // so copy has to stay alive.
  a->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) { copy = e.clone(); });
  runtime->pointer().press(120, 110);
  kept = copy->as<MouseEvent>();
  ASSERT_TRUE(kept);
  // The scale divides the offset: (120 - 100) / 2 = 10.
  EXPECT_DOUBLE_EQ(kept->localX(), 10);
  kept->setLocalPosition(20, 30);
  // The way back multiplies: 100 + 2 * 20 = 140 across, and 100 + 30 = 130 down, where no scale
  // applies.
  EXPECT_DOUBLE_EQ(kept->stageX(), 140);
  EXPECT_DOUBLE_EQ(kept->stageY(), 130);
}

}  // namespace
