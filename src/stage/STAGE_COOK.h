// Stage 13, the kitchen: the protagonist cooks for the heroine from one of three
// recipes; a first tap lights a recipe, a second on the lit one cooks it, and each
// dish as written goes wrong. The squid from the fridge gives its ink in the bowl, the
// brush dipped in it paints the pasta recipe black, and the black pasta is the clear.
// The squid or the inked brush handed to the protagonist end badly as well.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_COOK : public PuzzleStage {
 public:
  // Tap areas.
  static constexpr int BTN_DOOR1 = 2;
  static constexpr int BTN_DOOR2 = 3;
  static constexpr int BTN_SQUID = 4;
  static constexpr int BTN_BRUSH = 5;
  static constexpr int BTN_OMELETTE = 7;
  static constexpr int BTN_PASTA = 8;
  static constexpr int BTN_CURRY = 9;
  // Items.
  static constexpr int ITEM_SQUID = 1;
  static constexpr int ITEM_BRUSH = 2;
  static constexpr int ITEM_INKED_BRUSH = 3;
  // Frames and counts the logic watches.
  static constexpr int INKED_FRAME = 63;         // of the dip: the inked brush is handed out
  static constexpr int BOWL_BACK_FRAME = 50;     // of the heroine's dish clips
  static constexpr int INK_SPLASH_FRAME = 23;    // of pipoBad4
  static constexpr int SAD_MUSIC_FRAME = 160;    // of the cooking clips
  static constexpr int BRUSH_HELD_FRAMES = 24;   // he gives the plain brush back after these

  enum class Dish { Omelette, Pasta, BlackPasta, Curry };

  STAGE_COOK() : PuzzleStage("COOK", Style::A().with(Style::Cues::AfterGuard)) {}
  void _start() override;
  void _remove() override;

  // Read by the checks.
  int reizoukoState = 0;  // bit 1: door 1 open, bit 2: door 2 open
  int ikaFlg = 0;
  int bowlState = 0;
  int hakeFlg = 0;
  int dly = 0;
  int omuBtnState = 0, pastaBtnState = 0, sumipastaBtnState = 0, curryBtnState = 0;
  int once = 0;
  // The black pasta is ready once the painting rests on its last frame.
  bool blackPastaReady() const;
  int& recipeState(Dish dish);

  Clip pipoNor, pipoNorHake, pipoClearBad1, pipoBad2, pipoBad3, pipoBad4, pipoBad5;
  Clip heroineNor, heroineClear, heroineBad1, heroineBad2, heroineBad3, heroineBad4, heroineBad5;
  Clip omuBtnOff, omuBtnOn, pastaBtnOff, pastaBtnOn, sumipastaBtnOff, sumipastaBtnOn, curryBtnOff, curryBtnOn;
  Clip reizouko, bowlNor, Ikabowl, hake, hakeSumi, _hakeSumi, sumi;
  Clip reizoukoAtari1, reizoukoAtari2, reizoukoIkaAtari, hakeAtari, omuBtnAtari, pastaBtnAtari, curryBtnAtari,
      pipoAtari, bowlAtari;

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void tapDoor(int doorBit);
  void tapRecipe(int button);
  void light(Dish dish);
  void cook(Dish dish);
  Clip& unlit(Dish dish);
  Clip& lit(Dish dish);
  void handOver(const Clip& pipo, const Clip& heroine);
  StageEnding dishEnding(Dish dish);
  StageEnding bowlBackEnding(std::string endTag, int sticker, int seconds, Clip heroine);
};
