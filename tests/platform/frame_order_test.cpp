// The order of the work in one turn of the runtime, and timers on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mouse_event.h"
#include "platform/sprite.h"
#include "platform/timer.h"
#include "runtime_fixture.h"

using platform::Event;

namespace {

// Fixes the order of work within a frame: posted input, due timers, playheads with their frame
// scripts, then enter-frame handlers. Callbacks push names or raise counters, frames(n) steps the
// virtual clock, and the tests compare what has gathered. At the starting rate a frame lasts 1000
// / 24, about 41.67 ms, which decides the frame in which a timer falls due.
class FrameOrderTest : public RuntimeTest {};

TEST_F(FrameOrderTest, InputThenTimersThenPlayheadsThenFrameHandlers) {
  loadArt(R"({"symbols": [{"class": "Clip", "frames": 3}]})");
  std::vector<std::string> order;
  auto clip = placeClip("Clip");
  // The clip stands on frame 1, so the first advance enters frame 2 and runs this once; the next
  // turn enters frame 3, which has no script.
  clip->addFrameScript(2, [&] { order.push_back("script"); });
  auto area = std::make_shared<platform::Sprite>();
  area->graphics.beginFill(0);
  area->graphics.drawRect(0, 0, 50, 50);
  stage().addChild(area);
  area->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&](Event&) {
    order.push_back("press");
    platform::setTimeout([&] { order.push_back("deferred"); }, 1);
  });
  area->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("frame"); });
  // Posted input waits for the next turn, unlike a direct call on the pointer, so its place in the
  // order can be seen.
  runtime->postInput(platform::Runtime::InputKind::Press, 10, 10);
  frames(1);
  std::vector<std::string> first{"press", "script", "frame"};
  EXPECT_EQ(order, first);
  order.clear();
  frames(1);
  std::vector<std::string> second{"deferred", "frame"};
  EXPECT_EQ(order, second) << "a 1 ms handler runs before the next frame, outside the input dispatch";
}

TEST_F(FrameOrderTest, TimersOnTheVirtualClock) {
  std::vector<std::string> fired;
  // Set before the 50 ms timer but due after it, so the firing order must follow the due time.
  platform::setTimeout([&] { fired.push_back("b100"); }, 100);
  platform::setTimeout([&] { fired.push_back("a50"); }, 50);
  auto every = platform::setInterval([&] { fired.push_back("tick"); }, 1000);
  frames(2);  // 83 ms
  std::vector<std::string> want{"a50"};
  EXPECT_EQ(fired, want);
  frames(1);  // 125 ms
  want.push_back("b100");
  EXPECT_EQ(fired, want);
  frames(24);  // 1125 ms
  want.push_back("tick");
  EXPECT_EQ(fired, want);
  platform::clearTimer(every);
  // Two more seconds would bring ticks at 2000 and 3000 ms if the interval were still alive.
  frames(48);
  EXPECT_EQ(fired, want);
}

TEST_F(FrameOrderTest, TimerObjectCountsAndCompletes) {
  auto timer = std::make_shared<platform::Timer>(100, 3);
  int ticks = 0, done = 0;
  timer->addEventListener(platform::TimerEvent::TIMER, [&](Event&) { ++ticks; });
  timer->addEventListener(platform::TimerEvent::TIMER_COMPLETE, [&](Event&) { ++done; });
  timer->start();
  // 24 frames are 1000 ms, well past the three ticks at 100 ms, so a timer that ran on would show
  // a higher count.
  frames(24);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(timer->running());
}

TEST_F(FrameOrderTest, FrameRateZeroStopsFramesButNotTimers) {
  int frameEvents = 0, timerCalls = 0;
  auto s = std::make_shared<platform::Sprite>();
  // This sprite is never put on the stage; enter-frame events reach it all the same.
  s->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frameEvents; });
  platform::setTimeout([&] { ++timerCalls; }, 200);
  stage().frameRate = 0;
  frames(10);
  EXPECT_EQ(frameEvents, 0);
  EXPECT_EQ(timerCalls, 1);
  stage().frameRate = 32;
  frames(1);
  EXPECT_EQ(frameEvents, 1);
  EXPECT_DOUBLE_EQ(runtime->frameInterval(), 1000.0 / 32);
}

TEST_F(FrameOrderTest, FrameListenersAddedOrRemovedDuringTheEvent) {
  std::vector<std::string> order;
  auto a = std::make_shared<platform::Sprite>();
  auto b = std::make_shared<platform::Sprite>();
  auto c = std::make_shared<platform::Sprite>();
  a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    order.push_back("a");
    // Drops the only owning reference, so b's listener must be skipped; on the second frame this
    // does nothing.
    b.reset();  // b dies before its turn
    // The size is 1 only on the first frame, so c gets a single listener. It is first called on
    // the next frame, giving a, then a and c.
    if (order.size() == 1) c->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("c"); });
  });
  b->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("b"); });
  frames(2);
  std::vector<std::string> want{"a", "a", "c"};
  EXPECT_EQ(order, want);
}

TEST_F(FrameOrderTest, WallClockMovesForLongAbsences) {
  double before = runtime->clock().epochMs();
  // Moves the epoch time by 960000 ms, while getTimer stays at 0 because no frame has run.
  runtime->clock().moveWallClock(16 * 60 * 1000.0);
  EXPECT_NEAR(runtime->clock().epochMs() - before, 16 * 60 * 1000.0, 1);
  EXPECT_EQ(platform::getTimer(), 0) << "the monotonic clock does not jump";
}

}  // namespace
