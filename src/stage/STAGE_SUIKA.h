// Stage 35, a day at the beach. The hero and his friend arrive on tile 2 and walk over
// to tile 1, where a watermelon waits to be split; on tile 2 the heroine stands at a
// grill. Dig the box out of the sand castle with the scoop, put its food on the grill
// and light it, trade the ice for the friend's fan and give the fan to the heroine:
// when she fans the smoke, everyone has a barbecue. Tapping the hero, the figure
// beside him or the watermelon, or giving the hero the crab, the scoop or the raw
// food, ends badly. The waves sound throughout.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_SUIKA : public PuzzleStage {
 public:
  static constexpr int ITEM_FOOD = 1;
  static constexpr int ITEM_FAN = 2;
  static constexpr int ITEM_ICE = 3;
  static constexpr int ITEM_SCOOP = 4;
  static constexpr int ITEM_CRAB = 5;
  static constexpr int BTN_FAN = 1;
  static constexpr int BTN_CRAB = 2;
  static constexpr int BTN_SCOOP = 3;
  static constexpr int BTN_CASTLE = 4;
  static constexpr int BTN_GRILL_HEROINE = 5;
  static constexpr int BTN_PINK = 6;
  static constexpr int BTN_WATERMELON = 7;
  static constexpr int BTN_HERO = 8;
  static constexpr int BTN_GRILL = 9;
  // boxflg
  static constexpr int CASTLE_WHOLE = 0;
  static constexpr int BOX_CLOSED = 1;
  static constexpr int BOX_OPEN = 2;
  static constexpr int BOX_FOOD_TAKEN = 3;
  static constexpr int BOX_EMPTY_OPEN = 4;
  static constexpr int BOX_EMPTY_CLOSED = 5;
  // smokeflg
  static constexpr int SMOKE_NONE = 0;
  static constexpr int SMOKE_WAITING = 1;
  static constexpr int SMOKE_WAITED = 2;
  // The opening's frames: the walk asks for tile 1, and where a retry holds each part.
  static constexpr int OPENING_MOVE_FRAME = 63;
  static constexpr int RETRY_FRIEND_FRAME = 182;
  static constexpr int RETRY_SCENE_FRAME = 164;
  static constexpr int RETRY_HERO_FRAME = 164;
  // The smoke's frame that parts the two ways into the clear, and the grill's frame
  // that the delayed way waits for.
  static constexpr int SMOKE_FANNED_AT_ONCE_FRAME = 35;
  static constexpr int GRILL_FANNED_FRAME = 35;
  static constexpr int CLEAR_MOVE_FRAME = 50;
  static constexpr int CLEAR_FADE_FRAME = 160;
  static constexpr int CLEAR_SECONDS = 8;

  STAGE_SUIKA() : PuzzleStage("SUIKA", Style::B()) {}
  void _start() override;
  void _remove() override;

  int boxflg = CASTLE_WHOLE;
  int smokeflg = SMOKE_NONE;
  int clearflg = 0;  // 1 to 5: the phases of the clear sequence
  int hoseiCnt = 0;  // 35 when the clear came through the wait

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void reportResult() override;

 private:
  bool atTile1() const;
  bool pointerOn(const Clip& picture) const;
  void tapBox();
  void ignite();
  void foodOnGrill();
  void fanForHeroine();
  void iceForFriend();
  void digCastle();
  void badEnding(int n, const Clip& scene, const std::string& sound);
  void clearAtOnce();
  void clearByWait();
  void startClear();
  void startFannedSmoke();
  void clearSequence();
  bool clearPicturePast(int frame) const;
  void hideArrows();

  Clip pipo_OP, op_p, op_f, op_s;
  Clip wave, hiroin_nomal, hiroin_utiwa, friend_normal, friend_ice, friend_ice_u, clab, scop, castle_nomal,
      castle_break, box;
  Clip grill_nomal, grill_off_puton, grill_on_putoff, grill_on_puton, smoke_nomal, smoke_utiwa, smoke_utiwa_n;
  Clip pipo_bad1, pipo_bad2, pipo_bad3, pipo_bad4, pipo_clear, pipo_clear_pipo, clearAfter, fade;
  Clip atari_utiwa, atari_clab, atari_scop, atari_castle, atari_gril_hiroin, atari_pink, atari_suika, atari_pipo,
      atari_grill, atari_midori;
};
