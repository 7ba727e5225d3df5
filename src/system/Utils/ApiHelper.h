// The one request object of the services that talk to the maker's server: one URL,
// one request at a time, a time-out, and retries after a delay for as long as
// retrying is on. Outcomes come through successHandler and errorHandler.
//
// A reply with an HTTP status of 400 or more, a refused address and a network error
// are failures; only a reply that arrived whole with a lower status is a success.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/timer.h"
#include "system/SystemBaseClass.h"
#include "system/Utils/ApiRequestInfo.h"
#include "tessel/core/Lifetime.h"

class ApiHelper : public SystemBaseClass {
 public:
  using SuccessHandler = std::function<void(const std::string& response)>;
  using ErrorHandler = std::function<void(const std::string& description, int statusCode, int retryCount)>;

  // The request that is sent: address, method and body.
  struct URLRequest {
    std::string url;
    std::string method = "GET";
    std::string data;
  };

  explicit ApiHelper(std::string name = "API", bool enableDebugLog = false,
                     std::shared_ptr<tessel::IFLogger> logger = nullptr);
  ~ApiHelper() override;
  ApiHelper(const ApiHelper&) = delete;
  ApiHelper& operator=(const ApiHelper&) = delete;

  // The maker's server as set (Main's domain, else the --server setting); "" for none.
  static std::string serverDomain();
  // The address of path on the maker's server, over HTTPS; "" when no server is set,
  // which sendRequest then refuses with a log line.
  static std::string serverUrl(const std::string& path);

  SuccessHandler successHandler;
  ErrorHandler errorHandler;

  void setUrl(const std::string& url, bool retry = true, int timeoutSec = 10, double retryDelaySec = 10,
              bool addRnd = true);
  void setMethod(const std::string& method);
  void setData(const std::string& data);
  void setCustomURLRequest(const URLRequest& request, bool retry = true, int timeoutSec = 10,
                           double retryDelaySec = 10);
  void resetURLRequest();

  void sendRequest();
  void abortRequest();
  void resetRequest();
  void retryRequest();
  void forceRetryRequest();

  // With maskUrlDomain the host of the address reads "***".
  ApiRequestInfo getLastRequestInfo(bool maskUrlDomain = false) const;
  void dispose() override;

  const std::string& url() const { return url_; }
  bool enableRetry() const { return enableRetry_; }
  int httpStatusCode() const { return httpStatusCode_; }
  int retryCount() const { return retryCount_; }
  bool isFinished() const { return isFinished_; }
  bool isRequestProcessing() const { return isRequestProcessing_; }
  bool isRetryWaiting() const { return retryTimer_ != 0; }

 private:
  void request();
  void abort();
  void error(const std::string& description);
  void retryHandler();
  void onComplete(const std::string& body);
  void stopTimeoutTimer();
  void stopRetryTimer();
  void startRetryTimer();
  void cancelLoad();

  std::string url_;
  bool enableRetry_ = true;
  bool isEnabledAddRnd_ = true;
  int httpStatusCode_ = -1;
  int retryCount_ = 0;
  bool isFinished_ = true;
  bool isRequestProcessing_ = false;
  double timeoutMs_ = 10000;
  double retryDelayMs_ = 10000;
  std::optional<ApiRequestInfo::Date> lastRequestTime_;
  std::string lastSentUrl_;
  std::optional<std::string> lastReceived_;
  std::unique_ptr<URLRequest> request_;
  platform::net::RequestId load_ = 0;
  platform::TimerId timeoutTimer_ = 0;
  platform::TimerId retryTimer_ = 0;
  // The loader's handlers and the error handler's caller notice by it that this object is gone.
  tessel::Lifetime lifetime_;
};
