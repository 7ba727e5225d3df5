// Stage 38, showing off pets in the park: the protagonist and his friend on the right,
// the old man, the vending machine, the persimmon tree with its hole, the grass and the
// turtle pond on the left. Three coins (the grass, the koi pond once the koi are fed,
// the tree hole once a persimmon seed is planted in it) buy three bags of turtle food;
// fed three times, a turtle comes out of the pond, and the protagonist shows it off.
// The crab, the old man's gift or a tap on either boy ends badly; a tap on the turtles
// earns a sticker with any ending.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_PET : public PuzzleStage {
 public:
  static constexpr int ITEM_COIN = 1;
  static constexpr int ITEM_SEED = 2;
  static constexpr int ITEM_GIFT = 3;
  static constexpr int ITEM_TURTLE_FOOD = 4;
  static constexpr int ITEM_FISH_FOOD = 5;
  static constexpr int ITEM_TURTLE = 6;
  static constexpr int ITEM_CRAB = 7;

  static constexpr int BTN_KANI = 1;
  static constexpr int BTN_PIPU = 2;
  static constexpr int BTN_OZISAN = 3;
  static constexpr int BTN_WOODHOLL = 4;
  static constexpr int BTN_KAKI = 5;
  static constexpr int BTN_KOI_100 = 6;
  static constexpr int BTN_GLASS_RIGHT = 7;
  static constexpr int BTN_KAME = 8;
  static constexpr int BTN_GLASS = 9;
  static constexpr int BTN_BAG = 10;
  static constexpr int BTN_AUTOSHOP = 11;
  static constexpr int BTN_KAME_GET = 12;
  static constexpr int BTN_KAKISEED = 13;
  static constexpr int BTN_FRIEND = 14;
  static constexpr int BTN_ZOOM_OUT = 15;
  static constexpr int BTN_ZOOM = 16;

  static constexpr int ZOOM_TYPE_NON = 0;
  static constexpr int ZOOM_TYPE_AUTOSOP = 1;
  static constexpr int ZOOM_TYPE_WOODHOLL = 2;

  // get100ItemRiss
  static constexpr int HOLE_EMPTY = 0;
  static constexpr int HOLE_SEEDED = 1;
  static constexpr int HOLE_COIN_TAKEN = 2;

  static constexpr int OPENING_END_FRAME = 85;
  static constexpr int SHADOW_BITES_FRAME = 36;  // of a turtle's shadow: its bites sound from here
  static constexpr int CRAB_OUT_FIRST = 33, CRAB_OUT_LAST = 55;
  static constexpr int KOI_COIN_FRAME = 30;
  static constexpr int SEED_READY_FRAME = 39;
  static constexpr int BAG_OPEN_FRAME = 12;
  static constexpr int SHOP_IDLE_FRAME = 1;
  static constexpr int SHOP_COIN_IN_FRAME = 15;  // a coin put in through the close-up
  static constexpr int SHOP_READY_FRAME = 63;
  static constexpr int SHOP_ZOOM_OPEN_FRAME = 9;
  static constexpr int SHOP_ZOOM_COIN_FRAME = 19;
  static constexpr int SHOP_ZOOM_CLOSE_FRAME = 47;
  static constexpr int HOLE_ZOOM_OPEN_FRAME = 10;
  static constexpr int HOLE_ZOOM_PLANT_FRAME = 19;
  // The tree-hole coin can be taken from the first to the last of these frames.
  static constexpr int HOLE_COIN_FIRST = 75, HOLE_COIN_LAST = 104;
  static constexpr int HOLE_ZOOM_TAKEN_FRAME = 114;
  static constexpr int HOLE_ZOOM_CLOSE_FRAME = 119;
  static constexpr int WAITING_ZOOM_OPEN_FRAME = 10;
  static constexpr int WAITING_ZOOM_CLOSE_FRAME = 11;
  static constexpr int SHADOW_FED_FRAME = 48;
  static constexpr int NEXT_SHADOW_UP_FRAME = 114;
  static constexpr int TURTLE_EATS_FRAME = 15;
  static constexpr int TURTLE_OUT_FRAME = 101;

  STAGE_PET() : PuzzleStage("PET", Style::B()) {}
  void _start() override;
  void _remove() override;
  bool hitCheck(ItemMC& item) override;

  int ZOOM_TYPE = ZOOM_TYPE_NON;
  bool get100Item = false;
  int get100ItemRiss = HOLE_EMPTY;
  bool bagflg = false;
  bool kameMoveFlg = false;
  bool sealflg = false;

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void onGame() override;

 private:
  void openingOver();
  bool anyCloseUpShown() const;
  void tapGrass();
  void tapBag();
  void tapShop();
  void tapTreeHole();
  void tapTurtles();
  void takeHoleCoin();
  void closeCloseUp();
  void sell();
  void plantSeed();
  bool seedTaken(const ItemMC& item) const;
  // The first feeding that the turtles are ready for: 1 to 3, or 0 for none.
  int feedingDue() const;
  void feed();
  void ending(const std::string& tag, int sticker, int seconds, const char* sound, std::initializer_list<Clip> hidden,
              std::initializer_list<Clip> shown);
  bool onLeftTile() const { return x == 0; }

  Clip pipo_OP, friend_normal, ozisan, bag, fish_esa, auto_shop, zoom_autoShop, glass_right, glass_100, kaki, tane;
  Clip zoom_woodHoll, zoom_woodHoll_100, pond_right_normal, pond_right, yen, pond_left_Nomal, kame_esa;
  Clip kame3_shadow, kame2_shadow, kame3_Next_shadow, kame2_Next_shadow, kame3, kame2, kame1, clab;
  Clip pipo_bad1, friend_bad1, pipo_bad2, friend_bad2, pipo_bad3, pipo_bad4, friend_bad4, pipo_clear, friend_clear;
  Clip atari_kani, atari_pipu, atari_ozisan, atari_woodHoll, atari_kaki, atari_koi_100, atari_glass_right, atari_kame;
  Clip atari_glass, atari_bag, atari_autoshop, atari_kame_get, atari_kakiseed, atari_friend, atari_zoom_back, atari_zoom;
  Clip atari_kame_ike, atari_koi_ike;
};
