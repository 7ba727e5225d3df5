// One queued analytics event: the name that is sent, its short form (stage events
// only: "Stage-First-007-Begin" is F007B), and whether it is a unique or a stage event.
// Its text form in the store is "*" + name for a unique event, "#" + short name for a
// stage event and the name alone for a plain one.
#pragma once

#include <string>

class MyAnalyticsEvent {
 public:
  MyAnalyticsEvent(std::string eventName, bool isUnique, bool isStageEvent = false);

  // The reverse of toString.
  static MyAnalyticsEvent createFrom(const std::string& str);
  static std::string shortFormOf(const std::string& stageEventName);
  static std::string longFormOf(const std::string& shortName);

  std::string toString() const;
  // The name, with "(Unique)" or "(Stage)" after it.
  std::string toLogString() const;

  std::string eventName;
  std::string shortName;
  bool isUnique = false;
  bool isStageEvent = false;

  bool operator==(const MyAnalyticsEvent& other) const = default;
};
