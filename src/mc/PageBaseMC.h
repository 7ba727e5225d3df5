// One page of the stage-select screen: a clip holding a fixed set of stage frames and
// one hit area per frame. The page opens and closes with its frames, turns touches
// into a selection and into the stage to enter (a second tap on the selected frame),
// stamps first clears (state 4 to 5), starts unlock animations (1 to 2) and raises a
// notice value for the scene.
//
// The scene drives it: _loop once a frame (twice in some steps), the clear and unlock
// checks once the page has come to rest, and animEnd when an animation has finished.
// The three kinds (PageMC, PageLstMC, PageBonsMC) share the frame logic kept here and
// differ in their stages, their opening and closing and their notice tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geom.h"
#include "platform/mouse_event.h"
#include "platform/movie_clip.h"

class Main;
class SelectWakuBaseMC;

class PageBaseMC : public platform::MovieClip {
 public:
  // Notice values (lastAnim).
  static constexpr int LAST_ANIM_NONE = 0;
  static constexpr int LAST_ANIM_RUNNING = 1;      // ending playing / all-clear pending
  static constexpr int LAST_ANIM_ENDING_DONE = 2;  // the last story's ending has played
  static constexpr int LAST_ANIM_ALL_CLEAR = 3;    // all-clear due / bonus explanation opened
  static constexpr int LAST_ANIM_STICKERS = 4;     // the sticker collection was completed
  static constexpr int LAST_ANIM_OPENED = 5;       // the scene opened the notice

  // Animation states (animStat).
  static constexpr int ANIM_REST = 0;
  static constexpr int ANIM_CLOSING = 1;
  static constexpr int ANIM_OPENING = 2;
  static constexpr int ANIM_DONE = 3;

  ~PageBaseMC() override;

  Main* main = nullptr;
  int HITOWAKU_MAX = 0;
  int touchUpFlg = 0;
  int touchNo = 0;
  int endAnmChu = 0;
  int lastAnim = 0;
  int selectSceneClearTaikiFlg = 0;
  int selectSceneClearTaikiNo = 0;
  int selectSceneKaihoTaikiFlg = 0;
  int selectSceneKaihoTaikiNo = 0;

  virtual void setWaku(int pageNo);
  // 1 close, 2 open: every frame, and the backing where the page has one.
  virtual void wakuAnimSet(int kind);
  int getAnimStat() const { return animStat; }
  virtual void animEnd();
  virtual bool clearTaikiCheck();
  virtual bool kaihoTaikiCheck();
  virtual void _loop();
  virtual void wakuAllStop(double oldNo = -1);
  virtual void wakuSelectAnim(int frameNo);
  virtual void _remove();

  // Starts taking touches; called once the page is held by a shared pointer.
  void listen();

  // Frame i (1 to HITOWAKU_MAX), or null.
  SelectWakuBaseMC* waku(int i) const;
  platform::DisplayObject* wakuAtari(int i) const;
  int selectedFrame() const { return touchOld; }
  int pressedFrame() const { return touchStock; }

 protected:
  explicit PageBaseMC(const std::string& className);

  // Fills WAKU_ARR and WAKU_ATARI_ARR from the art and puts every frame at rest.
  void bindFrames(int count);
  virtual void touchCheck();
  virtual void touchKakutei();
  // Steps 2 to 5 of the per-frame operation, after the kind's notice tests.
  void framesLoop();
  // Starts the unlock of frame i when its stage waits for it; true when it started.
  bool startKaiho(int i, bool inServiceTest, bool restOthers);
  bool inService(int i) const;
  int stageStateOf(int i) const;
  // Whether frame 1 or 2 (those the page has) stands on the label.
  bool frontFramesOn(const std::string& label) const;
  // Whether the opening run has come to its end.
  virtual bool openingEnded() const;
  // The sticker-collection notice test of PageMC and PageBonsMC.
  void stickerCollectionTest();
  void toTop(platform::DisplayObject* child);

  int touchOld = 0;
  int touchStock = 0;
  int touchFlg = 0;
  int animStat = 0;
  int firstKaihoNo = 0;
  platform::Point touchPos;
  // The backing that opens and closes with the frames (pages 1 to 6 and 8 to 10).
  platform::MovieClipPtr wakuBase;

  std::vector<std::shared_ptr<SelectWakuBaseMC>> WAKU_ARR;               // from index 1
  std::vector<std::shared_ptr<platform::DisplayObject>> WAKU_ATARI_ARR;  // from index 1

 private:
  void onTouchDown(platform::MouseEvent& e);
  void onTouchUp(platform::MouseEvent& e);
  void onTouchOut(platform::MouseEvent& e);
};
