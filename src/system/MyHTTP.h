// The request object of the save-data transfer: form-encoded POSTs to the maker's
// server, one at a time, each with 5 s to answer, and the reply handed back decoded
// as URL variables with a status:
//   as_stat 1 / http_stat "complete": a reply came (its variables are added);
//   as_stat 8 / http_stat "timeout";  as_stat 9 / http_stat "error".
// Requests go over HTTPS (plain HTTP only to this machine, for tests); a reply with
// an HTTP status of 400 or more counts as an error.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/value.h"

class MyHTTP {
 public:
  using Result = std::map<std::string, platform::Value>;
  using Callback = std::function<void(const Result& result)>;
  // Parameter names and values, sent in this order.
  using Params = std::vector<std::pair<std::string, platform::Value>>;

  static constexpr double TIMEOUT_MS = 5000;
  static constexpr int AS_STAT_COMPLETE = 1;
  static constexpr int AS_STAT_TIMEOUT = 8;
  static constexpr int AS_STAT_ERROR = 9;

  // domain: the maker's server ("host", or an address with scheme, see url_policy.h).
  explicit MyHTTP(std::string domain);
  ~MyHTTP();
  MyHTTP(const MyHTTP&) = delete;
  MyHTTP& operator=(const MyHTTP&) = delete;

  // A directory below the host; "" for none.
  void setRootDir(const std::string& dir);
  // The base address, ending in "/"; "" when the server setting is not usable.
  const std::string& getRootURL() const { return url_header_; }
  bool is_setuzokuchu() const { return setuzokuchu_ == 1; }

  // POST to base + url_usiro + "?xram=" + r + "&xtime=" + t with the parameters as the
  // form body. False, and no callback ever, while another request is in progress;
  // otherwise the callback is called exactly once, in a later turn.
  bool _request(const std::string& url_usiro, const Params& req_para, Callback call_func);
  void _request_post(const std::string& url_usiro, const Params& req_para, Callback call_func);
  // The same as a GET, the parameters in the query before xram and xtime.
  bool _request_get(const std::string& url_usiro, const Params& req_para, Callback call_func);

  // Decodes name=value pairs joined by "&" (percent-encoding, "+" for a space) into
  // out; false, adding nothing, when the text is not such pairs.
  static bool decodeVariables(const std::string& text, Result& out);
  static std::string encodeForm(const Params& params);

  // The address of the last request started.
  std::string url;
  // Replies longer than this are refused (as_stat 9).
  std::size_t maxReplyBytes = 8 * 1024 * 1024;

 private:
  bool start(const std::string& method, const std::string& url_usiro, const Params& req_para, Callback call_func);
  void finish(Result result);

  std::string domain_;
  std::string root_dir_;
  std::string url_header_;
  int setuzokuchu_ = 0;
  Callback call_func_;
  platform::net::RequestId load_ = 0;
};
