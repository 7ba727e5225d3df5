// The maker's server for scripted runs, on the loopback address: it hands out the ad
// units that the desktop's stand-in ads load with, takes analytics events, keeps
// attribution off, and answers anything else as a page that is not there. It writes its port to a file, then serves until it is
// stopped or its time is up, so a runner that dies leaves nothing behind for long.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fake_maker PORT_FILE [SECONDS]\n";
    return 2;
  }
  const std::string portFile = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 300;

  httplib::Server server;
  server.set_keep_alive_max_count(1);
  const auto answer = [](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/api_v1/get_max.php") {
      res.set_content("max_in_and=IS1&max_re_and=RV1&max_ban_and=BN1&max_rec_and=MR1", "text/plain");
      return;
    }
    if (req.path == "/tenjin/get_tenjin_stat.php") {
      res.set_content("0", "text/plain");  // attribution off for the app
      return;
    }
    if (req.path == "/api_v1/send_event_ver2.php") {
      res.set_content("ok", "text/plain");
      return;
    }
    res.status = 404;
    res.set_content("not here", "text/plain");
  };
  server.Get(".*", answer);
  server.Post(".*", answer);

  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "fake_maker: cannot bind the loopback address\n";
    return 1;
  }
  // Written whole, then moved into place: the runner never reads half a number.
  const std::string partial = portFile + ".part";
  {
    std::ofstream out(partial);
    out << port << "\n";
  }
  if (std::rename(partial.c_str(), portFile.c_str()) != 0) return 1;

  std::thread([&server, seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    server.stop();
  }).detach();
  server.listen_after_bind();
  return 0;
}
