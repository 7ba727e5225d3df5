// Where the SDK places a banner: a closed set of nine positions, compared by
// identity, each with the text the native side understands.
#pragma once

#include <string>

class MaxAdViewPosition {
 public:
  static const MaxAdViewPosition TOP_LEFT;
  static const MaxAdViewPosition TOP_CENTER;
  static const MaxAdViewPosition TOP_RIGHT;
  static const MaxAdViewPosition CENTER_LEFT;
  static const MaxAdViewPosition CENTERED;
  static const MaxAdViewPosition CENTER_RIGHT;
  static const MaxAdViewPosition BOTTOM_LEFT;
  static const MaxAdViewPosition BOTTOM_CENTER;
  static const MaxAdViewPosition BOTTOM_RIGHT;

  const std::string& getPosition() const { return position_; }

  MaxAdViewPosition(const MaxAdViewPosition&) = delete;
  MaxAdViewPosition& operator=(const MaxAdViewPosition&) = delete;

 private:
  explicit MaxAdViewPosition(std::string position) : position_(std::move(position)) {}
  std::string position_;
};
