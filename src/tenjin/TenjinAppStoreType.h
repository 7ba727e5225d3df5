// The store types the attribution SDK accepts.
#pragma once

#include <string>

class TenjinAppStoreType {
 public:
  static inline const std::string UNSPECIFIED = "unspecified";
  static inline const std::string GOOGLEPLAY = "googleplay";
  static inline const std::string AMAZON = "amazon";
  static inline const std::string OTHER = "other";
};
