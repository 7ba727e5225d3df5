// Kinds of ad; the mediation driver records the two video kinds while one plays.
#pragma once

#include <string>

struct AdType {
  static inline const std::string FOOTER = "footer";
  static inline const std::string RECTANGLE = "mrec";
  static inline const std::string INTER_AD = "inter_ad";
  static inline const std::string INTERSTITIAL_VIDEO = "interstitial_video";
  static inline const std::string REWORDED_VIDEO = "rewarded_video";
};
