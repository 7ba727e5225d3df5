// The underground river's name in the cave run, read on every frame it is in view: the
// river lies along the bottom under the light and jump buttons and slides off to the
// right as the run goes on, so its name must stay clear of both buttons all the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "stage/STAGE_BONAS2.h"
#include "stage/label_watch.h"
#include "stage/stage_play_support.h"

namespace {

class Bonas2LabelsTest : public StagePlayTest<STAGE_BONAS2> {
 protected:
  Bonas2LabelsTest() : StagePlayTest(STAGE_BONAS2::STAGE_NO, "BONAS2", "") {}
};

TEST_F(Bonas2LabelsTest, TheRiversNameIsClearOfTheButtonsWhileItIsInView) {
  throughDescription(2, "startAtari");
  untilStep(STAGE_BASE::STEP_GAME, 200);
  const platform::MovieClip& river = in("river");
  const platform::Rect screen{0, 0, 640, 1120};
  int read = 0;
  LabelWatch watch([](const script::LabelProblem& p) { return p.text == "地下の川"; });
  for (int n = 1; n <= 400 && river.getBounds(nullptr).intersects(screen); ++n) {
    auto owners = watch.look(runtime->stage(), n);
    if (std::find(owners.begin(), owners.end(), &river) != owners.end()) ++read;
    frames(1);
  }
  EXPECT_FALSE(river.getBounds(nullptr).intersects(screen)) << "the run carries the river off the screen";
  EXPECT_GT(read, 20) << "the river's name is read while the river is in view";
  EXPECT_EQ(watch.faults(), "");
}

}  // namespace
