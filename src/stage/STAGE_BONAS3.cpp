/*
 * Runs a hiding game against a frame clock: the player holds a button to keep the child under the
 * futon while visitors come and go. After the opening and the count, onGame advances limmitTime,
 * and every 24th frame starts the event listed for that second. Watchers catch a child still shown
 * talking, while hiding spends hideTime and ends the run when it passes the limit. Taps reach
 * onTap as codes and can win early through the ghost or the knock. An outcome first sets clearFlg
 * or badFlg and starts its clips; the ending begins once the awaited clip has run out, tagged with
 * that number.
 */
#include "stage/STAGE_BONAS3.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

namespace {

// The digit is appended to this to form a picture name, so 7 asks for BONAS3_NUM_7.
const std::string kBonas3DigitPicture = "BONAS3_NUM_";
const std::string kBonas3Music = "BGM_BONAS3";

// Finished means still shown but no longer playing. A hidden or null clip answers false, so a clip
// must stay visible to its last frame for its end to be noticed, and it goes on answering true
// until something hides it.
bool runsOut(const PuzzleStage::Clip& clip) { return clip && clip->visible && !clip->isPlaying(); }

// A frame of a clip, from a count that may be 0 (the first frame).
int frameFrom(int count) { return std::max(count, 1); }

}  // namespace

// Both limits are in frames, 24 to a second: the clock runs 30, 50 or 150 seconds. The air limit
// is compared with hideTime, which rises by two a frame on hard, so the same 160 lasts half as
// long there as on normal.
STAGE_BONAS3::LevelRule STAGE_BONAS3::levelRule(int level) {
  switch (level) {
    case 1: return {720, 320};
    case 3: return {3600, 160};
    default: return {1200, 160};
  }
}

// The index is the second of play at which the code is started. The list is taken by value, so the
// caller's copy is untouched, and any level other than 1 or 3 gets it back unchanged.
std::vector<int> STAGE_BONAS3::eventsForLevel(std::vector<int> events, int level) {
  std::vector<std::pair<size_t, int>> rewrite;
  if (level == 1) rewrite = {{9, 0}, {10, EV_SADA}, {15, 0}, {17, EV_SADA}, {21, 0}, {25, EV_KNOCK}, {27, 0}};
  if (level == 3)
    rewrite = {{9, EV_DOLL}, {15, EV_SADA}, {21, EV_NOBODY}, {27, EV_DOLL_SHADOW}, {33, EV_DOWN_DOLL}, {44, EV_DOLL}};
  // A short list keeps what it has; the seconds past its end bring nothing.
  for (auto [second, code] : rewrite)
    if (second < events.size()) events[second] = code;
  return events;
}

// Whole seconds, rounded down: with 1200 frames it gives 50 at frame 0 and 49 from frame 1 to 24.
// A clock past its limit gives 0, not a negative number for the digits.
int STAGE_BONAS3::secondsLeft(int limmitTimeMax, int limmitTime) {
  return std::max(0, (limmitTimeMax - limmitTime) / 24);
}

void STAGE_BONAS3::_start() {
  BonasStage::_start();
  // Read before the clips are fetched, because the choice of drain gauge below depends on it.
  lv_ = level();
  charaTalk_ = clip("charaTalk");
  charaHide_ = clip("charaHide");
  kakehuton_ = clip("kakehuton");
  hutonFrontItem1_ = clip("hutonFrontItem1");
  hideButton_ = clip("hideButton");
  husumaNomal_ = clip("husuma_nomal");
  husumaSensei_ = clip("husuma_sensei");
  husumaDoll_ = clip("husuma_doll");
  husumaDownDoll_ = clip("husuma_Down_Doll");
  husumaDownDollShadow_ = clip("husuma_Down_Doll_Shadow");
  husumaNon_ = clip("husuma_non");
  item3Non_ = clip("Item3_non");
  ningyoFront_ = clip("ningyo_front");
  dollFall_ = clip("doll_fall");
  sadaReturn_ = clip("sada_return");
  rimoCon_ = clip("rimoCon");
  tv_ = clip("TV");
  charaItem1_ = clip("charaItem1");
  charaItem2_ = clip("charaItem2");
  sadaSensei_ = clip("sada_sensei");
  sadaNonChenge_ = clip("sada_non_chenge");
  sadaChenge_ = clip("sada_chenge");
  charaItem3_ = clip("charaItem3");
  item3_ = clip("Item3");
  charaTeacherBad_ = clip("charaTeacherBad");
  charaDollBad_ = clip("charaDollBad");
  sadaBad_ = clip("sada_bad");
  dadaBad_ = clip("dadaBad");
  charaHideBad_ = clip("charaHideBad");
  hotbad_ = clip("hotbad");
  gage_ = clip("gage");
  // The hard level empties the gauge at the pace it filled.
  gageHele_ = clip(lv_ == 3 ? "gage_hele_hard" : "gage_hele_normal");
  // The drain gauge of the other pace is fetched as well, just to be hidden and stopped, so that
  // it does not show beside the one in use.
  gageHeleOther_ = clip(lv_ == 3 ? "gage_hele_normal" : "gage_hele_hard");
  atariHide_ = clip("atari_hide");
  atariRimoCon_ = clip("atari_rimoCon");
  atariHusuma_ = clip("atari_husuma");
  rimoBtn_ = clip("rimoBtn");
  husumaBtn_ = clip("husumaBtn");
  countDown_ = clip("countDown");
  limmitCount_ = clip("limmitCount");
  finish_ = clip("finish");
  Clip popDis = clip("popDis");
  Clip startAtari = clip("startAtari");

  prepare({charaTalk_, charaHide_, kakehuton_, hutonFrontItem1_, hideButton_, husumaNomal_, husumaSensei_,
           husumaDoll_, husumaDownDoll_, husumaDownDollShadow_, husumaNon_, item3Non_, ningyoFront_, dollFall_,
           sadaReturn_, rimoCon_, tv_, charaItem1_, charaItem2_, sadaSensei_, sadaNonChenge_, sadaChenge_,
           charaItem3_, item3_, charaTeacherBad_, charaDollBad_, sadaBad_, dadaBad_, charaHideBad_, hotbad_, gage_,
           countDown_, limmitCount_, finish_, gageHele_});
  gageHeleOther_->visible = false;
  McUtil::stopAllMovieClips(gageHeleOther_.get());
  popDis->visible = false;
  McUtil::stopAllMovieClips(popDis.get());
  McUtil::disableTap(popDis.get());
  hide({husumaBtn_, atariHide_, atariHusuma_, atariRimoCon_, startAtari});
  show({kakehuton_, hutonFrontItem1_, husumaNomal_, charaTalk_, rimoCon_});
  McUtil::playAllMovieClips(charaTalk_.get());

  registerTaps();
  // Without tables the list is empty and the clock runs with no events. It must be loaded before
  // applyLevel, which rewrites it for the level.
  stageData = main && main->tables ? main->tables->GetBonas3StageData() : std::vector<int>{};
  // The resting size, taken before any press. pressHideButton scales from it and hideButtonAtRest
  // compares with it, so reading it from a button already shrunk would break both.
  hideButtonW_ = hideButton_->width();
  hideButtonH_ = hideButton_->height();
  playBGM(kBonas3Music);
  rimoBtn_->visible = false;
  rimoBtn_->gotoAndStop(1);
  readItemFlag();

  setUpDescription(popDis, startAtari);
  // From the label on (a menu opened on its frame must not let the count run past it).
  setCountdown(countDown_, PlayFrom::CountStartLabel);

  // A retry starts with the opening already counted out, so the first onOpening call moves on to
  // the description.
  opTime = isRetry() ? OP_FRAMES : 0;
  limmitTime = 0;
  hideTime = 0;
  clearFlg = 0;
  // Must come before drawRemaining, which needs limmitTimeMax to work out the first number shown.
  applyLevel();
  drawRemaining();
  setUpCues();
  _step = STEP_OP;
}

// Hiding while the button is held; the remote and the door at the press, on the floor
// or by their buttons.
void STAGE_BONAS3::registerTaps() {
  // The hide area is the one with a release action: letting go sends BTN_COME_OUT, while the
  // remote and the door act once at the press.
  pressArea(atariHide_, [this] { latchTap(BTN_HIDE); }, [this] { latchTap(BTN_COME_OUT); });
  pressArea(atariRimoCon_, [this] { latchTap(BTN_RIMOCON); });
  pressArea(atariHusuma_, [this] { latchTap(BTN_HUSUMA); });
  pressButton(rimoBtn_, [this] { latchTap(BTN_RIMO_BTN); });
  pressButton(husumaBtn_, [this] { latchTap(BTN_HUSUMA_BTN); });
}

void STAGE_BONAS3::applyLevel() {
  const LevelRule rule = levelRule(lv_);
  limmitTimeMax = rule.limmitTimeMax;
  hideTimeMax = rule.hideTimeMax;
  stageData = eventsForLevel(std::move(stageData), lv_);
  if (lv_ == 3) {
    // Hard: only sleep can win; the remote and the door stay out of reach.
    for (auto& c : {husumaBtn_, rimoBtn_, atariRimoCon_, atariHusuma_}) McUtil::disableTap(c.get());
    // Made transparent as well as untappable, because countdownBegins and comeOut set this button
    // visible again on every level.
    rimoBtn_->alpha = 0;
    rimoCon_->visible = false;
  }
}

void STAGE_BONAS3::setUpCues() {
  // Each row is a clip, a frame of it and the sound to play there. Rows with CueDo::Stop end a
  // sound that an earlier row of the same clip began.
  setSoundCues({
      {"countDown", 2, "SE_COUNTDOWN"},
      {"charaItem1", 2, "SE_KIDUKU"},
      {"charaItem1", 78, "SE_NUNOSURE"},
      {"charaItem2", 30, "SE_KIDUKU"},
      {"charaItem2", 245, "SE_CHARATAP"},
      {"charaItem3", 18, "SE_KIDUKU"},
      {"charaItem3", 356, "SE_CHARATAP"},
      {"sada_sensei", 63, "SE_SWITCH"},
      {"sada_sensei", 72, "SE_FUSUMA"},
      {"sada_sensei", 107, "SE_KIDUKU"},
      {"Item3", 2, "SE_FUSUMA"},
      {"Item3", 56, "SE_KIDUKU"},
      {"Item3", 203, "SE_CHARATAP"},
      {"Item3", 257, "SE_GASI"},
      {"Item3", 290, "SE_SUTON"},
      {"Item3_non", 2, "SE_SWITCH"},
      {"Item3_non", 2, "SE_DONDON"},
      {"Item3_non", 50, "SE_SWITCH"},
      {"charaTeacherBad", 2, "SE_KIDUKU"},
      {"charaDollBad", 163, "SE_SUTON"},
      {"sada_bad", 21, "SE_GASI"},
      {"sada_bad", 21, "SE_GYUGYU"},
      {"sada_bad", 61, "SE_GASI"},
      {"sada_bad", 61, "SE_GYUGYU", CueIf::Always, nullptr, CueDo::Stop},
      {"sada_bad", 80, "SE_TV_OFF"},
      {"dadaBad", 2, "SE_BISI_2"},
      {"dadaBad", 115, "SE_KATAKATA"},
      {"hotbad", 19, "SE_SWITCH"},
      {"hotbad", 35, "SE_FUSUMA"},
      {"sada_return", 2, "SE_SUNAARASHI"},
      {"sada_return", 30, "SE_SUNAARASHI", CueIf::Always, nullptr, CueDo::Stop},
      {"TV", 2, "SE_TV_OFF"},
      {"rimoCon", 2, "SE_REMOCON"},
      {"husuma_sensei", 2, "SE_SWITCH"},
      {"husuma_sensei", 18, "SE_FUSUMA"},
      {"husuma_sensei", 50, "SE_FUSUMA"},
      {"husuma_sensei", 67, "SE_SWITCH"},
      {"husuma_doll", 2, "SE_SWITCH"},
      {"husuma_doll", 13, "SE_FUSUMA"},
      {"husuma_doll", 50, "SE_FUSUMA"},
      {"husuma_doll", 67, "SE_SWITCH"},
      {"husuma_Down_Doll", 2, "SE_SWITCH"},
      {"husuma_Down_Doll", 2, "SE_FUSUMA"},
      {"husuma_Down_Doll", 35, "SE_GASI"},
      {"husuma_Down_Doll", 42, "SE_SUTON"},
      {"husuma_Down_Doll", 73, "SE_FUSUMA"},
      {"husuma_Down_Doll", 89, "SE_SWITCH"},
      {"husuma_Down_Doll_Shadow", 2, "SE_FUSUMA"},
      {"husuma_Down_Doll_Shadow", 35, "SE_GASI"},
      {"husuma_Down_Doll_Shadow", 42, "SE_SUTON"},
      {"husuma_Down_Doll_Shadow", 73, "SE_FUSUMA"},
      {"husuma_non", 2, "SE_SWITCH"},
      {"husuma_non", 2, "SE_FUSUMA"},
      {"husuma_non", 35, "SE_GASI"},
      {"husuma_non", 92, "SE_FUSUMA"},
      {"husuma_non", 107, "SE_SWITCH"},
      {"ningyo_front", 2, "SE_FUSUMA"},
      {"doll_fall", 16, "SE_SUTON"},
  });
  // The music follows the cat's visit and a doll's catch, then comes back; the prize
  // already owned leaves the ghost's hand empty.
  setWatches({
      {"Item3", 69, [this] { playBGM("BGM_GHOST_4_BONAS_CAT"); }},
      {"Item3", 227, [this] { playBGM(kBonas3Music); }},
      {"charaDollBad", 18, [this] { playBGM("BGM_GHOST_4_BONAS"); }},
      {"charaDollBad", 163, [this] { playBGM(kBonas3Music); }},
      {"sada_sensei", SADA_SENSEI_PRIZE_FRAME,
       [this] {
         if (auto prize = sadaSensei_->getChild<platform::MovieClip>("item2")) prize->visible = false;
       },
       CueIf::Always, [this] { return itemFlag()[2] == 1; }},
  });
}

// ---- the frame ----

void STAGE_BONAS3::play_loop() {
  // Hard: the air comes back one unit a frame while the child is out, paused or not.
  if (lv_ == 3 && !charaHide_->visible && hideTime != 0) --hideTime;
  // Takes the door button away once the knocking clip has passed its opening window, though the
  // clip itself may play on. Without this the button would stay up while openDoor already refuses
  // the tap.
  if (!decided() && item3Non_->visible && !knockingOpen()) husumaBtn_->visible = false;
  BonasStage::play_loop();
}

void STAGE_BONAS3::onTap(int button) {
  // A tap that arrives after the outcome is set must not start a second one over it.
  if (decided()) return;
  switch (button) {
    case BTN_HIDE: hideUnderFuton(); break;
    case BTN_COME_OUT: comeOut(); break;
    case BTN_RIMOCON:
    case BTN_RIMO_BTN: useRemote(); break;
    case BTN_HUSUMA:
    case BTN_HUSUMA_BTN: openDoor(); break;
    default: break;
  }
}

void STAGE_BONAS3::hideUnderFuton() {
  // Hiding the talking picture is what protects the child: watchLooks gives up as soon as
  // charaTalk_ is not visible.
  hide({charaTalk_, kakehuton_});
  charaHide_->visible = true;
  // A press while the button is still drawn pressed (its release was lost) only keeps on.
  if (hideButtonAtRest()) {
    playSE("SE_NUNOSURE");
    gage_->gotoAndPlay(frameFrom(hideTime));
    gage_->visible = true;
    hide({husumaBtn_, rimoBtn_});
  }
  // Must follow the test above, since shrinking the button is also what marks it as held.
  pressHideButton(true);
  hide({rimoBtn_, gageHele_});
  charaHide_->gotoAndPlay(1);
  charaHide_->gotoAndPlay(frameFrom(hideTime));
}

// Swaps the pictures back, then picks the frame where the refill gauge starts: the more air was
// used, the earlier the frame and the longer the refill.
void STAGE_BONAS3::comeOut() {
  // hideUnderFuton took the door button away, so it returns here if the knock can still be
  // answered.
  if (knockingOpen()) husumaBtn_->visible = true;
  playSE("SE_NUNOSURE");
  pressHideButton(false);
  show({kakehuton_, charaTalk_});
  charaHide_->visible = false;
  McUtil::stopAllMovieClips(charaHide_.get());
  gage_->visible = false;
  rimoBtn_->visible = true;
  const int full = gage_->totalFrames();
  int from = 1;
  if (lv_ == 1) {
    // Halved because on easy the gauge moves one frame for two counts. With a 160-frame gauge and
    // hideTime 160 this gives (160 - 80) * 0.15 = 12.
    from = static_cast<int>(std::floor((full - hideTime / 2.0) * 0.15));
    // On easy and normal the air is full again at once; the refill gauge is just a picture, and
    // hiding again before it ends costs nothing.
    hideTime = 0;
  } else if (lv_ == 2) {
    from = static_cast<int>(std::floor((full - hideTime) * 0.15));
    hideTime = 0;
  } else {
    // Here the gauge tells the truth: hideTime is kept, and play_loop lowers it by one a frame.
    // With a 160-frame gauge and hideTime 100 it starts at frame 60, and hiding again at once
    // resumes from 100.
    from = full - hideTime;  // the counter drains by itself from here
  }
  from = frameFrom(from);
  // Nothing to refill: the gauge stays away even if it rests on that frame already.
  if (from >= gageHele_->totalFrames()) {
    gageHele_->gotoAndStop(gageHele_->totalFrames());
    gageHele_->visible = false;
    return;
  }
  gageHele_->visible = true;
  gageHele_->gotoAndPlay(from);
}

// The remote button and the remote on the floor do the same.
void STAGE_BONAS3::useRemote() {
  // The result depends on how far the ghost's clip has come. The tests run from early to late, so
  // the second is met from SADA_QUIET_UNTIL on; after SADA_SWITCH_UNTIL, or with no ghost shown,
  // the remote merely works the television.
  if (sadaReturn_->visible && sadaReturn_->currentFrame() < SADA_QUIET_UNTIL) {
    switchGhostOff(sadaNonChenge_);
  } else if (sadaReturn_->visible && sadaReturn_->currentFrame() < SADA_SWITCH_UNTIL) {
    switchGhostOff(sadaChenge_);
  } else if (!rimoCon_->isPlaying()) {
    // Shown until its clip runs out, when onGame hides it. The isPlaying test above keeps quick
    // repeated taps from restarting the remote.
    tv_->visible = true;
    McUtil::playAllMovieClips(rimoCon_.get());
    McUtil::playAllMovieClips(tv_.get());
  }
}

void STAGE_BONAS3::switchGhostOff(const Clip& ghostClip) {
  playBGM("BGM_GHOST_3");
  MovieClipStert(ghostClip.get());
  McUtil::playAllMovieClips(rimoCon_.get());
  MovieClipStert(sadaSensei_.get());
  // This is the clip onGame waits for: when it runs out, the run ends as CLEAR2.
  MovieClipStert(charaItem2_.get());
  // Hiding the ghost's clip and the talking child ends the danger, since watchLooks needs both
  // visible. Hiding charaHide_ stops the air count if the remote was used from under the futon.
  hide({sadaReturn_, husumaBtn_, charaTalk_, charaHide_, husumaNomal_, hideButton_, gageHele_, rimoBtn_,
        atariRimoCon_});
  clearFlg = 2;
}

void STAGE_BONAS3::openDoor() {
  if (!knockingOpen()) return;
  // Hidden first, which makes knockingOpen false, so a second tap on the door does nothing.
  item3Non_->visible = false;
  show({item3_, charaItem3_});
  // The knocking sound was started by the cue on Item3_non and would otherwise go on over the
  // visit.
  stopSE("SE_DONDON");
  McUtil::playAllMovieClips(charaItem3_.get());
  McUtil::playAllMovieClips(item3_.get());
  // The child gets up for the cat: the hiding picture and its gauge go too, so that
  // the air cannot run out behind the cat's visit.
  hide({hideButton_, gageHele_, rimoBtn_, husumaBtn_, charaTalk_, charaHide_, gage_});
  McUtil::stopAllMovieClips(charaHide_.get());
  clearFlg = 3;
}

bool STAGE_BONAS3::knockingOpen() const {
  // The one rule for an answerable knock, shared by openDoor, comeOut and play_loop, so that the
  // button shown and the tap accepted agree.
  return item3Non_->visible && item3Non_->currentFrame() < KNOCK_OPEN_UNTIL;
}

// ---- before play ----

void STAGE_BONAS3::onOpening() {
  if (++opTime < OP_FRAMES) return;
  description().startArea()->visible = true;
  // The child stands still behind the description; descriptionClosed sets the clip going again.
  McUtil::stopAllMovieClips(charaTalk_.get());
  _step = STEP_DESCRIPTION;
}

void STAGE_BONAS3::descriptionClosed() { McUtil::playAllMovieClips(charaTalk_.get()); }

// The child may hide from the first count on; the clock starts with the count's end.
void STAGE_BONAS3::countdownBegins() {
  // The hide area opens with the count, but the floor areas for the door and the remote wait for
  // playBegins.
  show({hideButton_, rimoBtn_, atariHide_});
  countDown_->play();
}

void STAGE_BONAS3::playBegins() { show({limmitCount_, atariHusuma_, atariRimoCon_}); }

void STAGE_BONAS3::countdownFrame() {
  // Hiding during the count already spends air, and hideTime is not reset when play begins, but
  // passing the limit cannot end the run yet.
  if (charaHide_->visible) runHideCounter(false);
}

// ---- play ----

void STAGE_BONAS3::onGame() {
  // The clock stops with the outcome, so the number on screen stays at the moment of the win or
  // the catch.
  if (!decided()) ++limmitTime;
  // Tested before the event lookup: the time limits are multiples of 24, so the last frame would
  // also be due an event, and sleep has to come first.
  if (!decided() && limmitTime >= limmitTimeMax && !charaItem1_->visible) fallAsleep();
  // The clock was raised just before, so the first lookup is at frame 24 and reads entry 1; entry
  // 0 of the list is not used.
  if (!decided() && limmitTime % 24 == 0) {
    const size_t second = static_cast<size_t>(limmitTime / 24);
    if (second < stageData.size()) startEvent(stageData[second]);
  }
  // A watcher that has caught the child is stopped while visible, which looks the same as
  // finished. The decided() test keeps it in the picture instead of swapping the plain door back
  // in.
  if (!decided()) putAwayFinishedEvents();
  watchLooks();
  if (runsOut(charaTeacherBad_) || runsOut(charaDollBad_) || runsOut(dadaBad_))
    beginEndingOnce("BAD" + std::to_string(badFlg));

  // charaItem2_ is started by switchGhostOff and charaItem3_ by openDoor, so clearFlg is 2 or 3
  // here.
  if (runsOut(charaItem2_) || runsOut(charaItem3_)) {
    beginEndingOnce("CLEAR" + std::to_string(clearFlg));
    return;
  }
  if (runsOut(tv_)) tv_->visible = false;
  if (runsOut(charaItem1_)) {
    beginEndingOnce("CLEAR" + std::to_string(clearFlg));
    return;
  }
  // Only a child still in play can run out of air.
  if (charaHide_->visible && !decided()) runHideCounter(true);
  // Started by stayedTooLong, so badFlg is 4 here. The ending waits for this clip, not for
  // charaHideBad_.
  if (runsOut(hotbad_)) {
    beginEndingOnce("BAD" + std::to_string(badFlg));
    return;
  }
  // fallAsleep brought the cover back for the start of the sleeping clip; from frame 77 on it has
  // to be out of the way.
  if (isAt(charaItem1_, 77)) kakehuton_->visible = false;
  drawRemaining();
}

// Reaching the time limit wins whether the child is out or hiding, so both pictures are hidden and
// the cover, which hiding had removed, is put back.
void STAGE_BONAS3::fallAsleep() {
  charaItem1_->visible = true;
  hide({charaTalk_, charaHide_});
  kakehuton_->visible = true;
  McUtil::playAllMovieClips(charaItem1_.get());
  McUtil::playAllMovieClips(hutonFrontItem1_.get());
  hide({hideButton_, gageHele_, rimoBtn_, gage_});
  clearFlg = 1;
}

// An event clip plays on from where it stands: one that ran before starts again.
void STAGE_BONAS3::startEvent(int code) {
  // For events that use the door: the plain door gives way to the event's own clip and returns in
  // putAwayFinishedEvents. The other events leave the plain door in place.
  auto atDoor = [this](const Clip& c) {
    husumaNomal_->visible = false;
    MovieClipStert(c.get());
  };
  switch (code) {
    case EV_SENSEI: atDoor(husumaSensei_); break;
    case EV_DOLL: atDoor(husumaDoll_); break;
    case EV_DOWN_DOLL: atDoor(husumaDownDoll_); break;
    case EV_DOLL_SHADOW: atDoor(husumaDownDollShadow_); break;
    case EV_SADA: MovieClipStert(sadaReturn_.get()); break;
    case EV_NOBODY: atDoor(husumaNon_); break;
    case EV_NINGYO_FRONT: MovieClipStert(ningyoFront_.get()); break;
    case EV_DOLL_FALL: MovieClipStert(dollFall_.get()); break;
    case EV_KNOCK:
      atDoor(item3Non_);
      husumaBtn_->visible = true;
      break;
    default: break;
  }
}

void STAGE_BONAS3::putAwayFinishedEvents() {
  for (auto& c : {husumaSensei_, husumaDoll_, ningyoFront_, dollFall_, husumaDownDoll_, husumaDownDollShadow_,
                  sadaReturn_, husumaNon_, item3Non_}) {
    if (!runsOut(c)) continue;
    // Hidden so that the clip no longer counts as finished. For the ghost this also closes the
    // remote's window, which depends on sadaReturn_ being visible.
    c->visible = false;
    husumaNomal_->visible = true;
  }
}

// A watcher sees the child talking while its clip stands in its window.
void STAGE_BONAS3::watchLooks() {
  // One row for each watcher: the frames, both ends included, in which being seen counts, and the
  // ending it leads to. YUUYO delays the first frame but not the last, so a value of 5 would make
  // the first row run from 38 to 49.
  struct Look {
    Clip watcher;
    bool whilePlaying;  // else: while shown
    int first, last;
    int badNo;
    bool kiduku;
  };
  const Look looks[] = {
      {husumaSensei_, true, 32 + YUUYO + 1, 49, 1, false},
      {husumaDoll_, true, 32 + YUUYO + 1, 49, 2, true},
      {husumaDownDoll_, true, 50 + YUUYO + 1, 72, 2, false},
      {husumaDownDollShadow_, true, 50 + YUUYO + 1, 72, 2, false},
      {sadaReturn_, false, 53 + 10 + YUUYO + 1, 82, 3, false},
      {ningyoFront_, true, 37, 48, 2, true},
      {dollFall_, true, 41, 54, 2, true},
  };
  for (const Look& look : looks) {
    // Each way of deciding the run leaves the talking child hidden, so this test also prevents a
    // catch after the outcome is set.
    if (!charaTalk_->visible) return;
    const Clip& w = look.watcher;
    if (!(look.whilePlaying ? w->isPlaying() : w->visible)) continue;
    const int f = w->currentFrame();
    if (f < look.first || f > look.last) continue;
    // The ghost is replaced by clips of her own, and dadaBad_ is the one whose end is awaited. The
    // other watchers are stopped on the frame of the catch and stay in view.
    if (look.badNo == 3) {
      sadaReturn_->visible = false;
      MovieClipStert(sadaBad_.get());
      MovieClipStert(dadaBad_.get());
    } else {
      w->stop();
      MovieClipStert((look.badNo == 1 ? charaTeacherBad_ : charaDollBad_).get());
      if (look.kiduku) playSE("SE_KIDUKU");
    }
    hide({charaTalk_, hideButton_, gageHele_, rimoBtn_});
    // Becomes the number in the BAD tag when the catch clip has run out.
    badFlg = look.badNo;
    return;
  }
}

// The air used under the futon, one unit a frame (two on hard, half pace on easy).
void STAGE_BONAS3::runHideCounter(bool inPlay) {
  // On easy both pictures are set by hand each frame to half the count, so hideTime 7 shows frame
  // 3 and 0 shows frame 1. On normal they play by themselves at the pace of the counter.
  if (lv_ == 1 && hideTime / 2 < 160) {
    gage_->gotoAndPlay(frameFrom(hideTime / 2));
    charaHide_->gotoAndPlay(frameFrom(hideTime / 2));
  }
  // Before play the count goes on just while the hiding clip itself is running.
  if (!inPlay && !charaHide_->isPlaying()) return;
  ++hideTime;
  if (lv_ == 3) {
    // The second unit for hard. The gauge is then moved to match, because playing by itself it
    // would advance one frame and fall behind.
    ++hideTime;
    gage_->gotoAndPlay(frameFrom(hideTime));
    if (inPlay) charaHide_->gotoAndPlay(frameFrom(hideTime));
  }
  // The limit itself is still allowed. Starting from 0, the run is lost on frame 321 of hiding on
  // easy, 161 on normal and 81 on hard, where the count goes from 160 to 162.
  if (inPlay && hideTime > hideTimeMax) stayedTooLong();
}

void STAGE_BONAS3::stayedTooLong() {
  // The visitors at the door are cleared away for the scene that follows, and hiding charaHide_
  // stops the air count.
  hide({gage_, husumaDoll_, ningyoFront_, husumaDownDollShadow_, husumaDownDoll_, husumaSensei_, husumaNon_, husumaBtn_,
        charaHide_});
  MovieClipStert(charaHideBad_.get());
  MovieClipStert(hotbad_.get());
  badFlg = 4;
  playSE("SE_BASA");
}

void STAGE_BONAS3::beginEndingOnce(const std::string& tag) {
  // A clip that has run out reports it again each frame, so a request is passed on only while the
  // stage is still in STEP_GAME.
  if (_step == STEP_GAME) beginEnding(makeEnding(tag));
}

// Three seconds with the finish banner, which shows itself from its second frame.
StageEnding STAGE_BONAS3::makeEnding(const std::string& tag) {
  StageEnding e;
  e.endTag = tag;
  e.seconds = 3;
  e.at = {{0, [this] {
             // Both tests are needed: on its first frame the banner is playing but not yet
             // visible, and without the second test it could be started again.
             if (finish_->visible || finish_->isPlaying()) return;
             finish_->gotoAndPlay(1);
             playSE("SE_FINISH");
           }}};
  return e;
}

// Hides all three digit groups, then shows the one that fits the number, so no old group is left
// behind when 100 becomes 99 or 10 becomes 9.
void STAGE_BONAS3::drawRemaining() {
  auto group = [this](const char* name) { return limmitCount_->getChild<platform::MovieClip>(name); };
  auto thi = group("thi"), ten = group("ten"), one = group("one");
  for (auto& g : {thi, ten, one})
    if (g) g->visible = false;
  const int left = secondsLeft(limmitTimeMax, limmitTime);
  auto digit = [](int d) { return kBonas3DigitPicture + std::to_string(d); };
  auto put = [this, &digit](const std::shared_ptr<platform::MovieClip>& g, const char* holder, int d) {
    if (g) putPicture(g->getChild<platform::MovieClip>(holder).get(), digit(d));
  };
  // The hundreds digit is drawn in the three-digit group itself.
  auto& shown = left >= 100 ? thi : left >= 10 ? ten : one;
  if (!shown) return;
  shown->visible = true;
  if (left >= 10) put(shown, "ten", (left / 10) % 10);
  put(shown, "one", left % 10);
}

void STAGE_BONAS3::pressHideButton(bool pressed) {
  const double scale = pressed ? ButtonManager::PRESSED_SCALE : 1;
  // Scaled from the stored size, not the current one, so repeated presses do not shrink the button
  // further.
  hideButton_->setWidth(hideButtonW_ * scale);
  hideButton_->setHeight(hideButtonH_ * scale);
}

// The button's width doubles as the held flag. The small tolerance allows for rounding when the
// size is set and read back.
bool STAGE_BONAS3::hideButtonAtRest() const { return std::abs(hideButton_->width() - hideButtonW_) < 1e-6; }

void STAGE_BONAS3::_remove() {
  // The base class is taken down first, while the clips are still held; then each reference is
  // dropped. A clip member added to _start belongs in this list too.
  BonasStage::_remove();
  for (Clip* c : {&charaTalk_, &charaHide_, &kakehuton_, &hutonFrontItem1_, &hideButton_, &husumaNomal_, &husumaSensei_,
                  &husumaDoll_, &husumaDownDoll_, &husumaDownDollShadow_, &husumaNon_, &item3Non_, &ningyoFront_,
                  &dollFall_, &sadaReturn_, &rimoCon_, &tv_, &charaItem1_, &charaItem2_, &sadaSensei_, &sadaNonChenge_,
                  &sadaChenge_, &charaItem3_, &item3_, &charaTeacherBad_, &charaDollBad_, &sadaBad_, &dadaBad_,
                  &charaHideBad_, &hotbad_, &gage_, &gageHele_, &gageHeleOther_, &atariHide_, &atariRimoCon_,
                  &atariHusuma_, &rimoBtn_, &husumaBtn_, &countDown_, &limmitCount_, &finish_})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_BONAS3)
