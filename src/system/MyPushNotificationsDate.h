// The time of the last token upload as the save store keeps it: the runtime's default
// text of a local date, e.g. "Tue Mar 5 12:00:00 GMT+0900 2024".
#pragma once

#include <optional>
#include <string>

class MyPushNotificationsDate {
 public:
  // Milliseconds since the Unix epoch, written in local time.
  static std::string format(double epochMs);
  // None when the text is not in that form.
  static std::optional<double> parse(const std::string& text);
  // 1 February 2000 at 00:00 local time.
  static double defaultSentAt();
};
