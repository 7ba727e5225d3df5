// Announces an item the stage has just granted: its picture and "SE_ITEM_GET". When
// its closing ends, the close callback hears which item it showed (the stage's
// callBackItemGet, which resumes the stage). The game scene watches closeFlg to raise
// the item box as soon as the player taps close.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "mc/ItemMC.h"
#include "tessel/pop/BasePop.h"

class ItemGetPop : public tessel::BasePop {
 public:
  static inline const std::string CLASS_NAME = "ItemGetPop";

  ItemGetPop();
  ~ItemGetPop() override;

  // The item being announced; 0 again after each close.
  int itemNo = 0;

  // Called at the end of every closing with the item shown.
  void setCallBackFunction(std::function<void(int itemNo)> callback) { itemCallBack = std::move(callback); }
  // The stage's tag and the item's number.
  void _open(const std::string& stageTag, int no);
  // True while open (from the end of the opening until the closing starts).
  bool _loop() { return stat != 0; }
  void frameEnd() override;
  void _remove() override;

  ItemMC* itemIcon() const { return itemMC.get(); }

 private:
  static std::string artClass();

  std::shared_ptr<platform::MovieClip> dialogMC, closeBtnMC;
  std::shared_ptr<ItemMC> itemMC;
  std::function<void(int)> itemCallBack;
};
