// Stage 27: a game of tag over three tiles. The friend runs off in the opening; to catch
// him the protagonist needs the balloon seller's costume. Pink, blue and yellow handed
// over in that order send the crowd away and bring out grandpa; grandpa into the taxi
// brings a kitchen car; the gutter's coin buys a juice there; the juice makes the seller
// take his costume off; the costume on the protagonist is the clear. The taxi, the
// rope, the juice, grandpa or a tap on the protagonist himself end badly.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_ONI : public PuzzleStage {
 public:
  STAGE_ONI();
  void _start() override;
  void _remove() override;
  // No left arrow while tile 2 shows: the way back to tile 1 is the stage's own.
  bool keepsArrowHidden(Arrow arrow) const override { return arrow == Arrow::Left && tileShown() == 2; }

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void onGame() override;
  void afterGuard() override;

 private:
  enum Button {
    BTN_PIPO = 1,
    BTN_TAXI = 2,
    BTN_ROPE = 3,
    BTN_KITCHEN_CAR = 4,
    BTN_GROOVE_R = 5,
    BTN_GROOVE_L = 6,
    BTN_JII = 7,
    BTN_PINK = 8,  // 8 to 14: the seven balloon colours, in the order of the held balloon's frames
    BTN_YELLOW = 9,
    BTN_BLUE = 10,
    BTN_PURPLE = 14,
    BTN_COSTUME = 15,
  };
  enum Item { ITEM_ROPE = 1, ITEM_COIN = 2, ITEM_JII = 3, ITEM_COSTUME = 4, ITEM_JUICE = 5 };
  // The held balloon's frames.
  enum Colour { PINK = 1, YELLOW = 2, BLUE = 3, GREEN = 4, RED = 5, ORANGE = 6, PURPLE = 7, NO_BALLOON = 8 };
  // The hand-over: nothing yet, pink given, blue given, yellow given (complete).
  enum Balloons { GIVEN_NONE = 0, GIVEN_PINK = 1, GIVEN_BLUE = 2, GIVEN_ALL = 100 };

  void findClips();
  void prepareClips();
  void setAreas();
  void setDrops();
  void setCues();

  void tapBalloon(int button);
  void handOverPink();
  void handOverBlue();
  void handOverYellow();
  void swapTo(int colour);
  // The bunch loses the balloon the seller now holds out (the swap clip's frame 9).
  void updateBunch();
  void crowdWatches();

  void endWith(const StageEnding& ending, const Clip& shown);
  StageEnding afterSceneEnding(const std::string& tag, int sticker, Clip watched, int frame, Clip scene,
                               std::vector<Clip> clips, int afterSeconds);

  Clip mainMC, bad1MC, bad3MC, bad5MC, fadeMC;
  Clip pipoNor, pipoBad1, pipoBad2_1, pipoBad2_2, pipoBad3_2, pipoBad4, pipoBad5, piptomoClear;
  Clip tomoOP, tomoBad2, jiiNor, jiiNor2, jiiTaxiON;
  Clip taxiNor, carNor, carTaxiON, kitchenCar, kitchenCar_event1, kitchenCar_event2;
  Clip costumeBalloon, costumeBalloon_single, costumeBalloon_multi, costumeBalloon_multi_pink,
      costumeBalloon_multi_blue, costumeBalloon_multi_yellow, costumeMobBalloon_1, costumeMobBalloon_2;
  Clip rope, grooveR, coin, kirakira, grooveL;
  Clip bad1After_1, bad1After_2, bad1After_3, bad1After_4, bad3After_1, bad3After_2, bad5After_1, bad5After_2;
  Clip pipoAtari, taxiAtari, ropeAtari, kitchenCarAtari, grooveRAtari, grooveLAtari, jiiAtari, costumeAtari2,
      costumeAtari, pipjiiAtari;
  std::vector<Clip> colourAtari;  // pink, yellow, blue, green, red, orange, purple

  int balloonState = GIVEN_NONE;
  int grooveRState = 0;  // 0 closed, 1 open with the coin showing
  int juiceFlg = 0;      // 0 no kitchen car, 1 it has stopped, 2 the juice is served
  int oneshot = 0;       // the crow's two calls in the BAD3 after-scene: 0, 1, 100
};
