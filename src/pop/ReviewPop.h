// The store-review request of the stage-select screen, in three steps: whether the
// game is fun, then (only for "fun") the invitation to write a review, then the end
// step with its close button. Every answer is sent as a unique analytics event and
// moves the review prompt state: 0 never asked, 1 asked once and put off, 100 done.
#pragma once

#include <string>
#include <vector>

#include "tessel/pop/BasePop.h"

class ReviewPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "ReviewPop";
  static constexpr int BTN_OMOSIRO = 1;    // fun
  static constexpr int BTN_MADA = 2;       // cannot tell yet
  static constexpr int BTN_TUMARANA = 3;   // boring
  static constexpr int BTN_REVIEW = 4;     // write a review
  static constexpr int BTN_NO_REVIEW = 5;  // not now
  static constexpr int BTN_CLOSE = 6;

  static constexpr int REVIEW_NEVER_ASKED = 0;
  static constexpr int REVIEW_PUT_OFF = 1;
  static constexpr int REVIEW_DONE = 100;

  ReviewPop();

  // Opens on the question.
  void _open();
  // False while not open (a latched answer waits); otherwise acts on it and answers true.
  bool _loop();
  void _remove() override;

  platform::MovieClip* questionStep() const { return questionMC_.get(); }
  platform::MovieClip* reviewStep() const { return reviewMC_.get(); }
  platform::MovieClip* endStep() const { return endMC_.get(); }

 private:
  void registerButton(platform::MovieClip* step, const std::string& name, int number);
  void show(platform::MovieClip* hide, platform::MovieClip* show);
  // An answer that puts the review off: asked once more later, or never again.
  void putOff();

  platform::MovieClipPtr questionMC_;
  platform::MovieClipPtr reviewMC_;
  platform::MovieClipPtr endMC_;
  std::vector<platform::MovieClipPtr> buttons_;
};
