/*
 * Scrolls a stage that is wider or taller than the screen from one tile to the next. setup stores
 * the stage, layout and arrows, and each arrow reports its value through the pressed callback.
 * press turns such a value into a start and an end position, and repeated tileMove calls carry the
 * stage between them. The arrows are hidden during a scroll and restored at its end, subject to
 * the stage's own requests and rules. Stage and arrows are plain pointers that must stay valid
 * until removeButtons clears them.
 */
#include "mc/TileScroller.h"

#include <algorithm>
#include <cmath>

#include "ButtonManager.h"
#include "Main.h"
#include "stage/STAGE_BASE.h"

namespace {

ButtonManager* buttons() {
  Main* main = Main::getInstance();
  return main ? main->buttonManager.get() : nullptr;
}

}  // namespace

void TileScroller::setup(STAGE_BASE& s, const Layout& l, const Arrows& a, std::function<void(int)> pressed) {
  stage = &s;
  layout = l;
  arrows = a;
  tileNowNo = layout.homeTile;
  ButtonManager* bm = buttons();
  // The handler takes its own copy of pressed and value, as both are gone once setup returns. A
  // missing arrow or button manager just means no listener.
  auto makeButton = [&](platform::MovieClip* arrow, int key, int value) {
    if (!arrow || !bm) return;
    bm->addEventListenerDownUp(arrow, [pressed, value](platform::MouseEvent&) { pressed(value); }, 0.9, key);
  };
  if (layout.isMoveBtn) {
    makeButton(arrows.right, 1, PRESS_RIGHT);
    makeButton(arrows.left, 2, PRESS_LEFT);
  }
  if (layout.isUpDown) {
    makeButton(arrows.down, 1, PRESS_DOWN);
    makeButton(arrows.up, 2, PRESS_UP);
  }
  show(arrows.right, layout.isMoveBtn);
  show(arrows.left, layout.isMoveBtn);
  show(arrows.down, layout.isUpDown);
  show(arrows.up, layout.isUpDown);
}

void TileScroller::placeAtHome() {
  if (!stage) return;
  tileNowNo = layout.homeTile;
  stage->setTileNo(tileNowNo);
  // A stage with a single tile keeps the position it already has.
  if (layout.tileMax <= 1) return;
  platform::Point at = tilePosition();
  if (layout.isUpDown) stage->y = at.y;
  else stage->x = at.x;
}

platform::Point TileScroller::tilePosition() const {
  // The position tables are read by tile number, and a stage can move itself past the last tile,
  // so tile 4 is placed as tile 3. The unused axis is returned as 0 and ignored by placeAtHome.
  int tile = std::clamp(tileNowNo, 1, 3);
  return layout.isUpDown ? platform::Point{0, TILE_STANDARD_POS_Y[tile]} : platform::Point{TILE_STANDARD_POS_X[tile], 0};
}

// Returns whether a scroll began. At either end it refuses and changes nothing: with tileMax 2 on
// tile 2, right is refused and left leads to tile 1.
bool TileScroller::press(int value) {
  if (!stage) return false;
  const bool forward = value == PRESS_RIGHT || value == PRESS_DOWN;
  const bool vertical = value == PRESS_DOWN || value == PRESS_UP;
  if (forward ? tileNowNo >= layout.tileMax : tileNowNo <= 1) return false;
  if (tileNowNo > 3 || tileNowNo < 1) return false;  // a stage that walked itself past the last tile
  const double* positions = vertical ? TILE_STANDARD_POS_Y : TILE_STANDARD_POS_X;
  // The start comes from the table, not from where the stage stands now. A running scroll is not
  // tested for here; tileMoveSet hides the arrows for its duration instead.
  double from = positions[tileNowNo];
  tileNowNo += forward ? 1 : -1;
  double to = positions[tileNowNo];
  if (vertical) {
    tileStartPos.y = from;
    tileEndPos.y = to;
  } else {
    tileStartPos.x = from;
    tileEndPos.x = to;
  }
  tileMoveSet(vertical);
  return true;
}

bool TileScroller::arrowShown(int value) const {
  const platform::MovieClip* arrow = value == PRESS_RIGHT  ? arrows.right
                                     : value == PRESS_LEFT ? arrows.left
                                     : value == PRESS_DOWN ? arrows.down
                                     : value == PRESS_UP   ? arrows.up
                                                           : nullptr;
  return arrow && arrow->visible;
}

// The distance is kept without sign, since direction follows from start and end. The stage learns
// the target tile at once, before it has moved there.
void TileScroller::tileMoveSet(bool vertical) {
  verticalMove = vertical;
  tileDis = vertical ? std::abs(tileEndPos.y - tileStartPos.y) : std::abs(tileEndPos.x - tileStartPos.x);
  tileDisMax = tileDis;
  tileMoveFlg = 1;
  stage->changeTileMoveFlg(1);
  stage->setTileNo(tileNowNo);
  hideAllArrows();
}

void TileScroller::tileMove() {
  if (tileMoveFlg == 0 || !stage) return;
  // The remaining distance shrinks by a constant factor per call, so the scroll starts fast and
  // slows down. The factor must be below 1 for it to end.
  tileDis *= tileMoveSpeed;
  double f = tileDisMax > 0 ? tileDis / tileDisMax : 0;
  double start = verticalMove ? tileStartPos.y : tileStartPos.x;
  double end = verticalMove ? tileEndPos.y : tileEndPos.x;
  double mid = (start + end) / 2;
  // f falls from near 1 towards 0, fading start into end. As mid is exactly halfway, the curve
  // reduces to a straight blend: from 0 to -640 with f 0.25 gives -120 - 360 = -480.
  double at = f * f * start + 2 * f * (1 - f) * mid + (1 - f) * (1 - f) * end;
  // Repeated shrinking would never reach zero, so under one unit of remaining distance the stage
  // snaps to the exact end. A zero distance finishes on the first call.
  if (static_cast<int>(tileDis) <= 0) {
    at = end;
    tileMoveFlg = 0;
  }
  if (verticalMove) stage->y = at;
  else stage->x = at;
  if (tileMoveFlg == 0) {
    moveBtnVisibleCheck();
    stage->changeTileMoveFlg(0);
  }
}

void TileScroller::moveBtnVisibleCheck() {
  // Tested before the step check below, so the start button returns at the home tile whatever step
  // the stage is in.
  if (startBtn && tileNowNo == layout.homeTile) startBtn->visible = true;
  // A scroll that ends under a popup sets the arrows as for the step the resume gives
  // back: an ending, an opening or a stage's own walk keeps them hidden, paused or not
  // (shown, they would let the player scroll away from it; stages 15 and 35 do).
  if (stage->stepBehindPause() != STAGE_BASE::STEP_GAME) return;
  const bool last = tileNowNo >= layout.tileMax;
  if (layout.isMoveBtn) {
    show(arrows.left, tileNowNo > 1);
    // The stage can veto the right arrow even when further tiles exist; the other directions
    // depend on the tile number alone.
    show(arrows.right, !last && !stage->hidesArrowAfterScroll(STAGE_BASE::Arrow::Right, tileNowNo));
  }
  if (layout.isUpDown) {
    show(arrows.up, tileNowNo > 1);
    show(arrows.down, !last);
  }
}

// Each request is cleared as it is read and so acts once. For every arrow the off flag is handled
// before the on flag, so if both are set the arrow ends up shown.
void TileScroller::applyArrowRequests() {
  if (!stage) return;
  auto take = [](int& flag) {
    bool set = flag != 0;
    flag = 0;
    return set;
  };
  if (take(stage->rightBtnOffFlg)) show(arrows.right, false);
  if (take(stage->leftBtnOffFlg)) show(arrows.left, false);
  if (take(stage->rightBtnOnFlg)) show(arrows.right, true);
  if (take(stage->leftBtnOnFlg)) show(arrows.left, true);
  if (take(stage->downBtnOffFlg)) show(arrows.down, false);
  if (take(stage->upBtnOffFlg)) show(arrows.up, false);
  if (take(stage->downBtnOnFlg)) show(arrows.down, true);
  if (take(stage->upBtnOnFlg)) show(arrows.up, true);
}

// Can hide an arrow but never show one. Called after applyArrowRequests, it overrides a request to
// show an arrow the stage wants hidden.
void TileScroller::applyStageRules() {
  if (!stage) return;
  using Arrow = STAGE_BASE::Arrow;
  for (auto [arrow, clip] : {std::pair{Arrow::Right, arrows.right}, std::pair{Arrow::Left, arrows.left},
                             std::pair{Arrow::Down, arrows.down}, std::pair{Arrow::Up, arrows.up}})
    if (clip && clip->visible && stage->keepsArrowHidden(arrow)) show(clip, false);
}

void TileScroller::hideAllArrows() {
  if (layout.isMoveBtn) {
    show(arrows.left, false);
    show(arrows.right, false);
  }
  if (layout.isUpDown) {
    show(arrows.up, false);
    show(arrows.down, false);
  }
}

// Listeners are removed while the arrow pointers are still held. Clearing stage then makes later
// calls to press, tileMove and the two apply methods return without effect.
void TileScroller::removeButtons() {
  ButtonManager* bm = buttons();
  for (platform::MovieClip* arrow : {arrows.right, arrows.left, arrows.up, arrows.down})
    if (arrow && bm) bm->removeEventListenerAll(arrow);
  arrows = {};
  startBtn = nullptr;
  stage = nullptr;
}

void TileScroller::show(platform::MovieClip* arrow, bool shown) {
  if (arrow) arrow->visible = shown;
}
