// The frame every puzzle stage is built on. It owns the order of the work in a frame
// (tap latch, step switch, sound cues, step guard), the delay counter, the ending
// sequence (wait, timed actions, black fade, result step with stickers), the item
// drop table and the set-up helpers, so that a stage class only states its own rules:
// its clips and areas, its steps, its endings and its sound table.
//
// A stage:
//   class STAGE_OUDAN : public PuzzleStage {
//    public:
//     STAGE_OUDAN() : PuzzleStage("OUDAN", Style::early()) {}
//     void _start() override;     // PuzzleStage::_start() first, set STEP_OP last
//    protected:
//     void onTap(int button) override;   // the tap switch
//     void onGame() override;            // STEP_GAME watches
//   };
// Drops go through the table filled with onDrop(...); hitCheck is the frame's.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/FramePass.h"
#include "stage/STAGE_BASE.h"
#include "stage/StageCues.h"
#include "stage/StageEnding.h"

class PuzzleStage : public STAGE_BASE {
 public:
  using Clip = std::shared_ptr<platform::MovieClip>;

  // How a stage steps: five options, each chosen in the stage's constructor from one
  // of the presets below and adjusted with `with`.
  struct Style {
    // Latch::BeforeSteps: the tap is acted on first, in any step (the step guard keeps
    // the areas dead outside play). Latch::InGame: it is acted on only inside the
    // STEP_GAME case, after the step switch began; a tap in another step is dropped.
    enum class Latch { BeforeSteps, InGame };
    // Guard::SwitchOff: outside STEP_GAME every guarded area loses touch, every frame.
    // Guard::Hide: it is hidden instead. Guard::None: the stage guards itself.
    enum class Guard { SwitchOff, Hide, None };
    // Cues::AfterGuard: the cue and watch tables run after the guard (not while paused).
    // Cues::BeforeGuard: before it, so also on the first frame of a pause (a clip that
    // entered its cue frame in the frame a popup opened), and not again until the
    // resume: the pause holds every clip, and a held cue must not sound every frame.
    enum class Cues { AfterGuard, BeforeGuard };
    // The order of the result step's calls.
    //   StickersThenTag: side stickers, the ending's stickers, gotoResult.
    //   SideTagOwn: side stickers, gotoResult, the ending's stickers.
    //   TagThenStickers: gotoResult, side stickers, the ending's stickers.
    enum class Result { StickersThenTag, SideTagOwn, TagThenStickers };
    // PausedTaps::Drop: a tap latched when a pause begins is dropped (the resume would
    // undo what it started). PausedTaps::Keep: acted on as in any step (a game whose
    // taps write no step, so that the resume cannot undo them).
    enum class PausedTaps { Drop, Keep };

    Latch latch = Latch::BeforeSteps;
    Guard guard = Guard::SwitchOff;
    Cues cues = Cues::AfterGuard;
    Result result = Result::StickersThenTag;
    PausedTaps pausedTaps = PausedTaps::Drop;

    // Taps first, areas switched off, cues after the guard, stickers before the tag.
    static Style early() { return {}; }
    // As early, but cues before the guard and the side stickers before the tag.
    static Style A() { return {Latch::BeforeSteps, Guard::SwitchOff, Cues::BeforeGuard, Result::SideTagOwn}; }
    // The step switch first, taps only in STEP_GAME, areas hidden, the tag first.
    static Style B() { return {Latch::InGame, Guard::Hide, Cues::AfterGuard, Result::TagThenStickers}; }
    Style& with(Latch l) { latch = l; return *this; }
    Style& with(Guard g) { guard = g; return *this; }
    Style& with(Cues c) { cues = c; return *this; }
    Style& with(Result r) { result = r; return *this; }
    Style& with(PausedTaps p) { pausedTaps = p; return *this; }
  };

  // When a tap area takes taps.
  enum class Live {
    FromStart,  // live from the first frame
    FromPlay,   // off until the opening hands over to STEP_GAME (beginPlay)
    Later,      // off until the stage switches it on (setLive)
  };

  // Binds to the art clip STAGE_<tag>.
  explicit PuzzleStage(const std::string& tag, Style style = Style::early());
  ~PuzzleStage() override;

  // Base start, then empties the frame's tables. A stage calls it first.
  void _start() override;
  // The frame; a stage fills the hooks below instead of overriding it.
  void play_loop() override;
  // The drop table: the item's number from its tag, then its targets in order.
  bool hitCheck(ItemMC& item) override;
  // Base tear-down, every clip stopped again, the tables and areas forgotten.
  void _remove() override;

  // The repeat-tap guard is up (guardTaps), and the frames it has counted so far.
  bool tapsGuarded() const { return tapGuardFrames_ > 0; }
  int tapGuardCounted() const { return tapGuardCounted_; }

  const std::string& stageTag() const { return tag_; }
  const Style& style() const { return style_; }
  // The ending that runs (none before one starts).
  const std::optional<StageEnding>& ending() const { return ending_; }
  // 1 to n while a bad ending runs (its end tag's number), else 0.
  int badFlg = 0;

 protected:
  // ---- hooks (all optional) ----
  // The tap switch: the button number a handler latched, acted on once.
  virtual void onTap(int /*button*/) {}
  // Every frame before the step switch (checks that hold in every step).
  virtual void beforeSteps() {}
  // STEP_OP: the default hands over to play at once (beginPlay). A stage with an
  // opening watches its clip here and calls beginPlay when it has played.
  virtual void onOpening() { beginPlay(); }
  // STEP_GAME: the stage's watches.
  virtual void onGame() {}
  // The view has left `fromTile` (where the game step last saw it at rest) for
  // `toTile`: once per scroll, in STEP_GAME just before onGame, on the first frame the
  // view has moved, or on the first look after a pause that carried the scroll on.
  // A protagonist who walks with the view is started here.
  virtual void onViewLeftTile(int /*fromTile*/, int /*toTile*/) {}
  // A step of the stage's own (9, 12, 13, 100, ...), each frame.
  virtual void onOwnStep(int /*step*/) {}
  // The result step; the default reports the stickers and the end tag in the style's
  // order and sets STEP_END.
  virtual void reportResult();
  // Every frame after the guard and the tables (not while paused).
  virtual void afterGuard() {}
  // False from the second frame of a pause on: cues then stay quiet.
  bool cuesOpen() const { return pausedFrames_ <= 1; }
  bool takesTapsWhilePaused() const override { return style_.pausedTaps == Style::PausedTaps::Keep; }

  // ---- set-up (all optional) ----
  // setUpStage, called by a stage's _start, runs these in this order: the clips
  // found, shown, hidden and held, the tap areas, the drop targets, the cue tables.
  void setUpStage();
  virtual void findClips() {}
  virtual void setUpClips() {}
  virtual void setUpAreas() {}
  virtual void setUpDrops() {}
  virtual void setUpSounds() {}

  // ---- clips ----
  // The clip at a dotted path below the stage (an error line and a stand-in if missing).
  Clip clip(const std::string& path) { return findClip(path); }
  // Registers clips that play for the pause and starts them with all they hold.
  void animate(std::initializer_list<Clip> clips);
  // Registers clips for the pause without starting them.
  void registerForPause(std::initializer_list<Clip> clips);
  // SetMovieClip on each: registered, deaf, hidden, stopped with all they hold.
  void prepare(std::initializer_list<Clip> clips);
  // Every clip below root loses touch, except tap areas (names ending in "Atari" or
  // beginning with "atari_") and the clips to spare; containers of areas pass touches on.
  void picturesTapsOff(platform::DisplayObjectContainer* root, std::initializer_list<const platform::DisplayObject*> spare = {});
  static void hide(std::initializer_list<Clip> clips);
  static void show(std::initializer_list<Clip> clips);
  // Stops each clip where it stands (its nested clips keep playing).
  static void hold(std::initializer_list<Clip> clips);
  // Shown and played from the frame (an ending clip from frame 1).
  static void showAndPlay(const Clip& clip, int frame = 1);
  // Each clip plays on from where it stands, with every clip it holds (shown or not).
  static void playAll(std::initializer_list<Clip> clips);
  static bool isAt(const Clip& clip, int frame) { return clip && clip->currentFrame() == frame; }
  static bool isAtLast(const Clip& clip, int before = 0) {
    return clip && clip->currentFrame() == clip->totalFrames() - before;
  }
  // Watched frames are asked with atOrPast(clip, frame) (FramePass.h). For a clip that
  // is not registered for the pause and whose run ends back at rest on its first frame
  // (a close-up that closes, a door that shuts), "past" includes that rest.
  static bool isAtOrRested(const Clip& clip, int frame) {
    return atOrPast(clip, frame) || (isAt(clip, 1) && !clip->isPlaying());
  }

  // ---- taps ----
  // A tap area: its tap latches `button` into btnFlg. Guarded areas are switched off
  // (or hidden) by the step guard outside STEP_GAME.
  Clip tapArea(const Clip& area, int button, Live live = Live::FromStart, bool guarded = true);
  // Switches an area on or off (style Hide: shows or hides it).
  void setLive(const Clip& area, bool live);
  // Takes the area's tap handler away for good; the area stays shown or hidden as it is.
  void removeTapArea(const Clip& area);
  bool isLive(const Clip& area) const;
  // The repeat-tap guard: up for `frames` frames, counted from this one in every step
  // and also while paused (a popup that a tap opened must not shorten it); `over` runs
  // as it comes down. The stage refuses what it guards while tapsGuarded().
  void guardTaps(int frames, std::function<void()> over = nullptr);
  // Ends this frame's work right after the tap switch, or, called from a step, right
  // after the step switch (no cues, no guard).
  void endFrameNow() { frameEnded_ = true; }

  // ---- steps ----
  // The opening is over: areas kept for play switched on, STEP_GAME.
  void beginPlay();
  bool isRetry() const;
  bool isTutorial() const;

  // ---- the delay counter (dlyFrame, dlyTime against Main::fps) ----
  // Counts one frame; true on the frame on which dlyTime reaches `seconds`, and the
  // counters are set back to 0.
  bool waitSeconds(int seconds);
  // Counts one frame without testing.
  void countFrame();
  int fps() const;

  // ---- endings ----
  // Starts an ending: STEP_CLEAR or STEP_BAD by its tag, badFlg by its number, the
  // fade picture ready at alpha 0, every arrow taken away (from the next frame) but
  // those keepsArrowInEnding keeps. The clips are the caller's (shown before this).
  void beginEnding(const StageEnding& ending);
  // An arrow this ending leaves as the play left it (false: taken away, so the player
  // cannot scroll away from the ending).
  virtual bool keepsArrowInEnding(Arrow /*arrow*/, const StageEnding& /*ending*/) const { return false; }
  // A sticker earned along the way: reported with every ending from now on.
  void earnSticker(int k);
  // A fade outside an ending (a change of scene during play).
  void startFade(const StageFade& fade);

  // ---- the protagonist ----
  // He is taken once an ending has begun, or while a scene of the stage holds him
  // (holdFigure: a doorbell he rings). Nothing else of the stage may then start a
  // second clip of him, so rules that start one ask first; no drop is taken.
  bool figureTaken() const { return ending_.has_value() || figureHeld_; }
  void holdFigure(bool held) { figureHeld_ = held; }

  // ---- items ----
  // Drop targets of item n, tested in the order they were added: the drop point in
  // the area's bounds (shown or not), _step STEP_GAME and the protagonist not taken,
  // `when` (if any); the first target that passes runs `effect` and uses the item up.
  void onDrop(int item, const Clip& area, std::function<void()> effect, std::function<bool()> when = nullptr);
  // The item's number when its tag is one of this stage's, else 0.
  int itemNumber(const ItemMC& item) const;
  // A start item: into the box without the item-get popup (call in _start).
  void startItem(int n) { grant(n); }

  // ---- tiles ----
  static constexpr double TILE_WIDTH = 640;
  static constexpr double TILE_HEIGHT = 1420;
  // The tile shown, 1 to 3, from the stage's position; 0 while a scroll runs.
  int tileShown(bool vertical = false) const;

  // ---- sound ----
  void setSoundCues(const std::vector<SoundCue>& cues);
  void setWatches(const std::vector<FrameWatch>& watches);
  void playSE(const std::string& name) const;
  void stopSE(const std::string& name) const;
  // Music at start.
  enum class Music {
    Keep,                   // whatever plays goes on
    MainOnNext,             // "BGM_MAIN_instrument" when entered by the next button
    Handshake,              // the change-music flag 1: the main track again, flag 0
    OwnRestarted,           // own track from its start unless a retry with flag 0
    OwnRestartedUnlessRetry,// own track from its start unless a retry (flag not read)
    OwnKept,                // own track, kept running if it already plays
  };
  void startMusic(Music rule, const std::string& track = "");
  // Replaces the stage's track during play; the next start restores it.
  void changeMusic(const std::string& track);

 private:
  struct Area {
    Clip clip;
    int button = 0;
    bool guarded = true;
    Live live = Live::FromStart;
  };
  struct Drop {
    int item = 0;
    Clip area;
    std::function<void()> effect;
    std::function<bool()> when;
  };

  void frame();
  void stepSwitch();
  void stepEnding();
  void stepFadeIn();
  void stepFadeOut();
  void runTables();
  void guard();
  void noticeViewLeavingTile();
  // The tile the view rests on (1 to 3), 0 between tiles; the neighbour of `from` the
  // view has moved towards.
  int tileAtRest() const;
  int viewHeadingFrom(int from) const;
  int resultStep() const;

  std::string tag_;
  Style style_;
  std::vector<Area> areas_;
  std::vector<Drop> drops_;
  StageCueTable table_;
  std::optional<StageEnding> ending_;
  std::vector<bool> timedDone_;
  std::optional<StageFade> fade_;
  std::vector<int> sideStickers_;
  void countTapGuard();

  int tapGuardFrames_ = 0;
  int tapGuardCounted_ = 0;
  std::function<void()> tapGuardOver_;
  bool frameEnded_ = false;
  bool figureHeld_ = false;
  int tap_ = 0;
  int pausedFrames_ = 0;
  // The tile the game step last saw the view rest on; 0 once its scroll was reported.
  int restTile_ = 0;
};
