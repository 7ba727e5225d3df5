// Which popup a scripted run sees on screen: each in-game popup by its class name
// from the start of its opening to the end of its closing, and nothing before or after.
#include <functional>
#include <ostream>

#include "pop/BonasMenuPop.h"
#include "pop/HintPop.h"
#include "pop/MenuPop.h"
#include "pop/SharePop.h"
#include "pop/StageLvSelPop.h"
#include "pop/StageSharePop.h"
#include "pop/result_test_support.h"
#include "script/InGamePopups.h"

namespace {

using poptest::PopupTest;

// The suite needs one parameter type, but the popups differ in class and in the arguments of
// _open, so each case carries its calls as functions on the common MovieClip base.
struct PopCase {
  const char* name;
  std::function<std::shared_ptr<platform::MovieClip>()> make;
  std::function<void(platform::MovieClip&)> open;
  std::function<void(platform::MovieClip&)> close;
};
// Found by GoogleTest through the argument's type, so a failure prints the popup's name and not
// the bytes of the struct.
void PrintTo(const PopCase& c, std::ostream* os) { *os << c.name; }

// Wraps the typed calls of one popup class. The casts are to references, so a clip of the wrong
// class throws std::bad_cast and the test fails there, with no null to pass on.
template <class Pop>
PopCase basePopCase(const char* name, std::function<void(Pop&)> open) {
  return {name, [] { return std::make_shared<Pop>(); },
          [open](platform::MovieClip& p) { open(dynamic_cast<Pop&>(p)); },
          [](platform::MovieClip& p) { dynamic_cast<Pop&>(p).closeCommon(); }};
}

class ShownPopupTest : public PopupTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(ShownPopupTest, IsNamedFromTheOpeningToTheCloseEnd) {
  const auto& c = GetParam();
  main->pro->setStageSelectNo(2);
  auto pop = c.make();
  main->addChild(pop);
  // The popup is already a child of main here, so being on the display list alone must not give it
  // a name.
  frames(1);
  EXPECT_EQ(InGamePopups::shownPopupName(*pop), "") << "at rest before its first opening";
  c.open(*pop);
  frames(1);
  EXPECT_EQ(InGamePopups::shownPopupName(*pop), c.name) << "opening";
  frames(10);
  EXPECT_EQ(InGamePopups::shownPopupName(*pop), c.name) << "open";
  c.close(*pop);
  // Nine frames into the closing the name still stands and the tenth takes it away, so a closing
  // of another length fails one of the two checks.
  frames(9);
  EXPECT_EQ(InGamePopups::shownPopupName(*pop), c.name) << "the last frame of the closing";
  frames(1);
  EXPECT_EQ(InGamePopups::shownPopupName(*pop), "") << "closed";
  main->removeChild(pop.get());
}

// SharePop gets its sticker after _open, and StageSharePop takes an argument. The last function
// makes the class name the test's name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Popups, ShownPopupTest,
    ::testing::Values(basePopCase<MenuPop>("MenuPop", [](MenuPop& p) { p._open(); }),
                      basePopCase<BonasMenuPop>("BonasMenuPop", [](BonasMenuPop& p) { p._open(); }),
                      basePopCase<HintPop>("HintPop", [](HintPop& p) { p._open(); }),
                      basePopCase<StageSharePop>("StageSharePop", [](StageSharePop& p) { p._open(2); }),
                      basePopCase<StageLvSelPop>("StageLvSelPop", [](StageLvSelPop& p) { p._open(); }),
                      basePopCase<SharePop>("SharePop", [](SharePop& p) { p._open(); p.setSticker(1); }),
                      basePopCase<KaihoPop>("KaihoPop", [](KaihoPop& p) { p._open(); }),
                      basePopCase<NoAdPop>("NoAdPop", [](NoAdPop& p) { p._open(); })),
    [](const ::testing::TestParamInfo<PopCase>& info) { return std::string(info.param.name); });

// Kept out of the suite because it needs _set before opening and leaves by _remove. The name is
// checked right after _open with no frame between, which is stricter than the suite's check one
// frame later.
TEST_F(PopupTest, TheResultPopupIsOnScreenFromItsOpeningOn) {
  main->pro->setStageSelectNo(2);
  auto pop = std::make_shared<ResultPop>();
  main->addChild(pop);
  pop->_set("CLEAR1");
  frames(1);
  EXPECT_EQ(InGamePopups::shownPopupName(*pop), "");
  pop->_open();
  EXPECT_EQ(InGamePopups::shownPopupName(*pop), "ResultPop");
  pop->_remove();
  main->removeChild(pop.get());
}

// A clip of no popup class gives an empty name and no error, so a caller can ask about any
// MovieClip.
TEST_F(PopupTest, OtherObjectsAreNoInGamePopup) {
  auto clip = std::make_shared<platform::MovieClip>();
  EXPECT_EQ(InGamePopups::shownPopupName(*clip), "");
}

}  // namespace
