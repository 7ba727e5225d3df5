// The clipboard, the system browser and the platform's analytics log. The window uses
// the desktop's and has no analytics log; headless runs keep the clipboard in memory,
// only log the pages they would open and keep the latest analytics events.
#pragma once

#include <string>

#include "platform/recent_window.h"

namespace platform {

// An analytics event as the game hands it on: its name and how it is to be sent.
struct AnalyticsEvent {
  enum class Kind {
    Ordinary,    // sent every time (the "Stage-Total-" events among them)
    Unique,      // sent once per installation
    StageFirst,  // the first-time stage event, once per stage and installation
  };
  Kind kind;
  std::string name;
  bool operator==(const AnalyticsEvent& other) const { return kind == other.kind && name == other.name; }
};

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual void setClipboardText(const std::string& text) = 0;
  // "" when the clipboard holds no text.
  virtual std::string clipboardText() = 0;
  // Opens the address in the browser (or the app of its scheme); false on failure.
  virtual bool openUrl(const std::string& url) = 0;
  // Told of every analytics event the game queues for the maker's server.
  virtual void logAnalyticsEvent(const AnalyticsEvent& /*event*/) {}
};

class HeadlessServices : public SystemServices {
 public:
  void setClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string clipboardText() override { return clipboard_; }
  bool openUrl(const std::string& url) override;
  // The latest pages asked for, which tests look at.
  const RecentWindow<std::string>& openedUrls() const { return opened_; }
  void clearOpenedUrls() { opened_.clear(); }
  void logAnalyticsEvent(const AnalyticsEvent& event) override { events_.push(event); }
  // The latest analytics events, which tests look at.
  const RecentWindow<AnalyticsEvent>& analyticsEvents() const { return events_; }
  void clearAnalyticsEvents() { events_.clear(); }

 private:
  std::string clipboard_;
  RecentWindow<std::string> opened_{64};
  RecentWindow<AnalyticsEvent> events_{256};
};

SystemServices& systemServices();
// Installs the services (null: back to the headless ones). The caller keeps them alive.
void setSystemServices(SystemServices* services);
// The headless services, for tests that look at what was opened and logged.
HeadlessServices& headlessServices();

}  // namespace platform
