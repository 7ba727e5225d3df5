// A watcher that tells whether the network is reachable. The ad manager passes the
// app's activation, suspension and restart on as the events "Start", "Stop", "Reset".
#pragma once

#include <string>

class INetworkWatcher {
 public:
  virtual ~INetworkWatcher() = default;
  virtual bool isNetworkReachable() const = 0;
  // Starts a check now.
  virtual void sendRequest() = 0;
  // Releases the watcher's timer and request.
  virtual void dispose() = 0;
  virtual void dispatchEvent(const std::string& event) = 0;
};
