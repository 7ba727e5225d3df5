#include "mc/ItemBox.h"

#include "GameScene.h"
#include "stage/STAGE_BASE.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kItemBoxClass = "ItemBox";

// The item number of a tag is its last character: ingredients are items 1 to 9.
int itemNumberOf(const std::string& tag) {
  if (tag.empty()) return -1;
  char last = tag.back();
  return last >= '0' && last <= '9' ? last - '0' : -1;
}

}  // namespace

void ItemBox::setup(platform::MovieClip* boxClip, platform::DisplayObjectContainer& layer, const std::string& tag) {
  itemBoxPop = boxClip;
  stageTag = tag;
  // The box stands still, down, until it is first played.
  if (itemBoxPop) itemBoxPop->gotoAndStop(1);
  auto inner = itemBoxPop ? itemBoxPop->getChild<platform::DisplayObjectContainer>("itemBox") : nullptr;
  if (!inner) tessel::Log::logError(kItemBoxClass, "the art has no item box itemBox");
  for (int n = 1; n <= itemMax; ++n) {
    std::string cellName = "itemMC_" + std::to_string(n);
    auto placed = inner ? inner->getChildByName(cellName) : nullptr;
    auto cell = std::dynamic_pointer_cast<ItemMC>(placed);
    if (!cell) {
      // A cell the art does not place as an ItemMC is made here, where the art put it.
      tessel::Log::logError(kItemBoxClass, "the item box's " + cellName + " is not an item cell");
      cell = ItemMC::create();
      cell->name = cellName;
      if (placed) {
        cell->x = placed->x;
        cell->y = placed->y;
        inner->removeChild(placed.get());
      }
      if (inner) inner->addChild(cell);
    }
    cell->scaleX = cell->scaleY = SLOT_SCALE;
    cell->_close();
    slots[n] = cell;
  }
  catchItem_ = std::make_shared<ItemMC>();
  catchItem_->name = "catchItem";
  catchItem_->_close();
  catchItem_->scaleX = catchItem_->scaleY = SLOT_SCALE;
  catchItem_->x = catchItem_->y = PARK;
  // The copy hangs above the finger and must never catch the touch itself.
  tessel::McUtil::disableTap(catchItem_.get());
  layer.addChild(catchItem_);
}

ItemMC* ItemBox::slot(int n) const { return n >= 1 && n <= itemMax ? slots[n].get() : nullptr; }

std::string ItemBox::tagOf(int itemNo) const { return "ITEM_BMP_" + stageTag + "_" + std::to_string(itemNo); }

void ItemBox::release(STAGE_BASE& stage) {
  if (!catchItem_ || catchItem_->getStat() == 0) return;
  // A drop in the gap in which a popup paused the stage reaches nothing of it: the item
  // goes back to its slot, and the player drops it again.
  bool used = !stage.isPaused() && stage.hitCheck(*catchItem_);
  catchItem_->x = catchItem_->y = PARK;
  if (used) {
    --itemNum;
    useItemListNo = catchItem_->itemListNo;
    catchItem_->_close();
    itemExchange(useItemListNo);
  } else {
    if (ItemMC* home = slot(catchItem_->itemListNo)) home->_start(catchItem_->itemTag);
    catchItem_->_close();
  }
  if (itemNum == 0 && stage.itemBoxNoDownFlg == 0) lower();
  if (stage.itemBoxNoDownFlg != 0) stage.itemBoxNoDownFlg = 0;
}

void ItemBox::drag(platform::Point point) {
  if (!catchItem_ || catchItem_->getStat() == 0) return;
  catchItem_->x = point.x;
  catchItem_->y = point.y;
  GameScene::tutorialObiUpFlg = 1;
}

// One item at a time: while the copy still holds an item (its release has not come
// yet), a touched slot keeps its own, so no item is ever lost from the box.
void ItemBox::startDrag(platform::Point point) {
  for (int n = 1; n <= itemMax; ++n) {
    ItemMC* cell = slot(n);
    if (!cell || cell->touchFlg == 0) continue;
    if (catchItem_->getStat() == 0 && cell->getStat() != 0) {
      catchItem_->_start(cell->itemTag, n);
      cell->_close();
      catchItem_->x = point.x;
      catchItem_->y = point.y;
    }
  }
  for (int n = 1; n <= itemMax; ++n)
    if (ItemMC* cell = slot(n)) cell->touchFlg = 0;
}

void ItemBox::startPair(STAGE_BASE& stage, const Announce& announce) {
  if (startGetflg || stage.isPaused()) return;
  const int partner = stage.grantedAlongWith(stage.getItemNo.next());
  if (partner == 0) return;
  startGetflg = true;
  grantNow(stage, announce, true);
  if (itemNum < itemMax) putSilently(partner);
}

void ItemBox::grant(STAGE_BASE& stage, const Announce& announce) { grantNow(stage, announce, false); }

// One grant a frame, oldest first. A paused stage's grants wait for the resume: a popup
// of its own would open over the one that paused it, and a start item written before
// the cut-in still finds the stage in its opening, where it goes in silently.
void ItemBox::grantNow(STAGE_BASE& stage, const Announce& announce, bool boxMayMove) {
  if (stage.getItemNo.empty() || stage.isPaused()) return;
  if (!boxMayMove && itemBoxPop && itemBoxPop->isPlaying()) return;
  if (itemNum >= itemMax) return;  // waits, unannounced, for a free slot
  const GrantQueue::Grant grant = stage.getItemNo.take();
  if (stage._step == 0 || stage._step == STAGE_BASE::STEP_OP || grant.quiet) {
    putSilently(grant.item);
  } else {
    slots[itemNum + 1]->_start(tagOf(grant.item));
    ++itemNum;
    if (announce) announce(grant.item);
  }
}

void ItemBox::putSilently(int itemNo) {
  slots[itemNum + 1]->_start(tagOf(itemNo));
  ++itemNum;
  if (isItemBoxUp == 0) raise();
}

void ItemBox::itemGetPopClosing(int& closeFlg) {
  if (closeFlg > 0 && isItemBoxUp == 0) {
    raise();
    GameScene::tutorialObiDisplayFlg = 1;
  }
  if (closeFlg == 1) closeFlg = 0;
}

void ItemBox::gosei(STAGE_BASE& stage) {
  if (!stage.GOSEI_ARR) return;
  const std::vector<int>& recipe = *stage.GOSEI_ARR;
  for (size_t i = 1; i < recipe.size(); ++i) {
    if (recipe[i] <= 0) continue;  // an empty entry matches nothing
    for (int j = 1; j <= itemMax && slots[j]->getStat() != 0; ++j) {
      if (itemNumberOf(slots[j]->itemTag) != recipe[i]) continue;
      --itemNum;
      slots[j]->_close();
      itemExchange(j);
    }
  }
  if (!recipe.empty() && recipe[0] > 0) stage.grant(recipe[0]);
}

void ItemBox::lowerCheck(STAGE_BASE& stage) {
  bool ending = stage._step == STAGE_BASE::STEP_CLEAR || stage._step == STAGE_BASE::STEP_BAD;
  if (!ending && stage.itemBoxDownFlg == 0) return;
  if (!itemBoxPop || itemBoxPop->currentFrame() != UP_END_FRAME) return;
  itemBoxPop->gotoAndPlay(DOWN_START_FRAME);
  // A drag under way goes on unseen; at its release the stage refuses the item.
  if (catchItem_) catchItem_->visible = false;
  isItemBoxUp = 0;
  stage.itemBoxDownFlg = 0;
}

void ItemBox::itemExchange(int emptied) {
  if (itemNum > 0 && emptied >= 1 && emptied < itemMax) {
    for (int i = emptied; i < itemMax; ++i) {
      if (slots[i + 1]->getStat() == 0) break;
      slots[i]->_start(slots[i + 1]->itemTag);
      slots[i + 1]->_close();
    }
  }
  useItemListNo = 0;
}

void ItemBox::raise() {
  if (itemBoxPop) itemBoxPop->gotoAndPlay(1);
  isItemBoxUp = 1;
}

void ItemBox::lower() {
  if (itemBoxPop) itemBoxPop->gotoAndPlay(DOWN_START_FRAME);
  isItemBoxUp = 0;
}

void ItemBox::remove() {
  for (int n = 1; n <= itemMax; ++n) {
    if (slots[n]) slots[n]->_remove();
    slots[n].reset();
  }
  if (catchItem_) {
    catchItem_->_remove();
    if (auto* parent = catchItem_->parent()) parent->removeChild(catchItem_.get());
  }
  catchItem_.reset();
  itemBoxPop = nullptr;
}
