#include "platform/system_services.h"

#include "platform/trace.h"

namespace platform {

namespace {
SystemServices* installed = nullptr;
}

bool HeadlessServices::openUrl(const std::string& url) {
  opened_.push(url);
  // The query may carry user ids; the log shows the page only.
  trace("[platform] openUrl: " + url.substr(0, url.find('?')));
  return true;
}

HeadlessServices& headlessServices() {
  static HeadlessServices services;
  return services;
}

SystemServices& systemServices() { return installed ? *installed : headlessServices(); }

void setSystemServices(SystemServices* services) { installed = services; }

}  // namespace platform
