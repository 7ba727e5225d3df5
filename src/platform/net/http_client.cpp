/*
 * Runs HTTP requests on libcurl's multi interface. send turns a request into a Transfer and stores
 * it under its id, even when it is refused; pump moves them on, takes out those that finished,
 * were refused or passed their deadline, and gives them to deliver, which works out the outcome
 * and calls the handlers. A handler may call send or abort, so a Transfer leaves the map before
 * delivery, and delivering_ with deliveringAborted_ carries an abort that arrives in between.
 */
#include "platform/net/http_client.h"


#include <utility>
#include <vector>

#include "platform/net/curl_library.h"
#include "platform/net/url_policy.h"
#include "platform/runtime.h"

namespace platform::net {

namespace {

// Only reached once the stack has started, so the library is loaded.
const CurlApi& api() { return *curlApi(); }

}  // namespace

// libcurl keeps raw pointers to this object and to errorText, so it must stay at one address while
// easy exists; the map holds it by unique_ptr for that.
struct HttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  // libcurl does not copy this list, so it has to outlive the transfer.
  curl_slist* headers = nullptr;
  HttpHandlers handlers;
  std::string body;
  std::size_t maxBytes = 0;
  // Tells a write error caused by the size limit from other write errors.
  bool tooLarge = false;
  double deadline = -1;  // on the runtime's clock; -1 none
  double timeoutMs = 0;
  bool done = false;
  // Means something only once done is set: it reads CURLE_OK before that.
  CURLcode result = CURLE_OK;
  bool refused = false;
  std::string refusal;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the header list. It must already be out
  // of the multi handle; abort and pump see to that.
  ~Transfer() {
    if (easy) api().easy_cleanup(easy);
    if (headers) api().slist_free_all(headers);
  }
};

namespace {

CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }

// In milliseconds, since send adds timeoutMs to it directly.
double clockNow() { return Runtime::current().clock().now(); }

// libcurl's write callback. With a limit of 100 and 90 bytes held, a piece of 20 makes 110, so the
// whole piece is dropped and the transfer ends; a piece of 10 still fits.
size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Splits the failures that deliver has no other kind for: true becomes Security, false Transport.
// A protocol outside the allowed list counts as Security too.
bool isSecurityFailure(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return true;
    default:
      return false;
  }
}

// libcurl reports 0 when no response arrived; that and a null handle both become -1.
int statusOf(CURL* easy) {
  long code = 0;
  if (easy) api().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return code > 0 ? static_cast<int>(code) : -1;
}

}  // namespace

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

// The HTTP stack starts with the first request: a run without a server never needs it.
HttpClient::HttpClient() = default;

// The global set-up runs once per process and its result is kept, so a failure there is not
// retried. A library that did not load, or a failed multi_init, is tried again at the next send.
bool HttpClient::startStack() {
  if (!multi_ && curlApi()) {
    static const bool initialised = api().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) multi_ = api().multi_init();
  }
  return multi_ != nullptr;
}

// Transfers must leave the multi handle before it is cleaned up. Their handlers are not called.
HttpClient::~HttpClient() {
  abortAll();
  if (multi_) api().multi_cleanup(asMulti(multi_));
}

// Calls no handler itself: a refused request is stored like the others and reported by pump, so
// the caller has its id before any outcome.
RequestId HttpClient::send(HttpRequest request, HttpHandlers handlers) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->handlers = std::move(handlers);
  t->maxBytes = request.maxResponseBytes;
  t->timeoutMs = request.timeoutMs;
  if (request.timeoutMs > 0) t->deadline = clockNow() + request.timeoutMs;

  std::string reason;
  if (!isAllowedUrl(request.url, &reason)) {
    t->refused = true;
    t->refusal = reason;
  } else if (!startStack() || !(t->easy = api().easy_init())) {
    t->refused = true;
    t->refusal = "the HTTP layer could not start";
  } else {
    CURL* e = t->easy;
    // libcurl copies string options, so the request may go away when send returns. The pointers
    // given for PRIVATE and WRITEDATA are not copied; they stay valid because moving the
    // unique_ptr into the map leaves the Transfer where it is.
    api().easy_setopt(e, CURLOPT_URL, request.url.c_str());
    api().easy_setopt(e, CURLOPT_PRIVATE, t.get());
    api().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A redirect could lead off HTTPS; the game's servers never send one.
    api().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    api().easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    api().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // Stops a reply whose announced length is over the limit before its body is read; collect
    // covers replies that announce none.
    api().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    api().easy_setopt(e, CURLOPT_USERAGENT, "pipo");
    // A limit of 5000 ms gives libcurl 5000 * 2 + 1000 = 11000 ms, so the deadline in pump
    // normally comes first.
    if (request.timeoutMs > 0) {
      // A wall-time backstop for when the runtime's clock stands still.
      api().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs) * 2 + 1000);
    }
    // Any method other than "POST" goes out as a GET, without the body.
    if (request.method == "POST") {
      api().easy_setopt(e, CURLOPT_POST, 1L);
      // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once; without
      // it the body would end at its first zero byte.
      api().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      api().easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      t->headers = api().slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
      // An empty value removes the "Expect: 100-continue" header that libcurl may add, which can
      // hold the body back while it waits for an answer.
      t->headers = api().slist_append(t->headers, "Expect:");
      api().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    } else {
      api().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (api().multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
      t->refused = true;
      t->refusal = "the HTTP layer refused the request";
    }
  }
  RequestId id = t->id;
  transfers_.emplace(id, std::move(t));
  return id;
}

void HttpClient::abort(RequestId id) {
  // A request being delivered has already left the map, so this flag is what holds back its
  // remaining handler.
  if (id == delivering_ && id != 0) deliveringAborted_ = true;
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  // Has to come before the erase, whose destructor frees the easy handle.
  if (it->second->easy && multi_) api().multi_remove_handle(asMulti(multi_), it->second->easy);
  transfers_.erase(it);
}

void HttpClient::abortAll() {
  while (!transfers_.empty()) abort(transfers_.begin()->first);
}

bool HttpClient::isPending(RequestId id) const { return transfers_.count(id) > 0; }

// Works in three steps: let libcurl move on, list the ended ids, deliver them. A pump called from
// a handler returns at once because of pumping_.
void HttpClient::pump() {
  if (pumping_ || transfers_.empty()) return;
  pumping_ = true;
  CURLM* m = asMulti(multi_);
  if (m) {
    api().multi_poll(m, nullptr, 0, 0, nullptr);
    int running = 0;
    api().multi_perform(m, &running);
    int left = 0;
    // Results are copied into the transfers first, because a message is no longer valid once its
    // handle is removed.
    while (CURLMsg* msg = api().multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      api().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (t) {
        t->done = true;
        t->result = msg->data.result;
      }
    }
  }
  // Read once, so that the choice of ended transfers and deliver's time-out test agree.
  const double now = clockNow();
  std::vector<RequestId> ended;
  for (auto& [id, t] : transfers_) {
    if (t->refused || t->done || (t->deadline >= 0 && now >= t->deadline)) ended.push_back(id);
  }
  // Handlers may send or abort; each ended transfer is looked up again before delivery.
  for (RequestId id : ended) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;
    // Ownership moves out of the map first, so a handler that aborts this id cannot free it during
    // delivery. Requests that handlers send are not in the ended list and wait for a later pump.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    if (t->easy && m) api().multi_remove_handle(m, t->easy);
    deliver(std::move(t), now);
  }
  pumping_ = false;
}

// The order of the tests matters: refused and timed-out transfers still hold CURLE_OK in result,
// so they must be sorted out before result is read. A transfer that finished counts as finished
// even if its deadline has passed as well.
void HttpClient::deliver(std::unique_ptr<Transfer> t, double now) {
  HttpHandlers handlers = std::move(t->handlers);
  const int status = statusOf(t->easy);
  HttpError error;
  error.status = status;
  bool failed = true;
  if (t->refused) {
    error.kind = HttpFailure::NotAllowed;
    error.message = t->refusal;
  } else if (!t->done && t->deadline >= 0 && now >= t->deadline) {
    error.kind = HttpFailure::Timeout;
    error.message = "no reply within " + std::to_string(static_cast<long>(t->timeoutMs)) + " ms";
  } else if (t->result == CURLE_OK && status >= 400) {
    error.kind = HttpFailure::HttpStatus;
    error.message = "HTTP status " + std::to_string(status);
  } else if (t->result == CURLE_OK) {
    // With 400 and above taken by the branch before, any other status completes, a redirect such
    // as 302 included.
    failed = false;
  } else if (t->tooLarge || t->result == CURLE_FILESIZE_EXCEEDED) {
    error.kind = HttpFailure::TooLarge;
    error.message = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
  } else if (t->result == CURLE_OPERATION_TIMEDOUT) {
    error.kind = HttpFailure::Timeout;
    error.message = t->errorText[0] ? t->errorText : api().easy_strerror(t->result);
  } else {
    error.kind = isSecurityFailure(t->result) ? HttpFailure::Security : HttpFailure::Transport;
    error.message = t->errorText[0] ? t->errorText : api().easy_strerror(t->result);
  }
  // What the handlers need is moved to locals and the transfer freed before they run; status was
  // read earlier because it needs the easy handle.
  std::string body = std::move(t->body);
  const RequestId id = t->id;
  t.reset();

  delivering_ = id;
  deliveringAborted_ = false;
  // Runs for failed replies too, if a status came. The handler may abort its own request, hence
  // the test before the final call.
  if (status > 0 && handlers.onStatus) handlers.onStatus(status);
  if (!deliveringAborted_) {
    if (failed) {
      if (handlers.onError) handlers.onError(error);
    } else if (handlers.onComplete) {
      handlers.onComplete(status, body);
    }
  }
  // Ids start at 1, so 0 matches no request.
  delivering_ = 0;
}

// Only waits; a pump must follow to move the transfers on and deliver them.
void HttpClient::waitForActivity(int maxMs) {
  if (!multi_ || maxMs <= 0) return;
  bool onWire = false;
  for (auto& [id, t] : transfers_) {
    if (!t->refused && !t->done) onWire = true;
  }
  if (!onWire) return;
  api().multi_poll(asMulti(multi_), nullptr, 0, maxMs, nullptr);
}

void pumpHttp() { HttpClient::shared().pump(); }

}  // namespace platform::net
