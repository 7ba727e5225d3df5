/*
 * Sends a request through the shared HTTP client and follows it until it succeeds, fails or is
 * given up. request() arms the time-out and starts the load; a reply ends in onComplete(), while a
 * time-out or a failed load ends in error(). While retrying is on, error() starts the retry timer,
 * which leads through retryHandler() back to request(). isFinished_ ties the paths together:
 * abort() sets it, and error() then neither reports nor retries.
 */
#include "system/Utils/ApiHelper.h"

#include <chrono>
#include <utility>

#include "Main.h"
#include "platform/net/server_setting.h"
#include "platform/net/url_policy.h"
#include "platform/runtime.h"
#include "tessel/utility/Random.h"

namespace {

ApiRequestInfo::Date wallNow() {
  const double ms = platform::Runtime::current().clock().epochMs();
  return ApiRequestInfo::Date(std::chrono::milliseconds(static_cast<long long>(ms)));
}

std::string maskHost(const std::string& url) {
  platform::net::UrlParts parts;
  if (!platform::net::parseUrl(url, parts)) return url;
  auto at = url.find(parts.host);
  return at == std::string::npos ? url : url.substr(0, at) + "***" + url.substr(at + parts.host.size());
}

}  // namespace

std::string ApiHelper::serverDomain() {
  Main* main = Main::getInstance();
  if (main && !main->domain.empty()) return main->domain;
  return platform::net::serverSetting();
}

std::string ApiHelper::serverUrl(const std::string& path) {
  std::string base = platform::net::baseUrlOf(serverDomain());
  return base.empty() ? "" : base + path;
}

ApiHelper::ApiHelper(std::string name, bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger)
    : SystemBaseClass(std::move(name), enableDebugLog, std::move(logger)),
      request_(std::make_unique<URLRequest>()) {}

ApiHelper::~ApiHelper() {
  // The lifetime ends first, so that handlers bound to it no longer reach this object while the
  // load and the timers are taken down.
  lifetime_.end();
  cancelLoad();
  stopTimeoutTimer();
  stopRetryTimer();
}

// Only stores the settings and sends nothing. Seconds become milliseconds here, so 10 is kept as
// 10000.
void ApiHelper::setUrl(const std::string& url, bool retry, int timeoutSec, double retryDelaySec, bool addRnd) {
  url_ = url;
  if (request_) request_->url = url;
  enableRetry_ = retry;
  isEnabledAddRnd_ = addRnd;
  retryCount_ = 0;
  timeoutMs_ = timeoutSec * 1000.0;
  retryDelayMs_ = retryDelaySec * 1000.0;
}

void ApiHelper::setMethod(const std::string& method) {
  if (request_) request_->method = method;
}

void ApiHelper::setData(const std::string& data) {
  if (request_) request_->data = data;
}

void ApiHelper::setCustomURLRequest(const URLRequest& request, bool retry, int timeoutSec, double retryDelaySec) {
  request_ = std::make_unique<URLRequest>(request);
  // Passes the current random-number setting on, because setUrl()'s default would switch it back
  // on.
  setUrl(request.url, retry, timeoutSec, retryDelaySec, isEnabledAddRnd_);
}

// Method and body fall back to GET and empty; the address set last is kept.
void ApiHelper::resetURLRequest() {
  request_ = std::make_unique<URLRequest>();
  request_->url = url_;
}

void ApiHelper::sendRequest() {
  if (isDisposed) return;
  if (url_.empty()) {
    logError("URL が指定されていません。");
    return;
  }
  // Must come before request(), which overwrites load_ and would lose the id of a load still
  // running.
  abort();
  retryCount_ = 0;
  request();
}

void ApiHelper::abortRequest() { abort(); }

void ApiHelper::resetRequest() {
  if (isDisposed) return;
  abort();
  retryCount_ = 0;
  request();
}

// Drops the running request and sends again after the retry delay, even when enableRetry_ is off.
// retryCount_ is kept.
void ApiHelper::retryRequest() {
  if (isDisposed) return;
  abort();
  startRetryTimer();
}

void ApiHelper::forceRetryRequest() {
  if (!enableRetry_) {
    logDebug("forceRetryRequest() @ Retrying is off.");
  } else if (isRequestProcessing_) {
    logDebug("forceRetryRequest() @ A request is in flight.");
  } else if (!retryTimer_) {
    logDebug("forceRetryRequest() @ No retry is waiting.");
  } else {
    retryHandler();
  }
}

ApiRequestInfo ApiHelper::getLastRequestInfo(bool maskUrlDomain) const {
  if (isDisposed || !request_) return ApiRequestInfo(std::nullopt, std::nullopt, std::nullopt, -1, std::nullopt);
  return ApiRequestInfo(lastRequestTime_, request_->method, maskUrlDomain ? maskHost(lastSentUrl_) : lastSentUrl_,
                        httpStatusCode_, lastReceived_);
}

// Can be called from inside a handler: it clears the handler members, which is why their callers
// run a local copy.
void ApiHelper::dispose() {
  if (isDisposed) return;
  enableRetry_ = false;
  cancelLoad();
  stopTimeoutTimer();
  stopRetryTimer();
  successHandler = nullptr;
  errorHandler = nullptr;
  request_.reset();
  SystemBaseClass::dispose();
}

void ApiHelper::request() {
  if (isDisposed || !request_) return;
  isFinished_ = false;
  // Stays at -1 until a status arrives, so a time-out without any reply reports -1.
  httpStatusCode_ = -1;
  stopTimeoutTimer();
  timeoutTimer_ = platform::setTimeout([this] {
    timeoutTimer_ = 0;
    error("Timeout.");
  }, timeoutMs_);

  std::string sent = url_;
  if (isEnabledAddRnd_) {
    // The number is added to a copy and url_ stays as it was, so retries do not pile up
    // parameters. With 0.25 drawn, "a?x=1" is sent as "a?x=1&rnd=250" and "a" as "a?rnd=250".
    const int n = static_cast<int>(tessel::Random::unit() * 1000);
    sent += (sent.find('?') != std::string::npos ? "&rnd=" : "?rnd=") + std::to_string(n);
  }
  lastSentUrl_ = sent;
  isRequestProcessing_ = true;
  lastRequestTime_ = wallNow();

  platform::net::HttpRequest http;
  http.method = request_->method;
  http.url = sent;
  http.body = request_->data;
  load_ = platform::net::HttpClient::shared().send(
      std::move(http),
      {lifetime_.bind([this](int status) { httpStatusCode_ = status; }),
       lifetime_.bind([this](int, const std::string& body) { onComplete(body); }),
       lifetime_.bind([this](const platform::net::HttpError& e) {
         // This load is already over; clearing its id keeps cancelLoad() inside error() from
         // aborting it.
         load_ = 0;
         const bool security = e.kind == platform::net::HttpFailure::Security ||
                               e.kind == platform::net::HttpFailure::NotAllowed;
         error((security ? "SecurityError: " : "IOError: ") + e.message);
       })});
}

void ApiHelper::onComplete(const std::string& body) {
  load_ = 0;
  stopTimeoutTimer();
  // All state is settled before the handler runs, so the handler can start the next request at
  // once. Nothing after the handler touches a member.
  isFinished_ = true;
  isRequestProcessing_ = false;
  retryCount_ = 0;
  lastReceived_ = body;
  if (successHandler) {
    // The handler may dispose of this object; keep it in a local while it runs.
    SuccessHandler handler = successHandler;
    handler(body);
  }
}

void ApiHelper::abort() {
  if (isDisposed) return;
  isFinished_ = true;
  isRequestProcessing_ = false;
  lastRequestTime_.reset();
  cancelLoad();
  stopTimeoutTimer();
  stopRetryTimer();
}

void ApiHelper::error(const std::string& description) {
  logError(description);
  isRequestProcessing_ = false;
  cancelLoad();
  stopTimeoutTimer();
  // After an abort or disposal the failure is only logged; the handler is not called and no retry
  // starts.
  if (isFinished_ || isDisposed) return;
  if (errorHandler) {
    // The handler may destroy this object. The watch is therefore asked first afterwards, before
    // isDisposed or another member is read.
    const tessel::Lifetime::Watch watch = lifetime_.watch();
    ErrorHandler handler = errorHandler;
    handler(description, httpStatusCode_, retryCount_);
    if (watch.ended() || isDisposed) return;
  }
  // isFinished_ is tested again because the handler may have called abortRequest(), which also
  // calls off the retry.
  if (isFinished_ || !enableRetry_) {
    abort();
    retryCount_ = 0;
    logDebug("Request finished.");
    return;
  }
  // Counted after the handler has run, so the first failure reports 0 and the second 1.
  ++retryCount_;
  startRetryTimer();
  logDebug("Retry in " + std::to_string(retryDelayMs_ / 1000.0) + " s.");
}

void ApiHelper::retryHandler() {
  stopRetryTimer();
  logInfo("Retrying... (" + std::to_string(retryCount_) + ")");
  // Clears what is left of the failed try but leaves retryCount_ alone, unlike resetRequest(),
  // which starts again from 0.
  abort();
  request();
}

void ApiHelper::stopTimeoutTimer() {
  if (timeoutTimer_) platform::clearTimer(timeoutTimer_);
  timeoutTimer_ = 0;
}

void ApiHelper::stopRetryTimer() {
  if (retryTimer_) platform::clearTimer(retryTimer_);
  retryTimer_ = 0;
}

void ApiHelper::startRetryTimer() {
  stopRetryTimer();
  retryTimer_ = platform::setTimeout([this] {
    retryTimer_ = 0;
    retryHandler();
  }, retryDelayMs_);
}

void ApiHelper::cancelLoad() {
  if (load_) platform::net::HttpClient::shared().abort(load_);
  load_ = 0;
}
