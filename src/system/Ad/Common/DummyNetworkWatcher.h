// The watcher the game installs: the network always counts as reachable.
#pragma once

#include "system/Ad/Common/INetworkWatcher.h"

class DummyNetworkWatcher : public INetworkWatcher {
 public:
  bool isNetworkReachable() const override { return true; }
  void sendRequest() override {}
  void dispose() override {}
  void dispatchEvent(const std::string&) override {}
};
