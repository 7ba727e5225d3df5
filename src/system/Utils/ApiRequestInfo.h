// What the last request of an ApiHelper was: when it went out, its method and
// address, the status that came back and the reply's text. "None" is an empty optional.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

class ApiRequestInfo {
 public:
  using Date = std::chrono::system_clock::time_point;

  ApiRequestInfo(std::optional<Date> date, std::optional<std::string> method, std::optional<std::string> url,
                 int responseCode, std::optional<std::string> responseData)
      : date(date),
        method(std::move(method)),
        url(std::move(url)),
        responseCode(responseCode),
        responseData(std::move(responseData)) {}

  std::optional<Date> date;
  std::optional<std::string> method;
  std::optional<std::string> url;
  int responseCode;
  std::optional<std::string> responseData;
};
