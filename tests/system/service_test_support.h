// The platform services on an application object built by hand: a fresh headless
// runtime, a save store in memory that counts its flushes, the device facts of the
// case, and every log line kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/device_facts.h"
#include "platform/net/http_client.h"
#include "platform/net/server_setting.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "system/BaseSharedObject.h"
#include "system/MainShori.h"
#include "tessel/utility/Device.h"
#include "support/unstarted_main.h"

namespace svctest {

struct MemoryStore : BaseSharedObject {
  int flushes = 0;
  bool flush() override {
    ++flushes;
    return true;
  }
};

struct ServiceMain : testsupport::UnstartedMain {
  ServiceMain() : UnstartedMain() { _instance = this; }
};

inline void setDevice(const platform::DeviceFacts& facts) {
  platform::deviceFacts() = facts;
  tessel::Device::reset();
}

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    runtime = std::make_unique<platform::Runtime>();
    setDevice(platform::DeviceFacts::desktop());
    main = std::make_shared<ServiceMain>();
    main->so = &store;
  }

  void TearDown() override {
    platform::net::HttpClient::shared().abortAll();
    platform::net::setServerSetting("");
    main.reset();
    runtime.reset();
    setDevice(platform::DeviceFacts::desktop());
    platform::removeTraceSink(sink);
  }

  MainShori& shori() { return *main->mainShori; }

  int linesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  bool logged(const std::string& part) const { return linesWith(part) > 0; }

  std::string saved(const std::string& key) const {
    auto it = store.data.find(key);
    return it == store.data.end() ? "<absent>" : it->second.toString();
  }

  // Seconds of the runtime's clock, a frame at a time.
  void runSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * 24) + 1;
    for (int i = 0; i < frames; ++i) runtime->step();
  }

  MemoryStore store;
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<ServiceMain> main;
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace svctest
