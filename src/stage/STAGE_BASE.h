// The base of every stage class (STAGE_ + stage tag) and the whole contract between a
// stage and the game scene. The scene calls the few operations below; the stage
// answers only through the public request fields, which the scene reads, carries
// out and clears once a frame. A stage never calls the scene.
//
// The base also pauses and resumes the stage's registered clips around the cut-in
// and the popups, counts the items it has granted, and helps with clips that are
// shown, played once and watched to their end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mouse_event.h"
#include "platform/movie_clip.h"
#include "stage/GrantQueue.h"

class Main;
class ItemMC;

class STAGE_BASE : public platform::MovieClip {
 public:
  // Step values of _step. The scene gives 0 to 8 a meaning (see GameScene); a stage
  // may use values of its own beyond these.
  static constexpr int STEP_OP = 1;
  static constexpr int STEP_GAME = 2;
  static constexpr int STEP_CLEAR = 3;
  static constexpr int STEP_BAD = 4;
  static constexpr int STEP_CLEAR_RESULT = 5;
  static constexpr int STEP_BAD_RESULT = 6;
  static constexpr int STEP_END = 7;
  static constexpr int STEP_STOP = 8;
  static constexpr int STEP_END_TUTORIAL = 9;
  static constexpr int STEP_FADE_IN = 10;
  static constexpr int STEP_FADE_OUT = 11;
  static constexpr int STEP_TAIKI = 12;
  static constexpr int STEP_FADE_IN_TUTORIAL = 13;
  static constexpr int STEP_OP_FADE_IN = 14;
  static constexpr int STEP_OP_FADE_IN_BEF = 15;
  static constexpr int STEP_DESCRIPTION = 16;
  static constexpr int STEP_COUNTDOWN = 17;

  // ITEM_GET_ARR has one counter per item number; items are numbered 1 to 19.
  static constexpr int ITEM_COUNTER_SIZE = 20;

  // A stage drawn in code.
  STAGE_BASE();
  // A stage drawn in the art: the clip of that class, with its placed children.
  explicit STAGE_BASE(const std::string& artClass);
  ~STAGE_BASE() override;

  Main* main = nullptr;

  // ---- requests to the scene (the stage writes, the scene carries out and clears) ----
  std::int32_t _step = 0;
  // The grants waiting for the box. Every grant waits its turn, in order, and the scene
  // hands out one a frame, while the stage is not paused and the item box neither moves
  // nor is full. A stage writes to it only through grant.
  GrantQueue getItemNo;
  // Grants item n; quiet: into the box without the item-get popup.
  void grant(int item, bool quiet = false) { getItemNo.add(item, quiet); }
  // 1: lower the item box (as soon as it stands fully up).
  int itemBoxDownFlg = 0;
  // 1, inside hitCheck: keep the box up although the last item was just used.
  int itemBoxNoDownFlg = 0;
  // Combination: [0] the result item, every other entry an ingredient item number
  // (0 marks an empty entry of a sparse list). Set back to none by the scene.
  std::optional<std::vector<int>> GOSEI_ARR;
  int rightMoveFlg = 0, leftMoveFlg = 0, downMoveFlg = 0, upMoveFlg = 0;
  // 1: the stage has moved itself one tile to the right; the scene only counts it.
  int rightSlowMoveFlg = 0;
  int rightBtnOffFlg = 0, leftBtnOffFlg = 0, downBtnOffFlg = 0, upBtnOffFlg = 0;
  int rightBtnOnFlg = 0, leftBtnOnFlg = 0, downBtnOnFlg = 0, upBtnOnFlg = 0;
  // 1, in _start: the stage shows and hides the start button itself.
  int noStartBtnFlg = 0;
  // "CLEAR1", "BAD3": set once through gotoResult; ends the play.
  std::string endTag;
  // The stage's own wait counters; the scene never touches them.
  int dlyFrame = 0, dlyTime = 0;

  // ---- what the scene calls ----
  // Overridden by every stage, which calls the base first.
  virtual void _start();
  // The stage's frame logic, once a frame after the scene's own work.
  virtual void play_loop() {}
  // Close callback of the item-get popup, with the item it showed: resumes the stage.
  virtual void callBackItemGet(int itemNo = 1);
  // Close callback of the in-game menu and the snapshot popup: resumes the stage.
  virtual void callBackClosePop(int itemNo = 1);
  // Pauses the registered clips and the sound effects; _step becomes STEP_STOP.
  void mcAllStop();
  // Undoes mcAllStop: the clips it stopped play again and _step comes back, or the
  // step the stage wrote while paused (a pause never undoes an ending begun).
  void mcMove();
  void setTileNo(int n) { tileNowNo = n; }
  void changeTileMoveFlg(int flag) { tileMoveFlg = flag; }
  void setStartBtn(std::shared_ptr<platform::MovieClip> clip) { startBtn = std::move(clip); }
  // The start button was pressed; true when the stage took the press.
  virtual bool goToStartGame() { return false; }
  bool getNoStartBtnFlg() const { return noStartBtnFlg > 0; }
  // A dragged item was let go over the stage (its x and y: the drop point on
  // screen); true when the stage used it up.
  virtual bool hitCheck(ItemMC& item);
  // Overridden by every stage, which calls the base: drops every touch registration
  // inside the stage, stops its clips and forgets them.
  virtual void _remove();

  // ---- rules of a stage's own that the scene asks about ----
  enum class Arrow { Right, Left, Down, Up };
  // False: the stage is entered without the cut-in (asked before _start).
  virtual bool playsCutIn() const { return true; }
  // True: a scroll that ends on `tile` leaves this arrow hidden, though there is a tile
  // that way.
  virtual bool hidesArrowAfterScroll(Arrow /*arrow*/, int /*tile*/) const { return false; }
  // True: the arrow is hidden again every frame, whatever the stage asked for.
  virtual bool keepsArrowHidden(Arrow /*arrow*/) const { return false; }
  // The item that goes into the box with the visit's first grant of `item`, silently
  // and in the same frame, even while the box moves (0: none).
  virtual int grantedAlongWith(int /*item*/) const { return 0; }

  // ---- for the scene's checks and tests ----
  bool isPaused() const { return allStopFlg == 1; }
  // The step the stage is in, or will be in again at the resume while it is paused.
  std::int32_t stepBehindPause() const { return allStopFlg == 1 ? oldStep : _step; }
  int tileNo() const { return tileNowNo; }
  bool isTileMoving() const { return tileMoveFlg == 1; }
  const std::vector<int>& itemCounts() const { return ITEM_GET_ARR; }
  platform::MovieClip* startButton() const { return startBtn.get(); }

 protected:
  // Ends the play: "CLEAR" or "BAD" and the ending's number.
  void gotoResult(const std::string& tag);
  // Registers a clip for pause and resume, under its instance name.
  void pushAnimMC(const std::shared_ptr<platform::MovieClip>& clip);
  // Grants item n (quiet: without the popup) and counts it; useItem counts a use (the
  // box is not touched).
  void getItem(int n, bool quiet = false);
  void useItem(int n);
  // A clip to be shown and played once later: registered, deaf to touches, hidden,
  // stopped where it and its nested clips stand.
  void SetMovieClip(const std::shared_ptr<platform::MovieClip>& clip);
  // Shows the clip and plays it and every clip nested in it.
  void MovieClipStert(platform::MovieClip* clip);
  // True when the clip is shown and has stopped itself.
  bool MovieClipRunCheck(const platform::MovieClip* clip) const;

  // Helpers for the stage classes.
  // The clip at a dotted instance path below the stage; a missing clip is an error
  // line and an empty stand-in clip that is on no display list.
  std::shared_ptr<platform::MovieClip> findClip(const std::string& path);
  // A tap area: a tap (press and release on it) writes `number` into btnFlg.
  void addTapArea(platform::DisplayObject* area, int number);
  // A player's tap for the tap mailbox. A paused stage takes none (unless it says it
  // does): a tap whose handler comes while a popup covers it is dropped, and the
  // player taps again.
  void latchTap(int number);
  virtual bool takesTapsWhilePaused() const { return false; }
  // A step written while paused is kept for the resume, and the stage stays in
  // STEP_STOP until then (so nothing of that step runs under the popup).
  void holdStepWrittenWhilePaused();

  // The tap mailbox: tap handlers write, the frame logic takes and clears.
  int btnFlg = 0;
  std::vector<int> ITEM_GET_ARR;
  // A count of held items for stages that cap what they hand out.
  int ownedItemNum = 0;
  std::shared_ptr<platform::MovieClip> startBtn;
  int tileNowNo = 1;
  int tileMoveFlg = 0;
  std::map<std::string, std::shared_ptr<platform::MovieClip>> ANIM_MC_ARR;
  std::vector<std::shared_ptr<platform::MovieClip>> MOVE_ANIM_MC_ARR;
  int allStopFlg = 0;

 private:
  void pauseChildren(platform::DisplayObjectContainer& clip);
  void logError(const std::string& text) const;

  std::vector<std::shared_ptr<platform::MovieClip>> preparedClips;
  std::int32_t oldStep = 0;
};
