// Stage 25, the conveyor-belt sushi bar: the protagonist keeps taking sushi off the
// upper lane; the chef puts one piece on the next of four plates on the lower lane
// each time round, in a cycle of toppings unless an order (salmon roe, tuna, or squid
// once its plaque hangs) changes it. Salmon roe, shrimp, tuna and squid together make
// the big bowl: handed to the protagonist it is the clear; tea, or a sushi or the bowl
// handed to the friend, ends badly. At most five things can be held at once.
#pragma once

#include <array>

#include "stage/PuzzleStage.h"

class STAGE_SUSHI : public PuzzleStage {
 public:
  static constexpr int ITEM_BOARD = 1;
  static constexpr int ITEM_BOWL = 6;
  // The bowl's ingredients: salmon roe, shrimp, tuna, squid.
  static constexpr std::array<int, 4> BOWL_INGREDIENTS = {3, 4, 7, 8};
  static constexpr int BTN_TEA = 1;
  static constexpr int BTN_IKURA = 2;
  static constexpr int BTN_MAGURO = 3;
  static constexpr int BTN_IKA = 4;
  static constexpr int BTN_BOARD = 5;
  static constexpr int BTN_HINT = 6;
  static constexpr int BTN_HINT_OUTSIDE = 7;
  static constexpr int BTN_PLATE1 = 8;  // to BTN_PLATE1 + 3
  // The endings wait in steps of the stage's own.
  static constexpr int STEP_BAD_WAIT = 100;
  static constexpr int STEP_CLEAR_WAIT = 110;
  static constexpr int HOLD_MAX = 5;
  static constexpr int CHEF_PLACES_FRAME = 27;  // taishoNor puts a piece on a plate
  static constexpr int BOARD_GIVEN_FRAME = 26;  // ita has come off the wall
  static constexpr int EMPTY_PLATE = 8;         // a topping child's empty plate
  static constexpr int HINT_CLOSED_FRAME = 1;
  static constexpr int HINT_OPEN_FRAME = 10;
  static constexpr int CLEAR_MUNCHES = 9;
  // Hero reactions beyond the given sushi (pipoChokuFlg).
  static constexpr int REACT_BOWL = 5;
  static constexpr int REACT_TEA = 8;

  STAGE_SUSHI() : PuzzleStage("SUSHI", Style::A().with(Style::Result::TagThenStickers)) {}
  void _start() override;
  void _remove() override;
  // Every close of the item-get popup: the bowl is made once its four ingredients count.
  void callBackItemGet(int itemNo = 1) override;

  int netaFlg = 1;          // the topping the chef puts on next
  int sushi_sitaState = 0;  // the next plate: 0 plate 2, 1 plate 3, 2 plate 4, 3 plate 1
  int nigiriCnt = 0;        // pieces since the last order or reset
  int orderFlg = 0;         // an order waits for the end of the chef's round
  int netaOrderFlg = 0;     // 1 salmon roe, 2 tuna, 3 squid
  int kakuninchuFlg = 0;    // the chef is taking an order
  int fudakakeFlg = 0;      // the plaque is up and waits for the chef
  int fudakakechuFlg = 0;   // the chef hangs and paints the plaque
  int pipoChokuFlg = 0;     // pending reaction of the protagonist
  int pipoChokuTabechuFlg = 0;
  int tomoChokuFlg = 0;     // pending reaction of the friend
  int clearFlg = 0;
  int sticker3GetFlg = 0;   // the protagonist was handed a sushi
  int cnt = 0;              // munches heard in the clear
  int heldItems() const { return ownedItemNum; }

 protected:
  void onTap(int button) override;
  void onOwnStep(int step) override;
  // The conveyor, the reactions and the chef: every step but the pause.
  void afterGuard() override;

 private:
  // A sushi item: its topping, the reaction it gives and the eating clips' frames.
  struct Sushi {
    int item, topping, reaction, heroFrame1, heroFrame2, friendFrame1, friendFrame2;
  };
  static const Sushi* sushiOfItem(int item);
  static const Sushi* sushiOfReaction(int reaction);
  static const Sushi* sushiOfTopping(int topping);

  void order(int orderFrame, int topping);
  bool canOrder() const { return kakuninchuFlg == 0 && fudakakechuFlg == 0; }
  void takeBoard();
  void takeFromPlate(int plate);
  void openHint();
  void closeHint();
  void itemsFull();
  void placeOnPlate();
  void advanceTopping();
  void heroReaction();
  void friendReaction();
  void orderDesk();
  void plaque();
  bool closeUpShut() const { return isAt(hint, HINT_CLOSED_FRAME); }
  bool heroFree() const { return closeUpShut() && pipoChokuTabechuFlg == 0; }
  void taken();  // a drop accepted
  void feedHero(int item);
  void feedFriend(int item);
  void bowlToHero();
  void bowlToFriend();

  Clip pipoNor, neta_pipoNor, pipoSushi, neta_pipoChoku1, neta_pipoChoku2, pipoClear, pipoBad1;
  Clip tomoNor, tomoClear, tomoBad1, tomoBad2, neta_tomoChoku1, neta_tomoChoku2, tomoBad2_don;
  Clip tomo2Nor, tomo2Bad1, tomo2Bad2;
  Clip taishoNor, taishoOrder, taishoFuda1, taishoFuda2;
  Clip order_, ita, fuda, hint, itemMax;
  Clip sushi_ue, neta_ue, lane_ue, lane_sita;
  std::array<Clip, 4> plates, platesNeta;
  Clip ochaAtari, ikuraAtari, maguroAtari, ikaAtari, itaAtari, hintAtari, wakugaiAtari, wakuAtari;
  Clip pipoAtari, tomoAtari;
};
