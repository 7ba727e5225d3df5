// A watcher that probes a public web site over HTTPS every interval. A check that
// fails is tried again every 5 s until a reply completes; the network counts as
// unreachable from the third failed attempt in a row until the next completed reply.
#pragma once

#include <memory>
#include <string>

#include "platform/timer.h"
#include "system/Ad/Common/INetworkWatcher.h"

class ApiHelper;

class NetworkWatcher : public INetworkWatcher {
 public:
  static inline const std::string TIMER_START = "Start";
  static inline const std::string TIMER_STOP = "Stop";
  static inline const std::string TIMER_RESET = "Reset";
  // The page probed: the root of the mediation vendor's public site.
  static inline std::string probeUrl = "https://www.applovin.com/";

  explicit NetworkWatcher(unsigned int intervalSec = 300);
  ~NetworkWatcher() override;

  bool isNetworkReachable() const override { return _isNetworkReachable; }
  void sendRequest() override;
  void dispose() override;
  void dispatchEvent(const std::string& event) override;

  int connectFailedCount() const { return _connectFailedCnt; }
  bool isWatching() const { return _watching; }
  bool isTimerRunning() const { return timer_ != 0; }

 private:
  void startTimer();
  void stopTimer();

  double intervalMs_;
  platform::TimerId timer_ = 0;
  std::unique_ptr<ApiHelper> _networkStatusAPI;
  bool _isNetworkReachable = true;
  int _connectFailedCnt = 0;
  bool _watching = false;
};
