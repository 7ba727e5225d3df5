// The stage-select scene: the 43 stages on ten pages of stage frames, a header of
// buttons (house apps, sound, sticker album, the sequel) and a footer with two arrows
// and ten page dots. On arrival it opens the stages its own rules allow, shows the
// page of the stage played last and, page by page, lets the page stamp first clears
// and play unlock animations. Then the first tap on a frame selects it and a second
// tap on the same frame starts the stage in the game scene. It also opens the review
// request, the ad notice, the bonus explanation, the all-clear notice and the sticker
// trophy when they are due.
//
// Touch handlers only queue or latch; everything acts in play_loop, once a frame.
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "platform/event_dispatcher.h"
#include "platform/mouse_event.h"
#include "platform/movie_clip.h"
#include "system/IFScene.h"
#include "system/SceneClass.h"

class AdPop;
class AllClear;
class FooterMC;
class Main;
class PageBaseMC;
class ReviewPop;
class TrophyPop;
class bonasPop;

class SelectScene : public platform::MovieClip, public IFScene {
 public:
  static constexpr int PAGE_MAX = 10;
  static constexpr int PAGE_END = 7;  // the last story's page
  static constexpr int ONE_PAGE_MAX = 5;
  // The arrival machine (the scene's own steps, not stage states).
  static constexpr int STEP_CLEAR_CHECK = 0;
  static constexpr int STEP_CLEAR_TAIKI = 1;
  static constexpr int STEP_KAIHO_CHECK = 2;
  static constexpr int STEP_KAIHO_TAIKI = 3;
  static constexpr int STEP_ALL_CLEAR = 4;
  // Slots of the queue of page moves; at most crrentMax - 1 wait.
  static constexpr int crrentMax = 3;
  // Queued page moves.
  static constexpr int MOVE_PREV = 1;
  static constexpr int MOVE_NEXT = 2;
  // Latched header buttons.
  static constexpr int BTN_SERIES = 1;
  static constexpr int BTN_SOUND = 2;
  static constexpr int BTN_STICKER = 3;

  SelectScene();
  ~SelectScene() override;

  static const SceneClass& sceneClass();

  void _start() override;
  void play_loop(platform::Event& event) override;
  void _remove() override;
  void _delete() override;
  void _taiki() override;
  void _fukki() override;
  void _chudan() override;
  void _active() override;

  // The page and frame slot that show the stage played last.
  static std::pair<int, int> startPageOf(int lastStageNo);

  // Read-outs for the debug monitor and tests.
  bool isBuilt() const { return built_; }
  bool isLooping() const { return loopId_ != 0; }
  int currentPage() const { return pageNo; }
  PageBaseMC* page(int n) const;
  int arrivalStep() const { return stepStat; }
  bool isPageMoving() const { return moveFlg != 0; }
  FooterMC* footer() const { return footerMC.get(); }
  platform::MovieClip* leftArrow() const;
  platform::MovieClip* rightArrow() const;
  platform::MovieClip* soundButton() const { return soundBtn.get(); }
  ReviewPop* review() const { return reviewPop.get(); }
  AdPop* adNotice() const { return adopop.get(); }
  bonasPop* bonusExplanation() const { return _bonasPop.get(); }
  AllClear* allClearNotice() const { return allclearPop.get(); }
  TrophyPop* trophy() const { return trophyPop.get(); }

 private:
  bool build();
  void makePages();
  void showStartPage();
  void registerButtons();
  void applyUnlockRules();
  void addLoop();
  void removeLoop();

  void onLeft(platform::MouseEvent&) { addPageMove(MOVE_PREV); }
  void onRight(platform::MouseEvent&) { addPageMove(MOVE_NEXT); }
  void onSeries(platform::MouseEvent&) { btnFlg = BTN_SERIES; }
  void onSound(platform::MouseEvent&) { btnFlg = BTN_SOUND; }
  void onSticker(platform::MouseEvent&) { btnFlg = BTN_STICKER; }
  void onPageDot(platform::MouseEvent& event);
  void onPipo2App(platform::MouseEvent& event);

  // One step of the arrival machine; false ends the frame.
  bool arrivalMachine();
  void endChecks();
  void enterStage(int stageNo);
  void notices();
  bool reviewAtRest() const;
  void openNotice(platform::MovieClip& notice);
  void openBonasPop();
  void runPageMove();
  bool takePageMove();
  void pageJump(bool moveStarted);
  void startPageMove(int from, int to);
  void emptyMoveQueue();
  void headerButton();
  void stageNameCheck();
  void changeSound();
  void openReviewPop();
  void openadpop();
  void addPageMove(int direction);
  static int addBufferCrrent(int index);
  PageBaseMC& current() const;

  Main* main = nullptr;
  bool built_ = false;
  platform::ListenerId loopId_ = 0;

  std::shared_ptr<FooterMC> footerMC;
  platform::MovieClipPtr headerMC;
  platform::MovieClipPtr seriesBtn, soundBtn, stickerBtn, pipoApp;
  platform::DisplayObjectPtr pipoShadow, bonas_pipoShadow, tapArea;

  std::array<std::shared_ptr<PageBaseMC>, PAGE_MAX + 1> PAGE_ARR{};
  int pageNo = 1;
  double defaultPageX = 0, defaultPageY = 0;
  bool rightBtnVisible = true, leftBtnVisible = true;
  int moveFlg = 0, moveFlgOld = 0;
  int pageJumpFlg = 0;
  int stepStat = STEP_CLEAR_CHECK;
  int stepDelay = 0;
  int visibleFlg = 0;
  int btnFlg = 0;
  int saHeight = 0;
  std::array<int, crrentMax> ringBuffer{};
  int addcurrent = 0;
  int reedcurrent = 0;

  std::shared_ptr<bonasPop> _bonasPop;
  std::shared_ptr<AllClear> allclearPop;
  std::shared_ptr<TrophyPop> trophyPop;
  std::shared_ptr<ReviewPop> reviewPop;
  std::shared_ptr<AdPop> adopop;
  int reviewPopFlg = 0;
};
