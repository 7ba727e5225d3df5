// The placeholder of a fixed-size ad view (the rectangle): a half-transparent dark
// area with its title and unit id, drawn at the stub's scale.
#pragma once

#include <memory>
#include <string>

#include "platform/sprite.h"
#include "platform/text/text_field.h"

class MaxStubAdView : public platform::Sprite {
 public:
  MaxStubAdView(const std::string& title, const std::string& adUnitId, double width, double height, double adScale);

  double adScale() const { return adScale_; }
  int adWidth() const { return adWidth_; }
  int adHeight() const { return adHeight_; }
  std::string titleText() const { return titleLabel_ ? titleLabel_->text() : ""; }
  std::string adUnitIdText() const { return adUnitIdLabel_ ? adUnitIdLabel_->text() : ""; }
  void dispose();

 private:
  double adScale_;
  int adWidth_, adHeight_;
  std::shared_ptr<platform::TextField> titleLabel_, adUnitIdLabel_;
};
