// What a person reads on the select pages: the pages' frame base is a plain panel
// with no leftover label of the art on it, normal and bonus pages alike.
#include <gtest/gtest.h>

#include <vector>

#include "script/label_audit.h"
#include "select_fixture.h"

namespace selecttest {
namespace {

class SelectLabelsTest : public SelectTest {};

// The labels read on the screen that the object draws, itself or below it.
int labelsDrawnBy(const platform::DisplayObject& object, const platform::DisplayObject& screen) {
  std::vector<const platform::DisplayObject*> read;
  script::auditLabels(screen, {}, &read);
  int n = 0;
  for (const platform::DisplayObject* o : read)
    for (; o; o = o->parent())
      if (o == &object) {
        ++n;
        break;
      }
  return n;
}

TEST_F(SelectLabelsTest, ThePageFrameBaseCarriesNoLeftoverLabel) {
  noPrompts();
  SelectScene& s = arriveSettled();
  auto& screen = *runtime->stagePtr();
  ASSERT_GT(labelsDrawnBy(page(1), screen), 0) << "the page's own labels are read";
  auto base = page(1).getChildByName("wakuBase");
  ASSERT_TRUE(base && base->visible);
  EXPECT_EQ(labelsDrawnBy(*base, screen), 0) << "a normal page";

  tapButton(*s.footer()->dot(8));  // the first bonus page
  for (int n = 0; n < 600 && (s.isPageMoving() || s.currentPage() != 8); ++n) frames(1);
  frames(30);
  ASSERT_EQ(s.currentPage(), 8);
  base = page(8).getChildByName("wakuBase");
  ASSERT_TRUE(base && base->visible);
  EXPECT_EQ(labelsDrawnBy(*base, screen), 0) << "a bonus page";
}

}  // namespace
}  // namespace selecttest
