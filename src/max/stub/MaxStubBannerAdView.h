// The placeholder of the banner: the dark slot marks the banner's whole area, and a
// light panel inside it jumps between three placements on every refresh, so that
// the slot's extent shows. A tap on the panel moves it on by hand and stops the
// refresh until the banner is shown again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sprite.h"
#include "platform/text/text_field.h"
#include "platform/timer.h"

class MaxStubBannerAdView : public platform::Sprite {
 public:
  static constexpr int BANNER_WIDTH = 320;
  static constexpr int BANNER_HEIGHT = 50;

  struct Placement {
    double scale, x, y;
  };

  MaxStubBannerAdView(const std::string& title, const std::string& adUnitId, double adScale,
                      double autoRefreshInterval = 15);
  ~MaxStubBannerAdView() override;

  double adScale() const { return adScale_; }
  int adWidth() const { return adWidth_; }
  int adHeight() const { return adHeight_; }

  void startAutoRefresh();
  void stopAutoRefresh();
  bool isAutoRefreshing() const { return timer_ && timer_->running(); }
  double getAutoRefreshInterval() const { return interval_; }
  void setAutoRefreshInterval(double sec);

  int placementIndex() const { return placementIndex_; }
  const std::vector<Placement>& placements() const { return placements_; }
  platform::Sprite* panel() const { return panel_.get(); }
  void dispose();

 private:
  void applyPlacement(int index);
  void onTap();

  double adScale_;
  int adWidth_, adHeight_;
  double interval_;
  std::vector<Placement> placements_;
  int placementIndex_ = 1;
  std::shared_ptr<platform::Sprite> panel_;
  std::shared_ptr<platform::Timer> timer_;
  platform::ListenerId tickId_ = 0, tapId_ = 0;
};
