// The analytics event queue: events wait in order and go to the maker's server one
// at a time, one GET each (api_v1/send_event_ver2.php). Plain events are sent every
// time; unique events and the "Stage-First-" events at most once per installation
// (the names sent are kept in the store). A failed or unanswered request is tried
// again 30 s later for as long as it takes, and the queue waits behind it.
//
// Suspending puts the event in flight back at the head and saves the waiting events;
// the next start reads them back. Every event queued and every event sent writes an
// info line ("sendEvent() @ ...", "apiSuccessHandler() @ 送信完了: ...").
//
// This desktop build sends from every platform, as the install ping does. With no
// server set the head event waits in flight (one line says why) until the next
// suspension puts it back in the saved queue.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_dispatcher.h"
#include "system/MyAnalyticsEvent.h"
#include "system/SystemBaseClass.h"

class ApiHelper;

class MyAnalytics : public SystemBaseClass {
 public:
  static constexpr int TIMEOUT_SEC = 30;
  static constexpr double RETRY_DELAY_SEC = 30;

  explicit MyAnalytics(bool enableDebugLog = false);
  ~MyAnalytics() override;

  // "_" becomes "-"; a name with anything but letters, digits and "-" is dropped.
  void sendEvent(const std::string& eventName);
  void sendEventUnique(const std::string& eventName);
  // "Stage-First-NNN-Begin" or "-Clear", and the "Stage-Total-" twin when asked.
  void sendStageEvent(int stageNo, bool isClearEvent, bool sendTotalEvent);

  void onActivate() override;
  // Aborts the request in flight, puts its event back first in line and saves the queue.
  void onDeactivate() override;
  void exit() override;

  // The frame step; the application object's frame event runs it.
  void sendEventLoop();

  void DEBUG_validateTest() const;
  std::string DEBUG_getSendingEventName() const;
  size_t DEBUG_getWaitingQueueCount() const { return waitingQueue_.size(); }
  const std::deque<MyAnalyticsEvent>& DEBUG_getWaitingQueue() const { return waitingQueue_; }
  const std::vector<std::string>& DEBUG_getSentUniqueEventList() const { return sentUniqueEventList_; }
  const std::vector<std::string>& DEBUG_getSentUniqueStageEventList() const { return sentUniqueStageEventList_; }
  void DEBUG_delSentUniqueEventList() { sentUniqueEventList_.clear(); }
  void DEBUG_delSentUniqueStageEventList() { sentUniqueStageEventList_.clear(); }
  // Off: nothing goes over the network and every event counts as sent at once.
  void DEBUG_setProduction(bool production) { isProduction_ = production; }

  static bool isValidEventName(const std::string& eventName);

  // While the server cannot be reached events wait; past this many the oldest goes, so
  // a long time offline does not grow the memory and the save without end.
  static constexpr size_t MAX_WAITING_EVENTS = 1000;

 private:
  void enqueue(const std::string& eventName, bool isUnique);
  void addWaiting(MyAnalyticsEvent event);
  void onSent();
  std::string requestUrl(const MyAnalyticsEvent& event) const;
  void saveWaitingEvents();
  void readSavedLists();
  std::vector<std::string> readList(const std::string& key) const;
  void subscribeFrameStep();
  void unsubscribeFrameStep();

  std::unique_ptr<ApiHelper> apiHelper_;
  std::optional<MyAnalyticsEvent> currentSendingEvent_;
  bool isProduction_ = true;
  std::deque<MyAnalyticsEvent> waitingQueue_;
  std::vector<std::string> sentUniqueEventList_;
  std::vector<std::string> sentUniqueStageEventList_;

  Main* frameSource_ = nullptr;
  platform::ListenerId frameListener_ = 0;
};
