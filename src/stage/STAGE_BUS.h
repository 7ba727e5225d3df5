// Stage 41, boarding the bus: the protagonist waits by the bus with its driver, his
// friend stands by a bag case with a lid, and a key lies about. What the protagonist
// holds from the start, put into the case's right part, lets the player take the
// ticket out of its left part; handed to the friend, the bus leaves with everyone on
// board. The driving position tapped, the key or the ticket given to the protagonist
// end badly; seeing him ask for something wins the seal.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_BUS : public PuzzleStage {
 public:
  static constexpr int ITEM_TICKET = 1;
  static constexpr int ITEM_KEY = 2;
  static constexpr int ITEM_START = 3;

  static constexpr int BTN_CASE_LEFT = 1;
  static constexpr int BTN_LID = 3;
  static constexpr int BTN_KEY = 5;
  static constexpr int BTN_DRIVE = 6;

  static constexpr int STICKER_DRIVE = 1;
  static constexpr int STICKER_KEY = 2;
  static constexpr int STICKER_SEAL = 3;
  static constexpr int STICKER_OWN_USE = 4;
  static constexpr int STICKER_CLEAR = 5;

  // The ticket can be taken once the start item has gone into the right part.
  static constexpr int CARRY_DONE_FRAME = 36;
  static constexpr int CARRY_TAKEN_FRAME = 14;

  // The clear's lead-in, in frames: the move to tile 1 asked for at 12, the bus leaves
  // at 24 (at once when the view already rests on tile 1).
  static constexpr int LEAD_IDLE = -1;
  static constexpr int LEAD_MOVE_AT = 12;
  static constexpr int LEAD_LEAVE_AT = 24;

  static constexpr int CLEAR_SECONDS = 9;
  static constexpr int BAD1_SECONDS = 5;
  static constexpr int BAD2_SECONDS = 4;
  static constexpr int BAD3_SECONDS = 7;

  STAGE_BUS() : PuzzleStage("BUS", Style::B().with(Style::Guard::None)) {}
  void _start() override;
  void _remove() override;

  bool givemeFlag = false;
  bool sealFlg = false;
  int leftCnt = LEAD_IDLE;
  bool visFlg = false;

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void onGame() override;
  void beforeSteps() override;

 private:
  void tapCaseLeft();
  void tapKey();
  void tapDrive();
  void startGiveme();

  void ticketToPipo();
  void ticketToFriend();
  void keyToPipo();
  void startItemInLeft();
  void startItemInRight();

  void stepLeadIn();
  StageEnding ending(const std::string& endTag, int sticker, int seconds, bool caseGoes);
  void hideCase();
  void arrowsOff();
  void setSounds();

  Clip pipo_op, pipo_giveme, bus_nomal, bus_clear, bus_bad1, bus_bad2, bus_bad3;
  Clip bagCase_futa, bagCase_normal, bagCase_normal_p, bagCase_carry, bagCase_carry_b, bagCase, key;
  Clip atari_bagCase_l, atari_bagCase_r, atari_futa_clouse, atari_key, atari_drive, atari_pipo, atari_friend;
};
