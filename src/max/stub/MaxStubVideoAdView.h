// The full-screen placeholder of a video ad, shared by the interstitial and the
// rewarded video. Its buttons let the developer pick how the "video" ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sprite.h"
#include "platform/text/text_field.h"

class MaxStubVideoAdView : public platform::Sprite {
 public:
  using CloseCallback = std::function<void(bool rewarded, bool failed)>;

  MaxStubVideoAdView(double width, double height);
  ~MaxStubVideoAdView() override;

  // The title becomes name + " (VideoAd)".
  void setTitle(const std::string& name);
  void setAdUnitId(const std::string& adUnitId);
  // Rewarded look: the reward and cancel buttons instead of the close button.
  void setUseRewardAndCancelButton();
  // Interstitial look: the close button instead of the reward and cancel buttons.
  void setUseCloseButton();
  // Called by the first button press after it was set, then cleared.
  void setCloseEventCallback(CloseCallback callback) { closeCallback_ = std::move(callback); }
  void dispose();

  // The pieces, for tests and the developer's scripts.
  platform::Sprite* xButton() const { return xButton_.get(); }
  platform::Sprite* closeButton() const { return closeButton_.get(); }
  platform::Sprite* rewardButton() const { return rewardButton_.get(); }
  platform::Sprite* cancelButton() const { return cancelButton_.get(); }
  platform::Sprite* failedButton() const { return failedButton_.get(); }
  std::string titleText() const { return titleLabel_ ? titleLabel_->text() : ""; }
  std::string adUnitIdText() const { return adUnitIdLabel_ ? adUnitIdLabel_->text() : ""; }

 private:
  // The name lets a scripted run press the button by its path.
  std::shared_ptr<platform::Sprite> addButton(const std::string& buttonName, const std::string& caption, double w,
                                              double h, double size, double x, double y, bool rewarded, bool failed);
  void press(bool rewarded, bool failed);

  std::shared_ptr<platform::TextField> titleLabel_, adUnitIdLabel_;
  std::shared_ptr<platform::Sprite> xButton_, closeButton_, rewardButton_, cancelButton_, failedButton_;
  CloseCallback closeCallback_;
};
