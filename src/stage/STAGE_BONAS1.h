// Bonus stage 32, the food catcher: foods fall down three lanes towards the hero, who
// faces the lane of the button held (left or right) or the centre when none is. A food
// that reaches his mouth in the lane he faces is eaten and refills the hunger gauge,
// which drains every frame; tea only makes him drink. Clears: the big mushroom (1), the
// end of the course with the jumbo rice ball (2) or, once that is owned, a seafood bowl
// (4), and the three dumplings put together and eaten facing left (3). An empty gauge
// ends the game (bad 1). Play runs at 32 frames a second.
#pragma once

#include <array>
#include <vector>

#include "stage/BonasStage.h"

class STAGE_BONAS1 : public BonasStage {
 public:
  static constexpr int STAGE_NO = 32;
  // What a pool slot carries.
  enum Food { FOOD_NON = 0, FOOD_FOOD, FOOD_OCHA, FOOD_ITEM1, FOOD_ITEM2, FOOD_ITEM3, FOOD_KAISENDON };
  // Course cells.
  enum Cell { CELL_NONE = 0, CELL_FOOD = 1, CELL_OCHA = 2, CELL_ITEM1 = 3, CELL_ITEM2 = 4, CELL_ITEM3 = 5,
              CELL_OCHA_NORMAL = 20, CELL_OCHA_HARD = 30 };
  static constexpr int INTERVAL = 16;   // frames per course row
  static constexpr int FOOD_SPEED = 10;  // pixels of fall per frame
  static constexpr int FOODS_MAX = 17;   // pool slots
  static constexpr int MOGU_MAX = 32;    // chewing frames
  static constexpr int PLAY_FPS = 32;
  static constexpr int NORMAL_FPS = 24;
  // Levels 1 and 2 end the course here with item 2; later rows are dropped.
  static constexpr int SHORT_COURSE_LAST_ROW = 80;

  STAGE_BONAS1() : BonasStage("BONAS1", STAGE_NO, playStyle()) {}
  void _start() override;
  void _remove() override;
  bool hitCheck(ItemMC&) override { return false; }
  int score() const override { return eatCounter; }

  // The course as this play reads it (the file's, rewritten by level).
  static std::vector<std::array<int, 3>> courseForLevel(std::vector<std::vector<int>> file, int level);

  int dirFlag = 1;
  int hungryMAX = 700, hungryInc = 40, hungryNow = 700;
  int rem = 50;
  int flmCnt = 0;
  int foodsCrrent = 0;
  std::array<int, FOODS_MAX> foodsType{};
  bool foodCreateFlag = true;
  int eatCounter = 0;
  int moguCnt = -1;
  int item3num = 0;
  int ClearFlag = 0;
  int retryCrrent = 1;

 protected:
  void onOpening() override;
  void countdownBegins() override;
  void onGame() override;

 private:
  // No tap latch: the lane buttons act at once, also while paused (they only turn the
  // hero, and a release under the menu must not leave him facing a lane); cues after
  // the step switch.
  static Style playStyle() {
    return Style{Style::Latch::BeforeSteps, Style::Guard::None, Style::Cues::BeforeGuard,
                 Style::Result::TagThenStickers, Style::PausedTaps::Keep};
  }
  void spawnRow();
  void spawnCell(int lane, int cell);
  void endOfCourse();
  void randomFood(platform::MovieClip& slot, int& kind);
  void eat(int slot);
  void eatPiece(int slot);
  void stopPlay() { foodCreateFlag = false; }
  void startGameOver();
  void clearEnding(int clearNo);
  StageEnding makeEnding(const std::string& tag);
  void fall();
  void faceLane(int lane);
  void drawRemaining();
  void showPose();
  void resetPoses();
  bool overlapsMouth(const platform::DisplayObject& object) const;
  void setFrameRate(int fps);
  platform::MovieClip* piecesSlot(int n) const;
  bool allPiecesShown() const;

  std::vector<std::array<int, 3>> course_;
  double buttonW_ = 0, buttonH_ = 0;

  Clip startCount_, eatLeft_, eatCenter_, eatRight_, pipoOcha_, pipoGameover_, taberuAtari_;
  Clip foodLeft_, foodCenter_, foodRight_;
  std::array<Clip, FOODS_MAX> foods_;
  Clip itemEat1_, item2_, itemEat2_, kaisendon_, eatKaisendon_, itemEat3_;
  Clip itemString_, itemStringOther_;
  Clip countlimit_, countlimit1_, countlimit2_, countlimit3_;
  Clip eatCount_, hungrybar_, hungrybarBar_;
  Clip leftButton_, rightButton_, leftAtari_, rightAtari_;
  Clip finishLogo_, pipoOP_;
};
