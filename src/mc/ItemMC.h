// One item cell: a slot of the item box, the item shown by the item-get popup, or the
// copy that follows the finger while an item is dragged. It shows the item's bitmap
// (by item tag, "ITEM_BMP_" + stage tag + "_" + number) centred on its origin, and a
// touch-down on a cell that holds an item raises touchFlg for the game scene.
//
// Make cells with ItemMC::create(); cells placed in the art under the class "ItemMC"
// are made the same way once registerArtClass() has run.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/movie_clip.h"
#include "tessel/core/Lifetime.h"

class ItemMC : public platform::MovieClip {
 public:
  static inline const std::string ART_CLASS = "ItemMC";
  static inline const std::string SAMPLE_BMP = "ITEM_BMP_SAMPLE";

  // Lets the art place cells as ItemMC objects; safe to call again.
  static void registerArtClass();
  // A new cell with its touch-down handler.
  static std::shared_ptr<ItemMC> create();

  ItemMC();
  ~ItemMC() override;

  std::shared_ptr<platform::Bitmap> itemBmp;
  // 1 after a touch-down while the cell holds an item; the scene clears it.
  int touchFlg = 0;
  std::string itemTag;
  // On the dragged copy: the slot (1 to 5) the item came from.
  int itemListNo = 0;

  // 0 empty and hidden, 1 holding an item.
  int getStat() const { return stat; }

  void _start(const std::string& tag, int slot = 0);
  void _close();
  void _remove();

 private:
  void listenTouch();
  void showBitmap(const std::string& name);

  int stat = 0;
  // The touch listener is bound to it: a cell that is gone takes no touch.
  tessel::Lifetime lifetime_;
};
