/*
 * Runs a puzzle stage frame by frame: the latched tap is taken once, the step switch does the work
 * of the current step, and the guard and the cue and watch tables follow in the order the style
 * picks. An ending passes through its wait, an optional black fade and a result step that reports
 * to the progress, then rests in STEP_END. The set-up helpers fill the area, drop and cue tables
 * that the frame and hitCheck read later, so the base _start, which empties them, has to run
 * before a stage adds its own.
 */
#include "stage/PuzzleStage.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "mc/ItemMC.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kPuzzleStageClass = "PuzzleStage";
const std::string kPuzzleMainTrack = "BGM_MAIN_instrument";

// Case matters: "doorAtari" and "atari_door" are areas, "Atari_door" is not. The size test keeps
// the subtraction from wrapping round on names shorter than the suffix.
bool isAreaName(const std::string& name) {
  const std::string suffix = "Atari";
  if (name.rfind("atari_", 0) == 0) return true;
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool holdsArea(const platform::DisplayObjectContainer& container) {
  for (auto& child : container.children()) {
    if (isAreaName(child->name)) return true;
    if (auto* c = child->asContainer(); c && holdsArea(*c)) return true;
  }
  return false;
}

// Walks the tree from the top; a spared clip or an area is skipped with everything it holds, so
// its own touch state stays as it was.
void picturesOff(platform::DisplayObjectContainer& root, std::initializer_list<const platform::DisplayObject*> spare) {
  for (auto& child : root.children()) {
    if (std::find(spare.begin(), spare.end(), child.get()) != spare.end()) continue;
    if (isAreaName(child->name)) continue;
    auto* c = child->asContainer();
    if (!c) {
      child->mouseEnabled = false;
      continue;
    }
    if (holdsArea(*c)) {
      // A container of areas passes touches on to them.
      c->mouseEnabled = false;
      c->mouseChildren = true;
      picturesOff(*c, spare);
    } else {
      tessel::McUtil::disableTap(c);
    }
  }
}

}  // namespace

// Reads the first run of digits only: a tag such as "BAD12_3" gives 12, and a tag without digits
// gives 0.
int StageEnding::number() const {
  size_t at = endTag.find_first_of("0123456789");
  if (at == std::string::npos) return 0;
  return std::atoi(endTag.c_str() + at);
}

PuzzleStage::PuzzleStage(const std::string& tag, Style style)
    : STAGE_BASE("STAGE_" + tag), tag_(tag), style_(style) {}

PuzzleStage::~PuzzleStage() = default;

// The set-up helpers append to these tables, so a second start without the clearing would leave
// the areas and drops of the play before in them.
void PuzzleStage::_start() {
  STAGE_BASE::_start();
  areas_.clear();
  drops_.clear();
  table_.clear();
  ending_.reset();
  fade_.reset();
  sideStickers_.clear();
  tapGuardFrames_ = 0;
  tapGuardCounted_ = 0;
  tapGuardOver_ = nullptr;
  badFlg = 0;
  pausedFrames_ = 0;
  figureHeld_ = false;
  restTile_ = 0;
}

// ---- the frame ----

void PuzzleStage::play_loop() {
  STAGE_BASE::play_loop();
  // Counted before frame() runs: 1 on the first frame of a pause, which cuesOpen still lets
  // through, and 2 on the next, which it does not.
  pausedFrames_ = isPaused() ? pausedFrames_ + 1 : 0;
  frame();
}

// While paused, a step that a tap (PausedTaps::Keep), a check or a watch writes is
// held for the resume at once, so that no step's work runs under the popup.
void PuzzleStage::frame() {
  // Taken over and cleared first, so a tap latched while this frame works is kept for the next one
  // and none is acted on twice.
  tap_ = btnFlg;
  btnFlg = 0;
  // A tap that came in the gap before a popup opened lands on a paused stage: the
  // player taps again once it has closed.
  if (isPaused() && !takesTapsWhilePaused()) tap_ = 0;
  frameEnded_ = false;
  if (style_.latch == Style::Latch::BeforeSteps && tap_ != 0) onTap(tap_);
  // Repeated after each place that may write a step (the tap switch, the checks before the steps,
  // the tables), so that the code after it does not act on a step written during a pause.
  holdStepWrittenWhilePaused();
  if (frameEnded_) return;
  countTapGuard();
  beforeSteps();
  holdStepWrittenWhilePaused();
  stepSwitch();
  if (frameEnded_) return;
  // Running before the guard also means that a watch which leaves STEP_GAME here has the areas
  // switched off on this same frame.
  if (style_.cues == Style::Cues::BeforeGuard && cuesOpen()) runTables();
  holdStepWrittenWhilePaused();
  if (_step == STEP_STOP) return;
  guard();
  if (style_.cues == Style::Cues::AfterGuard) runTables();
  afterGuard();
}

void PuzzleStage::stepSwitch() {
  switch (_step) {
    case STEP_OP: onOpening(); break;
    case STEP_GAME:
      if (style_.latch == Style::Latch::InGame && tap_ != 0) onTap(tap_);
      // The tap may just have begun an ending or a fade; the play's watches must then not run on
      // top of it.
      if (_step == STEP_GAME) {
        noticeViewLeavingTile();
        onGame();
      }
      break;
    case STEP_CLEAR:
    case STEP_BAD:
      // Without an ending set by beginEnding, the step number belongs to the stage itself; the
      // fade steps below work the same way with fade_.
      if (ending_) stepEnding();
      else onOwnStep(_step);
      break;
    case STEP_FADE_IN:
      if (fade_) stepFadeIn();
      else onOwnStep(_step);
      break;
    case STEP_FADE_OUT:
      if (fade_) stepFadeOut();
      else onOwnStep(_step);
      break;
    case STEP_CLEAR_RESULT:
    case STEP_BAD_RESULT: reportResult(); break;
    case STEP_END:
    case STEP_STOP: break;
    default: onOwnStep(_step); break;
  }
}

// Counts the ending's time, fires its timed actions, then decides whether it is over. While
// countWhen is false the clock and the timed actions stand still, but eachFrame and until go on.
void PuzzleStage::stepEnding() {
  const StageEnding& e = *ending_;
  const int step = _step;
  const bool counted = !e.countWhen || e.countWhen();
  if (counted) {
    countFrame();
    for (size_t i = 0; i < e.at.size(); ++i) {
      // From counters at 0 and 24 frames a second, an action for second 2 is due on the 48th
      // counted frame. One whose `when` is still false stays undone and is asked again on each
      // counted frame after that.
      if (timedDone_[i] || dlyTime < e.at[i].second) continue;
      if (e.at[i].when && !e.at[i].when()) continue;
      timedDone_[i] = true;
      if (e.at[i].action) e.at[i].action();
    }
  }
  if (e.eachFrame) e.eachFrame();
  if (_step != step || !ending_) return;  // an action moved the stage on itself
  bool over = false;
  // An ending with `until` goes by that test alone; its seconds are then not looked at.
  if (ending_->until) {
    over = ending_->until();
  } else if (counted && dlyTime >= ending_->seconds) {
    over = true;
    // The fade's waits use the same two counters, so the hold under black has to start from 0.
    dlyFrame = 0;
    dlyTime = 0;
  }
  if (!over) return;
  if (ending_->fade) {
    // Copied out of the ending, because stepFadeOut drops fade_ while ending_ must last until the
    // result step has reported it.
    fade_ = *ending_->fade;
    _step = STEP_FADE_IN;
  } else {
    _step = resultStep();
  }
}

// With an inStep of 0.25 the picture is full on the fourth frame, and the hold starts counting on
// that frame. Later frames overshoot and are set back to 1, so they go on to the wait. The swap
// runs once, under the full picture, as the step changes right after it.
void PuzzleStage::stepFadeIn() {
  auto& picture = fade_->picture;
  if (picture) {
    picture->alpha += fade_->inStep;
    if (picture->alpha < 1) return;
    picture->alpha = 1;
  }
  if (!waitSeconds(fade_->holdSeconds)) return;
  if (fade_->swap) fade_->swap();
  _step = STEP_FADE_OUT;
}

void PuzzleStage::stepFadeOut() {
  auto& picture = fade_->picture;
  if (picture) {
    // Once alpha is 0 this block is passed over, so `cleared` runs a single time while the wait
    // below goes on over several frames.
    if (picture->alpha > 0) {
      picture->alpha -= fade_->outStep;
      if (picture->alpha > 0) return;
      picture->alpha = 0;
      if (fade_->cleared) fade_->cleared();
    }
  }
  if (!waitSeconds(fade_->afterSeconds)) return;
  // A nextStep of 0 means choose here: the result step when an ending runs, otherwise back to
  // play. It is read before the reset empties fade_.
  const int next = fade_->nextStep != 0 ? fade_->nextStep : (ending_ ? resultStep() : STEP_GAME);
  fade_.reset();
  _step = next;
}

void PuzzleStage::reportResult() {
  if (!ending_) {
    tessel::Log::logError(kPuzzleStageClass, name + " reached its result step with no ending");
    _step = STEP_END;
    return;
  }
  Pro* pro = main ? main->pro.get() : nullptr;
  // Without a progress object the stickers are skipped, but the end tag is still handed on.
  auto report = [pro](const std::vector<int>& stickers) {
    if (!pro) return;
    for (int k : stickers) pro->setStickerStatGameScene(k);
  };
  switch (style_.result) {
    case Style::Result::StickersThenTag:
      report(sideStickers_);
      report(ending_->stickers);
      gotoResult(ending_->endTag);
      break;
    case Style::Result::SideTagOwn:
      report(sideStickers_);
      gotoResult(ending_->endTag);
      report(ending_->stickers);
      break;
    case Style::Result::TagThenStickers:
      gotoResult(ending_->endTag);
      report(sideStickers_);
      report(ending_->stickers);
      break;
  }
  // The step switch does nothing in STEP_END, which is what keeps the result from being reported
  // again on the next frame.
  _step = STEP_END;
}

void PuzzleStage::runTables() {
  // Cues go first, so they see the clips as they stand before a watch of this frame moves them.
  table_.runCues(main ? main->soundMaster.get() : nullptr);
  table_.runWatches();
}

// Repeated on each frame outside play, so an area that setLive switches on during an ending goes
// off again. Nothing here switches areas back on when play returns; that is left to setLive and
// beginPlay.
void PuzzleStage::guard() {
  if (_step == STEP_GAME || style_.guard == Style::Guard::None) return;
  for (auto& a : areas_) {
    if (!a.guarded || !a.clip) continue;
    if (style_.guard == Style::Guard::Hide) a.clip->visible = false;
    else tessel::McUtil::disableTap(a.clip.get());
  }
}

int PuzzleStage::resultStep() const {
  // No ending at all also gives the clear result step; only an ending that is not a clear leads to
  // the bad one.
  return ending_ && !ending_->isClear() ? STEP_BAD_RESULT : STEP_CLEAR_RESULT;
}

// A target that is missed, or whose `when` refuses, passes the item on to the next target with the
// same number. False means no target took it.
bool PuzzleStage::hitCheck(ItemMC& item) {
  const int n = itemNumber(item);
  if (n == 0 || _step != STEP_GAME || figureTaken()) return false;
  for (auto& d : drops_) {
    if (d.item != n || !d.area) continue;
    if (!d.area->hitTestPoint(item.x, item.y)) continue;
    if (d.when && !d.when()) continue;
    if (d.effect) d.effect();
    return true;
  }
  return false;
}

void PuzzleStage::_remove() {
  // Emptying the tables also lets go of the shared clips and the callbacks they hold.
  STAGE_BASE::_remove();
  tessel::McUtil::stopAllMovieClips(this);
  areas_.clear();
  drops_.clear();
  table_.clear();
  ending_.reset();
  fade_.reset();
}

// ---- clips ----

void PuzzleStage::animate(std::initializer_list<Clip> clips) {
  for (auto& c : clips) {
    if (!c) continue;
    pushAnimMC(c);
    tessel::McUtil::playAllMovieClips(c.get());
  }
}

void PuzzleStage::registerForPause(std::initializer_list<Clip> clips) {
  for (auto& c : clips)
    if (c) pushAnimMC(c);
}

void PuzzleStage::prepare(std::initializer_list<Clip> clips) {
  for (auto& c : clips) SetMovieClip(c);
}

void PuzzleStage::picturesTapsOff(platform::DisplayObjectContainer* root,
                                  std::initializer_list<const platform::DisplayObject*> spare) {
  if (root) picturesOff(*root, spare);
}

void PuzzleStage::hide(std::initializer_list<Clip> clips) {
  for (auto& c : clips)
    if (c) c->visible = false;
}

void PuzzleStage::show(std::initializer_list<Clip> clips) {
  for (auto& c : clips)
    if (c) c->visible = true;
}

void PuzzleStage::hold(std::initializer_list<Clip> clips) {
  for (auto& c : clips)
    if (c) c->stop();
}

void PuzzleStage::showAndPlay(const Clip& clip, int frame) {
  if (!clip) return;
  clip->visible = true;
  clip->gotoAndPlay(frame);
}

void PuzzleStage::playAll(std::initializer_list<Clip> clips) {
  for (auto& c : clips)
    if (c) tessel::McUtil::playAllMovieClips(c.get());
}

void PuzzleStage::setUpStage() {
  // First, because the hooks after it work on the clips found here.
  findClips();
  setUpClips();
  setUpAreas();
  setUpDrops();
  setUpSounds();
}

// ---- taps ----

PuzzleStage::Clip PuzzleStage::tapArea(const Clip& area, int button, Live live, bool guarded) {
  if (!area) return area;
  addTapArea(area.get(), button);
  // Listed so that the guard and beginPlay can reach it; an area that is null was returned above
  // and is never listed.
  areas_.push_back({area, button, guarded, live});
  setLive(area, live == Live::FromStart);
  return area;
}

void PuzzleStage::setLive(const Clip& area, bool live) {
  if (!area) return;
  // Under Hide, switching off changes only visibility, while switching on also gives touch back,
  // in case something else had taken it.
  if (style_.guard == Style::Guard::Hide) {
    area->visible = live;
    if (live) tessel::McUtil::enableTap(area.get());
    return;
  }
  if (live) tessel::McUtil::enableTap(area.get());
  else tessel::McUtil::disableTap(area.get());
}

void PuzzleStage::removeTapArea(const Clip& area) {
  // The entry in areas_ stays, so the guard and beginPlay still switch the clip itself.
  if (area && main && main->myClickManager) main->myClickManager->removeEventListener(area.get());
}

bool PuzzleStage::isLive(const Clip& area) const {
  if (!area) return false;
  // Both are asked, since a hidden area may still have its touch on.
  if (style_.guard == Style::Guard::Hide) return area->visible && area->mouseEnabled;
  return area->mouseEnabled;
}

// ---- steps ----

void PuzzleStage::beginPlay() {
  // Areas marked Later are left alone. A second call switches on again any FromPlay area the stage
  // has turned off since.
  for (auto& a : areas_)
    if (a.live == Live::FromPlay) setLive(a.clip, true);
  _step = STEP_GAME;
}

bool PuzzleStage::isRetry() const { return main && main->pro && main->pro->getRetryFlg() == 1; }

bool PuzzleStage::isTutorial() const { return main && main->pro && main->pro->getTutorialFlg(); }

// ---- delays ----

int PuzzleStage::fps() const { return main && main->fps > 0 ? main->fps : 24; }

void PuzzleStage::countFrame() {
  // At 24 frames a second the 24th call sets dlyFrame back to 0 and adds one second. fps() falls
  // back to 24 when the rate is missing or not positive, as a rate of 0 would add a second on each
  // call.
  if (++dlyFrame >= fps()) {
    dlyFrame = 0;
    ++dlyTime;
  }
}

// From counters at 0, a wait of 2 seconds at 24 frames a second is true on the 48th call, and a
// wait of 0 on the first. The stage has one pair of counters, so two waits cannot run side by
// side.
bool PuzzleStage::waitSeconds(int seconds) {
  countFrame();
  if (dlyTime < seconds) return false;
  dlyFrame = 0;
  dlyTime = 0;
  return true;
}

// ---- endings ----

void PuzzleStage::beginEnding(const StageEnding& ending) {
  // From here on figureTaken() is true, so hitCheck refuses further drops.
  ending_ = ending;
  timedDone_.assign(ending.at.size(), false);
  badFlg = ending.isClear() ? 0 : ending.number();
  if (ending.fade && ending.fade->picture) {
    ending.fade->picture->visible = true;
    ending.fade->picture->alpha = 0;
  }
  _step = ending.isClear() ? STEP_CLEAR : STEP_BAD;
  // Only ever sets a flag to 1: an arrow that is kept but was already off stays off.
  auto takeAway = [&](Arrow arrow, int& off) {
    if (!keepsArrowInEnding(arrow, ending)) off = 1;
  };
  takeAway(Arrow::Right, rightBtnOffFlg);
  takeAway(Arrow::Left, leftBtnOffFlg);
  takeAway(Arrow::Down, downBtnOffFlg);
  takeAway(Arrow::Up, upBtnOffFlg);
}

void PuzzleStage::earnSticker(int k) {
  // Each number is held once, so earning the same sticker again adds nothing.
  if (std::find(sideStickers_.begin(), sideStickers_.end(), k) == sideStickers_.end()) sideStickers_.push_back(k);
}

void PuzzleStage::startFade(const StageFade& fade) {
  fade_ = fade;
  if (fade.picture) {
    fade.picture->visible = true;
    fade.picture->alpha = 0;
  }
  _step = STEP_FADE_IN;
}

// ---- items ----

void PuzzleStage::onDrop(int item, const Clip& area, std::function<void()> effect, std::function<bool()> when) {
  drops_.push_back({item, area, std::move(effect), std::move(when)});
}

// For the tag OUDAN, "ITEM_BMP_OUDAN_12" gives 12; "ITEM_BMP_OUDAN_1a", the bare prefix and
// another stage's item give 0, which hitCheck takes as not its own.
int PuzzleStage::itemNumber(const ItemMC& item) const {
  const std::string prefix = "ITEM_BMP_" + tag_ + "_";
  const std::string& t = item.itemTag;
  if (t.size() <= prefix.size() || t.compare(0, prefix.size(), prefix) != 0) return 0;
  int n = 0;
  for (size_t i = prefix.size(); i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    n = n * 10 + (t[i] - '0');
  }
  return n;
}

// ---- the repeat-tap guard ----

void PuzzleStage::guardTaps(int frames, std::function<void()> over) {
  // A new guard replaces one still running, whose `over` is then dropped without being run.
  tapGuardFrames_ = frames;
  tapGuardCounted_ = 0;
  tapGuardOver_ = std::move(over);
}

// With a guard of 3 frames the third count brings it down. Set from the tap switch under
// Latch::BeforeSteps, it is first counted on the same frame; set from the step switch, on the
// next.
void PuzzleStage::countTapGuard() {
  if (tapGuardFrames_ <= 0 || ++tapGuardCounted_ < tapGuardFrames_) return;
  tapGuardFrames_ = 0;
  tapGuardCounted_ = 0;
  // The fields are reset and the callback moved out beforehand, so `over` may itself call
  // guardTaps.
  if (auto over = std::move(tapGuardOver_)) over();
}

// ---- tiles ----

int PuzzleStage::tileShown(bool vertical) const {
  // The match is exact: x at 0, -640 and -1280 gives tiles 1, 2 and 3, while -300 gives 0. A
  // scroll therefore has to end precisely on a multiple of the tile size.
  const double at = vertical ? y : x;
  const double size = vertical ? TILE_HEIGHT : TILE_WIDTH;
  for (int n = 1; n <= 3; ++n)
    if (at == -size * (n - 1)) return n;
  return 0;
}

// Read from the view's position alone: the scroller may already have set off the next
// scroll (a press in the gap a popup closed in) before the stage looks again.
void PuzzleStage::noticeViewLeavingTile() {
  // From rest on tile 1, a first look at x -40 reports 1 to 2 and sets restTile_ to 0, so the rest
  // of the scroll reports nothing; at -640 it becomes 2. If a pause hid the whole scroll, the
  // first look finds tile 2 at once, reports the same move and settles there.
  const int at = tileAtRest();
  if (restTile_ != 0 && at != restTile_) {
    const int from = restTile_;
    restTile_ = 0;
    onViewLeftTile(from, viewHeadingFrom(from));
  }
  if (at != 0) restTile_ = at;
}

// A stage scrolls on one axis only: the other stays at 0.
int PuzzleStage::tileAtRest() const { return tileShown(y != 0); }

// From tile 2, whose rest is -640, x at -700 gives 3 and -600 gives 1. A vertical view already
// home at y 0 is read on the x axis, where 0 is above -640 and still gives 1.
int PuzzleStage::viewHeadingFrom(int from) const {
  const bool vertical = y != 0;
  const double at = vertical ? y : x;
  const double rest = -(vertical ? TILE_HEIGHT : TILE_WIDTH) * (from - 1);
  return at < rest ? from + 1 : from - 1;
}

// ---- sound ----

void PuzzleStage::setSoundCues(const std::vector<SoundCue>& cues) {
  table_.setCues(cues, [this](const std::string& path) { return findClip(path); });
}

void PuzzleStage::setWatches(const std::vector<FrameWatch>& watches) {
  table_.setWatches(watches, [this](const std::string& path) { return findClip(path); });
}

void PuzzleStage::playSE(const std::string& name) const {
  if (main && main->soundMaster) main->soundMaster->playSE(name);
}

void PuzzleStage::stopSE(const std::string& name) const {
  if (main && main->soundMaster) main->soundMaster->stopSE(name);
}

void PuzzleStage::startMusic(Music rule, const std::string& track) {
  if (!main || !main->soundMaster || !main->pro) return;
  SoundMaster& sound = *main->soundMaster;
  Pro& pro = *main->pro;
  // The flag is 1 after changeMusic has replaced the track. Only Handshake and OwnRestarted act on
  // it and set it back to 0; the other rules leave it standing.
  const int changed = pro.getChangeBGMFlg();
  switch (rule) {
    case Music::Keep: break;
    case Music::MainOnNext:
      if (pro.getNextFlg() == 1) sound.playBGM(kPuzzleMainTrack);
      break;
    case Music::Handshake:
      if (changed == 1) {
        sound.stopBGM();
        sound.playBGM(kPuzzleMainTrack);
        pro.setChangeBGMFlg(0);
      }
      break;
    case Music::OwnRestarted:
      // On a retry with flag 0 the music is left as it is; with flag 1 the track was changed
      // during play, so even a retry starts the stage's own again.
      if (!(isRetry() && changed == 0)) {
        sound.stopBGM();
        sound.playBGM(track);
      }
      if (changed == 1) pro.setChangeBGMFlg(0);
      break;
    case Music::OwnRestartedUnlessRetry:
      if (!isRetry()) {
        sound.stopBGM();
        sound.playBGM(track);
      }
      break;
    case Music::OwnKept: sound.playBGM(track); break;
  }
}

void PuzzleStage::changeMusic(const std::string& track) {
  if (!main || !main->soundMaster) return;
  main->soundMaster->stopBGM();
  main->soundMaster->playBGM(track);
  if (main->pro) main->pro->setChangeBGMFlg(1);
}
