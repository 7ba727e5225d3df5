// Stage 43, the visit to the shrine, the last stage: the votive tablets and the
// heroine on tile 1, the offering box with its bell on tile 2 (where the protagonist
// arrives), the purification fountain with the friend on tile 3. The protagonist
// follows the view from tile to tile. The handkerchief for the heroine brings out a
// brush; the brush on the sign teaches the washing; the washing turns up a five-yen
// coin; the coin given to him in the box's close-up makes the start button a prayer
// (the clear). Without the coin the start button, the bell, the water too early, the
// fortune paper or the brush on him end the visit badly.
#pragma once

#include "stage/FramePass.h"
#include "stage/PuzzleStage.h"

class STAGE_SANPAI : public PuzzleStage {
 public:
  // Tap areas (6 belongs to none).
  static constexpr int BTN_BOX = 1;
  static constexpr int BTN_HEROINE = 2;
  static constexpr int BTN_BRUSH = 3;
  static constexpr int BTN_HANDKERCHIEF = 4;
  static constexpr int BTN_WATER = 5;
  static constexpr int BTN_BELL = 7;
  static constexpr int BTN_BACK = 8;
  static constexpr int BTN_FORTUNE = 9;
  static constexpr int BTN_COIN = 10;
  static constexpr int BTN_BOX_IN_CLOSE_UP = 11;
  // Items.
  static constexpr int ITEM_COIN = 1;
  static constexpr int ITEM_FORTUNE = 2;
  static constexpr int ITEM_BRUSH = 3;
  static constexpr int ITEM_HANDKERCHIEF = 4;
  // Frames the logic watches.
  static constexpr int BRUSH_FIRST_FRAME = 36;   // of kuzi_clear.ema: the brush can be taken
  static constexpr int BRUSH_LAST_FRAME = 48;
  static constexpr int BRUSH_TAKEN_FRAME = 49;
  static constexpr int TABLETS_FREE_FRAME = 47;  // of kuzi_clear.ema: the right arrow again
  static constexpr int SIGN_FREE_FRAME = 96;     // of woter_clear: the left arrow again
  static constexpr int WASHED_FREE_FRAME = 235;  // of woter_clear: the left arrow again
  static constexpr int COIN_FRAME = 164;         // of woter_clear: the coin can be taken
  static constexpr int COIN_RESTS_FRAME = 84;    // of woter_clear.goen
  // Offsets of the tiles.
  static constexpr double TILE1_X = 0;
  static constexpr double TILE2_X = -640;

  STAGE_SANPAI() : PuzzleStage("SANPAI", Style::B()) {}
  void _start() override;
  void _remove() override;
  bool hitCheck(ItemMC& item) override;
  // The start button, shown only in the close-up: the prayer, with or without the coin.
  bool goToStartGame() override;

  // Read by the checks.
  int zoomflg = 0;          // 1 while the box's close-up is open
  bool notMoveFlg = false;  // a clear-path scene holds the player on its tile

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void onGame() override;
  void onViewLeftTile(int fromTile, int toTile) override;

 private:
  void openCloseUp();
  void closeCloseUp();
  void tapWater();
  void freeFromTheScenes();
  void showStartButton(bool shown);
  bool dropFortune(ItemMC& item);
  StageEnding ending(const std::string& endTag, int sticker, int seconds);
  void begin(const std::string& endTag, int sticker, int seconds);
  static void hidePart(const Clip& clip, const std::string& part);
  static void showPart(const Clip& clip, const std::string& part);
  static bool partShown(const Clip& clip, const std::string& part);
  static Clip part(const Clip& clip, const std::string& name);

  Clip pipo_op, pipo_back_left, pipo_back_right, hako_back, hako_normal, hako_clear, hako_bad1, hako_bad4;
  Clip kuzi_pipo, kuzi_hiroin, kuzi_ema, kuzi_kuzi, kuzi_clear, kuzi_pipo_bad3_1, kuzi_pipo_bad3_2,
      kuzi_hiroin_bad3_1, kuzi_hiroin_bad3_2;
  Clip woter_pipo, woter_friend, woter_hisyaku, woter_woter, woter_hankati, woter_sign, woter_clear, woter_bad2,
      woter_bad5;
  Clip sanpai_start;
  Clip atari_hako_zoom, atari_hiroin, atari_hude, atari_hankati, atari_woter, atari_woter_pipo, atari_suzu,
      atari_back, atari_kuzi, atari_goen, atari_hako;
  Clip atari_pipo_hako, atari_pipo_kuzi, atari_kuzi_pipo_2, atari_sign;
  // The release frames of the scenes that hold the player, not lost to a pause.
  FramePass tabletsFree_, signFree_, washedFree_;
};
