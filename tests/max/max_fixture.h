// A fresh runtime and device for the mediation wrapper and its desktop substitute,
// and a recorder of the wrapper's events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "max/Max.h"
#include "max/MaxEvent.h"
#include "platform/device_facts.h"
#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "tessel/utility/Device.h"

// Sets up the surroundings each mediation test needs and collects what happens in them: trace
// lines through a sink from the start, and wrapper events once a test calls record(). Each test
// begins and ends with desktop device facts, so a test may switch device without affecting the
// next. TearDown disposes of the shared Max service while the runtime still exists, and removes
// the sink last so that lines traced during teardown are still collected.
class MaxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    // The sink captures this, so it must be removed before the fixture goes away.
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    setDevice(platform::DeviceFacts::desktop());
  }
  void TearDown() override {
    Max::service()->dispose();
    runtime.reset();
    setDevice(platform::DeviceFacts::desktop());
    platform::removeTraceSink(sink);
  }

  static void setDevice(const platform::DeviceFacts& facts) {
    platform::deviceFacts() = facts;
    // The reset follows the assignment, so that whatever Device works out afterwards starts from
    // the new facts.
    tessel::Device::reset();
  }

  // Every event of the eleven kinds, as "type unit".
  void record(Max& max) {
    for (const std::string* type :
         {&MaxEvent::DID_INITIALIZE_SDK, &MaxEvent::DID_LOAD, &MaxEvent::DID_FAIL_TO_LOAD, &MaxEvent::DID_DISPLAY,
          &MaxEvent::DID_CLICK, &MaxEvent::DID_HIDE, &MaxEvent::DID_FAIL_TO_DISPLAY, &MaxEvent::DID_REWARD_USER,
          &MaxEvent::DID_AD_EXPANDED, &MaxEvent::DID_AD_COLLAPSED, &MaxEvent::DID_PAY_REVENUE}) {
      // The listener writes to this fixture's events, so the fixture must outlive any event the
      // given Max raises.
      max.addEventListener(*type, [this](platform::Event& e) {
        auto* m = e.as<MaxEvent>();
        events.push_back(m->type() + " " + m->adUnitID());
      });
    }
  }

  // A press at the centre of an object on the stage.
  void pressOn(const platform::DisplayObject& obj) {
    const platform::Rect r = obj.getBounds(nullptr);
    // Press and release are both posted before the single step, so one frame handles the complete
    // click.
    runtime->postInput(platform::Runtime::InputKind::Press, r.x + r.width / 2, r.y + r.height / 2);
    runtime->postInput(platform::Runtime::InputKind::Release, r.x + r.width / 2, r.y + r.height / 2);
    runtime->step();
  }

  bool logged(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::vector<std::string> events;
  std::vector<std::string> lines;
  int sink = 0;
};
