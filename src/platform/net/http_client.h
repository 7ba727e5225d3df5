// GET and POST over libcurl, driven from the frame loop on the one thread: the
// runtime pumps the shared client once a turn (a zero-time poll, never a wait), and
// every outcome reaches its handlers from that pump, on a later turn than the send.
//
// Only HTTPS goes out, and plain HTTP to this machine. A reply with a status of 400
// or more is an error, not a completion. Time-outs run on the runtime's clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform::net {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::string body;            // sent with POST
  std::string contentType = "application/x-www-form-urlencoded";
  double timeoutMs = 0;        // 0: no limit of the client's own
  std::size_t maxResponseBytes = 16 * 1024 * 1024;
};

enum class HttpFailure {
  NotAllowed,  // no server, not a web address, or plain HTTP to another machine
  Transport,   // connection, name lookup, a broken reply
  Security,    // TLS: certificate, handshake
  HttpStatus,  // the server answered 400 or more
  Timeout,
  TooLarge,    // the reply passed maxResponseBytes
};

struct HttpError {
  HttpFailure kind = HttpFailure::Transport;
  std::string message;  // never holds the request's body
  int status = -1;      // the reply's status, -1 when none came
};

struct HttpHandlers {
  std::function<void(int status)> onStatus;  // before the completion or error of a reply
  std::function<void(int status, const std::string& body)> onComplete;
  std::function<void(const HttpError& error)> onError;
};

using RequestId = std::uint64_t;

class HttpClient {
 public:
  // The client the runtime pumps.
  static HttpClient& shared();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request; exactly one of onComplete and onError follows in a later
  // pump, unless it is aborted first. A refused address fails at the next pump.
  RequestId send(HttpRequest request, HttpHandlers handlers);
  // Cancels the request; none of its handlers is called afterwards.
  void abort(RequestId id);
  void abortAll();
  bool isPending(RequestId id) const;
  std::size_t pendingCount() const { return transfers_.size(); }

  // Moves every transfer on without waiting and delivers what has ended.
  void pump();
  // Headless runs and tests: waits up to maxMs for network activity (no frame runs
  // meanwhile). Returns at once when nothing is on the wire.
  void waitForActivity(int maxMs);

  struct Transfer;  // one request on the wire (http_client.cpp)

 private:
  void deliver(std::unique_ptr<Transfer> transfer, double now);
  // Starts the HTTP stack if it has not started; false when it cannot.
  bool startStack();

  void* multi_ = nullptr;
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  bool pumping_ = false;
  RequestId delivering_ = 0;
  bool deliveringAborted_ = false;
};

// The runtime's per-turn step.
void pumpHttp();

}  // namespace platform::net
