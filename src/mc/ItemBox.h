// The five-slot item box at the bottom of the game scene and the drag and drop of its
// items onto the stage: grants from the stage go into the next free slot (silently,
// or announced by the item-get popup), a dragged item is offered to the stage's
// hitCheck when the finger lifts, used items close the gap behind them, and a
// combination merges items into one. The box slides up when it receives items and
// down when it is empty or the stage ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "mc/ItemMC.h"
#include "platform/geom.h"
#include "platform/movie_clip.h"

class STAGE_BASE;

class ItemBox {
 public:
  static constexpr int itemMax = 5;
  static constexpr double SLOT_SCALE = 0.4;
  static constexpr double PARK = 2000;
  static constexpr int UP_END_FRAME = 18;
  static constexpr int DOWN_START_FRAME = 19;

  // Announces an item of the stage that just went into the box (the item-get popup).
  using Announce = std::function<void(int itemNo)>;

  // The box clip of the scene's art, the layer that gets the dragged copy (on top of
  // everything added so far) and the stage's tag.
  void setup(platform::MovieClip* itemBoxPop, platform::DisplayObjectContainer& layer, const std::string& stageTag);
  // Slot 1 to 5; null outside.
  ItemMC* slot(int n) const;
  ItemMC& catchItem() const { return *catchItem_; }
  platform::MovieClip* clip() const { return itemBoxPop; }

  // The finger lifted: the dragged item goes to the stage's hitCheck.
  void release(STAGE_BASE& stage);
  // The finger moved: the dragged item follows.
  void drag(platform::Point point);
  // A touched slot hands its item to the dragged copy, placed at the touch.
  void startDrag(platform::Point point);
  // The visit's first grant of an item the stage pairs with another (grantedAlongWith):
  // both go in at once, the partner silently, even while the box moves.
  void startPair(STAGE_BASE& stage, const Announce& announce);
  // A pending grant, when the box clip stands still.
  void grant(STAGE_BASE& stage, const Announce& announce);
  // The item-get popup's close was tapped: the box rises if it is down.
  void itemGetPopClosing(int& closeFlg);
  // The stage's combination request (the caller clears it afterwards).
  void gosei(STAGE_BASE& stage);
  // At an ending or on the stage's request, once the box stands fully up.
  void lowerCheck(STAGE_BASE& stage);
  void remove();

  // Items in the box, a dragged one included.
  int itemNum = 0;
  // 0 down, 1 up or going up.
  int isItemBoxUp = 0;
  // The slot just emptied by a use (0 none).
  int useItemListNo = 0;
  // The stage's start pair has been given.
  bool startGetflg = false;

 private:
  void grantNow(STAGE_BASE& stage, const Announce& announce, bool boxMayMove);
  void putSilently(int itemNo);
  void raise();
  void lower();
  void itemExchange(int emptied);
  std::string tagOf(int itemNo) const;

  platform::MovieClip* itemBoxPop = nullptr;
  std::shared_ptr<ItemMC> slots[itemMax + 1];
  std::shared_ptr<ItemMC> catchItem_;
  std::string stageTag;
};
