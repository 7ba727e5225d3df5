// The clipboard and the system browser. The window uses the desktop's; headless runs
// keep the clipboard in memory and only log the pages they would open.
#pragma once

#include <string>

#include "platform/recent_window.h"

namespace platform {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual void setClipboardText(const std::string& text) = 0;
  // "" when the clipboard holds no text.
  virtual std::string clipboardText() = 0;
  // Opens the address in the browser (or the app of its scheme); false on failure.
  virtual bool openUrl(const std::string& url) = 0;
};

class HeadlessServices : public SystemServices {
 public:
  void setClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string clipboardText() override { return clipboard_; }
  bool openUrl(const std::string& url) override;
  // The latest pages asked for, which tests look at.
  const RecentWindow<std::string>& openedUrls() const { return opened_; }
  void clearOpenedUrls() { opened_.clear(); }

 private:
  std::string clipboard_;
  RecentWindow<std::string> opened_{64};
};

SystemServices& systemServices();
// Installs the services (null: back to the headless ones). The caller keeps them alive.
void setSystemServices(SystemServices* services);
// The headless services, for tests that look at what was opened.
HeadlessServices& headlessServices();

}  // namespace platform
