// The listeners a service keeps on its facility's events, taken off together: when the
// service stops listening, and at the latest when the service goes. Taking them off
// from inside one of their own handlers is safe.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/event_dispatcher.h"

class FacilityListeners {
 public:
  FacilityListeners() = default;
  FacilityListeners(const FacilityListeners&) = delete;
  FacilityListeners& operator=(const FacilityListeners&) = delete;
  ~FacilityListeners() { clear(); }

  void add(platform::EventDispatcher& source, const std::string& type, platform::Listener listener) {
    entries_.push_back({&source, type, source.addEventListener(type, std::move(listener))});
  }

  void clear() {
    auto entries = std::move(entries_);
    entries_.clear();
    for (const Entry& e : entries) e.source->removeEventListener(e.type, e.id);
  }

 private:
  struct Entry {
    platform::EventDispatcher* source;
    std::string type;
    platform::ListenerId id;
  };
  std::vector<Entry> entries_;
};
