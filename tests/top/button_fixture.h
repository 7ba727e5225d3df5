// The application object with only its click and button managers, a fresh runtime on
// a virtual clock, square buttons centred on their origin, and a log in which the
// handlers and the button sounds write in the order they happen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ButtonManager.h"
#include "Main.h"
#include "platform/movie_clip.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "system/MyClickManager.h"
#include "support/unstarted_main.h"

struct ButtonMain : testsupport::UnstartedMain {
  ButtonMain() : UnstartedMain() {
    _instance = this;
    myClickManager = std::make_unique<MyClickManager>();
    buttonManager = std::make_unique<ButtonManager>();
  }
};

class ButtonTest : public ::testing::Test {
 public:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
    main = std::make_shared<ButtonMain>();
    runtime->stage().addChild(main);
    ButtonManager::setSoundPlayer([this](const std::string& name) { log.push_back("sound " + name); });
  }
  void TearDown() override {
    ButtonManager::setSoundPlayer(nullptr);
    runtime->stage().removeChild(main.get());
    main.reset();
    runtime.reset();
  }

  ButtonManager& buttons() { return *main->buttonManager; }
  MyClickManager& clicks() { return *main->myClickManager; }

  // A square clip of the given size centred on (x, y).
  platform::MovieClipPtr button(double x, double y, double size = 100) {
    auto clip = std::make_shared<platform::MovieClip>();
    clip->graphics.beginFill(0xcc8844);
    clip->graphics.drawRect(-size / 2, -size / 2, size, size);
    clip->graphics.endFill();
    clip->x = x;
    clip->y = y;
    main->addChild(clip);
    return clip;
  }

  ButtonManager::Handler logs(const std::string& name) {
    return [this, name](platform::MouseEvent& e) { log.push_back(name + " " + e.type()); };
  }

  // Touches at a moment of the virtual clock; the click manager delivers them 1 ms later.
  void at(double ms) { runtime->virtualClock()->set(ms); }
  void settle() {
    runtime->virtualClock()->advance(1);
    runtime->pump();
  }
  void pressAt(double ms, double x, double y) {
    at(ms);
    runtime->pointer().press(x, y);
    settle();
  }
  void releaseAt(double ms, double x, double y) {
    at(ms);
    runtime->pointer().release(x, y);
    settle();
  }
  void tapAt(double ms, double x, double y) {
    pressAt(ms, x, y);
    releaseAt(ms + 40, x, y);
  }

  std::string joined() const {
    std::string out;
    for (auto& l : log) out += (out.empty() ? "" : ", ") + l;
    return out;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<ButtonMain> main;
  std::vector<std::string> log;
};
