/*
 * Steps one object along a glide or a fall. moveSet or moveSetGravity records start, target and
 * mode, play_loop then advances the mode in force, and finish puts the object on the target and
 * lets go of it. Once the object is released, play_loop moves nothing until the next set-up.
 */
#include "lib/MyMove.h"

#include <cmath>

namespace {

MyMove::SoundPlayer& defaultPlayer() {
  static MyMove::SoundPlayer player;
  return player;
}

}  // namespace

void MyMove::setDefaultSoundPlayer(SoundPlayer player) { defaultPlayer() = std::move(player); }

MyMove::MyMove(SoundPlayer player) : soundPlayer(std::move(player)) {}

void MyMove::moveSet(platform::DisplayObjectPtr object, double endX, double endY, double speed) {
  moveMC = std::move(object);
  if (!moveMC) {
    moveMoveFlg = MOVE_NONE;
    return;
  }
  moveStartPos = {moveMC->x, moveMC->y};
  moveEndPos = {endX, endY};
  moveMoveSpeed = speed;
  moveDis = moveDisMax = std::hypot(endX - moveStartPos.x, endY - moveStartPos.y);
  moveMoveFlg = MOVE_EASE;
}

void MyMove::moveSetGravity(platform::DisplayObjectPtr object, double endX, double endY,
                            const std::string& soundName) {
  moveMC = std::move(object);
  if (!moveMC) {
    moveMoveFlg = MOVE_NONE;
    return;
  }
  moveStartPos = {moveMC->x, moveMC->y};
  moveEndPos = {endX, endY};
  if (moveStartPos.x == endX && moveStartPos.y == endY) {
    moveMC.reset();
    moveMoveFlg = MOVE_NONE;
    return;
  }
  seStrTag = soundName;
  moveMoveFlg = MOVE_GRAVITY;
  fallSpeed = 5;
  bounceNum = 0;
  // A difference in y wins over one in x: from (0, 0) to (50, 100) the fall runs along y with
  // value 2.
  if (endY < moveStartPos.y) gravityMuki = 1;
  else if (endY > moveStartPos.y) gravityMuki = 2;
  else if (endX < moveStartPos.x) gravityMuki = 3;
  else gravityMuki = 4;
  // Needs gravityMuki first, since that picks the axis read here.
  prePos = axisCoordinate();
  zimenPos = gravityMuki <= 2 ? endY : endX;
}

void MyMove::play_loop() {
  if (!moveMC) {
    moveMoveFlg = MOVE_NONE;
    return;
  }
  if (moveMoveFlg == MOVE_EASE) stepEase();
  else if (moveMoveFlg == MOVE_GRAVITY) stepGravity();
}

void MyMove::stepEase() {
  moveDis *= moveMoveSpeed;
  // Share of the way still to go; a move without length is done at once.
  double n = moveDisMax > 0 ? moveDis / moveDisMax : 0;
  // Quadratic Bezier with its control point halfway: a point on the straight line.
  platform::Point c{(moveStartPos.x + moveEndPos.x) / 2, (moveStartPos.y + moveEndPos.y) / 2};
  // With n = 0.8 from 0 to 100 the weights are 0.64, 0.32 and 0.04, giving 16 + 4 = 20: the object
  // has covered 1 - n of the way.
  double a = n * n, b = 2 * n * (1 - n), e = (1 - n) * (1 - n);
  moveMC->x = a * moveStartPos.x + b * c.x + e * moveEndPos.x;
  moveMC->y = a * moveStartPos.y + b * c.y + e * moveEndPos.y;
  // Less than one unit left counts as arrived; the shrinking steps alone would only creep towards
  // the target.
  if (std::floor(moveDis) <= 0) finish();
}

void MyMove::stepGravity() {
  fallSpeed = fallSpeed * airResistanceValue + gravityValue;
  bool towardsSmaller = gravityMuki == 1 || gravityMuki == 3;
  prePos += towardsSmaller ? -fallSpeed : fallSpeed;
  bool passed = towardsSmaller ? prePos < zimenPos : prePos > zimenPos;
  // A rebound makes the speed negative, so one landing counts once: 20 turns into -8, and gravity
  // then pulls it back.
  if (passed && fallSpeed > 0) {
    prePos = zimenPos;
    fallSpeed = -bounceValue * fallSpeed;
    ++bounceNum;
    playSound(seStrTag + "_" + std::to_string(bounceNum));
  }
  // Resting on the ground, or bounced enough: settle on the target.
  if (prePos == axisCoordinate() || bounceNum >= BOUNCE_MAX) {
    bounceNum = 0;
    finish();
    // finish has released the object, so setAxisCoordinate must not run after it.
    return;
  }
  setAxisCoordinate(prePos);
}

// A fall changes one axis while it runs, so the other coordinate jumps to its target here.
void MyMove::finish() {
  moveMC->x = moveEndPos.x;
  moveMC->y = moveEndPos.y;
  moveMC.reset();
  moveMoveFlg = MOVE_NONE;
}

void MyMove::moveAllStop() {
  if (moveMC) finish();
  moveMoveFlg = MOVE_NONE;
}

// Unlike moveAllStop, leaves the object where it stands.
void MyMove::_remove() {
  moveMC.reset();
  moveStartPos = {};
  moveEndPos = {};
  moveMoveFlg = MOVE_NONE;
}

double MyMove::axisCoordinate() const { return gravityMuki <= 2 ? moveMC->y : moveMC->x; }

void MyMove::setAxisCoordinate(double v) {
  if (gravityMuki <= 2) moveMC->y = v;
  else moveMC->x = v;
}

void MyMove::playSound(const std::string& name) {
  // The default is looked up at each sound, so one set later also reaches moves that already
  // exist.
  const SoundPlayer& player = soundPlayer ? soundPlayer : defaultPlayer();
  if (player) player(name);
}
