#include "pop/ItemGetPop.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kItemGetPopClass = "ItemGetPop";

}  // namespace

// The icon inside is placed by the art as an ItemMC, so that class is known first.
std::string ItemGetPop::artClass() {
  ItemMC::registerArtClass();
  return CLASS_NAME;
}

ItemGetPop::ItemGetPop() : BasePop(artClass()) {
  dialogMC = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC) {
    tessel::Log::logError(kItemGetPopClass, "the art has no _dialogMC");
    dialogMC = std::make_shared<platform::MovieClip>();
    addChild(dialogMC);
  }
  itemMC = dialogMC->getChild<ItemMC>("_itemMC");
  if (!itemMC) {
    tessel::Log::logError(kItemGetPopClass, "the art has no item icon _itemMC");
    itemMC = ItemMC::create();
    itemMC->name = "_itemMC";
    dialogMC->addChild(itemMC);
  }
  tessel::McUtil::disableTap(itemMC.get());
  itemMC->_close();
  closeBtnMC = dialogMC->getChild<platform::MovieClip>("_closeBtn");
  if (closeBtnMC) addCloseButton(closeBtnMC.get(), [this](platform::MouseEvent&) { closeCommon(); }, 0.9);
  else
    tessel::Log::logError(kItemGetPopClass, "the art has no _closeBtn");
}

ItemGetPop::~ItemGetPop() = default;

void ItemGetPop::_open(const std::string& stageTag, int no) {
  if (main && main->soundMaster) main->soundMaster->playSE("SE_ITEM_GET");
  openCommon();
  itemNo = no;
  // Tag "A" and number 3 give the picture name "ITEM_BMP_A_3".
  itemMC->_start("ITEM_BMP_" + stageTag + "_" + std::to_string(no));
  tessel::McUtil::disableTap(itemMC.get());
}

void ItemGetPop::frameEnd() {
  stop();
  visible = false;
  x = OFF_STAGE_X;
  stat = 0;
  // The number is saved and the state reset before the callback runs, so a callback that opens the
  // popup for the next item does not have its itemNo wiped. The plain callback is used only when
  // no item callback is set.
  int shown = itemNo;
  itemNo = 0;
  // A copy: the callback may replace itself.
  if (auto callback = itemCallBack) callback(shown);
  else if (auto plain = callBackFunction) plain();
}

void ItemGetPop::_remove() {
  if (itemMC) itemMC->_remove();
  itemMC.reset();
  itemCallBack = nullptr;
  BasePop::_remove();
}
