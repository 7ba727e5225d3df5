// Which addresses the game may talk to, and how a server setting becomes a base
// address. Everything goes over HTTPS; plain HTTP is allowed only to this machine
// (the loopback address the tests serve on).
#pragma once

#include <string>

namespace platform::net {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // without brackets for IPv6
  int port = -1;       // -1 when the address names none
  std::string path;    // from the first "/" on, query excluded
};

// False when the text is not an absolute http(s) address with a host.
bool parseUrl(const std::string& url, UrlParts& out);
bool isLoopbackHost(const std::string& host);
// True for https addresses and for http ones to a loopback host; otherwise the
// reason, fit for a log line (it never repeats the query).
bool isAllowedUrl(const std::string& url, std::string* reason = nullptr);
// The address without its query and fragment, for log lines.
std::string withoutQuery(const std::string& url);

// A server setting ("host", "host:port", "https://host[:port][/dir]", or
// "http://127.0.0.1:port[/dir]") as a base address ending in "/". "" when the
// setting is empty or not allowed, with the reason.
std::string baseUrlOf(const std::string& server, std::string* reason = nullptr);

}  // namespace platform::net
