// Bonus stage 40, hiding under the futon: a child lies in bed at night and will not
// stop talking. Every second of play may bring somebody to look in (the teacher or a
// doll at the sliding door, a doll in the room, the ghost in the TV); while one looks,
// the player holds the hide button and the child goes under the futon, where the air
// runs short. Seen talking (bad 1 to 3) or too long under the futon (bad 4) ends the
// game; holding out to the time limit puts the child to sleep (clear 1). Switching the
// TV off while the ghost rises (clear 2) and opening the door to the knocking cat
// (clear 3) win the other two prizes. The score is the whole seconds played.
#pragma once

#include <array>
#include <vector>

#include "stage/BonasStage.h"

class STAGE_BONAS3 : public BonasStage {
 public:
  static constexpr int STAGE_NO = 40;
  // The event codes of the seconds of play.
  enum Event {
    EV_SENSEI = 1,        // the teacher looks in at the door
    EV_DOLL = 2,          // a doll looks in at the door
    EV_DOWN_DOLL = 3,     // a doll drops in at the door
    EV_DOLL_SHADOW = 4,   // a doll's shadow at the door
    EV_SADA = 5,          // the ghost rises in the TV
    EV_NOBODY = 6,        // the door opens on nobody
    EV_NINGYO_FRONT = 7,  // a doll in front of the futon
    EV_DOLL_FALL = 8,     // a doll falls over
    EV_KNOCK = 11,        // knocking at the door: the cat
  };
  // The tap latch.
  enum Button { BTN_HIDE = 1, BTN_COME_OUT = 2, BTN_RIMOCON = 3, BTN_HUSUMA = 4, BTN_RIMO_BTN = 5, BTN_HUSUMA_BTN = 6 };
  static constexpr int OP_FRAMES = 48;  // two seconds of talking before the description
  static constexpr int YUUYO = 8;       // grace frames at the start of a look
  static constexpr int KNOCK_OPEN_UNTIL = 49;   // the door opens to the knocking before this frame
  static constexpr int SADA_QUIET_UNTIL = 45;   // the remote before this frame: the ghost never shows
  static constexpr int SADA_SWITCH_UNTIL = 63;  // before this frame: the ghost is switched off
  static constexpr int SADA_SENSEI_PRIZE_FRAME = 171;

  // What a level changes.
  struct LevelRule {
    int limmitTimeMax;  // frames of play
    int hideTimeMax;    // frames under the futon
  };
  static LevelRule levelRule(int level);
  // The events of this play: the file's, with the level's seconds rewritten.
  static std::vector<int> eventsForLevel(std::vector<int> events, int level);
  // The whole seconds left on the clock, never below 0.
  static int secondsLeft(int limmitTimeMax, int limmitTime);

  STAGE_BONAS3() : BonasStage("BONAS3", STAGE_NO, playStyle()) {}
  void _start() override;
  void play_loop() override;
  void _remove() override;
  int score() const override { return limmitTime / 24; }

  int opTime = 0;
  int limmitTime = 0;
  int limmitTimeMax = 1200;
  int hideTime = 0;
  int hideTimeMax = 160;
  int clearFlg = 0;  // 1 asleep, 2 the ghost switched off, 3 the door opened
  std::vector<int> stageData;
  // An ending is decided: the clock stops, no event starts, taps do nothing.
  bool decided() const { return clearFlg != 0 || badFlg != 0; }

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void descriptionClosed() override;
  void countdownBegins() override;
  void playBegins() override;
  void countdownFrame() override;
  void onGame() override;

 private:
  // Taps before the step switch in every step, also while paused: hiding and coming out
  // follow the finger (a release under the menu must not leave the child under the
  // futon), and no tap writes a step the resume could undo. The stage shows and hides
  // its own areas.
  static Style playStyle() {
    return Style{Style::Latch::BeforeSteps, Style::Guard::None, Style::Cues::BeforeGuard,
                 Style::Result::TagThenStickers, Style::PausedTaps::Keep};
  }
  void setUpCues();
  void registerTaps();
  void applyLevel();
  void hideUnderFuton();
  void comeOut();
  void useRemote();
  void openDoor();
  void switchGhostOff(const Clip& ghostClip);
  void fallAsleep();
  void startEvent(int code);
  void putAwayFinishedEvents();
  void watchLooks();
  void runHideCounter(bool inPlay);
  void stayedTooLong();
  void beginEndingOnce(const std::string& tag);
  StageEnding makeEnding(const std::string& tag);
  void drawRemaining();
  void pressHideButton(bool pressed);
  bool hideButtonAtRest() const;
  bool knockingOpen() const;

  int lv_ = 2;
  double hideButtonW_ = 0, hideButtonH_ = 0;

  Clip charaTalk_, charaHide_, kakehuton_, hutonFrontItem1_, hideButton_;
  Clip husumaNomal_, husumaSensei_, husumaDoll_, husumaDownDoll_, husumaDownDollShadow_, husumaNon_, item3Non_;
  Clip ningyoFront_, dollFall_, sadaReturn_, rimoCon_, tv_;
  Clip charaItem1_, charaItem2_, sadaSensei_, sadaNonChenge_, sadaChenge_, charaItem3_, item3_;
  Clip charaTeacherBad_, charaDollBad_, sadaBad_, dadaBad_, charaHideBad_, hotbad_;
  Clip gage_, gageHele_, gageHeleOther_;
  Clip atariHide_, atariRimoCon_, atariHusuma_, rimoBtn_, husumaBtn_;
  Clip countDown_, limmitCount_, finish_;
};
