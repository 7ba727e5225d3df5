// The tiles of a stage that is wider or taller than the screen (up to three screens
// side by side, or stacked 1420 px apart), the arrows that scroll between them, and
// the eased scroll itself: each frame the stage covers 40 % of the remaining way.
// The game scene owns one and feeds it the arrow presses and the stage's requests.
#pragma once

#include <functional>
#include <string>

#include "platform/movie_clip.h"

class STAGE_BASE;

class TileScroller {
 public:
  static constexpr double TILE_STANDARD_POS_X[4] = {0, 0, -640, -1280};
  static constexpr double TILE_STANDARD_POS_Y[4] = {0, 0, -1420, -2840};
  static constexpr double tileMoveSpeed = 0.6;

  // Mailbox values of the four presses.
  static constexpr int PRESS_RIGHT = 2;
  static constexpr int PRESS_LEFT = 3;
  static constexpr int PRESS_DOWN = 7;
  static constexpr int PRESS_UP = 8;

  // The stage table's values for the stage.
  struct Layout {
    int tileMax = 1;
    int homeTile = 1;
    bool isMoveBtn = false;
    bool isUpDown = false;
  };
  struct Arrows {
    platform::MovieClip* right = nullptr;
    platform::MovieClip* left = nullptr;
    platform::MovieClip* up = nullptr;
    platform::MovieClip* down = nullptr;
  };

  // Registers the arrows that the stage has as buttons (press puts 2, 3, 7 or 8 into
  // the mailbox through `press`), hides the others and shows those that stay.
  void setup(STAGE_BASE& stage, const Layout& layout, const Arrows& arrows, std::function<void(int)> press);
  // The start button, for stages that have one: shown again whenever a scroll ends
  // on the home tile.
  void setStartButton(platform::MovieClip* button) { startBtn = button; }
  // Tells the stage its home tile and puts it there.
  void placeAtHome();
  // Starts a scroll for a press of 2, 3, 7 or 8; false when the press is dropped.
  bool press(int value);
  // Whether the arrow of a press of 2, 3, 7 or 8 is shown.
  bool arrowShown(int value) const;
  // One frame of a running scroll.
  void tileMove();
  // The stage's rightSlowMoveFlg: it moved itself one tile to the right.
  void slowMoveRight() { ++tileNowNo; }
  // The stage's arrow requests, each cleared, in their fixed order.
  void applyArrowRequests();
  // Every arrow the stage keeps hidden is hidden again.
  void applyStageRules();
  // Hides every arrow the stage has (moveBtnAllVisible).
  void hideAllArrows();
  void removeButtons();

  int tileNo() const { return tileNowNo; }
  bool isScrolling() const { return tileMoveFlg == 1; }
  // Where the stage stands when the current tile is shown.
  platform::Point tilePosition() const;

 private:
  void tileMoveSet(bool vertical);
  void moveBtnVisibleCheck();
  void show(platform::MovieClip* arrow, bool shown);

  STAGE_BASE* stage = nullptr;
  Layout layout;
  Arrows arrows;
  platform::MovieClip* startBtn = nullptr;
  int tileNowNo = 1;
  int tileMoveFlg = 0;
  bool verticalMove = false;
  platform::Point tileStartPos, tileEndPos;
  double tileDis = 0;
  double tileDisMax = 0;
};
