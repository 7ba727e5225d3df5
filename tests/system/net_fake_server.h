// A scripted web server on the loopback address, run on a thread of its own inside
// the test, and a stepper that runs the game's frames until a reply has arrived.
// The game side stays on the test's thread.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/runtime.h"

namespace nettest {

struct Received {
  std::string method;
  std::string path;    // as the server parsed it, up to the first "?"
  std::string target;  // path and query as sent
  std::string body;
  std::map<std::string, std::string> form;   // the body's form variables
  std::map<std::string, std::string> query;  // the query's variables
};

struct Reply {
  int status = 200;
  std::string body;
  int delayMs = 0;    // the reply leaves after this long
  bool hold = false;  // the reply waits for the next releaseHeld() or the server's end
};

using Script = std::function<Reply(const Received&)>;

inline std::map<std::string, std::string> decodeForm(const std::string& text) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t amp = text.find('&', start);
    std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    size_t eq = pair.find('=');
    if (!pair.empty()) {
      std::string name = httplib::detail::decode_url(pair.substr(0, eq), true);
      std::string value = eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true);
      out[name] = value;
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

class FakeServer {
 public:
  FakeServer() {
    // One request per connection, so stopping never waits on an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, req.body, res); });
    // The body is read here, so a large form (a save file) is not cut off at the
    // library's form limit.
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
      std::string body;
      read([&](const char* data, size_t length) {
        body.append(data, length);
        return true;
      });
      handle(req, body, res);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  ~FakeServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  // The server setting that reaches this server, e.g. "http://127.0.0.1:40123".
  std::string setting() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path = "") const { return setting() + "/" + path; }
  int port() const { return port_; }

  // Every request gets its reply from the script (the last one set wins).
  void script(Script s) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(s);
  }
  // Requests whose parsed path is "/" + path get their reply from this script.
  void route(const std::string& path, Script s) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_["/" + path] = std::move(s);
  }

  std::vector<Received> received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  size_t count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
  }
  size_t countOf(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& r : received_) n += r.path == "/" + path ? 1 : 0;
    return n;
  }
  // Lets go every reply that is held now; later ones are held again.
  void releaseHeld() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++releases_;
    }
    released_.notify_all();
  }

 private:
  void handle(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    Received r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.body = body;
    if (req.method == "POST") r.form = decodeForm(body);
    auto q = req.target.find('?');
    if (q != std::string::npos) r.query = decodeForm(req.target.substr(q + 1));
    Script s;
    int seen = 0;  // a release after this request was counted lets it go
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen = releases_;
      received_.push_back(r);
      auto it = routes_.find(req.path);
      s = it != routes_.end() ? it->second : script_;
    }
    Reply reply = s ? s(r) : Reply{404, "no script", 0, false};
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    if (reply.hold) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [this, seen] { return stopping_ || releases_ != seen; });
    }
    res.status = reply.status;
    res.set_content(reply.body, "text/plain");
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  int releases_ = 0;
  Script script_;
  std::map<std::string, Script> routes_;
  std::vector<Received> received_;
};

// Runs frames until done() holds or realMs of real time have passed; between frames
// it waits up to waitMs for the network, so the virtual clock never outruns a reply
// that is on its way. True when done() held.
inline bool stepUntil(platform::Runtime& runtime, const std::function<bool()>& done, int realMs = 5000,
                      int waitMs = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    platform::net::HttpClient::shared().waitForActivity(waitMs);
    runtime.step();
  }
  return true;
}

// A port on which nothing listens: bound to find a free one, then closed again.
inline int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  ::close(fd);
  return port;
}

}  // namespace nettest
