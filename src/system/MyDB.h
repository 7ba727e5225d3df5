// The install ping and the once-a-day activity ping to the maker's server. Despite
// its name it holds no database: it writes three keys of the save store once the
// server has answered ("install", "install_date_label", "active_label").
#pragma once

#include <string>

#include "platform/net/http_client.h"

class BaseSharedObject;

class MyDB {
 public:
  static constexpr double TIMEOUT_MS = 30000;

  // domain: the maker's server; "" reads the game's server setting at each ping.
  explicit MyDB(std::string domain = "");
  ~MyDB();
  MyDB(const MyDB&) = delete;
  MyDB& operator=(const MyDB&) = delete;

  // Once per start of the program: the install ping until one has been answered,
  // then at most one activity ping on each local calendar day.
  void _install(BaseSharedObject* so);

  // Year-month-day of the runtime's wall clock, in local time ("2024-03-05").
  static std::string todayLabel();

  int install_chu = 0;

 private:
  void send(const std::string& mode, const std::string& installDate);
  void onReply();
  void onFailure();

  std::string domain_;
  BaseSharedObject* so_ = nullptr;
  platform::net::RequestId load_ = 0;
};
