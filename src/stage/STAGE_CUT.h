// Stage 15, the barber's shop: the barber hands the scissors to the protagonist, who is
// to cut the hair of a bald customer. Every item is dropped on the customer. The clear
// takes the catalog for the protagonist, glue on the bald head, the wig on the glue and
// then the scissors; other orders, and the marker pen, end badly. The pen and the glue
// come out of a school bag under the cloth of the waiting chair.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_CUT : public PuzzleStage {
 public:
  // Tap areas.
  static constexpr int BTN_WIG = 1;
  static constexpr int BTN_CATALOG = 2;
  static constexpr int BTN_BAG = 3;
  static constexpr int BTN_PEN = 4;
  static constexpr int BTN_GLUE = 5;
  static constexpr int BTN_CHAIR = 6;
  // Items.
  static constexpr int ITEM_WIG = 1;
  static constexpr int ITEM_CATALOG = 2;
  static constexpr int ITEM_SCISSORS = 3;
  static constexpr int ITEM_GLUE = 4;
  static constexpr int ITEM_PEN = 5;
  // `bagStat`.
  static constexpr int BAG_CLOSED = 0;
  static constexpr int BAG_OPEN_PEN = 1;
  static constexpr int BAG_OPEN_EMPTY = 2;
  static constexpr int BAG_DROPPED = 100;
  // Frames the logic watches.
  static constexpr int OPENING_MOVE_FRAME = 97;  // of pipoNor: the view moves to tile 1
  static constexpr int GLUE_LYING_FRAME = 27;    // of bagGlue
  static constexpr int GLUE_TAKEN_FRAME = 28;

  STAGE_CUT() : PuzzleStage("CUT", Style::A().with(Style::Cues::AfterGuard)) {}
  void _start() override;
  void _remove() override;

  // Read by the checks.
  int wigFlg = 0;
  int wigGlueFlg = 0;
  int glueFlg = 0;
  int hasamitukaenaiFlg = 0;  // glue on the bare head: the scissors are refused
  int catalogFlg = 0;
  int bagStat = BAG_CLOSED;
  int _badFlg = 0;
  int once = 0;

  // The scissors' ending for the flags as they stand: "CLEAR1" or "BAD1" to "BAD4".
  std::string scissorsEnding() const;

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void onGame() override;

 private:
  void openingOver();
  void tapBag();
  void dropGlue();
  void dropScissors();
  void hideNormal();

  Clip all;
  Clip pipoNor, pipoCatalog, pipoGlue, pipoClear, pipoBad1, pipoBad234, pipoBad5;
  Clip ojisanNor, ojisanWig, ojisanGlue, ojisanWigGlue, ojisanClear, ojisanBad1, ojisanBad2, ojisanBad3,
      ojisanBad4, ojisanBad5;
  Clip barberOP, barberClear, chairOP, chairClothCls, chairClothOP, chairOjisan, wig, catalog, bagPen, bagGlue;
  Clip wigAtari, catalogAtari, bagAtari, penAtari, glueAtari, chairAtari, ojisanAtari;
};
