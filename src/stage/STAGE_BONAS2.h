// Bonus stage 36, the cave run: the hero runs left through a cave by himself, chased by
// a boulder, while the course scrolls under him (the stage moves itself; what must
// stay on screen is moved back each frame). The light scares off bats, the jump clears
// pools of water but hits a hanging rock when made next to one. Each skid, bat or rock
// costs a life. Clears: the luminous moss on the way (1), the goal at 7000 px with the
// treasure room behind it (2), the cracked wall with the fossil inside (3). The last
// life lost lets the boulder catch him (bad 1). The score is the percentage run.
#pragma once

#include <array>
#include <vector>

#include "stage/BonasStage.h"
#include "stage/FramePass.h"

namespace platform {
class TextField;
}

class STAGE_BONAS2 : public BonasStage {
 public:
  static constexpr int STAGE_NO = 36;
  // Course cells; the hard-only ones are empty on the other levels.
  enum Cell { CELL_NONE = 0, CELL_WATER = 1, CELL_BAT = 2, CELL_ROCK = 3,
              CELL_WATER_HARD = 10, CELL_BAT_HARD = 20, CELL_ROCK_HARD = 30 };
  enum Damage { DAMAGE_NONE = 0, DAMAGE_SLIP = 1, DAMAGE_BAT = 2, DAMAGE_ROCK = 3 };
  enum Tap { TAP_LIGHT = 1, TAP_JUMP = 2, TAP_WALL = 3, TAP_ITEM = 4 };
  static constexpr int CELL_WIDTH = 100;      // the hero meets cell n at 100n
  static constexpr int GOAL_X = 7000;
  static constexpr int BUTTONS_GONE_X = 6800;
  static constexpr int TREASURE_X = 7840 - 120;
  static constexpr int PAN_SPEED = 35;        // 840 px a second into the treasure room
  static constexpr int ITEM1_X = 2475;        // the moss hangs over this run position
  static constexpr int LIGHT_FRAMES = 12;
  static constexpr int HOLD_FRAMES = 48;      // before the treasure room fades in
  static constexpr double FADE_STEP = 0.02;
  static constexpr int OP_PAN_SPEED = 32;     // 20 frames from the boulder back to the hero
  static constexpr int OP_PAN_WIDTH = 640;
  // Attacking bats: scared off by the light from frame 15, hit on frame 33.
  static constexpr int BAT_SCARED_FROM = 15;
  static constexpr int BAT_HIT_FRAME = 33;

  STAGE_BONAS2() : BonasStage("BONAS2", STAGE_NO, playStyle()) {}
  void _start() override;
  void _remove() override;
  int score() const override { return 100 - limmitCount; }

  // The course as this play reads it: the file's cells, hard-only cells by level.
  static std::vector<int> courseForLevel(std::vector<int> cells, int level);
  // Whole percent of the course run at a run position (never below 0).
  static int percentRun(double runX);

  // One hazard of the course: the pair of clips made for its cell.
  struct Gimmick {
    int cell = 0;
    int code = CELL_NONE;
    Clip first, second;  // water 1/2, attacking/fleeing bat, rock/broken rock
  };

  int moveSpeed = 10;
  int lifeCnt = 3;
  int easylifeCnt = 99;
  int ClearFlag = 0;  // 1 moss, 2 goal, 3 wall; never goes back
  int damage = DAMAGE_NONE;
  int lightCnt = 0;
  int breakRockCurrent = -1;
  std::vector<int> nonSlip;
  int limmitCount = 100;
  int fadeFlag = 0;
  int endTime = 0;
  int OP_cnt = 0;
  int OP_cntMax = 150;
  double resetSize = 0;
  std::vector<int> stageData;
  const std::vector<Gimmick>& gimmicks() const { return gimmicks_; }

 protected:
  void beforeSteps() override;
  void onTap(int button) override { tap_ = button; }
  void onOpening() override;
  void countdownBegins() override;
  void playBegins() override;
  void onGame() override;
  void ownCues() override;

 private:
  // Style B: taps only in play; the stage shows and hides its areas itself.
  static Style playStyle() { return Style::B().with(Style::Guard::None); }

  // The hero's clips of the lives left (none once they are gone).
  Clip run() const { return bySet(charaRun_); }
  Clip jump() const { return bySet(charaJump_); }
  Clip lamp() const { return bySet(charaLight_); }
  Clip bySet(const std::array<Clip, 4>& set) const { return lifeCnt >= 1 && lifeCnt <= 3 ? set[lifeCnt] : nullptr; }
  bool isHard() const { return level_ == 3; }
  bool isEasy() const { return level_ == 1; }

  void buildCourse();
  void actOnTap(int button, double runX);
  void jumpPressed(double runX);
  void MoveObj();
  void lightAndBats();
  void water();
  bool damageSteps();  // false when the run has ended
  void goal();
  void treasureRoom();
  void lifeLost();
  void SetNumber();
  void endRun(bool clear);
  StageEnding clearEnding();
  StageEnding badEnding();
  void startBanner(const Clip& banner);
  void wallRule();
  int cellAt(double runX) const;

  std::vector<Gimmick> gimmicks_;
  // What stays in place on the screen while the course moves (bats only while out).
  std::vector<Clip> screenFixed_;
  int tap_ = 0;
  int level_ = 2;
  std::shared_ptr<platform::TextField> lifeText_;

  std::array<Clip, 4> charaRun_, charaJump_, charaLight_;
  Clip charaSlip_, charaDamageBat_, charaDamageRock_, charaItem1_, charaItem3_, charaGool_, charaStart_, charaGO_;
  Clip BigRockGO_, bigRockDrop_, BridgeFront_, BridgeInside_, BigRockOP_;
  Clip lightButton_, jumpButton_, lightAtari_, jumpAtari_, item1_, item1Atari_, wallBreak_, kabeAtari_;
  Clip life_, lifeInf_, LimmitCnt_, cntThi_, cntTen_, cntOne_;
  Clip fadeED_, kirakira_, takaraflont_, light_, takaraBox_, EDchara_, EDback_;
  Clip woter1_, woter2_, batMiss_, batEsc_, rock_, rockBreak_;
  Clip bonas2op_, friend_, Door_, river_, popDis_, startAtari_, startCnt_, finnish_, finnishCrear2_;
  // The frames that move the run on, not lost to a menu opened on them: the moss taken
  // and the fossil taken bring the boulder, the wall broken brings the fossil pose, the
  // boulder and the treasure room end the run.
  FramePass mossBoulder_, wallOpen_, fossilBoulder_, boulderCatch_, treasureDone_;
};
