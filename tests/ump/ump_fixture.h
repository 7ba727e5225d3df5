// A fresh runtime per test on the device facts of the case, a fresh consent facade,
// and the log lines kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_ump_extension.h"
#include "platform/device_facts.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "tessel/utility/Device.h"
#include "ump/UMP.h"

namespace umptest {

class UmpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    setDevice(platform::DeviceFacts::desktop());
  }
  void TearDown() override {
    UMP::service().dispose();
    platform::native::ExtensionRegistry::uninstall(UMP::EXTENSION_ID);
    setDevice(platform::DeviceFacts::desktop());
    runtime.reset();
    platform::removeTraceSink(sink);
  }

  // Switches the device and starts a fresh facade on it.
  void onDevice(const platform::DeviceFacts& facts) {
    UMP::service().dispose();
    setDevice(facts);
  }
  static void setDevice(const platform::DeviceFacts& facts) {
    platform::deviceFacts() = facts;
    tessel::Device::reset();
  }
  // The native side installed before the facade opens its context.
  std::shared_ptr<NativeSide> nativeOn(const platform::DeviceFacts& facts) {
    onDevice(facts);
    return installFake(UMP::EXTENSION_ID);
  }
  void nextTurn() { runtime->pump(); }

  int linesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace umptest
