// Pretends to be another device for one test: sets the platform's facts and makes
// Device read them afresh, then puts the desktop back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/device_facts.h"
#include "tessel/utility/Device.h"

class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::deviceFacts() = platform::DeviceFacts::desktop();
    tessel::Device::reset();
  }

  void pretend(const platform::DeviceFacts& facts) {
    platform::deviceFacts() = facts;
    tessel::Device::reset();
  }
  void pretend(const std::string& os, const std::string& manufacturer) {
    platform::DeviceFacts f = platform::DeviceFacts::desktop();
    f.os = os;
    f.manufacturer = manufacturer;
    pretend(f);
  }
};
