// Stage 16 EGG: the protagonist wants an egg from three hens. Their feeder is full of
// the rabbits' carrots: the grey rabbit is sent to it, the spotted one lured back with
// a carrot by the broken fence, and once all three rabbits have eaten and gone the
// hens' feed goes into the feeder; a hen tapped while the hens eat gives the egg.
#pragma once

#include <array>

#include "stage/PuzzleStage.h"

class STAGE_EGG : public PuzzleStage {
 public:
  STAGE_EGG();
  void _start() override;
  void _remove() override;

  // The containers of the art: the play field over both tiles, the two counter
  // after-scenes, the black fade.
  Clip mainMC, afterMC, fadeMC;

 protected:
  void onTap(int button) override;
  void onGame() override;
  void afterGuard() override;
  // Its endings take only the left arrow: the right one stays as the play left it.
  bool keepsArrowInEnding(Arrow arrow, const StageEnding&) const override { return arrow == Arrow::Right; }

 private:
  void findClips() override;
  void setUpClips() override;
  void setUpAreas() override;
  void setUpDrops() override;
  void setUpSounds() override;
  void tapHen(int hen);
  void giveFeedToPipo();
  void putFeedIntoFeeder();
  void putCarrotByFence();
  void giveFirstItem();
  // True once the ending's clip stands on `frame` or later; the clucking ends with it.
  bool animationOver(const Clip& clip, int frame);
  void stopClucking() { stopSE("SE_KOKEKOKE"); }
  void showAfterScene(std::initializer_list<Clip> pieces);
  StageEnding clearEnding();
  StageEnding bad1Ending();
  StageEnding bad2Ending(int hen);
  StageEnding bad3Ending();

  Clip pipoNor, eggNor, esaireNor, esa;
  std::array<Clip, 3> toriNor, pipoBad2, toriBad2First, toriBad2Second;
  Clip nomral_carrotPut, carrotPut;
  Clip rabbit_grayGO, rabbit_graySet, rabbit_butiGO, rabbit_butiSet, rabbit_brownSet;
  Clip esaireCarrotEat, rabbitsEnd, esaireEsaIn, torisEsaEat;
  Clip pipoClear, eggClear, pipoBad1, toriBad1, pipoBad3, torisBad3;
  Clip pipoClear_aft, counterClear_aft, pipoBad1_aft, counterBad1_aft, yugeBad1_aft;
  std::array<Clip, 3> toriAtari;
  Clip rabbit_grayAtari, esaAtari, esaireAtari, pipoAtari, carrotSetAtari;

  // The rabbits at the feeder: 0 to 2 arrived, 3 eating, 4 gone.
  int rabbitSetState = 0;
  // 1 from the carrot drop until the spotted rabbit sits at the feeder.
  int butiusaAnmchu = 0;
  // 1 once the hens' feed is in the feeder.
  int clearFlg = 0;
  // 1 once the carrot lies by the fence (sticker 4 with every later ending).
  int sticker4GetFlg = 0;

  // 1 once "SE_AGERU" has sounded at black in the BAD1 fade.
  int once = 0;
  // A clip held on a cue frame by a pause sounds once, not on every paused frame.
};
