// The invitation to the game's messaging account: its add-friend button opens the
// account's friend page in the browser and leaves the popup open, so each press opens
// it again; its close button closes it. The title scene and the clear result each
// make one on the first press of their messenger button and poll it once a frame
// (the result popup makes it from the library by the class name "LineAtPop").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/movie_clip.h"
#include "pop/ResultGuestPops.h"
#include "tessel/pop/BasePop.h"

class LineAtPop : public tessel::BasePop, public IFLineAtPop {
 public:
  static inline const std::string CLASS_NAME = "LineAtPop";
  static constexpr int BTN_TUIKA = 1;
  static constexpr int BTN_CLOSE = 2;

  LineAtPop();

  // Opens it; an opening already done is not repeated.
  void _open() override;
  // Acts on a press while open; a press latched while it opens or closes waits.
  void _loop() override;
  // Open and settled (what the poll would answer).
  bool isOpen() const { return stat == 1; }
  void setCallBackFunction(std::function<void()> callback) override {
    BasePop::setCallBackFunction(std::move(callback));
  }
  void _remove() override;

  platform::MovieClip* tuikaBtn() const { return tuikaBtn_.get(); }

 private:
  std::shared_ptr<platform::MovieClip> dialog_;
  std::shared_ptr<platform::MovieClip> tuikaBtn_;
};
