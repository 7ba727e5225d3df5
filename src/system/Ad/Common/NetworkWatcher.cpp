/*
 * Keeps a reachability flag by probing one address through an ApiHelper, at construction and then
 * on a repeating timer. _watching stays true from the start of a check until a reply completes, so
 * timer ticks in between start no second one. Disposal drops the helper, and its absence turns
 * later calls into no-ops.
 */
#include "system/Ad/Common/NetworkWatcher.h"

#include "system/Utils/ApiHelper.h"

NetworkWatcher::NetworkWatcher(unsigned int intervalSec) : intervalMs_(intervalSec * 1000.0) {
  _networkStatusAPI = std::make_unique<ApiHelper>();
  _networkStatusAPI->setUrl(probeUrl, true, 30, 5);
  // The reply's content is not looked at: any completed reply means the network works.
  _networkStatusAPI->successHandler = [this](const std::string&) {
    _isNetworkReachable = true;
    _connectFailedCnt = 0;
    _watching = false;
  };
  _networkStatusAPI->errorHandler = [this](const std::string&, int, int) {
    ++_connectFailedCnt;
    // Failures one and two in a row leave the flag true; the third clears it.
    _isNetworkReachable = _connectFailedCnt < 3;
  };
  sendRequest();
  startTimer();
}

NetworkWatcher::~NetworkWatcher() { dispose(); }

void NetworkWatcher::startTimer() {
  if (timer_ || !_networkStatusAPI) return;
  timer_ = platform::setInterval([this] { sendRequest(); }, intervalMs_);
}

void NetworkWatcher::stopTimer() {
  if (timer_) platform::clearTimer(timer_);
  timer_ = 0;
}

void NetworkWatcher::sendRequest() {
  if (_watching || !_networkStatusAPI) return;
  _watching = true;
  _networkStatusAPI->sendRequest();
}

void NetworkWatcher::dispatchEvent(const std::string& event) {
  if (!_networkStatusAPI) return;
  if (event == TIMER_START) {
    startTimer();
    // Stop aborts the request but leaves _watching set, so this class's sendRequest() would return
    // at its guard; the helper is asked directly instead.
    if (_watching) _networkStatusAPI->sendRequest();
  } else if (event == TIMER_STOP) {
    stopTimer();
    _networkStatusAPI->abortRequest();
  } else if (event == TIMER_RESET) {
    stopTimer();
    startTimer();
  }
}

void NetworkWatcher::dispose() {
  // The timer callback holds a bare this, so it must be cleared before the object goes.
  stopTimer();
  if (_networkStatusAPI) _networkStatusAPI->dispose();
  _networkStatusAPI.reset();
}
