/*
 * Decides which addresses may be requested and builds base addresses from server settings.
 * parseUrl splits an address with libcurl's own parser, isAllowedUrl judges the scheme and host it
 * finds, and baseUrlOf tidies a setting before putting it through both. Refusal texts go through
 * withoutQuery or name just the host, which keeps queries out of logs.
 */
#include "platform/net/url_policy.h"

#include "platform/net/curl_library.h"


#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Gives "" for a part the address lacks. The text belongs to libcurl and must go back through its
// own free.
std::string part(const CurlApi& curl, CURLU* u, CURLUPart which) {
  char* text = nullptr;
  if (curl.url_get(u, which, &text, 0) != CURLUE_OK || !text) return "";
  std::string out(text);
  curl.free(text);
  return out;
}

}  // namespace

// May have written to out even when it returns false, so callers should use out only on success.
// It also fails when the library is not loaded.
bool parseUrl(const std::string& url, UrlParts& out) {
  // "https:///path" has no host; the parser below would take the path for one.
  auto authority = url.find("://");
  if (authority == std::string::npos || authority + 3 >= url.size() || url[authority + 3] == '/') return false;
  const CurlApi* curl = curlApi();
  CURLU* u = curl ? curl->url() : nullptr;
  if (!u) return false;
  bool ok = curl->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  if (ok) {
    out.scheme = lower(part(*curl, u, CURLUPART_SCHEME));
    out.host = lower(part(*curl, u, CURLUPART_HOST));
    // "[::1]" becomes "::1", the form isLoopbackHost compares with.
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']') {
      out.host = out.host.substr(1, out.host.size() - 2);
    }
    std::string port = part(*curl, u, CURLUPART_PORT);
    out.port = port.empty() ? -1 : std::atoi(port.c_str());
    out.path = part(*curl, u, CURLUPART_PATH);
    ok = (out.scheme == "http" || out.scheme == "https") && !out.host.empty();
  }
  curl->url_cleanup(u);
  return ok;
}

bool isLoopbackHost(const std::string& host) {
  const std::string h = lower(host);
  if (h == "localhost" || h == "::1") return true;
  // 127.0.0.0/8, written as a dotted quad.
  if (h.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : h) {
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return dots == 3;
}

bool isAllowedUrl(const std::string& url, std::string* reason) {
  UrlParts parts;
  if (url.empty()) {
    if (reason) *reason = "no server is set";
    return false;
  }
  if (!parseUrl(url, parts)) {
    if (reason) *reason = "not a web address: " + withoutQuery(url);
    return false;
  }
  if (parts.scheme == "https") return true;
  if (isLoopbackHost(parts.host)) return true;
  if (reason) *reason = "plain HTTP is refused for " + parts.host + " (HTTPS only)";
  return false;
}

std::string withoutQuery(const std::string& url) {
  auto cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut);
}

std::string baseUrlOf(const std::string& server, std::string* reason) {
  std::string text = server;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
  if (text.empty()) {
    if (reason) *reason = "no server is set";
    return "";
  }
  // A bare host is reached over HTTPS.
  if (text.find("://") == std::string::npos) text = "https://" + text;
  UrlParts parts;
  // A query or fragment is refused because the base must end in "/" for paths to be added to it.
  if (!parseUrl(text, parts) || text.find_first_of("?#") != std::string::npos) {
    if (reason) *reason = "not a server address: " + withoutQuery(server);
    return "";
  }
  if (!isAllowedUrl(text, reason)) return "";
  if (text.back() != '/') text += '/';
  return text;
}

}  // namespace platform::net
