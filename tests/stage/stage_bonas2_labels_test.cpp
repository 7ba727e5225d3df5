// The underground river's name in the cave run, read on every frame it is in view: the
// river lies along the bottom under the light and jump buttons and slides off to the
// right as the run goes on, so its name must stay clear of both buttons all the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "script/label_audit.h"
#include "stage/STAGE_BONAS2.h"
#include "stage/stage_play_support.h"

namespace {

class Bonas2LabelsTest : public StagePlayTest<STAGE_BONAS2> {
 protected:
  Bonas2LabelsTest() : StagePlayTest(STAGE_BONAS2::STAGE_NO, "BONAS2", "") {}

  static std::string withoutPlaces(std::string what) {
    what.erase(std::remove_if(what.begin(), what.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }),
               what.end());
    return what;
  }
};

TEST_F(Bonas2LabelsTest, TheRiversNameIsClearOfTheButtonsWhileItIsInView) {
  pro().setStageSelectNo(STAGE_BONAS2::STAGE_NO);
  pro().SetBonasLevel(2);
  enter(STAGE_BONAS2::STAGE_NO);
  untilPlay();
  for (int n = 0; n < 600 && !in("startAtari").visible; ++n) frames(1);
  ASSERT_TRUE(in("startAtari").visible) << "the description waits for the start tap";
  tapArea("startAtari");
  untilStep(STAGE_BASE::STEP_GAME, 200);
  const platform::MovieClip& river = in("river");
  const platform::Rect screen{0, 0, 640, 1120};
  int read = 0;
  std::string faults;
  std::set<std::string> seen;  // each fault at the first frame it shows
  for (int n = 1; n <= 400 && river.getBounds(nullptr).intersects(screen); ++n) {
    std::vector<const platform::DisplayObject*> owners;
    for (auto& p : platform::auditLabels(runtime->stage(), {}, &owners))
      if (p.text == "地下の川" && seen.insert(withoutPlaces(p.what)).second)
        faults += "frame " + std::to_string(n) + ": " + platform::describeLabelProblems({p});
    if (std::find(owners.begin(), owners.end(), &river) != owners.end()) ++read;
    frames(1);
  }
  EXPECT_FALSE(river.getBounds(nullptr).intersects(screen)) << "the run carries the river off the screen";
  EXPECT_GT(read, 20) << "the river's name is read while the river is in view";
  EXPECT_EQ(faults, "");
}

}  // namespace
