/*
 * Builds analytics events and converts them to and from the compact text kept in the saved queue.
 * The mark in front of the text decides which kind createFrom rebuilds, and stage events are
 * stored by short name and expanded again on reading.
 */
#include "system/MyAnalyticsEvent.h"

#include <utility>

namespace {

std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

MyAnalyticsEvent::MyAnalyticsEvent(std::string eventName, bool isUnique, bool isStageEvent)
    : eventName(std::move(eventName)), isUnique(isUnique), isStageEvent(isStageEvent) {
  // The parameter has been moved from by now, so the member has to be read through this->.
  shortName = isStageEvent ? shortFormOf(this->eventName) : this->eventName;
}

std::string MyAnalyticsEvent::shortFormOf(const std::string& name) {
  std::string s = replaceFirst(name, "Stage-First-", "F");
  s = replaceFirst(s, "Stage-Total-", "T");
  s = replaceFirst(s, "-Begin", "B");
  return replaceFirst(s, "-Clear", "C");
}

// F007B becomes Stage-First-007B, then Stage-First-007-Begin. Text already containing "Stage-" is
// returned untouched, since replacing letters in it could spoil it.
std::string MyAnalyticsEvent::longFormOf(const std::string& shortName) {
  if (shortName.find("Stage-") != std::string::npos) return shortName;
  std::string s = replaceFirst(shortName, "F", "Stage-First-");
  s = replaceFirst(s, "T", "Stage-Total-");
  s = replaceFirst(s, "B", "-Begin");
  return replaceFirst(s, "C", "-Clear");
}

MyAnalyticsEvent MyAnalyticsEvent::createFrom(const std::string& str) {
  if (str.find('*') != std::string::npos) return MyAnalyticsEvent(replaceFirst(str, "*", ""), true);
  if (str.find('#') != std::string::npos) {
    // Created with an empty name because only the short form is known; both names are filled in
    // afterwards.
    MyAnalyticsEvent event("", false, true);
    event.shortName = replaceFirst(str, "#", "");
    event.eventName = longFormOf(event.shortName);
    return event;
  }
  return MyAnalyticsEvent(str, false);
}

std::string MyAnalyticsEvent::toString() const {
  if (isUnique) return "*" + eventName;
  if (isStageEvent) return "#" + shortName;
  return eventName;
}

std::string MyAnalyticsEvent::toLogString() const {
  if (isUnique) return eventName + "(Unique)";
  if (isStageEvent) return eventName + "(Stage)";
  return eventName;
}
