// How a video ad ended: the one argument of every video callback.
#pragma once

#include <string>

struct VideoAdResult {
  static inline const std::string FINISHED = "finished";
  static inline const std::string CANCELED = "canceled";
  static inline const std::string FAILED = "failed";
  static inline const std::string TIMEOUT = "timeout";
};
