/*
 * Converts between epoch milliseconds and a local-date text with an explicit GMT offset. The
 * offset travels in the text, so parsing gives the same instant even if the device has changed
 * time zone since. Fractions of a second are lost on the way.
 */
#include "system/MyPushNotificationsDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace {

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Floor, unlike a plain cast, also moves times before 1970 to the earlier second.
std::string MyPushNotificationsDate::format(double epochMs) {
  const std::time_t seconds = static_cast<std::time_t>(std::floor(epochMs / 1000));
  std::tm local{};
  localtime_r(&seconds, &local);
  // The sign is split off first so that division and remainder work on a positive number: -210
  // minutes gives 210, then 3 and 30, written "-0330".
  const long offsetMin = local.tm_gmtoff / 60;
  const long absMin = offsetMin < 0 ? -offsetMin : offsetMin;
  char offset[32];
  std::snprintf(offset, sizeof offset, "%c%02ld%02ld", offsetMin < 0 ? '-' : '+', absMin / 60, absMin % 60);
  return std::string(kDays[local.tm_wday]) + " " + kMonths[local.tm_mon] + " " + std::to_string(local.tm_mday) + " " +
         two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec) + " GMT" + offset + " " +
         std::to_string(local.tm_year + 1900);
}

std::optional<double> MyPushNotificationsDate::parse(const std::string& text) {
  std::istringstream in(text);
  std::string day, month, time, zone;
  int mday = 0, year = 0;
  if (!(in >> day >> month >> mday >> time >> zone >> year)) return std::nullopt;
  std::string rest;
  // Anything after the year rejects the text.
  if (in >> rest) return std::nullopt;
  int mon = -1;
  for (int i = 0; i < 12; ++i)
    if (month == kMonths[i]) mon = i;
  int hour = 0, minute = 0, second = 0;
  if (mon < 0 || std::sscanf(time.c_str(), "%d:%d:%d", &hour, &minute, &second) != 3) return std::nullopt;
  if (zone.size() != 8 || zone.rfind("GMT", 0) != 0 || (zone[3] != '+' && zone[3] != '-')) return std::nullopt;
  int zoneDigits = 0;
  if (std::sscanf(zone.c_str() + 4, "%4d", &zoneDigits) != 1) return std::nullopt;
  // The four digits are hours and minutes, not a count: "+0530" reads as 530, giving 5 * 3600 + 30
  // * 60 = 19800 seconds.
  const long offsetSec = (zone[3] == '-' ? -1 : 1) * ((zoneDigits / 100) * 3600L + (zoneDigits % 100) * 60L);
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = mon;
  utc.tm_mday = mday;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC, leaving the device's zone out; subtracting the offset then
  // gives the true instant, so 12:00 at GMT+0900 becomes 03:00 UTC.
  const std::time_t asUtc = timegm(&utc);
  return (static_cast<double>(asUtc) - offsetSec) * 1000.0;
}

double MyPushNotificationsDate::defaultSentAt() {
  std::tm local{};
  local.tm_year = 100;
  local.tm_mon = 1;
  local.tm_mday = 1;
  // -1 lets mktime work out whether daylight saving applies.
  local.tm_isdst = -1;
  return static_cast<double>(std::mktime(&local)) * 1000.0;
}
