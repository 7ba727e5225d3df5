// The tables that turn the player's lifetime revenue (US dollars) into the fine
// conversion value 0 to 63 and the coarse value "low", "medium" or "high". Two modes:
// ads only (the default, this game) and ads with in-app purchases.
#pragma once

#include <string>
#include <vector>

class MyTenjinConversionMap {
 public:
  struct FineRow {
    double min;
    int cv;
  };
  struct CoarseRow {
    double min;
    std::string cv;
  };

  // The value of the last row whose threshold is at most ltv; 0 below the first.
  static int ConvertLtvToConversionValue(double ltv);
  // Likewise; "low" below the first row.
  static std::string ConvertLtvToCoarseValue(double ltv);
  // "AD_IAP" picks the purchase tables; "AD_ONLY" and any other text the ad-only ones.
  static void setSendLogAdType(const std::string& adType);
  static const std::string& adType();

  static const std::vector<FineRow>& SkanConversionValueMapAdOnly();
  static const std::vector<FineRow>& SkanConversionValueMapAdIap();
  static const std::vector<CoarseRow>& SkanCoarseValueMapAdOnly();
  static const std::vector<CoarseRow>& SkanCoarseValueMapAdIap();
};
