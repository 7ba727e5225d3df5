#include "platform/system_services.h"

#include "platform/trace.h"

namespace platform {

namespace {
SystemServices* installedServices = nullptr;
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

SystemServices& systemServices() { return installedServices ? *installedServices : headlessServices(); }

void setSystemServices(SystemServices* services) { installedServices = services; }

}  // namespace platform
