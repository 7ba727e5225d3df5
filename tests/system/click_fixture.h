// A fresh runtime and click manager per test, boxes to touch, and a log of the
// handler calls with the moment each ran.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/trace.h"
#include "system/MyClickManager.h"

class ClickTest : public ::testing::Test {
 public:  // the case tables reach in
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
    clicks = std::make_unique<MyClickManager>();
  }
  void TearDown() override {
    clicks.reset();
    runtime.reset();
  }

  // A filled square that takes touches, on the stage or inside a container.
  std::shared_ptr<platform::Sprite> box(double x, double y, double size = 100, platform::DisplayObjectContainer* parent = nullptr) {
    auto s = std::make_shared<platform::Sprite>();
    s->graphics.beginFill(0x336699);
    s->graphics.drawRect(0, 0, size, size);
    s->graphics.endFill();
    s->x = x;
    s->y = y;
    (parent ? *parent : runtime->stage()).addChild(s);
    return s;
  }

  // A handler that logs its name, the event type and whether it ran inside a dispatch.
  MyClick::Handler logs(const std::string& name) {
    return [this, name](platform::MouseEvent& e) {
      calls.push_back(name);
      types.push_back(e.type());
      ranAtMs.push_back(runtime->clock().now());
    };
  }

  // Pointer input straight into the display list, then the handlers' 1 ms.
  void press(double x, double y) { runtime->pointer().press(x, y); }
  void move(double x, double y) { runtime->pointer().move(x, y); }
  void release(double x, double y) { runtime->pointer().release(x, y); }
  void waitMs(double ms) {
    runtime->virtualClock()->advance(ms);
    runtime->pump();
  }
  void tap(double x, double y) {
    press(x, y);
    release(x, y);
    waitMs(1);
  }

  std::string joined() const {
    std::string out;
    for (auto& c : calls) out += (out.empty() ? "" : ",") + c;
    return out;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<MyClickManager> clicks;
  std::vector<std::string> calls;
  std::vector<std::string> types;
  std::vector<double> ranAtMs;
};
