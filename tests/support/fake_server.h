// A scripted web server on the loopback address, run on a thread of its own inside
// the test, and a stepper that runs the game's frames until a reply has arrived.
// The game side stays on the test's thread. The HTTP library lives in
// fake_server.cpp alone: its header costs seconds in every file that reads it.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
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

// Form variables ("a=1&b=x%20y") decoded.
std::map<std::string, std::string> decodeForm(const std::string& text);

class FakeServer {
 public:
  FakeServer();
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // The server setting that reaches this server, e.g. "http://127.0.0.1:40123".
  std::string setting() const { return "http://127.0.0.1:" + std::to_string(port()); }
  std::string url(const std::string& path = "") const { return setting() + "/" + path; }
  int port() const;

  // Every request gets its reply from the script (the last one set wins).
  void script(Script s);
  // Requests whose parsed path is "/" + path get their reply from this script.
  void route(const std::string& path, Script s);

  std::vector<Received> received() const;
  size_t count() const;
  size_t countOf(const std::string& path) const;
  // Lets go every reply that is held now; later ones are held again.
  void releaseHeld();

 private:
  struct Running;
  std::unique_ptr<Running> running_;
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
int closedPort();

}  // namespace nettest
