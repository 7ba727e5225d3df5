/*
 * Sends one GET or POST at a time and gives the caller a map of names and values when it ends.
 * start refuses a second request while setuzokuchu_ is 1, and the success and failure callbacks
 * both end in finish, which frees the object for the next request and then calls the caller's
 * function. setRootDir prepares the address prefix that start uses.
 */
#include "system/MyHTTP.h"

#include <cctype>

#include "common/MyUtil.h"
#include "platform/net/url_policy.h"
#include "platform/runtime.h"
#include "tessel/core/Log.h"
#include "tessel/utility/Random.h"
#include "tessel/utility/Str.h"

namespace {

const char* const kMyHTTPClass = "MyHTTP";

int httpHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "a+b" gives "a b", and "%41" gives 4 * 16 + 1 = 65, the letter A. On false, out may hold the
// part decoded so far.
bool percentDecode(const std::string& text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must exist: for "%4" at i = 0, 2 >= 2 fails, while "%41" has size 3 and
      // passes.
      if (i + 2 >= text.size()) return false;
      int hi = httpHexValue(text[i + 1]), lo = httpHexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

}  // namespace

MyHTTP::MyHTTP(std::string domain) : domain_(std::move(domain)) { setRootDir(""); }

MyHTTP::~MyHTTP() {
  // The callbacks capture this, so a running request is aborted before the object goes.
  if (load_) platform::net::HttpClient::shared().abort(load_);
}

void MyHTTP::setRootDir(const std::string& dir) {
  root_dir_ = dir;
  url_header_ = platform::net::baseUrlOf(domain_);
  // An empty base stays empty even with a directory, since start takes an empty prefix to mean
  // that there is no server.
  if (!url_header_.empty() && !dir.empty()) url_header_ += dir + "/";
}

bool MyHTTP::_request(const std::string& url_usiro, const Params& req_para, Callback call_func) {
  return start("POST", url_usiro, req_para, std::move(call_func));
}

void MyHTTP::_request_post(const std::string& url_usiro, const Params& req_para, Callback call_func) {
  // The result is dropped, so a caller refused because of a running request gets neither a false
  // nor a callback.
  _request(url_usiro, req_para, std::move(call_func));
}

bool MyHTTP::_request_get(const std::string& url_usiro, const Params& req_para, Callback call_func) {
  return start("GET", url_usiro, req_para, std::move(call_func));
}

bool MyHTTP::start(const std::string& method, const std::string& url_usiro, const Params& req_para,
                   Callback call_func) {
  // Returns before call_func_ is touched, so the running request keeps its own callback.
  if (setuzokuchu_ == 1) return false;
  setuzokuchu_ = 1;
  call_func_ = std::move(call_func);

  const std::string buster = "xram=" + std::to_string(tessel::Random::range(1, 10000)) + "&xtime=" +
                             std::to_string(static_cast<long long>(platform::Runtime::current().clock().epochMs()));
  platform::net::HttpRequest request;
  request.method = method;
  request.timeoutMs = TIMEOUT_MS;
  request.maxResponseBytes = maxReplyBytes;
  if (url_header_.empty()) {
    // Fails at the next turn; the one line says why.
    tessel::Log::logWarning(kMyHTTPClass, "_request() @ No usable server is set; nothing is sent.");
    url = "";
  } else if (method == "GET") {
    const std::string query = encodeForm(req_para);
    // With a=1 the address ends in "?a=1&xram=...", without parameters in "?xram=...".
    url = url_header_ + url_usiro + "?" + (query.empty() ? "" : query + "&") + buster;
  } else {
    // The path is used as given: a path ending in "?" gives "??xram=".
    url = url_header_ + url_usiro + "?" + buster;
    request.body = encodeForm(req_para);
  }
  request.url = url;
  load_ = platform::net::HttpClient::shared().send(
      std::move(request),
      {nullptr,
       [this](int, const std::string& body) {
         // The reply's variables are laid over these two entries, so a reply that names as_stat
         // replaces it. An empty or undecodable body still counts as complete and leaves just
         // these two.
         Result result{{"as_stat", AS_STAT_COMPLETE}, {"http_stat", "complete"}};
         const std::string text = tessel::Str::trim(body);
         Result reply;
         if (!text.empty() && decodeVariables(text, reply)) {
           for (auto& [name, value] : reply) result[name] = value;
         }
         finish(std::move(result));
       },
       [this](const platform::net::HttpError& e) {
         if (e.kind == platform::net::HttpFailure::Timeout) {
           finish({{"as_stat", AS_STAT_TIMEOUT}, {"http_stat", "timeout"}});
         } else {
           finish({{"as_stat", AS_STAT_ERROR}, {"http_stat", "error"}});
         }
       }});
  return true;
}

void MyHTTP::finish(Result result) {
  load_ = 0;
  if (setuzokuchu_ == 0) return;
  setuzokuchu_ = 0;
  // Cleared first: the callback may start the next request on this object.
  Callback callback = std::move(call_func_);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  call_func_ = nullptr;
  // No member is used after this call.
  if (callback) callback(result);
}

// All or nothing: out is untouched unless the whole text decodes. "a=1&&b=2" gives two entries,
// while "a" or "=1" fails the text. A repeated name keeps its last value.
bool MyHTTP::decodeVariables(const std::string& text, Result& out) {
  Result found;
  size_t start = 0;
  // <= admits the empty piece after a trailing "&": for "a=1&" start becomes 4, the size, and the
  // loop ends at the break.
  while (start <= text.size()) {
    size_t amp = text.find('&', start);
    const std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    if (!pair.empty()) {
      // Only the first "=" splits, so "a=b=c" gives a the value "b=c".
      const size_t eq = pair.find('=');
      std::string name, value;
      if (eq == std::string::npos || eq == 0) return false;
      if (!percentDecode(pair.substr(0, eq), name) || !percentDecode(pair.substr(eq + 1), value)) return false;
      found[name] = value;
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  if (found.empty()) return false;
  for (auto& [name, value] : found) out[name] = value;
  return true;
}

std::string MyHTTP::encodeForm(const Params& params) {
  std::string body;
  for (const auto& [name, value] : params) {
    if (!body.empty()) body += '&';
    // A null value is sent as an empty one, "name=", rather than left out.
    body += MyUtil::urlEncode(name) + "=" + MyUtil::urlEncode(value.isNullish() ? "" : value.toString());
  }
  return body;
}
