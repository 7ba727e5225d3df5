// Stage 39, where are the parents: the protagonist plays at home with a devil at his
// side, the father alone in his room on the left, the mother with her knitting on the
// right. The purple ball of yarn from under the big ball sets the mother knitting, the
// thread from the curtain brings the parents together, five taps on her yarn give the
// last ball, and the father cuts it with his scissors; back with the protagonist the
// devil fades away, and through black the family walks out together. Tapping the
// devil, or giving the protagonist the purple yarn, ends badly; the rattle given to
// the father wins the seal.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_RYOSIN : public PuzzleStage {
 public:
  static constexpr int ITEM_LAST_YARN = 1;
  static constexpr int ITEM_RATTLE = 2;
  static constexpr int ITEM_THREAD = 3;
  static constexpr int ITEM_PURPLE_YARN = 4;

  static constexpr int BTN_DEVIL = 1;
  static constexpr int BTN_BIG_BALL = 2;
  static constexpr int BTN_MINI_BALL = 3;
  static constexpr int BTN_RATTLE = 4;
  static constexpr int BTN_YARN = 5;
  static constexpr int BTN_THREAD = 6;
  static constexpr int BTN_TOY_INSECT = 7;
  static constexpr int BTN_TOY = 8;

  static constexpr int STICKER_DEVIL = 1;
  static constexpr int STICKER_TANGLED = 2;
  static constexpr int STICKER_SEAL = 3;
  static constexpr int STICKER_CLEAR = 4;

  // mamaflg: which of the mother's clips is hers now.
  static constexpr int MAMA_NOMAL = 0;
  static constexpr int MAMA_AMI1 = 1;
  static constexpr int MAMA_AMI2 = 2;
  // Yarn taps once the parents are together; the fifth gives the last ball.
  static constexpr int YARN_TAPS = 5;

  // Clearflg, the clear's progress.
  static constexpr int CLEAR_NONE = 0;
  static constexpr int CLEAR_PLAYING = 1;
  static constexpr int CLEAR_BLACK_RISING = 2;
  static constexpr int CLEAR_BLACK_FALLING = 3;
  static constexpr int CLEAR_BLACK_FALLING_MUSIC = 4;
  static constexpr int CLEAR_AFTER_SCENE = 5;
  static constexpr int CLEAR_SCROLLED = 6;

  // Frames of the art the rules wait for.
  static constexpr int PIPO_REST_FRAME = 97;
  static constexpr int DEVIL_REST_FRAME = 129;
  static constexpr int AMI1_THREAD_FRAME = 41;  // of mama_ami1: she takes the thread
  static constexpr int AMI2_YARN_FRAME = 131;   // of mama_ami2: she minds the yarn
  static constexpr int AMI2_LEFT_FREE_FRAME = 143;
  static constexpr int HASAMI_RIGHT_FREE_FRAME = 233;
  static constexpr int CLEAR_BLACK_FRAME = 200;
  static constexpr int AFTER_SCROLL_FRAME = 105;

  static constexpr double BLACK_STEP = 0.05;
  static constexpr double BLACK_PEAK = 1.5;
  static constexpr double MUSIC_BELOW = 0.5;
  static constexpr int CLEAR_SECONDS = 12;
  static constexpr int BAD_SECONDS = 7;

  STAGE_RYOSIN() : PuzzleStage("RYOSIN", Style::B().with(Style::Guard::None)) {}
  void _start() override;
  void _remove() override;

  int mamaflg = MAMA_NOMAL;
  int kedama_flg = 0;
  int Clearflg = CLEAR_NONE;
  bool sealflg = false;

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void onGame() override;

 private:
  void openingShown();
  void startPlay();
  void tapBigBall();
  void tapYarn();
  void yarnTogether();
  bool motherReady() const;
  const Clip& motherClip() const;
  bool parentsTogether() const { return papa_mama_nomal->isPlaying(); }

  void giveLastYarn();
  void giveRattle();
  void giveThread();
  void givePurpleToMother();
  void givePurpleToPipo();

  void devilBad();
  void beginClear();
  StageEnding clearEnding();
  void stepClear();
  void setSounds();

  void arrows(bool on);

  Clip pipo_op, devil_op, devil_op_h, pipo_bad1, devil_bad1, pipo_bad2, devil_bad2, pipo_clear, devil_clear;
  Clip papa_nomal, papa_garagara, papa_mama_nomal, papa_hasami;
  Clip mama_nomal, mama_ami1, mama_ami2, mama_kedama, mama_left_nomal, mama_hasami;
  Clip garagara, garagara_fall, boll_big, kedama_purple, boll_mini, kedama_mama, boll_g, boll_g_kago, boll_o, boll_y,
      boll_b, kedama5, omocha_musi, omocha_bair, curtain;
  Clip fade, clearBack, pipo_after, ozisan;
  Clip atari_devil, atari_big_boll, atari_mini_boll, atari_garagara, atari_kedama, atari_ito, atari_musi, atari_bair;
  Clip atari_pipo, atari_mama, atari_papa;

  // Watched frames are taken "at or past", so a pause landing on one cannot lose it;
  // these keep the arrow requests to one each.
  bool leftFreed_ = false;
  bool rightFreed_ = false;
};
