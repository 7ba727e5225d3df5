// The description popup of a bonus game: it opens with the prizes already owned, waits
// for a tap on its start area and closes again. The bonus-game frame (BonasStage) runs
// it for all three games, and hands over to the countdown once it has closed.
#pragma once

#include <array>
#include <memory>

#include "platform/movie_clip.h"

class Main;

class BonasDescription {
 public:
  using Clip = std::shared_ptr<platform::MovieClip>;

  // The popup (labels "openStart", "openEnd", "closeStart", "closeEnd", with
  // pop.box1 to pop.box3) and its start area, whose click counts at once.
  void setUp(Main* main, Clip popup, Clip startArea);
  // Box n on frame 2 for each prize n owned, else frame 1.
  void showOwned(const std::array<int, 4>& owned);
  // One frame of the description step; true on the frame the popup has closed.
  bool step();
  void release();

  bool startFlag = false;
  const Clip& popup() const { return popup_; }
  const Clip& startArea() const { return startArea_; }

 private:
  void playSE(const char* name) const;

  Main* main_ = nullptr;
  Clip popup_, startArea_;
};
