// The system facade of the game code: analytics events and opening addresses.
//
// Stand-in: events are not yet queued for the analytics service and addresses are
// not opened; both are recorded so that tests can read what the game asked for.
#pragma once

#include <string>
#include <vector>

class SysUtil {
 public:
  // How an event was handed to the analytics service.
  enum class EventKind {
    Ordinary,    // sent every time
    Unique,      // sent once per installation
    StageFirst,  // the first-time stage event, once per stage and installation
  };
  struct SentEvent {
    EventKind kind;
    std::string name;
    bool operator==(const SentEvent& other) const { return kind == other.kind && name == other.name; }
  };

  // The name, with "-" and the number zero-filled to `digits` places when the number
  // is not -1 ("StickerGet" and 7 give StickerGet-007).
  static void sendEvent(const std::string& name, int eventNo = -1, int digits = 3);
  static void sendEventUnique(const std::string& name, int eventNo = -1, int digits = 3);
  // "Stage-First-" + S + "-Clear" and, unless cleared before, "Stage-Total-" + S + "-Clear",
  // with S the stage number in three digits.
  static void sendStageClearEvent(int stageNo, bool clearedBefore);
  static void openUrl(const std::string& url);

  // The event name as built from a name and a number.
  static std::string eventName(const std::string& name, int eventNo, int digits);

  static const std::vector<SentEvent>& sentEvents();
  static const std::vector<std::string>& openedUrls();
  static void clearRecords();
};
