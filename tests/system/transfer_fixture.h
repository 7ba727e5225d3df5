// A save folder, a runtime, the loopback server playing the maker's endpoints, and
// helpers that run a transfer operation until it answers and check that the save on
// this device is still whole and still saving.
#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/server_setting.h"
#include "platform/runtime.h"
#include "save_test_support.h"
#include "system/MySqlLite.h"
#include "support/fake_server.h"
#include "transfer_fake_maker.h"

namespace transfertest {

struct SendAnswer {
  int ok;
  std::string key, id;
};

class TransferTest : public savetest::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    runtime = std::make_unique<platform::Runtime>();
    platform::net::setServerSetting(server.setting());
    so = open();
  }
  void TearDown() override {
    if (HasFailure()) {
      for (const auto& line : lines) std::cerr << "  log: " << line << "\n";
    }
    MySqlLite::shutdown();
    platform::net::HttpClient::shared().abortAll();
    platform::net::setServerSetting("");
    runtime.reset();
    SaveFolderTest::TearDown();
  }

  // Progress of a player, flushed.
  void play(MySqlLite* store, const std::string& tag) {
    store->data["lastStageNo"] = 7;
    store->data["stageStatArr"] = platform::Value::array({platform::Value(), 5, 5, 3});
    store->data["player"] = tag;
    store->data["tutorial"] = true;
    ASSERT_TRUE(store->flush());
  }

  // Runs until the callback has been called, then a little longer to see it is not
  // called again. Fails the test when it was not called exactly once.
  std::optional<SendAnswer> send() {
    std::vector<SendAnswer> got;
    so->sendSaveData([&](int ok, const std::string& k, const std::string& i) { got.push_back({ok, k, i}); });
    return settle(got);
  }
  std::optional<int> receive(const std::string& key, const std::string& id) {
    std::vector<int> got;
    so->getSaveData(key, id, [&](int ok) { got.push_back(ok); });
    return settle(got);
  }
  std::optional<int> cancel(const std::string& key, const std::string& id) {
    std::vector<int> got;
    so->sendSaveCan(key, id, [&](int ok) { got.push_back(ok); });
    return settle(got);
  }
  template <typename T>
  std::optional<T> settle(std::vector<T>& got) {
    // Past the 5 s limit of any held request, on the runtime's clock.
    for (int i = 0; i < 24 * 12 && got.empty(); ++i) {
      platform::net::HttpClient::shared().waitForActivity(2);
      runtime->step();
    }
    nettest::stepUntil(*runtime, [] { return platform::net::HttpClient::shared().pendingCount() == 0; }, 2000);
    runtime->runFrames(3);
    EXPECT_LE(got.size(), 1u) << "answered more than once";
    if (got.empty()) return std::nullopt;
    return got.front();
  }

  // The user database still holds rows, the store is not waiting for a restart, and
  // a new write reaches the disk and survives a restart.
  void expectSaveIntactAndWorking(const std::map<std::string, std::pair<std::string, std::string>>& rowsBefore) {
    EXPECT_EQ(savetest::rowsOf(userDb()), rowsBefore);
    EXPECT_FALSE(so->torikomiSaikidou);
    EXPECT_FALSE(savefiles_exist(userDb() + "tmp"));
    so->data["afterFailure"] = "still saving";
    EXPECT_TRUE(so->flush());
    so = restart();
    EXPECT_EQ(so->data["afterFailure"], platform::Value("still saving"));
    EXPECT_EQ(so->data["lastStageNo"], platform::Value("7"));
    EXPECT_TRUE(view->shown.empty()) << "the error panel came up";
  }
  static bool savefiles_exist(const std::string& path) { return std::filesystem::exists(path); }

  // No log line carries a transfer key or id.
  void expectNotLogged(const std::vector<std::string>& secrets) {
    for (const auto& line : lines) {
      for (const auto& secret : secrets) {
        if (!secret.empty()) {
          EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
      }
    }
  }

  nettest::FakeServer server;
  FakeMaker maker{server};
  std::unique_ptr<platform::Runtime> runtime;
  MySqlLite* so = nullptr;
};

}  // namespace transfertest
