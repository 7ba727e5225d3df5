/*
 * Names the popup an object is, or gives an empty string when it is none of the known classes or
 * not on screen. Result popup, menus and the remaining popups each have their own test for being
 * shown, tried in that order.
 */
#include "script/InGamePopups.h"

#include "pop/BonasMenuPop.h"
#include "pop/HintPop.h"
#include "pop/KaihoPop.h"
#include "pop/MenuPop.h"
#include "pop/NoAdPop.h"
#include "pop/ResultPop.h"
#include "pop/SharePop.h"
#include "pop/StageLvSelPop.h"
#include "pop/StageSharePop.h"

namespace InGamePopups {

namespace {

// A popup on the popup base is on screen from its opening (it leaves frame 1) until
// its close end hides it.
bool basePopShown(const tessel::BasePop& pop) {
  // All three must hold: a popup still at frame 1 has not opened, and one parked at OFF_STAGE_X
  // has closed even if its frame is past 1.
  return pop.visible && pop.currentFrame() > 1 && pop.x != tessel::BasePop::OFF_STAGE_X;
}

// Also matches classes derived from Pop.
template <class Pop>
bool isA(platform::DisplayObject& object) {
  return dynamic_cast<Pop*>(&object) != nullptr;
}

}  // namespace

std::string shownPopupName(platform::DisplayObject& object) {
  if (auto* result = dynamic_cast<ResultPop*>(&object))
    return result->resultStartFlg && result->visible ? ResultPop::CLASS_NAME : "";
  if (auto* menu = dynamic_cast<BaseMenuPop*>(&object)) {
    // A menu that is not open ends the search here and never reaches the popup base test.
    if (!menu->visible || menu->getIsStat() != 1) return "";
    if (isA<MenuPop>(object)) return MenuPop::CLASS_NAME;
    if (isA<BonasMenuPop>(object)) return BonasMenuPop::CLASS_NAME;
    return "";
  }
  auto* pop = dynamic_cast<tessel::BasePop*>(&object);
  if (!pop || !basePopShown(*pop)) return "";
  if (isA<HintPop>(object)) return HintPop::CLASS_NAME;
  if (isA<KaihoPop>(object)) return KaihoPop::CLASS_NAME;
  if (isA<NoAdPop>(object)) return NoAdPop::CLASS_NAME;
  if (isA<StageSharePop>(object)) return StageSharePop::CLASS_NAME;
  if (isA<StageLvSelPop>(object)) return StageLvSelPop::CLASS_NAME;
  if (isA<SharePop>(object)) return SharePop::CLASS_NAME;
  return "";
}

}  // namespace InGamePopups
