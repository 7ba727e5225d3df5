#include "system/Ad/HouseAdPage.h"

#include <cmath>
#include <cstdlib>

#include "platform/net/url_policy.h"
#include "system/MainShori.h"
#include "tessel/utility/Random.h"

namespace houseads {

namespace {
// Found somewhere after the first character.
bool containsLater(const std::string& text, const std::string& word) {
  const size_t at = text.find(word, 1);
  return !word.empty() && at != std::string::npos && at > 0;
}
}  // namespace

// Error pages put the word first as often as later ("404 Not Found", "Not Found",
// "ページが見つかりません"), so it counts wherever it stands.
bool isFailedPageTitle(const std::string& title) {
  if (title.empty()) return true;
  for (const char* word : {"404", "Not", "ページが"})
    if (title.find(word) != std::string::npos) return true;
  return false;
}

bool opensInBrowser(const std::string& currentUrl, const std::string& baseUrl, const std::string& lastRequestedUrl,
                    bool loaded, const std::string& targetUrl) {
  std::string cut = currentUrl;
  const size_t at = currentUrl.find("&xram=", 1);
  if (at != std::string::npos) cut = currentUrl.substr(0, at);
  if (!idSyncHost.empty() && containsLater(targetUrl, idSyncHost)) return false;
  return cut == baseUrl && currentUrl != targetUrl && cut != targetUrl && loaded && currentUrl == lastRequestedUrl;
}

std::string pageBase(const std::string& host, const std::string& path) {
  const std::string base = platform::net::baseUrlOf(host);
  return base.empty() ? "" : base + path;
}

// "33.1.1.476" reads as 33: the leading number, its fraction cut.
int runtimeMajorVersion() {
  const std::string text = MainShori::getAirVerFromManifest();
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(v)) return 0;
  return static_cast<int>(v);
}

int xram() { return tessel::Random::range(1, 1000); }

}  // namespace houseads
