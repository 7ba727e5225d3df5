/*
 * Answers the tests' HTTP requests from scripts: the constructor binds a free loopback port and
 * starts a listener thread, and GET and POST requests both end in Running::handle. There a request
 * is decoded and logged, its script is picked under the mutex, and the script runs after the lock
 * is released. The test's thread changes scripts and reads the log through the same mutex. A held
 * reply waits on a condition variable until releaseHeld() or the destructor wakes it.
 */
#include "support/fake_server.h"

#ifdef PIPO_HAVE_HTTPLIB

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace nettest {

// A "+" decodes to a space, a name without "=" gets an empty value, empty pieces are skipped, and
// the last of several equal names wins.
std::map<std::string, std::string> decodeForm(const std::string& text) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  // start may equal the size: "a=1&" leaves start at 4, where substr is still legal and yields an
  // empty piece.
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

struct FakeServer::Running {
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
      std::lock_guard<std::mutex> lock(mutex);
      seen = releases;
      // Logged before the reply is made, so a test can see a request in count() while its reply is
      // still delayed or held.
      received.push_back(r);
      auto it = routes.find(req.path);
      // The script is copied so it can run without the lock. A script that calls count() or
      // received() would otherwise deadlock on this mutex.
      s = it != routes.end() ? it->second : script;
    }
    Reply reply = s ? s(r) : Reply{404, "no script", 0, false};
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    if (reply.hold) {
      std::unique_lock<std::mutex> lock(mutex);
      // Compares a counter, not a flag: two replies held with seen 0 both leave when releases
      // becomes 1, while a request logged after that has seen 1 and waits for 2.
      released.wait(lock, [this, seen] { return stopping || releases != seen; });
    }
    res.status = reply.status;
    res.set_content(reply.body, "text/plain");
  }

  httplib::Server server;
  std::thread thread;
  int port = -1;
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  int releases = 0;
  Script script;
  std::map<std::string, Script> routes;
  std::vector<Received> received;
};

FakeServer::FakeServer() : running_(std::make_unique<Running>()) {
  // The handlers and the thread capture this reference. It stays valid because Running lives on
  // the heap until the destructor has joined the thread.
  Running& r = *running_;
  // One request per connection, so stopping never waits on an idle keep-alive.
  r.server.set_keep_alive_max_count(1);
  r.server.Get(".*", [&r](const httplib::Request& req, httplib::Response& res) { r.handle(req, req.body, res); });
  // The body is read here, so a large form (a save file) is not cut off at the
  // library's form limit.
  r.server.Post(".*", [&r](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    std::string body;
    read([&](const char* data, size_t length) {
      body.append(data, length);
      return true;
    });
    r.handle(req, body, res);
  });
  // Bound before the thread starts, so port() is known when the constructor returns.
  r.port = r.server.bind_to_any_port("127.0.0.1");
  r.thread = std::thread([&r] { r.server.listen_after_bind(); });
  // Waits for the listener to report that it runs, for at most 200 times 5 ms, one second.
  for (int i = 0; i < 200 && !r.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

FakeServer::~FakeServer() {
  Running& r = *running_;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    // Set before the server is stopped: a handler still waiting on a held reply would keep the
    // listener from finishing, and the join below would never return.
    r.stopping = true;
  }
  r.released.notify_all();
  r.server.stop();
  if (r.thread.joinable()) r.thread.join();
}

int FakeServer::port() const { return running_->port; }

void FakeServer::script(Script s) {
  std::lock_guard<std::mutex> lock(running_->mutex);
  running_->script = std::move(s);
}

void FakeServer::route(const std::string& path, Script s) {
  std::lock_guard<std::mutex> lock(running_->mutex);
  // Stored with the leading slash that request paths carry: route("a") answers "/a". countOf()
  // adds it in the same way.
  running_->routes["/" + path] = std::move(s);
}

std::vector<Received> FakeServer::received() const {
  std::lock_guard<std::mutex> lock(running_->mutex);
  // Returns a copy, which the caller can read freely while further requests are logged.
  return running_->received;
}

size_t FakeServer::count() const {
  std::lock_guard<std::mutex> lock(running_->mutex);
  return running_->received.size();
}

size_t FakeServer::countOf(const std::string& path) const {
  std::lock_guard<std::mutex> lock(running_->mutex);
  size_t n = 0;
  for (const auto& r : running_->received) n += r.path == "/" + path ? 1 : 0;
  return n;
}

void FakeServer::releaseHeld() {
  {
    std::lock_guard<std::mutex> lock(running_->mutex);
    ++running_->releases;
  }
  running_->released.notify_all();
}

int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, and getsockname reads which one before the socket
  // is closed. The socket never listens. The result is -1 if either call fails.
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

#endif  // PIPO_HAVE_HTTPLIB
