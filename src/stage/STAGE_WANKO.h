// Stage 22, a meal for the dog: the protagonist and his friend sit down to eat while
// their dog has nothing. Behind the door stand a dish and a bottle of tabasco. With the
// cloth pulled off the table the dish can be set down for the dog, and once the dog
// eats a tap on the two diners has all three eating together. Tapping the diners while
// the dog has nothing, or handing them the tabasco, ends badly.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_WANKO : public PuzzleStage {
 public:
  static constexpr int ITEM_DISH = 1;
  static constexpr int ITEM_TABASCO = 2;
  static constexpr int BTN_TABLE = 1;
  static constexpr int BTN_TABASCO = 2;
  static constexpr int BTN_DISH = 3;
  static constexpr int BTN_DOOR = 4;
  static constexpr int BTN_DINERS = 5;
  // What has been taken from behind the door (restaurantState).
  static constexpr int TAKEN_NONE = 0;
  static constexpr int TAKEN_TABASCO = 1;
  static constexpr int TAKEN_DISH = 2;
  static constexpr int TAKEN_BOTH = 100;
  // restaurant_op's frames: what still stands behind the door.
  static constexpr int SHELF_TABASCO_ONLY = 2;
  static constexpr int SHELF_DISH_ONLY = 3;
  static constexpr int SHELF_EMPTY = 4;

  STAGE_WANKO() : PuzzleStage("WANKO", Style::A().with(Style::Result::TagThenStickers)) {}
  void _start() override;
  void _remove() override;

  int clsOPFlg = 0;         // 1 once the cloth is off the table
  int restaurantState = 0;  // TAKEN_...
  int clearFlg = 0;         // 1 once the dog has its dish
  int kunkuning = 0;        // 1 while the dog sniffs at the new dish: the diners wait

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void takeFromShelf(const Clip& area, int item, int shelfFrame, int taken);
  void putDish();
  void tabascoOnDiners();
  void dinersTapped();
  StageEnding clearEnding();

  Clip mainMC, clearMC, fadeMC;
  Clip pipoNor, tomoNor, dogNor, table, table_clothOP, pipo_clothOP, restaurant_cls, restaurant_op, dish, dog_dishPut;
  Clip pipoClear, tomoClear, dogClear, pipoClear_front, pipoBad1, tomoBad1, pipoBad2, tomoBad2;
  Clip tableAtari, tabascoAtari, dishAtari, doorAtari, piptomoAtari, dishPutAtari;
};
