// What a player of the forest feast reads while the food falls: the stage's name and
// the counters, looked at on every frame of a run and not only when the player presses,
// so that food passing over one of them is seen the moment it does. (Food that has got
// past the hero falls on under the buttons and off the screen: nobody reads it there.)
#include <gtest/gtest.h>

#include "stage/label_watch.h"
#include "stage/STAGE_BONAS1.h"
#include "stage/stage_play_support.h"

namespace {

class Bonas1LabelsTest : public StagePlayTest<STAGE_BONAS1> {
 protected:
  Bonas1LabelsTest() : StagePlayTest(STAGE_BONAS1::STAGE_NO, "BONAS1", "") {}

  // Holds a button from the first row on: the food of the other lanes falls on past him.
  void auditRun(int level, const std::string& button, int frameCount) {
    throughDescription(level, "_startAtari");
    for (int n = 0; n < 300 && !in("_eatCount").visible; ++n) frames(1);
    ASSERT_TRUE(in("_eatCount").visible) << "the count runs";
    platform::Rect r = in(button).getBounds(nullptr);
    press(r.x + r.width / 2, r.y + r.height / 2);
    int looks = 0;
    LabelWatch watch([](const script::LabelProblem& p) { return onBoard(p.where) || onBoard(p.what); });
    for (int n = 1; n <= frameCount && stage()._step == STAGE_BASE::STEP_GAME; ++n) {
      frames(1);
      ++looks;
      watch.look(runtime->stage(), n);
    }
    release(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_GT(looks, 300);
    EXPECT_EQ(watch.faults(), "");
  }
  // The stage's own captions (its name, the clearing's), the counters and the gauge.
  static bool onBoard(const std::string& text) {
    const std::string stagePath = "stage.GameScene.STAGE_BONAS1";
    if (text == stagePath || text.find("(" + stagePath + ")") != std::string::npos) return true;
    for (const char* part : {"_countlimit", "_eatCount", "_hungrybar", "_itemString"})
      if (text.find(stagePath + "." + part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Bonas1LabelsTest, FoodFallingPastTheHeroCrossesNoLabelAtNormal) { auditRun(2, "_rightButton", 400); }

// Three figures left to eat.
TEST_F(Bonas1LabelsTest, FoodFallingPastTheHeroCrossesNoLabelAtHard) { auditRun(3, "_leftButton", 400); }

}  // namespace
