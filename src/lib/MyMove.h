// Moves one display object to a target point over several frames: an ease-out glide
// that covers a fixed share of the remaining way at each step, or a fall with up to
// four bounces that plays a numbered sound at each bounce. It has no frame handler:
// the owner calls play_loop once in each of its own frames.
#pragma once

#include <functional>
#include <string>

#include "platform/display_object.h"
#include "platform/geom.h"

class MyMove {
 public:
  // Plays a named sound effect.
  using SoundPlayer = std::function<void(const std::string& name)>;

  static constexpr int MOVE_NONE = 0;
  static constexpr int MOVE_EASE = 1;
  static constexpr int MOVE_GRAVITY = 2;
  static constexpr double gravityValue = 2.5;
  static constexpr double bounceValue = 0.4;
  static constexpr double airResistanceValue = 0.99;
  static constexpr int BOUNCE_MAX = 4;

  // The player every move uses unless it was given its own; the application object
  // sets it once the sound master exists. Until then bounces are silent.
  static void setDefaultSoundPlayer(SoundPlayer player);

  explicit MyMove(SoundPlayer soundPlayer = nullptr);

  // Ease-out glide from where the object stands to (endX, endY); speed is the share of
  // the remaining way kept at each step (0 to 1). Replaces any move under way.
  void moveSet(platform::DisplayObjectPtr object, double endX, double endY, double speed = 0.8);
  // Fall with bounces along one axis to (endX, endY); the bounces play soundName + "_1"
  // to "_4". Does not start when the object already stands on the target.
  void moveSetGravity(platform::DisplayObjectPtr object, double endX, double endY, const std::string& soundName);
  // One step of the current move.
  void play_loop();
  int getMoveFlg() const { return moveMoveFlg; }
  // Puts the object on its target at once and ends the move.
  void moveAllStop();
  void _remove();

 private:
  void stepEase();
  void stepGravity();
  void finish();
  double axisCoordinate() const;
  void setAxisCoordinate(double v);
  void playSound(const std::string& name);

  SoundPlayer soundPlayer;
  platform::DisplayObjectPtr moveMC;
  int moveMoveFlg = MOVE_NONE;
  double moveMoveSpeed = 0.8;
  double moveDis = 0;
  double moveDisMax = 0;
  // 1 towards smaller y, 2 towards larger y, 3 towards smaller x, 4 towards larger x.
  int gravityMuki = 0;
  std::string seStrTag;
  double prePos = 0;
  double fallSpeed = 5;
  double zimenPos = 0;
  int bounceNum = 0;
  platform::Point moveStartPos;
  platform::Point moveEndPos;
};
