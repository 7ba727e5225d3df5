// One tap effect: a 24-frame clip that stops on its last frame. It takes no touches,
// nor do its children, so an effect over a button never swallows the next tap.
#pragma once

#include "platform/movie_clip.h"

class EffectMC : public platform::MovieClip {
 public:
  static inline const std::string CLASS_NAME = "EffectMC";

  // Throws platform::UnknownSymbolError when the art has no effect clip.
  EffectMC();

  // Shows and plays the effect from its first frame at (x, y), above its siblings.
  void startAnim(double x, double y);
  // Hides the effect on its last frame, stopped, off the stage.
  void stopAnim();
  // Puts the effect away once it shows its last frame.
  void playLoop();
  bool isDisp() const { return _isDisp; }

 private:
  bool _isDisp = false;
};
